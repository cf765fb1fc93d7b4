// The stage scenes played headless: a stage started from the title, single frames run straight
// through a scene with a chosen frame step, and a probe that tells which boss patterns ran.
#pragma once
#include "bullets/pools.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/system.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/scenes.h"
#include "game/state.h"
#include "platform/headless_audio.h"
#include "platform/headless_display.h"
#include "support/game_fixture.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// What the frames since the last reset did to the pools of a stage: for each pool with a sequencer,
// how often it ran (the volley counter of its records, or its sequencer count); for each pool that
// the timeline fires directly, 1 while any of its records flies. Pools left untouched are not listed.
using PoolTouches = std::map<std::string, int>;

// The pools of a stage ("S2P") numbered in the given runs, each touched once.
inline PoolTouches Pools(const std::string& stage, std::initializer_list<std::pair<int, int>> runs) {
    PoolTouches touched;
    for (auto [from, to] : runs)
        for (int p = from; p <= to; ++p)
            touched[stage + (p < 10 ? "0" : "") + std::to_string(p)] = 1;
    return touched;
}

inline PoolTouches With(PoolTouches a, const PoolTouches& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// A stage as the tests see it: how the title starts it, its scene, its boss and pools, and the
// constants of its frame.
struct StageInfo {
    int startKey;
    int scene;
    void (*frame)();
    BossState* boss;
    PoolId firstPool, lastPool;
    float rate;  // stage clock per second
    float after; // the boss is in play while after < clock < before
    float before;
    float timeOut;     // from here the defeat is forced
    float attackBelow; // the timeline runs while 0 < hit points < attackBelow
};
inline const StageInfo StageOneInfo{
    VK_RETURN, SceneStageOne, StageOneScene, &bossOne, PoolId::S1P01, PoolId::S1P39,
    20,        1460,          10100,         10000,    1010};
inline const StageInfo StageTwoInfo{
    VK_F2, SceneStageTwo, StageTwoScene, &bossTwo, PoolId::S2P01, PoolId::S2P65, 18, 150, 11100, 11000, 980};
inline const StageInfo StageThreeInfo{
    VK_F3, SceneStageThree, StageThreeScene, &bossThree, PoolId::S3P01, PoolId::S3P84, 16,
    10,    11100,           11000,           780};
inline const StageInfo* const AllStages[] = {&StageOneInfo, &StageTwoInfo, &StageThreeInfo};

// One attacking frame with the counter at c after its increment, and the pools it touched.
struct TimelineCase {
    int c;
    PoolTouches touched;
};

class StageTest : public GameTest {
  protected:
    // Starts the stage that `key` starts on the title (going back to the title with T first if
    // needed), as a player would; the scene's first frame has not run yet.
    void StartFromTitle(int key, int stageScene) {
        if (scene != SceneTitle)
            OnHotKey('T');
        RunFrames(1);
        headless::PressKey(key);
        RunFrames(1);
        headless::ReleaseKey(key);
        DrainMessages();
        ASSERT_EQ(scene, stageScene);
    }

    // Starts the stage, runs its first frame and leaves the screen transition behind.
    void EnterStage(const StageInfo& stage) {
        StartFromTitle(stage.startKey, stage.scene);
        RunFrames(1);
        screenTransition.counter = 0;
        screenTransition.direction = 0;
    }

    // Runs one frame of the stage directly with the stage clock at `clock` after the frame's step.
    static void FrameAt(const StageInfo& stage, float clock) {
        scoreState.stageClock = clock - stage.rate * Step;
        Frame(stage.frame);
    }

    // One frame of a scene called directly, with a frame step whose products with the stage clock
    // rates (20, 18, 16) and the boss clocks' rate (10) are exact.
    static constexpr float Step = 0.0625f;
    static void Frame(void (*sceneFrame)()) {
        firstFrame = 0;
        dt = Step;
        sceneFrame();
    }

    // A boss in the field, where its script holds it, with the hit points to fire.
    static void HoldBoss(BossState& boss, float hitPoints) {
        boss.x = float(FieldX0 - 40);
        boss.y = 0;
        boss.scriptClock = 145;
        boss.hitPoints = hitPoints;
    }

    static PoolTouches Touched(const StageInfo& stage) {
        PoolTouches touched;
        for (int id = int(stage.firstPool); id <= int(stage.lastPool); ++id) {
            const BulletPool& pool = BulletPools[id];
            int n = 0;
            if (pool.sequencer == SequencerFamily::RunTimedVolley) {
                ForEachRecord(pool, [&](auto& r, int i) {
                    if constexpr (requires { r.volleyCounter; })
                        if (i == 0)
                            n = r.volleyCounter;
                });
            } else if (pool.sequencer != SequencerFamily::None) {
                n = SequencerCount(pool);
            } else {
                ForEachRecord(pool, [&](auto& r, int) { n = n || r.active != 0; });
            }
            if (n != 0)
                touched[pool.name] = n;
        }
        return touched;
    }

    // Runs each case from a fresh enemy side, at a stage clock inside the boss window and past
    // every spawn and power-up window.
    void ExpectTimeline(const StageInfo& stage, const std::vector<TimelineCase>& cases) {
        for (const TimelineCase& tc : cases) {
            ResetEnemyObjects();
            HoldBoss(*stage.boss, 700);
            stage.boss->attackCounter = tc.c - 1;
            scoreState.stageClock = 2000;
            Frame(stage.frame);
            EXPECT_EQ(Touched(stage), tc.touched) << "c = " << tc.c;
        }
    }

    // From the counter's last value before its return to 0: the frame at c = cycle touches
    // `atCycle` and puts the counter back to 0; the next frame runs with c = 1 and adds `atOne`.
    void ExpectCycle(const StageInfo& stage, int cycle, const PoolTouches& atCycle,
                     const PoolTouches& atOne) {
        ResetEnemyObjects();
        HoldBoss(*stage.boss, 700);
        stage.boss->attackCounter = cycle - 1;
        scoreState.stageClock = 2000;
        Frame(stage.frame);
        EXPECT_EQ(stage.boss->attackCounter, 0);
        EXPECT_EQ(Touched(stage), atCycle);
        Frame(stage.frame);
        EXPECT_EQ(stage.boss->attackCounter, 1);
        EXPECT_EQ(Touched(stage), With(atCycle, atOne));
    }

    // The one small enemy in play, flying at (100, 100).
    static SmallEnemy& PlaceOneEnemy(int slot) {
        ResetSmallEnemies();
        SmallEnemy& e = smallEnemies[size_t(slot)];
        e.active = 1;
        e.x = 100;
        e.y = 100;
        e.vx = 50;
        e.vy = 100;
        return e;
    }

    // The small enemies in play, in slot order.
    static std::vector<int> ActiveEnemies() {
        std::vector<int> slots;
        for (int i = 0; i < SmallEnemyCount; ++i)
            if (smallEnemies[size_t(i)].active)
                slots.push_back(i);
        return slots;
    }

    static int MidiOpens(const char* file) {
        int n = 0;
        for (const std::string& c : headless::MidiCommands())
            if (c.starts_with("open") && c.find(file) != std::string::npos)
                ++n;
        return n;
    }
};
