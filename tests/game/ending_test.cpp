// The ending played headless: its music, its phases on the stage clock, Space, and the way back to
// the title.
#include "engine/sound.h"
#include "game/backgrounds.h"
#include "game/scenes.h"
#include "game/weapons.h"
#include "platform/headless_audio.h"
#include "platform/headless_display.h"
#include "platform/messages.h"
#include "support/game_fixture.h"
#include "support/screen_reader.h"
#include "support/star_respawn.h"

#include <string>
#include <tuple>

namespace {

using screenread::ShowsCell;

int MusicOpens() {
    int opens = 0;
    for (const std::string& c : headless::MidiCommands())
        opens += c.rfind("open ", 0) == 0 && c.find("MIDI/QRNBEND.MID") != std::string::npos ? 1 : 0;
    return opens;
}
int MusicStops() {
    int stops = 0;
    for (const std::string& c : headless::MidiCommands())
        stops += c == "stop midi" ? 1 : 0;
    return stops;
}

class EndingTest : public GameTest {
  protected:
    // As the stage-3 clear leaves the game: the player's side and the enemies reset, score and
    // lives carried over, the ending selected.
    void SetUp() override {
        GameTest::SetUp();
        ResetGameState();
        ResetEnemyObjects();
        playerState.keyboardControl = 1;
        playerState.shipType = 1;
        playerState.level = 1;
        scoreState.scoringMode = 1;
        scoreState.score = 12345678;
        scoreState.highScore = 12345678;
        scoreState.lives = 42;
        scoreState.powerCount = 9;
        scene = SceneEnding;
        previousScene = 0;
        screenTransition = {};
        headless::ClearMidiCommands();
    }

    // The ending already running at this clock value (no first-frame flag).
    static void RunningAt(float clock) {
        scene = previousScene = SceneEnding;
        firstFrame = 0;
        scoreState.stageClock = clock;
    }
    // Stars that stay above the screen, so that only the ending's own pictures show.
    static void HideStars() {
        for (StarStreak& star : stars)
            star = {0, float(FieldX0), -100.0f, 0, 0};
    }
    static drawtest::Picture Presented() { return drawtest::ReadSurface(headless::PrimarySurface()); }
};

TEST_F(EndingTest, FirstFrameRestartsTheClockAndStartsTheMusic) {
    scoreState.stageClock = 500;
    midiLoop = 0;
    RunFrames(1);
    EXPECT_EQ(scoreState.stageClock, 18 * dt);
    EXPECT_EQ(scoreState.musicFrameCount, 1);
    EXPECT_EQ(MusicOpens(), 1);
    EXPECT_EQ(midiLoop, 1); // the piece loops
    EXPECT_TRUE(headless::MidiSounding());
    EXPECT_EQ(vsyncOn, 1);
    EXPECT_GE(headless::SleptMs(), 10u);
    RunFrames(5);
    EXPECT_EQ(MusicOpens(), 1);
    EXPECT_EQ(scoreState.musicFrameCount, 6);
}

// The music counter, not the first-frame flag, starts the music.
TEST_F(EndingTest, MusicStartsEvenWhenTheFirstFrameFlagWasMissed) {
    RunningAt(50);
    RunFrames(1);
    EXPECT_EQ(MusicOpens(), 1);
    EXPECT_EQ(scoreState.stageClock, 50 + 18 * dt);
}

TEST_F(EndingTest, MusicCounterWrapsAndTheNextFrameStartsTheMusicAgain) {
    RunningAt(50);
    scoreState.musicFrameCount = 100999998;
    RunFrames(1);
    EXPECT_EQ(scoreState.musicFrameCount, 0);
    EXPECT_EQ(MusicOpens(), 0);
    RunFrames(1);
    EXPECT_EQ(scoreState.musicFrameCount, 1);
    EXPECT_EQ(MusicOpens(), 1);
}

// Each phase shows its own picture and nothing of the others, from its first count to its last
// (both taken, the clock landing on them exactly) and from just inside both ends; between phases
// only the stars show.
TEST_F(EndingTest, PhasesShowTheirPicturesInTurn) {
    enum Phase { Field, Picture1, Picture2, Ranking, Credits, Stars };
    struct Case {
        float clock; // as the frame draws it
        Phase phase;
        uint32_t frameMs; // 115 ms plus the frame's own 10-ms sleep add 2.25 to the clock: exact,
                          // so the clock lands on whole counts
    } cases[] = {{10, Field, 17},        {199.9f, Field, 17},    {200.1f, Stars, 17},   {200.9f, Stars, 17},
                 {201.1f, Picture1, 17}, {399.9f, Picture1, 17}, {400.1f, Stars, 17},   {400.9f, Stars, 17},
                 {401.1f, Picture2, 17}, {599.9f, Picture2, 17}, {600.1f, Stars, 17},   {600.9f, Stars, 17},
                 {601.1f, Ranking, 17},  {700, Ranking, 17},     {799.9f, Ranking, 17}, {800.1f, Stars, 17},
                 {800.9f, Stars, 17},    {801.1f, Credits, 17},  {900, Credits, 17},    {999.9f, Credits, 17},
                 {1000.1f, Stars, 17},   {1000.9f, Stars, 17},   {200, Field, 115},     {201, Picture1, 115},
                 {400, Picture1, 115},   {401, Picture2, 115},   {600, Picture2, 115},  {601, Ranking, 115},
                 {800, Ranking, 115},    {801, Credits, 115},    {1000, Credits, 115}};
    const int shift = (ScreenH - 600) / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        // A frame adds 18 * dt to the clock before it draws; each ending frame after the first
        // takes as long as the one before.
        RunningAt(100);
        RunFrames(1, c.frameMs);
        const float before = scoreState.stageClock;
        RunFrames(1, c.frameMs);
        const float step = scoreState.stageClock - before;
        ASSERT_GT(step, 0.0f);
        HideStars();
        RunningAt(c.clock - step);
        const size_t runsBefore = headless::TextRuns().size();
        RunFrames(1, c.frameMs);
        ASSERT_EQ(scene, SceneEnding);
        if (c.frameMs != 17) {
            ASSERT_EQ(scoreState.stageClock, c.clock);
        }
        const auto screen = Presented();
        const size_t runs = headless::TextRuns().size() - runsBefore;
        EXPECT_EQ(ShowsCell(screen, imgMYGOODN, 0, 0, 300, 100, FieldX0 + 30, 100), c.phase == Field);
        EXPECT_EQ(ShowsCell(screen, imgVNCG1, 0, 0, 440, 480, FieldX0 - 40, ScreenH - 480),
                  c.phase == Picture1);
        EXPECT_EQ(ShowsCell(screen, imgVNCG2, 0, 0, 440, 480, FieldX0 - 40, ScreenH - 480),
                  c.phase == Picture2);
        EXPECT_EQ(ShowsCell(screen, imgRANKING1, 0, 0, 400, 100, FieldX0 - 20, 100 + shift),
                  c.phase == Ranking);
        EXPECT_EQ(runs, c.phase == Credits ? 7u : 0u);
        if (c.phase == Field) {
            EXPECT_EQ(screenread::ReadDigits(screen, screenread::LargeDigits, FieldX0, 0, 8, 20), "12345678");
        }
        if (c.phase == Ranking) { // the high score takes the fifth row's place
            EXPECT_EQ(screenread::ReadDigits(screen, screenread::LargeDigits, FieldX0 + 90,
                                             225 + 4 * 40 + shift, 9, 20),
                      "012345678");
        }
        if (c.phase == Credits || c.phase == Stars) {
            EXPECT_EQ(screenread::AllBlack(screen), c.phase == Stars);
        }
    }
}

// Stars that fall past the bottom come back at the ending's own speeds, 80 to 159.
TEST_F(EndingTest, StarsRespawnAtTheEndingsSpeeds) {
    HideStars();
    stars[5] = {3, 100, float(ScreenH) + 10, 0, 0};
    RunningAt(300);
    plat::SeedRandom(2024);
    RunFrames(1);
    plat::SeedRandom(2024);
    const StarStreak want = RespawnedStar(80, 80);
    EXPECT_EQ((std::tuple{stars[5].kind, stars[5].x, stars[5].y, stars[5].fallSpeed}),
              (std::tuple{want.kind, want.x, want.y, want.fallSpeed}));
}

TEST_F(EndingTest, CreditLinesAreWhiteOnDarkBlueDownTheField) {
    RunningAt(900);
    const size_t runsBefore = headless::TextRuns().size();
    RunFrames(1);
    const auto& runs = headless::TextRuns();
    ASSERT_EQ(runs.size() - runsBefore, 7u);
    for (size_t i = 0; i < 7; ++i) {
        const headless::TextRun& run = runs[runsBefore + i];
        EXPECT_EQ(run.x, FieldX0 + 60);
        EXPECT_EQ(run.y, 180 + 20 * int(i));
        EXPECT_FALSE(run.text.empty());
        EXPECT_TRUE(run.drawn);
        EXPECT_EQ(run.textRGB, 0x00FFFFFFu);
        EXPECT_EQ(run.backRGB, 0x00800000u);
        EXPECT_TRUE(run.opaque);
    }
}

// The whole ending at 17 ms a frame (the scene sleeps 10 of them): the music from the first frame,
// the clock at 18 a second, the credits exactly while the clock lies in [801, 1000] (about 11
// seconds), and the return on the first frame that reaches 1001, about 56 seconds in.
TEST_F(EndingTest, WholeEndingReturnsToTheTitleOnceTheClockReaches1001) {
    int frames = 0;
    float clock = 0;
    double seconds = 0, creditSeconds = 0;
    while (scene == SceneEnding && frames < 5000) {
        const size_t runsBefore = headless::TextRuns().size();
        RunFrames(1, 7);
        ++frames;
        if (frames == 1) {
            EXPECT_EQ(MusicOpens(), 1);
        }
        clock = frames == 1 ? 18 * dt : clock + 18 * dt;
        seconds += dt;
        const bool credits = 801 <= clock && clock <= 1000;
        creditSeconds += credits ? dt : 0;
        EXPECT_EQ(headless::TextRuns().size() - runsBefore, credits ? 7u : 0u) << clock;
        if (scene == SceneEnding) {
            ASSERT_EQ(scoreState.stageClock, clock);
        } else {
            EXPECT_GE(clock, 1001.0f);
        }
    }
    EXPECT_EQ(scene, SceneTitle);
    EXPECT_LT(clock - 18 * dt, 1001.0f);
    EXPECT_NEAR(seconds, 1001 / 18.0, 0.02);
    EXPECT_NEAR(creditSeconds, 199 / 18.0, 0.02);
    EXPECT_EQ(MusicOpens(), 1);
    EXPECT_EQ(MusicStops(), 0);
}

// The clock's end, Space, or both in one frame: the three resets, the snapshot of the frame just
// shown and a 60-step transition to the title. The music goes on.
TEST_F(EndingTest, ReturnToTheTitleResetsEverythingAndStartsTheTransition) {
    struct Case {
        float clockBefore;
        bool space;
        uint32_t frameMs; // 115 ms and the frame's 10-ms sleep: the clock lands on 1001 exactly
    } cases[] = {{1000.9f, false, 17}, {500, true, 17}, {1000.9f, true, 17}, {998.75f, false, 115}};
    for (const Case& c : cases) {
        SetUp();
        RunFrames(1); // the music starts
        RunningAt(c.clockBefore);
        bossThree.hitPoints = -30;
        playerState.x = float(FieldX0 + 10);
        if (c.space)
            headless::PressKey(VK_SPACE);
        RunFrames(1, c.frameMs);
        EXPECT_EQ(scene, SceneTitle) << c.clockBefore;
        const ScreenTransition& t = screenTransition;
        EXPECT_EQ(std::tie(t.kind, t.stepCount, t.counter, t.direction), std::make_tuple(3, 60, 60, -1));
        EXPECT_EQ(drawtest::ReadSurface(spriteObjects[1].surface).px, Presented().px);
        EXPECT_EQ(scoreState.score, 0);
        EXPECT_EQ(scoreState.highScore, 12345678);
        EXPECT_EQ(scoreState.lives, 999);
        EXPECT_EQ(scoreState.powerCount, 5);
        EXPECT_EQ(scoreState.stageClock, 0.0f);
        EXPECT_EQ(scoreState.musicFrameCount, 0);
        EXPECT_EQ(playerState.level, 0);
        EXPECT_EQ(playerState.x, float(FieldX0 + 150));
        EXPECT_EQ(playerState.y, float(ScreenH - 80));
        EXPECT_EQ(bossThree.hitPoints, 1000.0f);
        EXPECT_EQ(lastKey, c.space ? VK_SPACE : 0); // not cleared
        RunFrames(3);
        EXPECT_EQ(scene, SceneTitle);
        EXPECT_EQ(MusicStops(), 0);
        EXPECT_TRUE(headless::MidiSounding());
        if (c.space) {
            headless::ReleaseKey(VK_SPACE);
            DrainMessages();
        }
    }
}

// Space still held from the last stage leaves the ending in its first frame, after the music has
// started.
TEST_F(EndingTest, SpaceHeldIntoTheEndingLeavesOnItsFirstFrame) {
    lastKey = VK_SPACE;
    RunFrames(1);
    EXPECT_EQ(scene, SceneTitle);
    EXPECT_EQ(MusicOpens(), 1);
    EXPECT_EQ(screenTransition.counter, 60);
}

// The ship and its shots go on moving in the later phases, where they are not drawn.
TEST_F(EndingTest, ShipAndItsShotsKeepMovingInEveryPhase) {
    for (float clock : {100.0f, 300.0f, 900.0f}) {
        RunningAt(clock);
        playerState.x = float(FieldX0 + 150);
        mainShots[0] = {FieldX0 + 150, 300, 0, 20, 1};
        headless::PressKey(VK_LEFT);
        RunFrames(3);
        EXPECT_LT(playerState.x, float(FieldX0 + 150)) << clock;
        EXPECT_EQ(mainShots[0].y, 300 - 3 * 20) << clock;
        headless::ReleaseKey(VK_LEFT);
        DrainMessages();
    }
}

} // namespace
