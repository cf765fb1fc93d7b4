// The three bosses: script windows and wraps, the warning pictures, pictures by damage state,
// damage bursts, falling rocks, and the defeat show with its sounds, music stop, resets and scene
// change, also forced twice a frame as the stages do at their time-out.
#include "engine/sound.h"
#include "game/bosses.h"
#include "game/state.h"
#include "platform/headless_audio.h"
#include "platform/random.h"
#include "support/blit_reference.h"
#include "support/draw_fixtures.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using drawtest::BackPixel;
using drawtest::Picture;

// A sixteenth of a second: the script clock steps by 0.625 and every script speed by an exact
// amount, so positions can be compared exactly.
constexpr float ExactStep = 1.0f / 16.0f;

struct BossCalls {
    const char* name;
    BossState* boss;
    void (*move)();
    void (*draw)();
    void (*defeat)();
};
const BossCalls One{"boss 1", &bossOne, MoveBossOne, DrawBossOne, RunBossDefeat_B1};
const BossCalls Two{"boss 2", &bossTwo, MoveBossTwo, DrawBossTwo, RunBossDefeat_B2};
const BossCalls Three{"boss 3", &bossThree, MoveBossThree, DrawBossThree, RunBossDefeat_B3};

int BomPlays() {
    const auto& plays = headless::SoundPlays();
    const int* copies = soundTable.copies[sndBOM];
    const int* end = copies + soundTable.mixCount[sndBOM];
    return int(std::count_if(plays.begin(), plays.end(),
                             [&](int buffer) { return std::find(copies, end, buffer) != end; }));
}

int StopCommands() {
    const auto& sent = headless::MidiCommands();
    return int(std::count(sent.begin(), sent.end(), std::string("stop midi")));
}

// ---- Scripts ----------------------------------------------------------------------------------

class BossScriptTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetEnemyObjects();
        dt = ExactStep;
    }
};

// One call at clock c (after its step) from a known position; x is relative to the field.
TEST_F(BossScriptTest, WindowsApplyInTableOrderWithTheirEndsAndGapsAndWrap) {
    struct Case {
        const BossCalls* boss;
        float c;
        float x, y;       // expected after the call, from (10, 20)
        float clockAfter; // the clock after the call (the wrap)
    };
    const Case cases[] = {
        {&One, 60.0f, 10, 20, 60.0f}, // (60, 90] leaves 60 out
        {&One, 60.625f, -40, -360, 60.625f},
        {&One, 90.0f, -40, -360, 90.0f},
        {&One, 90.625f, 10, 20, 90.625f}, // between 90 and 91 nothing moves
        {&One, 91.0f, 10, 25, 91.0f},     // +80 a second
        {&One, 135.0f, -40, 0, 135.0f},   // moved, then set by the window that shares 135
        {&One, 159.375f, -40, 0, 159.375f},
        {&One, 160.0f, -40, 0, 138.0f},
        {&Two, 60.625f, -70, -400, 60.625f},
        {&Two, 91.0f, 10, 25.8125f, 91.0f}, // +93 a second
        {&Two, 162.0f, -65, 0, 162.0f},     // set, then the sway's first window
        {&Two, 171.5f, 10, 20, 171.5f},
        {&Two, 172.0f, 5, 20, 172.0f},
        {&Two, 201.0f, 16.25f, 20, 201.0f},
        {&Two, 250.0f, -70, 0, 250.0f},
        {&Two, 250.5f, 10, 20, 250.5f},
        {&Two, 251.0f, 16.25f, 20, 251.0f},
        {&Two, 330.5f, 10, 20, 330.5f},
        {&Two, 331.0f, 10, 20, 145.0f},
        {&Three, 0.0f, 10, 20, 0.0f}, // (0, 30] leaves 0 out
        {&Three, 0.625f, -40, -480, 0.625f},
        {&Three, 31.0f, 10, 26.5f, 31.0f},
        {&Three, 75.0f, -40, 0, 75.0f},
        {&Three, 90.5f, 10, 20, 90.5f},
        {&Three, 91.0f, 10, 23.75f, 91.0f},
        {&Three, 116.0f, 10, 16.25f, 116.0f},
        {&Three, 201.0f, 16.25f, 23.125f, 201.0f},
        {&Three, 240.0f, -40, 0, 240.0f},      // moved, then set
        {&Three, 250.0f, -30.625f, 0, 250.0f}, // set, then moved
        {&Three, 291.0f, 22.5f, 26.25f, 291.0f},
        {&Three, 321.0f, 22.5f, 13.75f, 321.0f},
        {&Three, 331.0f, 10, 20, 80.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.boss->name) + " at " + std::to_string(k.c));
        BossState& b = *k.boss->boss;
        b.x = float(FieldX0) + 10;
        b.y = 20;
        b.scriptClock = k.c - 0.625f;
        k.boss->move();
        EXPECT_EQ(b.x, float(FieldX0) + k.x);
        EXPECT_EQ(b.y, k.y);
        EXPECT_EQ(b.scriptClock, k.clockAfter);
    }
}

// From the reset at 60 frames a second: each boss comes down, reaches its home position at the
// end of the approach and comes back to it in every later pass through its set windows.
TEST_F(BossScriptTest, BossesApproachAndKeepReturningHome) {
    struct Case {
        const BossCalls* boss;
        float homeX;
        float startY;
        float approachFrom, approachTo; // the window of the approach
        std::vector<std::pair<float, float>> homeWindows;
        bool sways;
    };
    const Case cases[] = {
        {&One, -40, -360, 91, 135, {{135, 162}}, false},
        {&Two, -70, -400, 91, 135, {{135, 162}, {241, 250}}, true},
        {&Three, -40, -480, 31, 75, {{75, 90}, {141, 162}, {240, 250}}, true},
    };
    dt = 1.0f / 60.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.boss->name);
        ResetEnemyObjects();
        BossState& b = *k.boss->boss;
        float lastY = -10000;
        float clockBefore = 0;
        bool wrapped = false;
        float minX = 1e9f, maxX = -1e9f;
        for (int frame = 0; frame < 6000; ++frame) {
            clockBefore = b.scriptClock;
            k.boss->move();
            const float c = clockBefore + 10 * dt;
            if (b.scriptClock < clockBefore)
                wrapped = true;
            if (c > k.approachFrom && c < k.approachTo) {
                EXPECT_GT(b.y, lastY) << c;
                EXPECT_EQ(b.x, float(FieldX0) + k.homeX);
                EXPECT_GT(b.y, k.startY);
                EXPECT_LT(b.y, 10.0f); // boss 2 passes 0 by about 9 pixels before it is set there
            }
            for (auto [from, to] : k.homeWindows)
                if (c >= from && c <= to) {
                    EXPECT_EQ(b.x, float(FieldX0) + k.homeX) << c;
                    EXPECT_EQ(b.y, 0.0f) << c;
                }
            lastY = b.y;
            if (c > k.approachTo) {
                minX = std::min(minX, b.x);
                maxX = std::max(maxX, b.x);
            }
        }
        EXPECT_TRUE(wrapped);
        if (k.sways) {
            EXPECT_LT(minX, float(FieldX0) + k.homeX - 150);
            EXPECT_GT(maxX, float(FieldX0) + k.homeX + 150);
        } else {
            EXPECT_EQ(minX, maxX);
            EXPECT_GE(b.scriptClock, 138.0f);
            EXPECT_LT(b.scriptClock, 160.0f);
        }
    }
}

// The warning waits below the screen, skips one clock unit, then rises at its speed and is parked
// once its top is above -480 (for the rest of the window its x is set again, far below the
// screen); after clock 59 it is left alone.
TEST_F(BossScriptTest, WarningWaitsBelowThenRisesAndIsParkedAboveTheScreen) {
    struct Case {
        const BossCalls* boss;
        WarningPicture* warning;
        float x;
        float riseSpeed;
        float lastBelow;
    };
    for (const Case& k : {Case{&One, &warningOne, -60, 400, 20}, Case{&Two, &warningTwo, -70, 500, 13}}) {
        SCOPED_TRACE(k.boss->name);
        ResetEnemyObjects();
        WarningPicture& w = *k.warning;
        const float rise = k.riseSpeed * ExactStep;
        int risingFrames = 0;
        float expectedY = float(ScreenH);
        bool parked = false;
        for (int frame = 0; frame < 120; ++frame) {
            k.boss->move();
            const float c = k.boss->boss->scriptClock;
            if (c <= k.lastBelow) {
                EXPECT_EQ(w.x, float(FieldX0) + k.x);
                EXPECT_EQ(w.y, float(ScreenH));
                EXPECT_EQ(w.riseSpeed, k.riseSpeed);
            } else if (c <= k.lastBelow + 1) {
                EXPECT_EQ(w.y, float(ScreenH)) << c;
            } else if (c <= 59 && !parked) {
                ++risingFrames;
                expectedY -= rise;
                if (expectedY < -480) {
                    parked = true;
                    EXPECT_EQ(w.x, ParkX);
                    EXPECT_EQ(w.y, ParkY);
                    EXPECT_EQ(w.riseSpeed, 0.0f);
                } else {
                    EXPECT_EQ(w.x, float(FieldX0) + k.x);
                    EXPECT_EQ(w.y, expectedY) << c;
                }
            } else {
                if (c <= 59) {
                    EXPECT_EQ(w.x, float(FieldX0) + k.x);
                }
                EXPECT_EQ(w.y, ParkY);
                EXPECT_EQ(w.riseSpeed, 0.0f);
            }
        }
        EXPECT_TRUE(parked);
        EXPECT_EQ(float(risingFrames), std::ceil((float(ScreenH) + 480) / rise + 1e-3f));
    }
}

// The warning's windows at their exact ends: placed below the screen for 0 <= c <= E, left alone
// for E < c <= E + 1, rising for E + 1 < c <= 59, left alone after 59; parked only once its
// top is strictly above -480.
TEST_F(BossScriptTest, WarningWindowsTakeTheirExactEnds) {
    enum Effect { Placed, Untouched, Rises, Parked };
    struct Case {
        const BossCalls* boss;
        WarningPicture* warning;
        float x, riseSpeed;
        float c;      // the clock after the call's step
        float stepDt; // the call's frame time
        float y;      // the warning's height before the call
        Effect effect;
    };
    const float Step = ExactStep;
    for (const Case& k : {
             Case{&One, &warningOne, -60, 400, 0, 0, 100, Placed},
             Case{&One, &warningOne, -60, 400, 20, Step, 100, Placed},
             Case{&One, &warningOne, -60, 400, 21, Step, 100, Untouched},
             Case{&One, &warningOne, -60, 400, 21 + Step * 10, Step, 100, Rises},
             Case{&One, &warningOne, -60, 400, 59, Step, 100, Rises},
             Case{&One, &warningOne, -60, 400, 59 + Step * 10, Step, 100, Untouched},
             Case{&One, &warningOne, -60, 400, 40, Step, -470, Rises}, // lands on -480 exactly
             Case{&One, &warningOne, -60, 400, 40, Step, -471, Parked},
             Case{&Two, &warningTwo, -70, 500, 0, 0, 100, Placed},
             Case{&Two, &warningTwo, -70, 500, 13, Step, 100, Placed},
             Case{&Two, &warningTwo, -70, 500, 14, Step, 100, Untouched},
             Case{&Two, &warningTwo, -70, 500, 59, Step, 100, Rises},
             Case{&Two, &warningTwo, -70, 500, 40, Step, -470, Rises},
             Case{&Two, &warningTwo, -70, 500, 40, Step, -471, Parked},
         }) {
        SCOPED_TRACE(testing::Message() << k.boss->name << " at " << k.c << " from y " << k.y);
        ResetEnemyObjects();
        dt = k.stepDt;
        WarningPicture& w = *k.warning;
        w = {float(FieldX0) + 5, k.y, 160}; // 10 pixels a sixteenth of a second
        k.boss->boss->scriptClock = k.c - 10 * dt;
        k.boss->move();
        ASSERT_EQ(k.boss->boss->scriptClock, k.c);
        std::array<float, 3> want{};
        switch (k.effect) {
        case Placed:
            want = {FieldX0 + k.x, float(ScreenH), k.riseSpeed};
            break;
        case Untouched:
            want = {float(FieldX0) + 5, k.y, 160.0f};
            break;
        case Rises:
            want = {FieldX0 + k.x, k.y - 160 * dt, 160.0f};
            break;
        case Parked:
            want = {float(ParkX), float(ParkY), 0.0f};
            break;
        }
        EXPECT_EQ((std::array{w.x, w.y, w.riseSpeed}), want);
    }
}

// The three scripts as written, a row per segment: a window of the script clock (open at its
// start where marked) that sets the position (x from the field's left edge) or moves it at the
// given speeds in pixels per second.
struct Segment {
    float from, to;
    bool openStart;
    bool set;
    float x, y; // the position set, or the speeds moved at
};
struct Script {
    const BossCalls* boss;
    std::vector<Segment> segments;
    float wrapAt, wrapTo;
};
constexpr bool Closed = false, Open = true, SetTo = true, MoveBy = false;
const Script Scripts[] = {
    {&One,
     {
         {60, 90, Open, SetTo, -40, -360},
         {91, 135, Closed, MoveBy, 0, 80},
         {135, 162, Closed, SetTo, -40, 0},
     },
     160,
     138},
    {&Two,
     {
         {60, 90, Open, SetTo, -70, -400},
         {91, 135, Closed, MoveBy, 0, 93},
         {135, 162, Closed, SetTo, -70, 0},
         {162, 171, Closed, MoveBy, 80, 0},
         {172, 190, Closed, MoveBy, -80, 0},
         {191, 200, Closed, MoveBy, 80, 0},
         {201, 210, Closed, MoveBy, 100, 0},
         {211, 220, Closed, MoveBy, -100, 0},
         {221, 230, Closed, MoveBy, -100, 0},
         {231, 240, Closed, MoveBy, 100, 0},
         {241, 250, Closed, SetTo, -70, 0},
         {251, 270, Closed, MoveBy, 100, 0},
         {271, 290, Closed, MoveBy, -100, 0},
         {291, 310, Closed, MoveBy, -100, 0},
         {311, 330, Closed, MoveBy, 100, 0},
     },
     331,
     145},
    {&Three,
     {
         {0, 30, Open, SetTo, -40, -480},        {31, 75, Closed, MoveBy, 0, 104},
         {75, 90, Closed, SetTo, -40, 0},        {91, 115, Closed, MoveBy, 0, 60},
         {116, 140, Closed, MoveBy, 0, -60},     {141, 162, Closed, SetTo, -40, 0},
         {162, 171, Closed, MoveBy, 80, 0},      {172, 190, Closed, MoveBy, -80, 0},
         {191, 200, Closed, MoveBy, 80, 0},      {201, 210, Closed, MoveBy, 100, 50},
         {211, 220, Closed, MoveBy, -100, -50},  {221, 230, Closed, MoveBy, -100, 50},
         {231, 240, Closed, MoveBy, 100, -50},   {240, 250, Closed, SetTo, -40, 0},
         {250, 260, Closed, MoveBy, 150, 0},     {261, 280, Closed, MoveBy, -150, 0},
         {281, 290, Closed, MoveBy, 150, 0},     {291, 300, Closed, MoveBy, 200, 100},
         {301, 310, Closed, MoveBy, -200, -100}, {311, 320, Closed, MoveBy, -200, 100},
         {321, 330, Closed, MoveBy, 200, -100},
     },
     331,
     80},
};

// Every segment just before, at and just after both of its ends and in its middle: the boss ends
// where the written segments that hold the clock put it, in table order, and the clock wraps.
TEST_F(BossScriptTest, EverySegmentAtBothEndsAndInItsMiddle) {
    for (const Script& s : Scripts) {
        for (const Segment& seg : s.segments) {
            const float mid = std::floor((seg.from + seg.to) / 2) + 0.5f;
            for (float c : {seg.from - ExactStep, seg.from, seg.from + ExactStep, mid, seg.to - ExactStep,
                            seg.to, seg.to + ExactStep}) {
                if (c < 0)
                    continue;
                SCOPED_TRACE(std::string(s.boss->name) + " [" + std::to_string(int(seg.from)) + ", " +
                             std::to_string(int(seg.to)) + "] at " + std::to_string(c));
                float x = float(FieldX0) + 10, y = 20;
                for (const Segment& w : s.segments) {
                    const bool holds = (w.openStart ? w.from < c : w.from <= c) && c <= w.to;
                    if (!holds)
                        continue;
                    if (w.set) {
                        x = float(FieldX0) + w.x;
                        y = w.y;
                    } else {
                        x += w.x * dt;
                        y += w.y * dt;
                    }
                }
                BossState& b = *s.boss->boss;
                b.x = float(FieldX0) + 10;
                b.y = 20;
                b.scriptClock = c - 10 * ExactStep;
                s.boss->move();
                EXPECT_EQ(b.x, x);
                EXPECT_EQ(b.y, y);
                EXPECT_EQ(b.scriptClock, c >= s.wrapAt ? s.wrapTo : c);
            }
        }
    }
}

// Inside each moving window alone, one frame moves the boss by exactly its speeds over the step,
// signs included (boss 2's sway [221, 230] goes left at 100, as [211, 220] before it).
TEST_F(BossScriptTest, EveryMovingSegmentMovesAtItsSpeedsAndSigns) {
    for (const Script& s : Scripts) {
        for (const Segment& seg : s.segments) {
            if (seg.set)
                continue;
            SCOPED_TRACE(std::string(s.boss->name) + " [" + std::to_string(int(seg.from)) + ", " +
                         std::to_string(int(seg.to)) + "]");
            BossState& b = *s.boss->boss;
            b.x = float(FieldX0) + 10;
            b.y = 20;
            b.scriptClock = std::floor((seg.from + seg.to) / 2) + 0.5f - 10 * ExactStep;
            s.boss->move();
            EXPECT_EQ((b.x - float(FieldX0) - 10) * 16, seg.x);
            EXPECT_EQ((b.y - 20) * 16, seg.y);
        }
    }
}

TEST_F(BossScriptTest, BossThreeHasNoWarning) {
    warningOne = {1, 2, 3};
    warningTwo = {4, 5, 6};
    for (int frame = 0; frame < 100; ++frame)
        MoveBossThree();
    EXPECT_EQ(warningOne.y, 2.0f);
    EXPECT_EQ(warningTwo.y, 5.0f);
}

// ---- Pictures ---------------------------------------------------------------------------------

// Every picture is a strip of solid cells in a colour of its own, so a pixel tells which picture
// and which cell was drawn there.
uint32_t Colour(int tag, int cell) {
    return uint32_t(tag) << 16 | uint32_t(cell + 1) << 8 | 0x40u;
}

class BossPictureTest : public drawtest::DisplayTest {
  protected:
    // Every picture the bosses draw starts as an empty slot, which draws nothing.
    void SetUp() override {
        DisplayTest::SetUp();
        for (int* handle :
             {&imgBOS111, &imgBOSS11, &imgBOSS71, &imgBOSS71_1, &imgBOSS71_2, &imgBOSS71_3, &imgBOSS41,
              &imgBOSS41_1, &imgBOSS41_2, &imgBOSS41_3, &imgBBAK1B, &imgZBAK1B, &imgZBAK3B}) {
            saved.emplace_back(handle, *handle);
            *handle = SpriteSlotCount - 1;
        }
        ResetEnemyObjects();
        qeDraw::ClearBackBuffer();
        dt = ExactStep;
    }
    void TearDown() override {
        for (auto& [handle, value] : saved)
            *handle = value;
        DisplayTest::TearDown();
    }

    // Loads a strip of solid w x h cells into the handle for the test's length; returns its tag.
    // Loads a w x h picture of pixel(tag, x) into the handle; returns the picture's tag.
    template <class Pixel> int UsePicture(int& handle, int w, int h, Pixel pixel) {
        const int tag = ++loaded;
        handle = LoadPicture("IMAGE/B" + std::to_string(tag) + ".BMP",
                             drawtest::MakePicture(w, h, [&](int x, int) { return pixel(tag, x); }));
        EXPECT_GT(handle, 0);
        return tag;
    }
    int Use(int& handle, int cells, int w, int h) {
        return UsePicture(handle, cells * w, h, [w](int tag, int x) { return Colour(tag, x / w); });
    }

    std::vector<std::pair<int*, int>> saved;
    int loaded = 0;
};

TEST_F(BossPictureTest, WarningIsDrawnWhereItWasBeforeItRises) {
    const int tag = Use(imgBOS111, 1, 480, 480);
    warningOne = {float(FieldX0 - 60), 100, 400};
    bossOne.scriptClock = 30 - 0.625f;
    MoveBossOne();
    EXPECT_EQ(BackPixel(FieldX0 + 10, 100), Colour(tag, 0));
    EXPECT_EQ(BackPixel(FieldX0 + 10, 99), 0u);
    EXPECT_EQ(warningOne.y, 75.0f);

    // Between clock 20 and 21 the warning is not drawn.
    qeDraw::ClearBackBuffer();
    bossOne.scriptClock = 20.5f - 0.625f;
    MoveBossOne();
    EXPECT_EQ(BackPixel(FieldX0 + 10, 100), 0u);
    EXPECT_EQ(warningOne.y, 75.0f);
}

// Each band of hit points shows its own picture and no other: picture i of a boss is opaque only
// in its own ten columns, so a second picture drawn over the first would show in its columns.
TEST_F(BossPictureTest, PictureFollowsTheDamageState) {
    const auto useBand = [this](int& handle, int index, int w, int h) {
        return UsePicture(handle, w, h, [index](int tag, int x) {
            return x / 10 == index ? Colour(tag, 0) : 0u; // 0: the colour key
        });
    };
    int one[1], two[4], three[4];
    one[0] = useBand(imgBOSS11, 0, 440, 360);
    int* twoHandles[] = {&imgBOSS71, &imgBOSS71_1, &imgBOSS71_2, &imgBOSS71_3};
    int* threeHandles[] = {&imgBOSS41, &imgBOSS41_1, &imgBOSS41_2, &imgBOSS41_3};
    for (int i = 0; i < 4; ++i) {
        two[i] = useBand(*twoHandles[i], i, 500, 400);
        three[i] = useBand(*threeHandles[i], i, 440, 380);
    }
    struct Case {
        const BossCalls* boss;
        float h;
        int picture; // -1: nothing drawn
    };
    const Case cases[] = {
        {&One, 1020, 0},     {&One, 500, 0},       {&One, 1, 0},       {&One, -500, 0},
        {&Two, 1000.5f, -1}, {&Two, 1000, 0},      {&Two, 500.01f, 0}, {&Two, 500, 1},
        {&Two, 300.01f, 1},  {&Two, 300, 2},       {&Two, 150.01f, 2}, {&Two, 150, 3},
        {&Two, 0, 3},        {&Two, -99.9f, 3},    {&Two, -100, -1},   {&Three, 1000.5f, -1},
        {&Three, 1000, 0},   {&Three, 500.01f, 0}, {&Three, 500, 1},   {&Three, 300.01f, 1},
        {&Three, 300, 2},    {&Three, 150.01f, 2}, {&Three, 150, 3},   {&Three, -99.9f, 3},
        {&Three, -100, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.boss->name) + " at " + std::to_string(k.h));
        const int* tags = k.boss == &One ? one : k.boss == &Two ? two : three;
        const int pictures = k.boss == &One ? 1 : 4;
        ResetEnemyObjects();
        qeDraw::ClearBackBuffer();
        BossState& b = *k.boss->boss;
        b.x = float(FieldX0);
        b.y = 100;
        b.hitPoints = k.h;
        b.defeatClock = -1000; // keeps the defeat show from ending the stage
        k.boss->draw();
        for (int i = 0; i < pictures; ++i)
            EXPECT_EQ(BackPixel(FieldX0 + 10 * i + 5, 120), i == k.picture ? Colour(tags[i], 0) : 0u) << i;
    }
}

TEST_F(BossPictureTest, OnlyBossOneClearsItsHitFlag) {
    for (const BossCalls* k : {&One, &Two, &Three}) {
        k->boss->hitFlag = 1;
        k->draw();
        EXPECT_EQ(k->boss->hitFlag, k == &One ? 0 : 1) << k->name;
    }
}

// Rocks of the current cell at the two "90" points while 0 < h <= 90, and also at the two "70"
// points while 0 < h <= 70; the cell advances every frame, rocks or not.
TEST_F(BossPictureTest, RocksFallAtTheirPointsInTheCurrentCell) {
    const int rocks = Use(imgZBAK3B, 10, 80, 80);
    struct Points {
        const BossCalls* boss;
        std::pair<int, int> ninety[2], seventy[2]; // (x, y) at rock cell 3, relative to the boss
    };
    const Points bosses[] = {
        {&One, {{140, 134}, {220, 134}}, {{60, 184}, {300, 184}}},
        {&Two, {{150, 154}, {270, 154}}, {{90, 84}, {330, 84}}},
        {&Three, {{140, 154}, {220, 154}}, {{60, 207}, {300, 207}}},
    };
    constexpr float BossX = -40, BossY = 50;
    for (const Points& p : bosses) {
        for (float h : {91.0f, 90.0f, 70.5f, 70.0f, 0.5f, 0.0f}) {
            SCOPED_TRACE(std::string(p.boss->name) + " at " + std::to_string(h));
            ResetEnemyObjects();
            qeDraw::ClearBackBuffer();
            BossState& b = *p.boss->boss;
            b.x = float(FieldX0) + BossX;
            b.y = BossY;
            b.hitPoints = h;
            b.rockFrame = 3;
            b.defeatClock = -1000;
            p.boss->draw();
            auto rockAt = [&](std::pair<int, int> at) {
                return BackPixel(FieldX0 + int(BossX) + at.first + 40, int(BossY) + at.second + 40) ==
                       Colour(rocks, 3);
            };
            const bool ninety = h > 0 && h <= 90, seventy = h > 0 && h <= 70;
            for (auto at : p.ninety)
                EXPECT_EQ(rockAt(at), ninety) << at.first;
            for (auto at : p.seventy)
                EXPECT_EQ(rockAt(at), seventy) << at.first;
            EXPECT_EQ(b.rockFrame, 4);
        }
    }
    bossTwo.rockFrame = 9;
    DrawBossTwo();
    EXPECT_EQ(bossTwo.rockFrame, 0);
}

// In the three bands the eight shared records are drawn where they were placed last frame, step
// their cell and are placed again around the boss.
TEST_F(BossPictureTest, DamageBurstsInTheirBandsOnly) {
    const int blast = Use(imgBBAK1B, 4, 160, 160);
    for (float h : {531.0f, 530.0f, 500.0f, 471.0f, 470.0f, 331.0f, 330.0f, 271.0f, 270.0f, 181.0f, 180.0f,
                    150.0f, 121.0f, 120.0f, 1000.0f, 50.0f}) {
        for (const BossCalls* k : {&One, &Two, &Three}) {
            SCOPED_TRACE(std::string(k->name) + " at " + std::to_string(h));
            ResetEnemyObjects();
            qeDraw::ClearBackBuffer();
            BossState& b = *k->boss;
            b.x = float(FieldX0) + 20;
            b.y = 400;
            b.hitPoints = h;
            sharedExplosions[0] = {3, float(FieldX0) + 10, 10};
            sharedExplosions[7] = {1, float(FieldX0) + 190, 30};
            const bool burst = (h > 470 && h <= 530) || (h > 270 && h <= 330) || (h > 120 && h <= 180);
            plat::SeedRandom(99);
            k->draw();
            EXPECT_EQ(BackPixel(FieldX0 + 15, 15), burst ? Colour(blast, 3) : 0u);
            EXPECT_EQ(BackPixel(FieldX0 + 195, 35), burst ? Colour(blast, 1) : 0u);
            if (!burst) {
                EXPECT_EQ(sharedExplosions[0].frame, 3);
                continue;
            }
            EXPECT_EQ(sharedExplosions[0].frame, 0);
            EXPECT_EQ(sharedExplosions[7].frame, 2);
            plat::SeedRandom(99);
            for (const BossExplosion& e : sharedExplosions) {
                const float x = b.x + float(plat::Random() % 440) - 100;
                const float y = b.y + float(plat::Random() % 360) - 100;
                EXPECT_EQ(e.x, x);
                EXPECT_EQ(e.y, y);
            }
        }
    }
}

// The explosions go on over a beaten boss, also once hits have driven it to -100 or below and its
// picture is no longer drawn.
TEST_F(BossPictureTest, DefeatExplosionsAreDrawnOverTheBoss) {
    const int large = Use(imgBBAK1B, 4, 160, 160);
    const int small = Use(imgZBAK1B, 10, 60, 60);
    const int boss = Use(imgBOSS41_3, 1, 440, 380);
    for (float h : {0.0f, -150.0f}) {
        SCOPED_TRACE(h);
        qeDraw::ClearBackBuffer();
        bossThree = {float(FieldX0) - 40, 0, 100, h, 0, 0, 0, 0};
        bossThreeLargeExplosions[2] = {3, float(FieldX0) + 10, 20};
        bossThreeSmallExplosions[5] = {9, float(FieldX0) + 250, 300};
        DrawBossThree();
        EXPECT_EQ(BackPixel(FieldX0 + 15, 25), Colour(large, 3));
        EXPECT_EQ(BackPixel(FieldX0 + 255, 305), Colour(small, 9));
        EXPECT_EQ(BackPixel(FieldX0 + 200, 200), h > -100 ? Colour(boss, 0) : 0u);
        EXPECT_EQ(bossThreeLargeExplosions[2].frame, 0);
        EXPECT_EQ(bossThreeSmallExplosions[5].frame, 0);
        EXPECT_EQ(bossThree.defeatClock, 0.625f);
    }
}

// ---- Defeat show ------------------------------------------------------------------------------

class BossDefeatTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetEnemyObjects();
        dt = ExactStep;
        screenTransition = {};
    }
};

struct DefeatCase {
    const BossCalls* boss;
    std::array<BossExplosion, 8>* large;
    BossExplosion* small;
    int spreadX, largeY, smallY;
    int steps, next;
    float fullHitPoints;
};
const DefeatCase Defeats[] = {
    {&One, &sharedExplosions, bossOneSmallExplosions.data(), 440, 360, 360, 30, SceneStageTwo, 1020},
    {&Two, &bossTwoLargeExplosions, bossTwoSmallExplosions.data(), 500, 350, 350, 60, SceneStageThree, 1000},
    {&Three, &bossThreeLargeExplosions, bossThreeSmallExplosions.data(), 440, 320, 310, 60, SceneEnding,
     1000},
};

TEST_F(BossDefeatTest, NothingWhileTheBossHasHitPoints) {
    for (const DefeatCase& d : Defeats) {
        d.boss->boss->hitPoints = 0.01f;
        const uint32_t seed = plat::RandomState();
        const int plays = BomPlays();
        d.boss->defeat();
        EXPECT_EQ(d.boss->boss->defeatClock, 0.0f) << d.boss->name;
        EXPECT_EQ(plat::RandomState(), seed);
        EXPECT_EQ(BomPlays(), plays);
    }
}

// Every large record draws x then y, then every small record; one sound; the clock gains 10 a
// second.
TEST_F(BossDefeatTest, OneStepPlacesBothSetsInOrderAndSoundsOnce) {
    for (const DefeatCase& d : Defeats) {
        SCOPED_TRACE(d.boss->name);
        BossState& b = *d.boss->boss;
        b = {float(FieldX0) - 50, 30, 200, 0, 10, 0, 0, 0};
        (*d.large)[0].frame = 3;
        d.small[0].frame = 9;
        d.small[1].frame = 4;
        const int plays = BomPlays();
        plat::SeedRandom(5);
        d.boss->defeat();
        const uint32_t after = plat::RandomState();
        EXPECT_EQ(BomPlays(), plays + 1);
        EXPECT_EQ(b.defeatClock, 10.625f);
        EXPECT_EQ((*d.large)[0].frame, 0);
        EXPECT_EQ((*d.large)[1].frame, 1);
        EXPECT_EQ(d.small[0].frame, 0);
        EXPECT_EQ(d.small[1].frame, 5);
        plat::SeedRandom(5);
        for (const BossExplosion& e : *d.large) {
            const float x = b.x + float(plat::Random() % d.spreadX) - 100;
            const float y = b.y + float(plat::Random() % d.largeY);
            EXPECT_EQ(e.x, x);
            EXPECT_EQ(e.y, y);
        }
        for (int i = 0; i < 6; ++i) {
            const float x = b.x + float(plat::Random() % d.spreadX) - 40;
            const float y = b.y + float(plat::Random() % d.smallY);
            EXPECT_EQ(d.small[i].x, x);
            EXPECT_EQ(d.small[i].y, y);
        }
        EXPECT_EQ(plat::RandomState(), after) << "no further draws";
    }
}

// The show ends on the step that takes its clock past 70 (not at exactly 70): both sides are
// reset, the frame as drawn so far is kept for the transition, and the next scene starts.
TEST_F(BossDefeatTest, ShowEndsPastSeventyWithResetsSnapshotAndSceneChange) {
    for (const DefeatCase& d : Defeats) {
        SCOPED_TRACE(d.boss->name);
        ResetEnemyObjects();
        screenTransition = {};
        scene = d.boss == &One ? SceneStageOne : d.boss == &Two ? SceneStageTwo : SceneStageThree;
        previousScene = scene;
        scoreState.score = 4321;
        scoreState.lives = 7;
        scoreState.stageClock = 5000;
        playerState.vx = 100;
        BossState& b = *d.boss->boss;
        b.x = float(FieldX0) - 40;
        b.y = 0;
        b.hitPoints = 0;
        b.defeatClock = 70 - 0.625f;
        qeDraw::ClearBackBuffer();
        d.boss->draw();
        EXPECT_EQ(b.defeatClock, 70.0f);
        EXPECT_EQ(scene, previousScene);

        d.boss->draw();
        EXPECT_EQ(scene, d.next);
        EXPECT_EQ(previousScene, 0);
        EXPECT_EQ(screenTransition.kind, 3);
        EXPECT_EQ(screenTransition.stepCount, d.steps);
        EXPECT_EQ(screenTransition.counter, d.steps);
        EXPECT_EQ(screenTransition.direction, -1);
        // Both sides reset: the boss is parked with full hit points, the player's clocks are 0,
        // and the score side carries over.
        EXPECT_EQ(b.hitPoints, d.fullHitPoints);
        EXPECT_EQ(b.defeatClock, 0.0f);
        EXPECT_EQ(b.x, ParkX);
        EXPECT_EQ(scoreState.stageClock, 0.0f);
        EXPECT_EQ(playerState.vx, 0.0f);
        EXPECT_EQ(scoreState.score, 4321);
        EXPECT_EQ(scoreState.lives, 7);
        // The snapshot is the back buffer: the boss and its explosions.
        const Picture back = drawtest::ReadSurface(qeDraw::BackBufferSurface());
        const Picture snap = drawtest::ReadSurface(spriteObjects[1].surface);
        ASSERT_GE(snap.w, ScreenW);
        int lit = 0, differ = 0;
        for (int y = 0; y < ScreenH; ++y)
            for (int x = 0; x < ScreenW; ++x) {
                lit += back.At(x, y) != 0;
                differ += back.At(x, y) != snap.At(x, y);
            }
        EXPECT_GT(lit, 10000);
        EXPECT_EQ(differ, 0);

        // A reset boss shows nothing more of the show.
        const int plays = BomPlays();
        d.boss->defeat();
        EXPECT_EQ(BomPlays(), plays);
    }
}

// The next scene's first frame has firstFrame raised: the ending then starts its clock from 0
// (a clock left at 500 would skip its first phase) and its music with its first frame.
TEST_F(BossDefeatTest, NextSceneStartsWithItsFirstFrame) {
    scene = SceneStageThree;
    previousScene = scene;
    bossThree.hitPoints = 0;
    bossThree.defeatClock = 71;
    RunBossDefeat_B3();
    ASSERT_EQ(scene, SceneEnding);
    scoreState.stageClock = 500;
    headless::ClearMidiCommands();
    RunFrames(1);
    EXPECT_EQ(previousScene, SceneEnding);
    EXPECT_LT(scoreState.stageClock, 1.0f);
    EXPECT_EQ(scoreState.musicFrameCount, 1);
    EXPECT_TRUE(headless::MidiSounding());
}

// Boss 3's show stops the music on every step with its clock strictly between 50 and 60; the
// others never do.
TEST_F(BossDefeatTest, OnlyBossThreeStopsTheMusicBetweenFiftyAndSixty) {
    for (const DefeatCase& d : Defeats) {
        SCOPED_TRACE(d.boss->name);
        BossState& b = *d.boss->boss;
        b.hitPoints = 0;
        b.defeatClock = 48.75f;
        std::vector<float> stoppedAt;
        while (b.defeatClock < 62) {
            qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
            headless::ClearMidiCommands();
            d.boss->defeat();
            if (StopCommands() > 0)
                stoppedAt.push_back(b.defeatClock);
        }
        if (d.boss == &Three) {
            const std::vector<float> expected{50.625f, 51.25f,  51.875f, 52.5f,   53.125f,
                                              53.75f,  54.375f, 55.0f,   55.625f, 56.25f,
                                              56.875f, 57.5f,   58.125f, 58.75f,  59.375f};
            EXPECT_EQ(stoppedAt, expected);
        } else {
            EXPECT_TRUE(stoppedAt.empty());
        }
        qeSound::StopMidi();
    }
}

// Steps of 10 * dt, added in float as the show adds them, until the clock is past 70.
int StepsPastSeventy() {
    float clock = 0;
    int steps = 0;
    while (clock <= 70) {
        clock += 10 * dt;
        ++steps;
    }
    return steps;
}

TEST_F(BossDefeatTest, ShowLastsSevenSecondsAndSoundsEveryFrame) {
    dt = 1.0f / 60.0f;
    scene = SceneStageTwo;
    previousScene = scene;
    bossTwo.hitPoints = -5;
    const int plays = BomPlays();
    int frames = 0;
    while (scene == SceneStageTwo && frames < 1000) {
        DrawBossTwo();
        ++frames;
    }
    EXPECT_EQ(frames, StepsPastSeventy());
    EXPECT_NEAR(frames, 420, 1);
    EXPECT_EQ(BomPlays() - plays, frames);
}

// The stage's time-out forces the hit points to 0 and runs the show once more after the drawer:
// from the second frame on it runs twice a frame and ends in about half the time; the next
// stage's boss starts whole.
TEST_F(BossDefeatTest, ForcedDefeatAtTheTimeOutRunsTwiceAFrame) {
    dt = 1.0f / 60.0f;
    for (const DefeatCase& d : Defeats) {
        SCOPED_TRACE(d.boss->name);
        const int stage = d.boss == &One ? SceneStageOne : d.boss == &Two ? SceneStageTwo : SceneStageThree;
        const float timeOut = d.boss == &One ? 10000.0f : 11000.0f;
        auto frames = [&](bool forced) {
            ResetGameState();
            ResetEnemyObjects();
            scene = stage;
            previousScene = scene;
            scoreState.stageClock = timeOut;
            d.boss->boss->scriptClock = 200;
            if (!forced)
                d.boss->boss->hitPoints = 0;
            int n = 0;
            while (scene == stage && n < 1000) {
                d.boss->move();
                d.boss->draw();
                if (forced && scoreState.stageClock >= timeOut) {
                    d.boss->boss->hitPoints = 0;
                    d.boss->defeat();
                }
                ++n;
            }
            return n;
        };
        const int once = frames(false);
        const int twice = frames(true);
        EXPECT_EQ(once, StepsPastSeventy());
        EXPECT_EQ(twice, 1 + once / 2); // one step in the first frame, two in each after it
        EXPECT_EQ(scene, d.next);
        EXPECT_EQ(d.boss->boss->hitPoints, d.fullHitPoints);
        EXPECT_EQ(d.boss->boss->defeatClock, 0.0f);
    }
}

// ---- Cells and sizes, compared with a reference blit ------------------------------------------

// A picture whose every pixel differs from every other (a shifted or wrong cell shows), with
// colour-key holes in a chequer when `holes`, so that what lies under it shows through.
drawtest::Picture Distinct(int w, int h, int tag, bool holes) {
    return drawtest::MakePicture(w, h, [=](int x, int y) -> uint32_t {
        if (holes && (x / 16 + y / 16) % 2 == 0)
            return 0;
        return uint32_t(tag & 3) << 22 | (1 + uint32_t(y) * uint32_t(w) + uint32_t(x));
    });
}

class BossCellTest : public BossPictureTest {
  protected:
    drawtest::Picture UseDistinct(int& handle, int w, int h, bool holes = false) {
        const int tag = ++loaded;
        handle = LoadPicture("IMAGE/D" + std::to_string(tag) + ".BMP", Distinct(w, h, tag, holes));
        EXPECT_GT(handle, 0);
        return blitref::SpritePicture(handle);
    }
};

// Each boss picture is drawn whole at the boss's place and no wider or taller than its size (the
// loaded pictures are larger, and the boss stands so that its right and bottom edges show).
TEST_F(BossCellTest, BossAndWarningPicturesHaveTheirSizes) {
    struct Case {
        const BossCalls* boss;
        int* handle;
        float hitPoints;
        int w, h;
        WarningPicture* warning; // drawn by the mover instead, when set
    };
    const Case cases[] = {
        {&One, &imgBOSS11, 1020, 440, 360, nullptr},     {&One, &imgBOS111, 1020, 480, 480, &warningOne},
        {&Two, &imgBOSS71, 1000, 500, 400, nullptr},     {&Two, &imgBOSS71_1, 400, 500, 400, nullptr},
        {&Two, &imgBOSS71_2, 200, 500, 400, nullptr},    {&Two, &imgBOSS71_3, 100, 500, 400, nullptr},
        {&Two, &imgBOSS71, 1000, 500, 400, &warningTwo}, {&Three, &imgBOSS41, 1000, 440, 380, nullptr},
        {&Three, &imgBOSS41_1, 400, 440, 380, nullptr},  {&Three, &imgBOSS41_2, 200, 440, 380, nullptr},
        {&Three, &imgBOSS41_3, 100, 440, 380, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.boss->name) + " " + std::to_string(k.w) + " x " + std::to_string(k.h) +
                     " at " + std::to_string(k.hitPoints));
        const int slot = *k.handle;
        const drawtest::Picture picture = UseDistinct(*k.handle, k.w + 24, k.h + 24);
        ResetEnemyObjects();
        qeDraw::ClearBackBuffer();
        const float x = float(FieldX0 + 350 - k.w), y = float(ScreenH - 40 - k.h);
        if (k.warning) {
            *k.warning = {x, y, 0};
            k.boss->boss->scriptClock = 5 - 10 * ExactStep;
            k.boss->move();
        } else {
            BossState& b = *k.boss->boss;
            b.x = x;
            b.y = y;
            b.hitPoints = k.hitPoints;
            k.boss->draw();
        }
        drawtest::Picture expected = blitref::Blank();
        blitref::Blit(expected, picture, 0, 0, k.w, k.h, int(x), int(y));
        EXPECT_TRUE(blitref::BackBufferIs(expected));
        *k.handle = slot;
    }
}

// Three frames of damage bursts from the cell before the last: each of the eight records shows
// its cell where it was placed the frame before, under the boss picture, and its cell wraps from
// 3 to 0; the new places are drawn from the generator as x then y per record.
TEST_F(BossCellTest, BurstCellsWrapUnderTheBossPicture) {
    const drawtest::Picture blast = UseDistinct(imgBBAK1B, 4 * 160, 160);
    struct Case {
        const BossCalls* boss;
        float hitPoints;
        int* picture;
        int w, h;
    };
    const Case cases[] = {
        {&One, 500, &imgBOSS11, 440, 360},
        {&Two, 300, &imgBOSS71_2, 500, 400},
        {&Three, 150, &imgBOSS41_3, 440, 380},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.boss->name);
        const drawtest::Picture picture = UseDistinct(*k.picture, k.w, k.h, true);
        ResetEnemyObjects();
        BossState& b = *k.boss->boss;
        b.x = float(FieldX0) - 40;
        b.y = 150;
        b.hitPoints = k.hitPoints;
        std::array<BossExplosion, 8> model{};
        for (int i = 0; i < 8; ++i)
            model[size_t(i)] = {(2 + i) % 4, float(FieldX0 - 30 + 45 * i) + 0.5f, float(10 + 30 * i)};
        sharedExplosions = model;
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            drawtest::Picture expected = blitref::Blank();
            for (const BossExplosion& e : model)
                blitref::BlitCell(expected, blast, e.frame, 160, 160, int(e.x), int(e.y));
            blitref::Blit(expected, picture, 0, 0, k.w, k.h, int(b.x), int(b.y));
            plat::SeedRandom(uint32_t(40 + frame));
            for (BossExplosion& e : model) {
                e.frame = e.frame == 3 ? 0 : e.frame + 1;
                e.x = b.x + float(plat::Random() % 440) - 100;
                e.y = b.y + float(plat::Random() % 360) - 100;
            }
            plat::SeedRandom(uint32_t(40 + frame));
            qeDraw::ClearBackBuffer();
            k.boss->draw();
            EXPECT_TRUE(blitref::BackBufferIs(expected));
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(sharedExplosions[size_t(i)].frame, model[size_t(i)].frame) << i;
                EXPECT_EQ(sharedExplosions[size_t(i)].x, model[size_t(i)].x) << i;
                EXPECT_EQ(sharedExplosions[size_t(i)].y, model[size_t(i)].y) << i;
            }
        }
    }
}

// Rocks at the points of the boss's table, in the current cell, over the boss picture: the two
// "90" points first, then, at 70 or below, the two "70" points. Three frames from the cell before
// the last: cells 8, 9 and 0, each one falling by its own step.
TEST_F(BossCellTest, RockCellsAtTheirPointsWrapAfterTheLast) {
    const drawtest::Picture rocks = UseDistinct(imgZBAK3B, 10 * 80, 80);
    struct Point {
        int x, stepY, offY; // (bx + x, by + stepY f + offY)
    };
    struct Case {
        const BossCalls* boss;
        int* picture;
        int w, h;
        Point ninety[2], seventy[2];
    };
    const Case cases[] = {
        {&One, &imgBOSS11, 440, 360, {{140, 28, 50}, {220, 28, 50}}, {{60, 28, 100}, {300, 28, 100}}},
        {&Two, &imgBOSS71_3, 500, 400, {{150, 28, 70}, {270, 28, 70}}, {{90, 28, 0}, {330, 28, 0}}},
        {&Three, &imgBOSS41_3, 440, 380, {{140, 28, 70}, {220, 28, 70}}, {{60, 19, 150}, {300, 19, 150}}},
    };
    for (const Case& k : cases) {
        const drawtest::Picture picture = UseDistinct(*k.picture, k.w, k.h, true);
        for (float h : {90.0f, 70.0f}) {
            SCOPED_TRACE(std::string(k.boss->name) + " at " + std::to_string(h));
            ResetEnemyObjects();
            BossState& b = *k.boss->boss;
            b.x = float(FieldX0) - 60 + 0.75f;
            b.y = 20.5f;
            b.hitPoints = h;
            b.rockFrame = 8;
            b.defeatClock = -1000;
            int f = 8;
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE(f);
                drawtest::Picture expected = blitref::Blank();
                blitref::Blit(expected, picture, 0, 0, k.w, k.h, int(b.x), int(b.y));
                auto rock = [&](const Point& p) {
                    blitref::BlitCell(expected, rocks, f, 80, 80, int(b.x + float(p.x)),
                                      int(b.y + float(p.stepY * f + p.offY)));
                };
                for (const Point& p : k.ninety)
                    rock(p);
                if (h <= 70)
                    for (const Point& p : k.seventy)
                        rock(p);
                qeDraw::ClearBackBuffer();
                k.boss->draw();
                EXPECT_TRUE(blitref::BackBufferIs(expected));
                f = f == 9 ? 0 : f + 1;
                EXPECT_EQ(b.rockFrame, f);
            }
        }
    }
}

// Three frames of the defeat show from the cells before the last: the large set's cells (4 of 160)
// and then the small set's (10 of 60) over the boss picture, each record where the frame before
// placed it; then the places drawn anew, large records x then y, then small records.
TEST_F(BossCellTest, DefeatCellsWrapOverTheBossPicture) {
    const drawtest::Picture large = UseDistinct(imgBBAK1B, 4 * 160, 160);
    const drawtest::Picture small = UseDistinct(imgZBAK1B, 10 * 60, 60);
    struct Case {
        const BossCalls* boss;
        std::span<BossExplosion> large, small;
        int spreadX, largeY, smallY;
        int* picture;
        int w, h;
    };
    const Case cases[] = {
        {&One, sharedExplosions, bossOneSmallExplosions, 440, 360, 360, &imgBOSS11, 440, 360},
        {&Two, bossTwoLargeExplosions, bossTwoSmallExplosions, 500, 350, 350, &imgBOSS71_3, 500, 400},
        {&Three, bossThreeLargeExplosions, bossThreeSmallExplosions, 440, 320, 310, &imgBOSS41_3, 440, 380},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.boss->name);
        const drawtest::Picture picture = UseDistinct(*k.picture, k.w, k.h, true);
        ResetEnemyObjects();
        BossState& b = *k.boss->boss;
        b.x = float(FieldX0) - 50;
        b.y = 30;
        b.hitPoints = 0;
        std::vector<BossExplosion> bigModel, smallModel;
        for (int i = 0; i < 8; ++i)
            bigModel.push_back({(2 + i) % 4, float(FieldX0 - 60 + 45 * i), float(20 + 35 * i) + 0.25f});
        for (int i = 0; i < 6; ++i)
            smallModel.push_back({(8 + i) % 10, float(FieldX0 + 10 + 55 * i) + 0.5f, float(300 + 20 * i)});
        std::copy(bigModel.begin(), bigModel.end(), k.large.begin());
        std::copy(smallModel.begin(), smallModel.end(), k.small.begin());
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            drawtest::Picture expected = blitref::Blank();
            blitref::Blit(expected, picture, 0, 0, k.w, k.h, int(b.x), int(b.y));
            for (const BossExplosion& e : bigModel)
                blitref::BlitCell(expected, large, e.frame, 160, 160, int(e.x), int(e.y));
            for (const BossExplosion& e : smallModel)
                blitref::BlitCell(expected, small, e.frame, 60, 60, int(e.x), int(e.y));
            plat::SeedRandom(uint32_t(70 + frame));
            for (BossExplosion& e : bigModel) {
                e.frame = e.frame == 3 ? 0 : e.frame + 1;
                e.x = b.x + float(plat::Random() % k.spreadX) - 100;
                e.y = b.y + float(plat::Random() % k.largeY);
            }
            for (BossExplosion& e : smallModel) {
                e.frame = e.frame == 9 ? 0 : e.frame + 1;
                e.x = b.x + float(plat::Random() % k.spreadX) - 40;
                e.y = b.y + float(plat::Random() % k.smallY);
            }
            plat::SeedRandom(uint32_t(70 + frame));
            qeDraw::ClearBackBuffer();
            k.boss->draw();
            EXPECT_TRUE(blitref::BackBufferIs(expected));
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(k.large[size_t(i)].frame, bigModel[size_t(i)].frame) << i;
                EXPECT_EQ(k.large[size_t(i)].x, bigModel[size_t(i)].x) << i;
                EXPECT_EQ(k.large[size_t(i)].y, bigModel[size_t(i)].y) << i;
            }
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(k.small[size_t(i)].frame, smallModel[size_t(i)].frame) << i;
                EXPECT_EQ(k.small[size_t(i)].x, smallModel[size_t(i)].x) << i;
                EXPECT_EQ(k.small[size_t(i)].y, smallModel[size_t(i)].y) << i;
            }
        }
    }
}

// The explosion sound: eight per frame in a burst band (one per record), one per frame of the
// defeat show, none otherwise.
TEST_F(BossDefeatTest, ExplosionSoundsPerFrame) {
    struct Case {
        float hitPoints;
        int plays;
    };
    const Case cases[] = {{1000, 0}, {530, 8}, {500, 8}, {470, 0}, {330, 8}, {300, 8}, {270, 0},
                          {180, 8},  {150, 8}, {120, 0}, {90, 0},  {0, 1},   {-200, 1}};
    for (const BossCalls* boss : {&One, &Two, &Three}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(boss->name) + " at " + std::to_string(k.hitPoints));
            ResetEnemyObjects();
            boss->boss->hitPoints = k.hitPoints;
            for (int frame = 0; frame < 2; ++frame) {
                const int before = BomPlays();
                boss->draw();
                EXPECT_EQ(BomPlays() - before, k.plays);
            }
        }
    }
}

} // namespace
