// Asked to end while the pictures load: the rest of the load list is skipped without error boxes,
// and the program ends with the main loop's first messages, before the title shows. Asked before
// the synthesiser is set going, it is never set going: no soundfont reader is left behind.
#include "platform/headless_audio.h"
#include "platform/headless_display.h"
#include "support/game_fixture.h"

#include <vector>

namespace {

// The handles of the load list, in load order (pictures and sounds).
std::vector<int> ListHandles() {
    std::vector<int> handles;
#define SKARDEN_PIC(name, path) handles.push_back(img##name);
#define SKARDEN_SND(name, path) handles.push_back(snd##name);
    SKARDEN_ASSET_LIST(SKARDEN_PIC, SKARDEN_SND)
#undef SKARDEN_PIC
#undef SKARDEN_SND
    return handles;
}
// Whether the entry at that place of the list is a sound (the two "SOUND/" entries, 241 and 242).
bool IsSound(size_t i) {
    return i == 240 || i == 241;
}

// What arrives while the entry at `at` (counted from 0) is about to load.
struct Arrival {
    uint32_t message;
    uintptr_t wParam;
    size_t at;
};
Arrival arrival;
bool arrived = false;
// The entries of the load list that have loaded so far.
size_t EntriesLoaded() {
    size_t n = 0;
    for (int i = FirstPictureSlot; i < SpriteSlotCount; ++i)
        n += spriteObjects[i].name[0] != '\0';
    for (int32_t used : soundTable.used)
        n += used != 0;
    return n;
}
void Arrive() {
    if (!arrived && EntriesLoaded() >= arrival.at) {
        arrived = true;
        headless::PostInput(arrival.message, arrival.wParam);
    }
}

class StartUpEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngineForTest();
        ResetGameForTest();
        headless::SetModuleFileName(SKARDEN_DATA_DIR "skarden-test");
        arrived = false;
    }
};

TEST_F(StartUpEndTest, ACloseRequestOrEscWhileLoadingSkipsTheRestAndEndsBeforeTheTitle) {
    const Arrival cases[] = {
        {WM_CLOSE, 0, 0},             // as the window shows (also SIGINT and SIGTERM)
        {WM_CLOSE, 0, 10},            // among the first pictures
        {WM_KEYDOWN, VK_ESCAPE, 240}, // at the first sound
        {WM_KEYDOWN, VK_ESCAPE, 255}, // at the last picture
    };
    for (const Arrival& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << " at " << c.at);
        SetUp();
        arrival = c;
        headless::SetPumpHook(Arrive);
        const int prepares = headless::MidiPrepares();
        EXPECT_EQ(WinMain("", 1), 0);
        // The synthesiser is set going before the first picture loads.
        EXPECT_EQ(headless::MidiPrepares(), prepares + (c.at > 0 ? 1 : 0));
        std::vector<int> handles = ListHandles();
        ASSERT_EQ(handles.size(), 256u);
        int picture = 4;
        for (size_t i = 0; i < handles.size(); ++i) {
            int loaded = IsSound(i) ? int(i) - 240 : picture++;
            int skipped = IsSound(i) ? -1 : 0;
            EXPECT_EQ(handles[i], i < c.at ? loaded : skipped) << "entry " << i + 1;
        }
        EXPECT_TRUE(headless::MessageBoxes().empty());
        EXPECT_EQ(headless::Display().presents, 0) << "a frame was shown";
        EXPECT_EQ(headless::Window().destroyCount, 1);
        EXPECT_FALSE(headless::LockHeld());
        headless::SetPumpHook(nullptr);
    }
}

TEST_F(StartUpEndTest, AnotherKeyWhileLoadingLoadsEverythingAndWaitsForTheTitle) {
    arrival = {WM_KEYDOWN, 'S', 10};
    headless::SetPumpHook(Arrive);
    StartGameForTest();
    headless::SetPumpHook(nullptr);
    std::vector<int> handles = ListHandles();
    EXPECT_EQ(handles[255], 257);
    EXPECT_EQ(handles[241], 1);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_TRUE(headless::MessagesWaiting()) << "the key is handled by the main loop, after the loading";
}

} // namespace
