// What makes the three stage scenes differ, as data: one StageSetup per stage, read by the one
// frame that all three scenes share. Schedules (the bosses' attack timelines, the small enemies'
// spawn windows, the power-up drops) are windows over a value, each with the calls it makes in every
// frame in which the value lies inside it, walked in table order by RunWindows.
#pragma once
#include "bullets/pools.h"
#include "game/state.h"
#include <array>
#include <limits>
#include <span>

// Lets a test follow a stage frame: when set, every call the frame makes is reported just before
// it is made, as the function and its int arguments (0 for those it does not take; a bullet
// pool's mover or drawer reports the pool's id). Null in play.
using AnyFunction = void (*)();
inline void (*watchStageCall)(AnyFunction function, int a, int b) = nullptr;

inline void ReportStageCall(auto function, int a = 0, int b = 0) {
    if (watchStageCall)
        watchStageCall(reinterpret_cast<AnyFunction>(function), a, b);
}

// One call of a schedule: a function of no arguments, or of one int argument (a small enemy's slot).
struct StageCall {
    void (*plain)() = nullptr;
    void (*withSlot)(int) = nullptr;
    int slot = 0;

    constexpr StageCall() = default;
    constexpr StageCall(void (*f)()) : plain(f) {}
    constexpr StageCall(void (*f)(int), int s) : withSlot(f), slot(s) {}

    constexpr bool Empty() const { return plain == nullptr && withSlot == nullptr; }
    void operator()() const {
        if (plain) {
            ReportStageCall(plain);
            plain();
        } else {
            ReportStageCall(withSlot, slot);
            withSlot(slot);
        }
    }
};

// The longest row: stage 3's fourteen aimed lines.
constexpr int MaxWindowCalls = 14;

template <class V> struct Window {
    V low, high;
    std::array<StageCall, MaxWindowCalls> calls; // ends at the first empty call
};
using CounterWindow = Window<int>; // over a boss's attackCounter
using ClockWindow = Window<float>; // over the stage clock

// Whether a window's ends belong to it: Open is low < v < high, Closed low <= v <= high.
enum class Ends { Open, Closed };

// Makes the calls of every window that holds v, window by window in table order.
template <class V> void RunWindows(std::span<const Window<V>> windows, Ends ends, V v) {
    for (const Window<V>& w : windows) {
        const bool inside = ends == Ends::Open ? (w.low < v && v < w.high) : (w.low <= v && v <= w.high);
        if (!inside)
            continue;
        for (const StageCall& call : w.calls) {
            if (call.Empty())
                break;
            call();
        }
    }
}

struct StageBoss {
    BossState* boss;
    void (*move)();
    void (*draw)(); // ends with the defeat show
    void (*defeat)();
    float after, before; // the boss is in play while after < stage clock < before
    float attackBelow;   // the timeline runs while 0 < hit points < attackBelow
    int cycle;           // attackCounter returns to 0 once it reaches this
    float timeOut;       // from this stage clock on the defeat is forced
    std::span<const CounterWindow> timeline;
};

// One small-enemy slot: the motion pattern it is moved by and the kind it is drawn as.
struct EnemySlot {
    int slot, pattern, kind;
};

// The steps that the stages order differently, between the backdrops and the bullet pools.
enum class StageStep { PowerUp, Boss, Weapons, SmallEnemies, Spawns, Coins, Player };

struct StageSetup {
    bool entryClearsPause; // the first frame clears the pause and the continue prompt
    bool startsMusic;
    float clockRate; // stage clock units per second
    int starRange, starBase;
    std::array<void (*)(), 3> nearBackdrops; // after plane 8 and the stars; nullptr ends
    std::span<const StageStep> steps;
    StageBoss boss;
    std::span<const EnemySlot> enemies;
    std::span<const ClockWindow> spawns;   // open windows
    std::span<const ClockWindow> powerUps; // closed windows
    PoolId firstPool, lastPool;            // moved and drawn in catalogue order
    std::array<void (*)(), 6> particles;
    float shipMovesFrom; // MovePlayer runs after the present from this stage clock on
};

constexpr float EveryFrame = -std::numeric_limits<float>::infinity();

extern const StageSetup StageOneSetup;
extern const StageSetup StageTwoSetup;
extern const StageSetup StageThreeSetup;

// One frame of a stage scene.
void RunStageFrame(const StageSetup& stage);
