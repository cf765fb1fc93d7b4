// The stage scenes played headless: a stage started from the title, single frames run straight
// through a scene with a chosen frame step, and a probe that tells which boss patterns ran.
#pragma once
#include "bullets/pools.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/system.h"
#include "game/backgrounds.h"
#include "game/bosses.h"
#include "game/collision.h"
#include "game/drops.h"
#include "game/enemies.h"
#include "game/hud.h"
#include "game/missiles.h"
#include "game/particles.h"
#include "game/scenes.h"
#include "game/ship.h"
#include "game/stages.h"
#include "game/state.h"
#include "game/weapons.h"
#include "platform/headless_audio.h"
#include "platform/headless_display.h"
#include "support/game_fixture.h"
#include "support/pool_families.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <sstream>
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

// One call of a stage frame as the frame reports it: the function and its int arguments (a pool's
// mover and drawer report the pool's id).
struct FrameCall {
    AnyFunction function;
    int a = 0, b = 0;
    bool operator==(const FrameCall&) const = default;
};

// The names of the functions the tests expect, for the failure messages.
inline std::map<AnyFunction, std::string>& CallNames() {
    static std::map<AnyFunction, std::string> names;
    return names;
}
inline FrameCall NamedCall(const char* name, auto function, int a = 0, int b = 0) {
    const AnyFunction f = reinterpret_cast<AnyFunction>(function);
    CallNames().emplace(f, name);
    return {f, a, b};
}
// A call as the tests write it: CALL(MoveEnemy, 3, 3).
#define CALL(f, ...) NamedCall(#f, f __VA_OPT__(, ) __VA_ARGS__)

inline std::string Describe(const FrameCall& c) {
    auto name = CallNames().find(c.function);
    std::ostringstream s;
    s << (name == CallNames().end() ? std::string("?") : name->second) << "(" << c.a << ", " << c.b << ")";
    return s.str();
}

using FrameCalls = std::vector<FrameCall>;
inline void Append(FrameCalls& to, const FrameCalls& calls) {
    to.insert(to.end(), calls.begin(), calls.end());
}

// A row of a schedule as the tests transcribe it: a window and its calls.
template <class V> struct ScheduleRow {
    V low, high;
    FrameCalls calls;
};
// The calls of every row holding v, row by row: closed windows hold their ends, open ones do not.
template <class V> FrameCalls CallsAt(const std::vector<ScheduleRow<V>>& rows, V v, bool closed) {
    FrameCalls calls;
    for (const ScheduleRow<V>& r : rows)
        if (closed ? (r.low <= v && v <= r.high) : (r.low < v && v < r.high))
            Append(calls, r.calls);
    return calls;
}

// The animation frame of the pool's first record; -1 for a record type without one.
inline int FirstFrame(const BulletPool& pool) {
    int frame = -1;
    ForEachRecord(pool, [&](auto& r, int i) {
        if constexpr (requires { r.frame; })
            if (i == 0)
                frame = r.frame;
    });
    return frame;
}

// A mover of the given family called on the pool with the given id, as the frame reports it.
inline FrameCall MoverCall(MoverFamily family, int id) {
    switch (family) {
    case MoverFamily::MoveFallingBullets:
        return CALL(MoveFallingBullets, id);
    case MoverFamily::MoveDriftingBullets:
        return CALL(MoveDriftingBullets, id);
    case MoverFamily::MoveStreamBullets:
        return CALL(MoveStreamBullets, id);
    case MoverFamily::MoveAngledBullets:
        return CALL(MoveAngledBullets, id);
    case MoverFamily::MoveCurvingFan:
        return CALL(MoveCurvingFan, id);
    case MoverFamily::MoveHookShots:
        return CALL(MoveHookShots, id);
    default:
        return {};
    }
}

// The mover that the frame calls for a boss pool: the family written down for the pool in
// support/pool_families.h, not the one the catalogue names.
inline FrameCall MoverCall(const BulletPool& pool) {
    const PoolFamilyRow* row = FindPoolFamilies(pool.name);
    if (row == nullptr) {
        ADD_FAILURE() << "no families written down for pool " << pool.name;
        return {};
    }
    return MoverCall(row->mover, int(pool.id));
}

// Every pool from first to last in ascending id, its mover and then its drawer.
inline FrameCalls PoolCalls(PoolId first, PoolId last) {
    FrameCalls calls;
    for (int id = int(first); id <= int(last); ++id) {
        calls.push_back(MoverCall(BulletPools[id]));
        calls.push_back(CALL(DrawPool, id));
    }
    return calls;
}

// The small enemies' shots, the same in every stage: the aimed shots of slots 0 to 8 and the
// lines of slots 1, 2, 3, 4, 7 and 8, each moved and then drawn with its look.
inline FrameCalls SmallEnemyShotCalls() {
    FrameCalls calls;
    const int aimedLooks[] = {0, 1, 1, 0, 0, 0, 0, 1, 1};
    for (int i = 0; i <= 8; ++i) {
        calls.push_back(CALL(MoveEnemyAimedShot_XP01, i));
        calls.push_back(CALL(DrawEnemyAimedShot_XP01, i, aimedLooks[i]));
    }
    const std::pair<int, int> lineLooks[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {7, 0}, {8, 0}};
    for (auto [i, look] : lineLooks) {
        calls.push_back(CALL(MoveEnemyLineShot_XP02, i));
        calls.push_back(CALL(DrawEnemyLineShot_XP02, i, look));
    }
    return calls;
}

// Records the calls of the frames run while it lives.
class CallRecorder {
  public:
    CallRecorder() {
        calls().clear();
        watchStageCall = [](AnyFunction f, int a, int b) { calls().push_back({f, a, b}); };
    }
    ~CallRecorder() { watchStageCall = nullptr; }
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;
    static FrameCalls& calls() {
        static FrameCalls recorded;
        return recorded;
    }
};

// Compares a frame's calls with the expected ones, naming the first difference and its
// neighbours.
inline ::testing::AssertionResult SameCalls(const FrameCalls& got, const FrameCalls& want) {
    if (got == want)
        return ::testing::AssertionSuccess();
    size_t first = 0;
    while (first < got.size() && first < want.size() && got[first] == want[first])
        ++first;
    auto around = [&](const FrameCalls& calls) {
        std::string text;
        const size_t from = first >= 3 ? first - 3 : 0;
        for (size_t i = from; i < std::min(calls.size(), first + 4); ++i)
            text += (i == first ? "  > " : "    ") + Describe(calls[i]) + "\n";
        return text;
    };
    return ::testing::AssertionFailure() << got.size() << " calls made, " << want.size()
                                         << " expected; the first difference at call " << first << "\nmade:\n"
                                         << around(got) << "expected:\n"
                                         << around(want);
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

    // The calls of one frame of the stage run with the stage clock at `clock` after the frame's step.
    static FrameCalls CallsOfFrameAt(const StageInfo& stage, float clock) {
        CallRecorder recorder;
        FrameAt(stage, clock);
        return CallRecorder::calls();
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

    // A stage's whole frame as the tests transcribe it: the calls of a frame at stage clock t,
    // with the boss attacking at counter c (after its increment), or not attacking when c is 0.
    using FrameTranscript = FrameCalls (*)(float t, int c);

    // Every row of a boss timeline at both ends of its window and just outside them: the frame's
    // calls, in order, are those of every row holding the counter. Counts outside 1 to the cycle
    // never occur.
    void ExpectTimelineRows(const StageInfo& stage, const std::vector<ScheduleRow<int>>& rows, int cycle,
                            FrameTranscript frame) {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (int c : {rows[r].low - 1, rows[r].low, rows[r].high, rows[r].high + 1}) {
                if (c < 1 || c > cycle)
                    continue;
                ResetEnemyObjects();
                HoldBoss(*stage.boss, 700);
                stage.boss->attackCounter = c - 1;
                EXPECT_TRUE(SameCalls(CallsOfFrameAt(stage, 2000), frame(2000, c)))
                    << "row " << r + 1 << ", c = " << c;
            }
        }
    }

    // Every row of a stage-clock schedule at both ends of its window and a quarter inside them,
    // with the boss (where it is in play) not attacking.
    void ExpectClockRows(const StageInfo& stage, const std::vector<ScheduleRow<float>>& rows,
                         float bossHitPoints, FrameTranscript frame) {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (float t : {rows[r].low - 0.25f, rows[r].low, rows[r].low + 0.25f, rows[r].high - 0.25f,
                            rows[r].high, rows[r].high + 0.25f}) {
                ResetEnemyObjects();
                HoldBoss(*stage.boss, bossHitPoints);
                EXPECT_TRUE(SameCalls(CallsOfFrameAt(stage, t), frame(t, 0)))
                    << "row " << r + 1 << ", t = " << t;
            }
        }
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
