// The asset loader, the resets and the title scene with its hot keys, played headless.
#include "engine/sound.h"
#include "game/backgrounds.h"
#include "game/scenes.h"
#include "platform/random.h"
#include "support/game_fixture.h"

#include <filesystem>
#include <vector>

namespace {

// Adds nothing to GameTest, so each test here starts from the state that fixture sets up.
class TitleTest : public GameTest {};

TEST_F(TitleTest, StarResetDrawsKindXYSpeedPerStarInOrder) {
    // The same seed is set twice so the test's own draws replay the sequence ResetStars used,
    // which holds only if it draws kind, x, y and speed in that order for each star.
    plat::SeedRandom(12345);
    ResetStars();
    plat::SeedRandom(12345);
    for (const StarStreak& star : stars) {
        int kind = plat::Random() % 7;
        // For example, a draw of 0 gives x = -400 and a draw of 1239 gives x = 839, the two ends
        // checked below.
        int x = plat::Random() % 1240 - 400;
        int y = plat::Random() % 480;
        // The fall speed ranges from 100 to 199; the drift is expected to start at 0.
        int speed = plat::Random() % 100 + 100;
        EXPECT_EQ(star.kind, kind);
        EXPECT_EQ(star.x, float(x));
        EXPECT_EQ(star.y, float(y));
        EXPECT_EQ(star.fallSpeed, float(speed));
        EXPECT_EQ(star.driftX, 0.0f);
        EXPECT_TRUE(x >= -400 && x <= 839 && y >= 0 && y <= 479 && speed >= 100 && speed <= 199);
    }
}

// Mouse control is switched on before the first frame, so the expected flip to keyboard control
// can only come from that frame.
TEST_F(TitleTest, FirstTitleFrameChoosesKeyboardControlAndDrawsFromTheStartPositions) {
    playerState.mouseControl = 1;
    playerState.keyboardControl = 0;
    RunFrames(1);
    EXPECT_EQ(playerState.mouseControl, 0);
    EXPECT_EQ(playerState.keyboardControl, 1);
    EXPECT_EQ(playerState.shipType, 0);
    EXPECT_EQ(vsyncOn, 1);
    // The frame is expected to sleep at least 5 ms in total.
    EXPECT_GE(headless::SleptMs(), 5u);
    // The home base stands still on the title (the stage clock stays 0).
    EXPECT_EQ(homeBase.y, float(ScreenH - 360));
}

// Both keys arrive before the same frame. M alone would turn on mouse control, as the next test
// shows, so mouseControl still being 0 means Enter replaced M.
TEST_F(TitleTest, OnlyTheLastKeyBeforeATitleFrameCounts) {
    RunFrames(1);
    headless::PressKey('M');
    headless::PressKey(VK_RETURN);
    RunFrames(1);
    EXPECT_EQ(scene, SceneStageOne);
    EXPECT_EQ(playerState.mouseControl, 0); // M was overwritten by Enter
}

// Each handled control key sets lastKey back to 0, so a key held across later frames is not
// handled again.
TEST_F(TitleTest, ControlKeysAreConsumed) {
    RunFrames(1);
    headless::PressKey('M');
    RunFrames(1);
    EXPECT_EQ(playerState.mouseControl, 1);
    EXPECT_EQ(playerState.keyboardControl, 0);
    EXPECT_EQ(lastKey, 0);
    headless::PressKey('K');
    RunFrames(1);
    EXPECT_EQ(playerState.mouseControl, 0);
    EXPECT_EQ(playerState.keyboardControl, 1);
    EXPECT_EQ(lastKey, 0);
}

// The press and the release both arrive before the next frame, so the title neither starts a stage
// nor records the key.
TEST_F(TitleTest, ShortTapReleasedBeforeTheNextFrameIsNotSeen) {
    RunFrames(1);
    headless::PressKey(VK_RETURN);
    headless::ReleaseKey(VK_RETURN);
    RunFrames(2);
    EXPECT_EQ(scene, SceneTitle);
    EXPECT_EQ(lastKey, 0);
}

TEST_F(TitleTest, StartKeysSetThePlaySettingsAndRunTheTransition) {
    struct Case {
        int key;
        int scene;
        int noDeath;
    } cases[] = {{VK_RETURN, SceneStageOne, 0}, {VK_F1, SceneStageOne, 0}, {'P', SceneStageOne, 0},
                 {'O', SceneStageOne, 1},       {VK_F2, SceneStageTwo, 0}, {VK_F3, SceneStageThree, 0}};
    // Each case resets the scene, the transition, the pause flag and the lives, so one case's
    // start cannot leak into the next.
    for (const Case& c : cases) {
        scene = SceneTitle;
        previousScene = 0;
        screenTransition = {};
        scoreState.paused = 1;
        scoreState.lives = 3;
        // One frame settles the title before the key is pressed.
        RunFrames(1);
        headless::PressKey(c.key);
        RunFrames(1);
        EXPECT_EQ(scene, c.scene) << c.key;
        EXPECT_EQ(previousScene, c.scene); // the pass has seen the change
        EXPECT_EQ(firstFrame, 1);
        EXPECT_EQ(playerState.shipType, 1);
        EXPECT_EQ(playerState.level, 1);
        EXPECT_EQ(playerState.noDeath, c.noDeath);
        EXPECT_EQ(scoreState.scoringMode, 1);
        EXPECT_EQ(scoreState.scoringSubMode, 0);
        EXPECT_EQ(scoreState.lives, 999);
        EXPECT_EQ(scoreState.paused, 0);
        EXPECT_EQ(screenTransition.kind, 3);
        EXPECT_EQ(screenTransition.stepCount, 26);
        EXPECT_EQ(screenTransition.counter, 26);
        EXPECT_EQ(screenTransition.direction, -1);
        EXPECT_EQ(lastKey, 0);
        // Releasing the key and draining the messages leaves the next case with nothing held or
        // waiting.
        headless::ReleaseKey(c.key);
        DrainMessages();
    }
}

// OnHotKey is called directly, with no frame in between. While the continue prompt is up, S still
// sets lastKey but leaves the pause flag as it was.
TEST_F(TitleTest, PauseKeyTogglesUnlessTheContinuePromptIsUp) {
    OnHotKey('S');
    EXPECT_EQ(scoreState.paused, 1);
    OnHotKey('S');
    EXPECT_EQ(scoreState.paused, 0);
    scoreState.continuePrompt = 1;
    OnHotKey('S');
    EXPECT_EQ(scoreState.paused, 0);
    EXPECT_EQ(lastKey, 'S');
}

// The title itself is among the starting scenes, so T resets the game even when the title is
// already showing.
TEST_F(TitleTest, TReturnsToTheTitleFromAnySceneWithoutATransition) {
    for (int from : {SceneStageOne, SceneStageTwo, SceneStageThree, SceneEnding, SceneTitle}) {
        scene = from;
        previousScene = from;
        scoreState.score = 1234;
        scoreState.scoringMode = 1;
        playerState.level = 1;
        playerState.noDeath = 1;
        playerState.mouseControl = 1;
        playerState.shipType = 1;
        bossOne.hitPoints = 7; // a boss hurt in the scene left
        screenTransition = {};
        OnHotKey('T');
        EXPECT_EQ(scene, SceneTitle);
        EXPECT_EQ(previousScene, 0);
        EXPECT_EQ(screenTransition.counter, 0);
        EXPECT_EQ(scoreState.score, 0);
        EXPECT_EQ(playerState.level, 0);
        EXPECT_EQ(scoreState.scoringMode, 1); // kept
        EXPECT_EQ(playerState.noDeath, 0);
        EXPECT_EQ(playerState.mouseControl, 0);
        EXPECT_EQ(playerState.keyboardControl, 1);
        EXPECT_EQ(playerState.shipType, 0);
        EXPECT_EQ(bossOne.hitPoints, 1020.0f);
    }
}

// Esc and a close message both ask to quit. The 20-step cap makes a loop that never quits fail the
// test instead of hanging it, and a destroy count of 1 shows the two requests end the program only
// once.
TEST_F(TitleTest, EscQuitsOnceAndTheLoopEnds) {
    headless::PressKey(VK_ESCAPE);
    headless::PostInput(WM_CLOSE);
    qeSystem::LoopStep step;
    int steps = 0;
    do {
        step = qeSystem::MainLoopStep();
    } while (step != qeSystem::LoopQuit && ++steps < 20);
    EXPECT_EQ(step, qeSystem::LoopQuit);
    EXPECT_EQ(quitState, 2);
    EXPECT_EQ(headless::Window().destroyCount, 1);
}

} // namespace
