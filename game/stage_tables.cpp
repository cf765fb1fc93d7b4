// The setups of the three stages: clocks, backdrops, step order, bosses with
// their attack timelines, small enemies with their spawn windows, power-up
// windows, pools and particles.
#include "bullets/pools.h"
#include "game/backgrounds.h"
#include "game/bosses.h"
#include "game/drops.h"
#include "game/enemies.h"
#include "game/particles.h"
#include "game/stages.h"

#include <type_traits>

namespace {

// A run of calls that Row copies in, in order, as if they were given one by one.
template <size_t N> using Calls = std::array<StageCall, N>;

// A window whose calls are given one by one or in runs (std::array of
// StageCall), in order.
template <class V, class... Parts> constexpr Window<V> Row(V low, V high, const Parts&... parts) {
    // Unfilled call slots stay value-initialized. calls.at throws past its capacity, and since
    // every table here is constexpr, a row with too many calls fails to compile.
    Window<V> w{low, high, {}};
    size_t n = 0;
    auto add = [&](const auto& part) {
        // Anything with size() is taken as a run and copied call by call; any other part, such as
        // a bare function, becomes one StageCall. The fold below adds the parts left to right, so
        // n counts calls across all of them.
        if constexpr (requires { part.size(); }) {
            for (const StageCall& call : part)
                w.calls.at(n++) = call;
        } else {
            w.calls.at(n++) = StageCall(part);
        }
    };
    (add(parts), ...);
    return w;
}

// The slot number rides along as the call's argument.
constexpr Calls<1> Spawn(int slot) {
    return {{{SpawnSmallEnemy, slot}}};
}
// The spawn comes before the aimed shot, both for the same slot; SpawnAimedLine adds the line shot
// third.
constexpr Calls<2> SpawnAimed(int slot) {
    return {{{SpawnSmallEnemy, slot}, {FireEnemyAimedShot_XP01, slot}}};
}
constexpr Calls<3> SpawnAimedLine(int slot) {
    return {{{SpawnSmallEnemy, slot}, {FireEnemyAimedShot_XP01, slot}, {FireEnemyLineShot_XP02, slot}}};
}

// Stage 1.

constexpr Calls<6> SixLines_S1 = {{LaunchAimedLine_S1P03, LaunchAimedLine_S1P04, LaunchAimedLine_S1P05,
                                   LaunchAimedLine_S1P06, LaunchAimedLine_S1P07, LaunchAimedLine_S1P08}};
// Patterns 10 and 11 of stage 1; SixLines_S1 above covers 3 to 8.
constexpr Calls<2> TwoLines_S1 = {{LaunchAimedLine_S1P10, LaunchAimedLine_S1P11}};

// Rows are independent and may overlap, so one counter value can fall in several rows: 650 lies in
// (600, 900), (1, 3000), (600, 800) and (600, 720). The largest upper bound, 4300, equals this
// boss's cycle in StageOneSetup.
constexpr CounterWindow BossOneTimeline[] = {
    Row(1, 200, RunTimedVolley_S1P15),
    Row(600, 900, RunTimedVolley_S1P15),
    Row(1400, 1900, RunTimedVolley_S1P15),
    Row(2300, 2800, TwoLines_S1),
    Row(3300, 3600, TwoLines_S1),
    Row(3600, 4250, SixLines_S1),
    Row(1, 3000, RunSpiralStream_S1P30, RunSpiralStream_S1P31),
    Row(1400, 4300, RunSpiralStream_S1P28, RunSpiralStream_S1P29),
    Row(2000, 4300, RunSpiralStream_S1P32, RunSpiralStream_S1P33),
    Row(100, 170, TwoLines_S1),
    Row(170, 200, SixLines_S1),
    Row(200, 300, RunTimedVolley_S1P14),
    Row(250, 460, RunTimedVolley_S1P16),
    Row(400, 580, RunTimedVolley_S1P27),
    Row(500, 600, RunTimedVolley_S1P19, RunTimedVolley_S1P20),
    Row(600, 800, RunTimedVolley_S1P17, RunTimedVolley_S1P18),
    Row(600, 720,
        TwoLines_S1), // the second half of the row above, while c <= 720
    Row(720, 760, SixLines_S1),
    Row(800, 900, RunTimedVolley_S1P21, RunTimedVolley_S1P22, RunTimedVolley_S1P19, RunTimedVolley_S1P20),
    Row(900, 1100, RunTimedVolley_S1P23),
    Row(1100, 1400, SixLines_S1),
};

// One entry for each slot 0 to 14, the 15 slots that enemies.h allows; slots 11 to 14 repeat the
// second values of slots 5 to 8.
constexpr EnemySlot StageOneEnemies[] = {{0, 1, 1},   {1, 2, 1},  {2, 2, 1},  {3, 3, 2},  {4, 4, 2},
                                         {5, 5, 0},   {6, 6, 0},  {7, 7, 0},  {8, 8, 0},  {9, 9, 5},
                                         {10, 10, 6}, {11, 5, 0}, {12, 6, 0}, {13, 7, 4}, {14, 8, 4}};

// SpawnSmallEnemy does nothing while its slot is in play, so a window that stays open can refill
// the slot after its enemy is freed. Slots 9 and 10 get two windows: plain spawns from 120 to 700
// and aimed line spawns from 1200 on.
constexpr ClockWindow StageOneSpawns[] = {
    Row(120.0f, 700.0f, Spawn(9), Spawn(10)),
    Row(250.0f, 500.0f, SpawnAimed(0)),
    Row(300.0f, 600.0f, SpawnAimedLine(1)),
    Row(350.0f, 600.0f, SpawnAimedLine(2)),
    Row(600.0f, 900.0f, SpawnAimedLine(3)),
    Row(700.0f, 900.0f, SpawnAimedLine(4)),
    Row(800.0f, 1200.0f, SpawnAimed(5)),
    Row(900.0f, 1250.0f, SpawnAimed(6)),
    Row(1050.0f, 1200.0f, SpawnAimedLine(7), SpawnAimedLine(8)),
    Row(1200.0f, 1300.0f, SpawnAimedLine(9)),
    Row(1300.0f, 1400.0f, SpawnAimedLine(10)),
    Row(1300.0f, 1450.0f, SpawnAimed(11), SpawnAimed(12)),
    Row(1350.0f, 1500.0f, SpawnAimedLine(13), SpawnAimedLine(14)),
};

// Three windows, each 50 clock units wide, the same width used in stages 2 and 3.
constexpr ClockWindow StageOnePowerUps[] = {
    Row(500.0f, 550.0f, SpawnPowerUp),
    Row(800.0f, 850.0f, SpawnPowerUp),
    Row(950.0f, 1000.0f, SpawnPowerUp),
};

// Stage 1 starts with Boss and runs Coins before Player.
constexpr StageStep StageOneSteps[] = {StageStep::Boss,   StageStep::Weapons, StageStep::SmallEnemies,
                                       StageStep::Spawns, StageStep::PowerUp, StageStep::Coins,
                                       StageStep::Player};

// Stage 2.

constexpr Calls<12> TwelveLines_S2 = {{LaunchAimedLine_S2P10, LaunchAimedLine_S2P11, LaunchAimedLine_S2P12,
                                       LaunchAimedLine_S2P13, LaunchAimedLine_S2P14, LaunchAimedLine_S2P15,
                                       LaunchAimedLine_S2P16, LaunchAimedLine_S2P17, LaunchAimedLine_S2P18,
                                       LaunchAimedLine_S2P19, LaunchAimedLine_S2P20, LaunchAimedLine_S2P21}};
// P28 and P29 also run on their own in rows (500, 700) and (700, 1000) below.
constexpr Calls<4> Arcs_S2 = {
    {RunTimedVolley_S2P24, RunTimedVolley_S2P25, RunTimedVolley_S2P28, RunTimedVolley_S2P29}};

// Rows 1 and 2 share c = 250, and rows 7 and 12 c = 700: their members then run
// twice.
constexpr CounterWindow BossTwoTimeline[] = {
    Row(200, 250, Arcs_S2),
    Row(250, 400, Arcs_S2),
    Row(300, 500, LaunchCurvingFan_S2P64, LaunchCurvingFan_S2P65),
    Row(350, 380, TwelveLines_S2),
    Row(400, 500, RunTimedVolley_S2P22, RunTimedVolley_S2P23),
    Row(450, 500, RunTimedVolley_S2P30),
    Row(500, 700, RunTimedVolley_S2P28, RunTimedVolley_S2P29),
    Row(480, 580, RunTimedVolley_S2P31, RunTimedVolley_S2P32),
    Row(580, 700, RunTimedVolley_S2P26, RunTimedVolley_S2P27),
    Row(800, 900, TwelveLines_S2),
    Row(700, 900, LaunchCurvingFan_S2P64, LaunchCurvingFan_S2P65),
    Row(700, 1000, RunTimedVolley_S2P28, RunTimedVolley_S2P29),
    Row(750, 1100, RunTimedVolley_S2P24, RunTimedVolley_S2P25),
    Row(1050, 1300, RunTimedVolley_S2P26, RunTimedVolley_S2P27),
    Row(1320, 1500, RunTimedVolley_S2P57, RunTimedVolley_S2P58),
    Row(1520, 1800, RunTimedVolley_S2P59, RunTimedVolley_S2P60),
    Row(1820, 2000, RunTimedVolley_S2P61),
    Row(2020, 2300, RunTimedVolley_S2P62, RunTimedVolley_S2P63),
    Row(1, 30, DropBossBullets_S2P33, DropBossBullets_S2P34, DropBossBullets_S2P35, DropBossBullets_S2P36,
        DropBossBullets_S2P37, DropBossBullets_S2P38, DropBossBullets_S2P39, DropBossBullets_S2P40,
        DropBossBullets_S2P41),
};

// Eleven slots, 0 to 10. Only slots 5 to 10 have spawn windows below, so slots 0 to 4 are listed
// but never spawned by this stage's table.
constexpr EnemySlot StageTwoEnemies[] = {{0, 1, 4}, {1, 2, 4}, {2, 2, 4}, {3, 3, 2}, {4, 4, 2},  {5, 5, 0},
                                         {6, 6, 0}, {7, 7, 0}, {8, 8, 0}, {9, 9, 5}, {10, 10, 6}};

// All six windows open within clock 80 to 200, so this stage's small enemies all come early.
constexpr ClockWindow StageTwoSpawns[] = {
    Row(80.0f, 150.0f, SpawnAimed(5)),      Row(90.0f, 160.0f, SpawnAimed(6)),
    Row(100.0f, 180.0f, SpawnAimedLine(7)), Row(105.0f, 180.0f, SpawnAimedLine(8)),
    Row(120.0f, 200.0f, SpawnAimedLine(9)), Row(130.0f, 200.0f, SpawnAimedLine(10)),
};

// Four windows, opening at 300, 500, 800 and 1000.
constexpr ClockWindow StageTwoPowerUps[] = {
    Row(300.0f, 350.0f, SpawnPowerUp),
    Row(500.0f, 550.0f, SpawnPowerUp),
    Row(800.0f, 850.0f, SpawnPowerUp),
    Row(1000.0f, 1050.0f, SpawnPowerUp),
};

// Stage 2 keeps stage 1's seven steps but runs PowerUp first and Player before Coins.
constexpr StageStep StageTwoSteps[] = {StageStep::PowerUp,      StageStep::Boss,   StageStep::Weapons,
                                       StageStep::SmallEnemies, StageStep::Spawns, StageStep::Player,
                                       StageStep::Coins};

// Stage 3.

constexpr Calls<12> TwelveLines_S3 = {{LaunchAimedLine_S3P24, LaunchAimedLine_S3P25, LaunchAimedLine_S3P26,
                                       LaunchAimedLine_S3P27, LaunchAimedLine_S3P28, LaunchAimedLine_S3P29,
                                       LaunchAimedLine_S3P36, LaunchAimedLine_S3P37, LaunchAimedLine_S3P38,
                                       LaunchAimedLine_S3P39, LaunchAimedLine_S3P40, LaunchAimedLine_S3P41}};
// Three timed volleys run together; the timeline uses them at counter 60 to 80 and 450 to 500.
constexpr Calls<3> Pairs_S3 = {{RunTimedVolley_S3P63, RunTimedVolley_S3P64, RunTimedVolley_S3P65}};

// The 1200 to 1250 row gives 14 single calls, P30 and P42 beyond TwelveLines_S3, so a Window must
// hold at least 14 calls for this table to compile. From 1920 on, rows follow every 200 counter
// values with 20-value gaps, one or two volleys each. The last upper bound, 4900, is this boss's
// cycle.
constexpr CounterWindow BossThreeTimeline[] = {
    Row(30, 60, RunTimedVolley_S3P59, RunTimedVolley_S3P60),
    Row(60, 80, Pairs_S3),
    Row(100, 200, LaunchAimedLine_S3P53, LaunchAimedLine_S3P54),
    Row(160, 200, LaunchAimedLine_S3P55, LaunchAimedLine_S3P56),
    Row(200, 300, RunTimedVolley_S3P46, RunTimedVolley_S3P47),
    Row(250, 280, TwelveLines_S3),
    Row(300, 500, LaunchAimedLine_S3P57, LaunchAimedLine_S3P58),
    Row(380, 500, LaunchAimedLine_S3P55, LaunchAimedLine_S3P56),
    Row(450, 500, Pairs_S3),
    Row(510, 540, TwelveLines_S3),
    Row(400, 500, RunTimedVolley_S3P48, RunTimedVolley_S3P49),
    Row(500, 550, RunTimedVolley_S3P59, RunTimedVolley_S3P60),
    Row(550, 800, RunTimedVolley_S3P48, RunTimedVolley_S3P49),
    Row(600, 750, LaunchCurvingFan_S3P81, LaunchCurvingFan_S3P82),
    Row(800, 950, RunTimedVolley_S3P52),
    Row(950, 1200, LaunchAimedLine_S3P53, LaunchAimedLine_S3P54),
    Row(1000, 1200, LaunchAimedLine_S3P57, LaunchAimedLine_S3P58),
    Row(1050, 1200, LaunchAimedLine_S3P55, LaunchAimedLine_S3P56),
    Row(1200, 1250, LaunchAimedLine_S3P24, LaunchAimedLine_S3P25, LaunchAimedLine_S3P26,
        LaunchAimedLine_S3P27, LaunchAimedLine_S3P28, LaunchAimedLine_S3P29, LaunchAimedLine_S3P30,
        LaunchAimedLine_S3P36, LaunchAimedLine_S3P37, LaunchAimedLine_S3P38, LaunchAimedLine_S3P39,
        LaunchAimedLine_S3P40, LaunchAimedLine_S3P41, LaunchAimedLine_S3P42),
    Row(1250, 1500, LaunchCurvingFan_S3P81, LaunchCurvingFan_S3P82, LaunchCurvingFan_S3P83,
        LaunchCurvingFan_S3P84),
    Row(1510, 1900, FireHookShots_S3P75, FireHookShots_S3P76, FireHookShots_S3P77, FireHookShots_S3P78,
        FireHookShots_S3P79, FireHookShots_S3P80),
    Row(1920, 2100, RunTimedVolley_S3P01),
    Row(2120, 2300, RunTimedVolley_S3P04),
    Row(2320, 2500, RunTimedVolley_S3P07),
    Row(2520, 2700, RunTimedVolley_S3P10),
    Row(2720, 2900, RunTimedVolley_S3P13),
    Row(2920, 3100, RunTimedVolley_S3P16),
    Row(3120, 3300, RunTimedVolley_S3P19),
    Row(3320, 3500, RunTimedVolley_S3P02, RunTimedVolley_S3P03),
    Row(3520, 3700, RunTimedVolley_S3P05, RunTimedVolley_S3P06),
    Row(3720, 3900, RunTimedVolley_S3P08, RunTimedVolley_S3P09),
    Row(3920, 4100, RunTimedVolley_S3P11, RunTimedVolley_S3P12),
    Row(4120, 4300, RunTimedVolley_S3P14, RunTimedVolley_S3P15),
    Row(4320, 4500, RunTimedVolley_S3P17, RunTimedVolley_S3P18),
    Row(4520, 4700, RunTimedVolley_S3P20, RunTimedVolley_S3P21),
    Row(4720, 4900, RunTimedVolley_S3P05, RunTimedVolley_S3P06),
};

// Five 50-unit windows, the first at clock 100, earlier than any in stages 1 and 2.
constexpr ClockWindow StageThreePowerUps[] = {
    Row(100.0f, 150.0f, SpawnPowerUp), Row(300.0f, 350.0f, SpawnPowerUp),   Row(500.0f, 550.0f, SpawnPowerUp),
    Row(800.0f, 850.0f, SpawnPowerUp), Row(1000.0f, 1050.0f, SpawnPowerUp),
};

// No small enemies in stage 3.
constexpr StageStep StageThreeSteps[] = {StageStep::PowerUp, StageStep::Boss, StageStep::Weapons,
                                         StageStep::Player, StageStep::Coins};

} // namespace

// Only stage 1 sets entryClearsPause and startsMusic, and only it gives shipMovesFrom a number
// instead of EveryFrame. Its cycle of 4300 is BossOneTimeline's largest upper bound, and timeOut
// sits 100 below before, as in the other two setups. constinit requires constant initialization,
// so the setup is in place before any code runs.
constinit const StageSetup StageOneSetup{
    .entryClearsPause = true,
    .startsMusic = true,
    .clockRate = 20,
    .starRange = 80,
    .starBase = 80,
    .nearBackdrops = {DrawBackgroundPlane_4, DrawBackgroundPlane_1, DrawHomeBase},
    .steps = StageOneSteps,
    .boss = {.boss = &bossOne,
             .move = MoveBossOne,
             .draw = DrawBossOne,
             .defeat = RunBossDefeat_B1,
             .after = 1460,
             .before = 10100,
             .attackBelow = 1010,
             .cycle = 4300,
             .timeOut = 10000,
             .timeline = BossOneTimeline},
    .enemies = StageOneEnemies,
    .spawns = StageOneSpawns,
    .powerUps = StageOnePowerUps,
    .firstPool = PoolId::S1P01,
    .lastPool = PoolId::S1P39,
    .particles = {DrawBossSmoke_1B, MoveBossParticles_1B, DrawBossSmoke_1A, MoveBossParticles_1A,
                  DrawBossSparks_1, MoveBossParticles_1},
    .shipMovesFrom = 150,
};

// clockRate falls from 20 to 18 to 16 across the stages. The third near backdrop is nullptr here,
// while stages 1 and 3 give three. The cycle of 2300 is BossTwoTimeline's largest upper bound.
constinit const StageSetup StageTwoSetup{
    .entryClearsPause = false,
    .startsMusic = false,
    .clockRate = 18,
    .starRange = 130,
    .starBase = 130,
    .nearBackdrops = {DrawBackgroundPlane_5, DrawBackgroundPlane_2, nullptr},
    .steps = StageTwoSteps,
    .boss = {.boss = &bossTwo,
             .move = MoveBossTwo,
             .draw = DrawBossTwo,
             .defeat = RunBossDefeat_B2,
             .after = 150,
             .before = 11100,
             .attackBelow = 980,
             .cycle = 2300,
             .timeOut = 11000,
             .timeline = BossTwoTimeline},
    .enemies = StageTwoEnemies,
    .spawns = StageTwoSpawns,
    .powerUps = StageTwoPowerUps,
    .firstPool = PoolId::S2P01,
    .lastPool = PoolId::S2P65,
    .particles = {DrawBossSmoke_2B, MoveBossParticles_2B, DrawBossSmoke_2A, MoveBossParticles_2A,
                  DrawBossSparks_2, MoveBossParticles_2},
    .shipMovesFrom = EveryFrame,
};

// enemies and spawns are empty, matching the absence of SmallEnemies and Spawns in
// StageThreeSteps. starRange and starBase differ here, 200 and 150, while stages 1 and 2 use one
// value for both.
constinit const StageSetup StageThreeSetup{
    .entryClearsPause = false,
    .startsMusic = false,
    .clockRate = 16,
    .starRange = 200,
    .starBase = 150,
    .nearBackdrops = {DrawBackgroundPlane_4, DrawBackgroundPlane_5, DrawBackgroundPlane_3},
    .steps = StageThreeSteps,
    .boss = {.boss = &bossThree,
             .move = MoveBossThree,
             .draw = DrawBossThree,
             .defeat = RunBossDefeat_B3,
             .after = 10,
             .before = 11100,
             .attackBelow = 780,
             .cycle = 4900,
             .timeOut = 11000,
             .timeline = BossThreeTimeline},
    .enemies = {},
    .spawns = {},
    .powerUps = StageThreePowerUps,
    .firstPool = PoolId::S3P01,
    .lastPool = PoolId::S3P84,
    .particles = {DrawBossSmoke_3B, MoveBossParticles_3B, DrawBossSmoke_3A, MoveBossParticles_3A,
                  DrawBossSparks_3, MoveBossParticles_3},
    .shipMovesFrom = EveryFrame,
};
