// A whole game, headless: from the title through the three stages to the ending
// and back to the title, with keys as a player presses them. To keep it short
// the test moves the stage clocks and boss scripts ahead and takes the bosses'
// hit points away; everything else runs as in play.
#include "game/drops.h"
#include "game/enemies.h"
#include "support/stage_fixture.h"

#include <functional>

namespace {

class PlaythroughTest : public StageTest {
  protected:
    // Runs frames until `done` holds, at most `limit` of them; records every
    // scene entered.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            RunFrames(1);
            if (scenes.back() != scene)
                scenes.push_back(scene);
        }
        return done();
    }

    void Tap(int key) {
        headless::PressKey(key);
        RunFrames(1);
        if (scenes.back() != scene)
            scenes.push_back(scene);
        headless::ReleaseKey(key);
    }

    void ExpectTransition(int steps) {
        EXPECT_EQ(screenTransition.kind, 3);
        EXPECT_EQ(screenTransition.stepCount, steps);
        EXPECT_EQ(screenTransition.direction, -1);
    }

    static int MidiStops() {
        int n = 0;
        for (const std::string& c : headless::MidiCommands())
            n += c == "stop midi";
        return n;
    }

    std::vector<int> scenes{SceneTitle};
};

TEST_F(PlaythroughTest, FromTheTitleThroughThreeStagesToTheEndingAndBack) {
    headless::ClearMidiCommands();
    RunFrames(30);
    ASSERT_EQ(scene, SceneTitle);

    // Stage 1 starts its music on its first frame; small enemies come from stage
    // clock 120.
    Tap(VK_RETURN);
    ASSERT_EQ(scene, SceneStageOne);
    ExpectTransition(26);
    RunFrames(1);
    EXPECT_EQ(scoreState.musicFrameCount, 1);
    EXPECT_EQ(MidiOpens("MIDI/QRNB1.MID"), 1);
    EXPECT_TRUE(headless::MidiSounding());
    ASSERT_TRUE(RunUntil([] { return scoreState.stageClock > 130; }, 1000));
    EXPECT_FALSE(ActiveEnemies().empty());

    // The boss comes in after stage clock 1460; at 10000 the time-out beats it,
    // and its defeat show, run twice a frame, leads to stage 2 behind a 30-step
    // transition.
    scoreState.stageClock = 1455;
    ASSERT_TRUE(RunUntil([] { return bossOne.scriptClock > 0; }, 100));
    scoreState.stageClock = 9990;
    ASSERT_TRUE(RunUntil([] { return bossOne.hitPoints <= 0 || scene != SceneStageOne; }, 100));
    ASSERT_TRUE(RunUntil([] { return scene != SceneStageOne; }, 400));
    EXPECT_EQ(scene, SceneStageTwo);
    ExpectTransition(30);
    EXPECT_EQ(bossOne.hitPoints, 1020); // the enemy side is reset

    // Stage 2 keeps stage 1's music. Its boss comes at stage clock 150; the
    // ship's volleys wear it down once it holds the top of the field.
    RunFrames(1);
    EXPECT_EQ(MidiStops(), 0);
    EXPECT_EQ(MidiOpens("MIDI/QRNB1.MID"), 1);
    EXPECT_EQ(scoreState.musicFrameCount, 0);
    scoreState.stageClock = 149;
    ASSERT_TRUE(RunUntil([] { return bossTwo.scriptClock > 0; }, 100));
    bossTwo.scriptClock = 134.9f;
    headless::PressKey('C');
    ASSERT_TRUE(RunUntil([] { return bossTwo.hitPoints < 1000; }, 600));
    headless::ReleaseKey('C');
    bossTwo.hitPoints = 0;
    ASSERT_TRUE(RunUntil([] { return scene != SceneStageTwo; }, 600));
    EXPECT_EQ(scene, SceneStageThree);
    ExpectTransition(60);

    // Stage 3's boss is there almost at once; its defeat show stops the music and
    // leads to the ending.
    ASSERT_TRUE(RunUntil([] { return bossThree.scriptClock > 0; }, 100));
    bossThree.hitPoints = 0;
    ASSERT_TRUE(RunUntil([] { return scene != SceneStageThree; }, 600));
    EXPECT_EQ(scene, SceneEnding);
    ExpectTransition(60);
    EXPECT_GE(MidiStops(), 1);
    EXPECT_FALSE(headless::MidiSounding());

    // The ending plays its own music; Space returns to the title.
    RunFrames(100);
    EXPECT_EQ(MidiOpens("MIDI/QRNBEND.MID"), 1);
    EXPECT_TRUE(headless::MidiSounding());
    Tap(VK_SPACE);
    EXPECT_EQ(scene, SceneTitle);
    ExpectTransition(60);
    RunFrames(100);
    EXPECT_EQ(scene, SceneTitle);
    EXPECT_EQ(screenTransition.counter, 0);

    EXPECT_EQ(scenes, (std::vector<int>{SceneTitle, SceneStageOne, SceneStageTwo, SceneStageThree,
                                        SceneEnding, SceneTitle}));
    EXPECT_EQ(headless::MessageBoxes().size(), 0u);
}

} // namespace
