// Every field that each of the three resets writes or keeps, written out record by record as the
// game's design lists them. Each test fills every record of the game with one byte pattern that no
// reset writes, runs one reset, and compares every field with the value the lists give for that
// reset, or with the pattern where the field is kept. The random fields are replayed draw by draw.
#include "bullets/pools.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "support/game_fixture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace {

// The enumerator values are used as indexes into ResetNames and into each Columns array, so all
// three must list the resets in this order.
enum Reset { GameState, BackgroundAndScore, EnemyObjects };
const char* const ResetNames[] = {"ResetGameState", "ResetBackgroundAndScore", "ResetEnemyObjects"};

// What one reset does to one field.
struct After {
    // Keep: the field must still hold the fill pattern. Write: it must equal `value`. Draw:
    // ExpectFields skips it, and the test replays the draw itself.
    enum Kind { Keep, Write, Draw } kind;
    // A double holds every int32 and float value exactly, so a single type can carry the expected
    // value of any field.
    double value; // for Write
};
constexpr After K{After::Keep, 0};
constexpr After Drawn{After::Draw, 0}; // a random draw, replayed by the test itself
constexpr After W(double v) {
    return {After::Write, v};
}
using Columns = std::array<After, 3>; // after ResetGameState, ResetBackgroundAndScore, ResetEnemyObjects

// Written by `owner` only; kept by the other two resets.
constexpr Columns By(Reset owner, After a) {
    // The two resets that do not own the field must leave it as the fill pattern. For example,
    // By(GameState, W(0)) gives {W(0), K, K}.
    Columns c{K, K, K};
    c[owner] = a;
    return c;
}

// A pointer to one int32_t or one float member of S. Read converts either kind to double, so one
// row type covers both.
template <class S> using Member = std::variant<int32_t S::*, float S::*>;
template <class S> struct FieldRow {
    const char* name;
    Member<S> field;
    Columns after;
};
template <class S> using Rows = std::vector<FieldRow<S>>;

// The same fields, all written by `owner`.
template <class S>
Rows<S> OwnedBy(Reset owner, std::vector<std::tuple<const char*, Member<S>, After>> fields) {
    // Takes a list of (name, member, effect) entries and gives each entry the columns from
    // By(owner, effect), so each table needs its owner written only once.
    Rows<S> rows;
    for (auto& [name, field, a] : fields)
        rows.push_back({name, field, By(owner, a)});
    return rows;
}
// The same fields, kept by every reset.
template <class S> Rows<S> KeptByAll(Rows<S> rows) {
    // Used for missile records 20 to 29: the same fields as MissileRows, but no reset writes them.
    for (FieldRow<S>& r : rows)
        r.after = {K, K, K};
    return rows;
}

constexpr unsigned char Pattern = 0x41; // as i32 1094795585, as f32 about 12.08
// memset only gives a meaningful object when T is trivially copyable, so the static_assert stops
// any other type at compile time. Whole arrays are filled with one call.
template <class T> void Fill(T& object) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memset(&object, Pattern, sizeof object);
}
// Gives the pattern as an S, so a kept field can be read back through the same member pointer as
// the record under test. The int32_t and float versions also give the pattern for plain values.
template <class S> S PatternRecord() {
    S s;
    Fill(s);
    return s;
}
template <class S> double Read(const S& s, const Member<S>& m) {
    return std::visit([&](auto p) { return double(s.*p); }, m);
}

// Compares each field of records[0 ..] with its row's value after `reset`; one failure per field,
// naming the first record that differs and how many do.
template <class S>
void ExpectFields(const std::string& what, std::span<const S> records, const Rows<S>& rows, Reset reset,
                  size_t firstIndex = 0) {
    // Each row runs one pass over all the records. On a failure the message names the first index
    // that differs, its value and how many records differ, and does not report each record on its
    // own.
    const S pattern = PatternRecord<S>();
    for (const FieldRow<S>& row : rows) {
        const After& a = row.after[reset];
        if (a.kind == After::Draw)
            continue;
        const double want = a.kind == After::Keep ? Read(pattern, row.field) : a.value;
        size_t wrong = 0, first = 0;
        double got = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            const double v = Read(records[i], row.field);
            // The post-increment tests the old count, so first and got are taken only from the
            // first mismatch.
            if (v != want && wrong++ == 0) {
                first = i;
                got = v;
            }
        }
        const std::string where =
            records.size() == 1 ? what : what + "[" + std::to_string(firstIndex + first) + "]";
        EXPECT_EQ(wrong, 0u) << where << "." << row.name << " is " << got << ", not " << want
                             << (a.kind == After::Keep ? " (kept)" : "") << ", in " << wrong << " records";
    }
}
template <class S>
void ExpectFields(const std::string& what, const S& record, const Rows<S>& rows, Reset reset) {
    // Treats a single record as a slice of length one.
    ExpectFields(what, std::span<const S>(&record, 1), rows, reset);
}

// Worked out in double and narrowed to float once, so W(MinusPiOver60) and a stored float field
// give the same double.
const float MinusPiOver60 = float(-3.14159265358979323846 / 60.0); // shown as -0.0523599
constexpr float NarrowFanAngle = -0.01624962f;
// Used below only as the angle for the side missiles.
constexpr float HalfPi = 1.5707964f;

// PlayerState, all fields.
Rows<PlayerState> PlayerRows() {
    using P = PlayerState;
    // Only x, y and level belong to the stage reset. The control, invincibility, ship type and
    // no-death fields are kept by all three resets.
    return {
        {"laserStep", &P::laserStep, {W(0), K, K}},
        {"bankFrame", &P::bankFrame, {W(3), K, K}},
        {"mouseControl", &P::mouseControl, {K, K, K}},
        {"keyboardControl", &P::keyboardControl, {K, K, K}},
        {"bankDirection", &P::bankDirection, {W(0), K, K}},
        {"flameFrame", &P::flameFrame, {W(0), K, K}},
        {"x", &P::x, {K, W(FieldX0 + 150), K}},
        {"y", &P::y, {K, W(ScreenH - 80), K}},
        {"vx", &P::vx, {W(0), K, K}},
        {"vy", &P::vy, {W(0), K, K}},
        {"mainVolleyCounter", &P::mainVolleyCounter, {W(0), K, K}},
        {"rearVolleyCounter", &P::rearVolleyCounter, {W(0), K, K}},
        {"leftMissileCounter", &P::leftMissileCounter, {W(0), K, K}},
        {"rightMissileCounter", &P::rightMissileCounter, {W(0), K, K}},
        {"alive", &P::alive, {W(1), K, K}},
        {"invincible", &P::invincible, {W(0), K, K}},
        {"invincibleTimer", &P::invincibleTimer, {W(0), K, K}},
        {"noDeath", &P::noDeath, {K, K, K}},
        {"mainMuzzleFlash", &P::mainMuzzleFlash, {W(0), K, K}},
        {"rearMuzzleFlash", &P::rearMuzzleFlash, {W(0), K, K}},
        {"shipType", &P::shipType, {K, K, K}},
        {"level", &P::level, {K, W(0), K}},
    };
}

// ScoreState, all fields.
Rows<ScoreState> ScoreRows() {
    using S = ScoreState;
    // The stage reset sets the score to 0, lives to 999 and powerCount to 5. The new-game reset
    // clears only the music count, stage clock, pause and continue prompt, and no reset writes the
    // high score or the scoring modes.
    return {
        {"musicFrameCount", &S::musicFrameCount, {W(0), K, K}},
        {"score", &S::score, {K, W(0), K}},
        {"highScore", &S::highScore, {K, K, K}},
        {"lives", &S::lives, {K, W(999), K}},
        {"stageClock", &S::stageClock, {W(0), K, K}},
        {"powerCount", &S::powerCount, {K, W(5), K}},
        {"paused", &S::paused, {W(0), K, K}},
        {"scoringMode", &S::scoringMode, {K, K, K}},
        {"scoringSubMode", &S::scoringSubMode, {K, K, K}},
        {"continuePrompt", &S::continuePrompt, {W(0), K, K}},
    };
}

// A boss record: parked with its hit points by the enemy reset. Only boss 1's hit flag is cleared.
// The attack counter and rock frame are kept beside the three stage bosses only; the spare
// records have none.
struct BossRow {
    const char* name;
    BossState* boss;
    float hitPoints;
    After hitFlag;
    bool stageBoss;
};
Rows<BossState> BossRows(const BossRow& b) {
    using B = BossState;
    // All of these rows belong to the enemy reset. Only the hit points and the hit flag differ
    // from boss to boss, and they come from the BossRow.
    Rows<BossState> rows = OwnedBy<B>(EnemyObjects, {
                                                        {"x", &B::x, W(-500)},
                                                        {"y", &B::y, W(2550)},
                                                        {"scriptClock", &B::scriptClock, W(0)},
                                                        {"hitPoints", &B::hitPoints, W(b.hitPoints)},
                                                        {"defeatClock", &B::defeatClock, W(0)},
                                                        {"hitFlag", &B::hitFlag, b.hitFlag},
                                                    });
    if (b.stageBoss) {
        rows.push_back({"attackCounter", &B::attackCounter, By(EnemyObjects, W(0))});
        rows.push_back({"rockFrame", &B::rockFrame, By(EnemyObjects, W(0))});
    }
    return rows;
}
// Boss one alone gets W(0) for its hit flag. The two spare records have no attack counter or rock
// frame rows.
const BossRow Bosses[] = {
    {"bossOne", &bossOne, 1020, W(0), true},         {"bossTwo", &bossTwo, 1000, K, true},
    {"bossThree", &bossThree, 1000, K, true},        {"spareBossOne", &spareBossOne, 1000, K, false},
    {"spareBossTwo", &spareBossTwo, 1500, K, false},
};

// The power-up item: the stage reset parks it but leaves the power-up and the drop count, the new
// game's reset clears it all.
Rows<PowerUpItem> PowerUpRows() {
    using U = PowerUpItem;
    // The x, y, fall speed, active and picked fields are written by both the game-state reset and
    // the stage reset. poweredUp and dropCount are written only by the stage reset.
    return {
        {"x", &U::x, {W(-500), W(-500), K}},           {"y", &U::y, {W(2550), W(2550), K}},
        {"fallSpeed", &U::fallSpeed, {W(0), W(0), K}}, {"active", &U::active, {W(0), W(0), K}},
        {"picked", &U::picked, {W(0), W(0), K}},       {"poweredUp", &U::poweredUp, {K, W(0), K}},
        {"dropCount", &U::dropCount, {K, W(0), K}},
    };
}

// The dropped coins belong to the game-state reset, the stage coins to the enemy reset.
Rows<Coin> CoinRows(Reset owner) {
    // One table for both coin kinds. The owner decides which reset's column gets the writes, so
    // droppedCoins and stageCoins check the same fields against different resets.
    return OwnedBy<Coin>(owner, {
                                    {"x", &Coin::x, W(-500)},
                                    {"y", &Coin::y, W(2550)},
                                    {"fallSpeed", &Coin::fallSpeed, W(0)},
                                    {"active", &Coin::active, W(0)},
                                    {"collected", &Coin::collected, W(0)},
                                    {"sparkleLoops", &Coin::sparkleLoops, W(0)},
                                    {"sparkleFrame", &Coin::sparkleFrame, W(0)},
                                });
}

Rows<MissileLatch> LatchRows() {
    using L = MissileLatch;
    return OwnedBy<L>(GameState,
                      {{"x", &L::x, W(-500)}, {"y", &L::y, W(2550)}, {"latched", &L::latched, W(0)}});
}

// Records 0 to 19 of each stream; records 20 to 29 are not written.
constexpr size_t MissilesWritten = 20;
Rows<SideMissile> MissileRows() {
    using M = SideMissile;
    // These records park at y 2500 with angle HalfPi, unlike the 2550 and -π/60 used for the
    // debris and the bullets.
    return OwnedBy<M>(GameState, {
                                     {"x", &M::x, W(-500)},
                                     {"y", &M::y, W(2500)},
                                     {"angle", &M::angle, W(HalfPi)},
                                     {"speed", &M::speed, W(0)},
                                     {"active", &M::active, W(0)},
                                 });
}

Rows<LaserSegment> LaserRows() {
    using L = LaserSegment;
    // Laser segments park at y 500, like the hook shots and the ship's shots.
    return OwnedBy<L>(GameState,
                      {{"x", &L::x, W(-500)}, {"y", &L::y, W(500)}, {"attached", &L::attached, W(0)}});
}

Rows<DebrisPiece> DebrisRows() {
    using D = DebrisPiece;
    return OwnedBy<D>(GameState, {
                                     {"x", &D::x, W(-500)},
                                     {"y", &D::y, W(2550)},
                                     {"angle", &D::angle, W(MinusPiOver60)},
                                     {"speed", &D::speed, W(0)},
                                     {"active", &D::active, W(0)},
                                     {"animColumn", &D::animColumn, W(0)},
                                     {"animRow", &D::animRow, W(0)},
                                     {"animTick", &D::animTick, W(0)},
                                     {"waveTimer", &D::waveTimer, W(0)},
                                 });
}

Rows<Particle> ParticleRows() {
    using P = Particle;
    // Particles park at (1000, 5000), not at -500, and only x, y and active are written. This
    // holds for every row of the sparks and both smoke sets.
    return OwnedBy<P>(GameState,
                      {{"x", &P::x, W(1000)}, {"y", &P::y, W(5000)}, {"active", &P::active, W(0)}});
}

// The ship's shots: parked and inactive; their steps are kept.
Rows<PlayerShot> ShotRows() {
    using S = PlayerShot;
    // stepX and stepY get K even in the owner's column, so no reset may write them.
    return OwnedBy<S>(GameState, {
                                     {"x", &S::x, W(-500)},
                                     {"y", &S::y, W(500)},
                                     {"stepX", &S::stepX, K},
                                     {"stepY", &S::stepY, K},
                                     {"active", &S::active, W(0)},
                                 });
}

Rows<SmallEnemy> EnemyRows() {
    using E = SmallEnemy;
    // The variant is drawn as Random() % 4, and the test replays it before ExpectEveryRecord.
    // circleAngle and circleSpeed are kept by all three resets.
    return OwnedBy<E>(GameState, {
                                     {"explosionLoops", &E::explosionLoops, W(0)},
                                     {"explosionFrame", &E::explosionFrame, W(0)},
                                     {"flameFrame", &E::flameFrame, W(0)},
                                     {"variant", &E::variant, Drawn},
                                     {"x", &E::x, W(-500)},
                                     {"y", &E::y, W(2550)},
                                     {"vx", &E::vx, W(0)},
                                     {"vy", &E::vy, W(0)},
                                     {"patternClock", &E::patternClock, W(0)},
                                     {"circleAngle", &E::circleAngle, K},
                                     {"circleSpeed", &E::circleSpeed, K},
                                     {"active", &E::active, W(0)},
                                     {"hit", &E::hit, W(0)},
                                 });
}

Rows<StarStreak> StarRows() {
    using S = StarStreak;
    // Kind, x, y and fall speed are drawn, four draws per star, and replayed after
    // ExpectEveryRecord. Only driftX has a fixed value.
    return OwnedBy<S>(GameState, {
                                     {"kind", &S::kind, Drawn},
                                     {"x", &S::x, Drawn},
                                     {"y", &S::y, Drawn},
                                     {"driftX", &S::driftX, W(0)},
                                     {"fallSpeed", &S::fallSpeed, Drawn},
                                 });
}

Rows<HomeBase> HomeBaseRows() {
    // The stage reset places it relative to the field and the screen, not at the parking spot.
    return OwnedBy<HomeBase>(BackgroundAndScore,
                             {{"x", &HomeBase::x, W(FieldX0 - 40)}, {"y", &HomeBase::y, W(ScreenH - 360)}});
}

Rows<WarningPicture> WarningRows() {
    using P = WarningPicture;
    return OwnedBy<P>(EnemyObjects,
                      {{"x", &P::x, W(-500)}, {"y", &P::y, W(2550)}, {"riseSpeed", &P::riseSpeed, W(0)}});
}

Rows<BossExplosion> ExplosionRows() {
    using E = BossExplosion;
    return OwnedBy<E>(EnemyObjects,
                      {{"frame", &E::frame, W(0)}, {"x", &E::x, W(-500)}, {"y", &E::y, W(2550)}});
}

// The bullet records, by type: the value each field is reset to, by the reset that owns the pool
// (the enemy reset for the boss pools, the game-state reset for XP01 and XP02).
template <class R> Rows<R> RecordRows(Reset owner, float angle);
// Falling bullets have no angle, so the angle argument is ignored here, as it is for StepShot.
template <> Rows<FallingBullet> RecordRows(Reset owner, float) {
    using R = FallingBullet;
    return OwnedBy<R>(owner, {
                                 {"frame", &R::frame, Drawn},
                                 {"volleyCounter", &R::volleyCounter, W(0)},
                                 {"x", &R::x, W(-500)},
                                 {"y", &R::y, W(2550)},
                                 {"sideSpeed", &R::sideSpeed, W(0)},
                                 {"active", &R::active, W(0)},
                             });
}
// Hook shots have no frame row at all. PoolEntries gives them frameRange 0, so the reset makes no
// draws for them.
template <> Rows<StepShot> RecordRows(Reset owner, float) {
    using R = StepShot;
    return OwnedBy<R>(owner, {
                                 {"x", &R::x, W(-500)},
                                 {"y", &R::y, W(500)},
                                 {"stepTimer", &R::stepTimer, W(0)},
                                 {"active", &R::active, W(0)},
                             });
}
template <> Rows<FanBullet> RecordRows(Reset owner, float angle) {
    using R = FanBullet;
    return OwnedBy<R>(owner, {
                                 {"frame", &R::frame, Drawn},
                                 {"volleyCounter", &R::volleyCounter, W(0)},
                                 {"x", &R::x, W(-500)},
                                 {"y", &R::y, W(2550)},
                                 {"angle", &R::angle, W(angle)},
                                 {"speed", &R::speed, W(0)},
                                 {"active", &R::active, W(0)},
                             });
}
// slideClock is K even for the owner: the reset must leave the fill pattern there.
template <> Rows<AimedBullet> RecordRows(Reset owner, float angle) {
    using R = AimedBullet;
    return OwnedBy<R>(owner, {
                                 {"frame", &R::frame, Drawn},
                                 {"x", &R::x, W(-500)},
                                 {"y", &R::y, W(2550)},
                                 {"angle", &R::angle, W(angle)},
                                 {"speed", &R::speed, W(0)},
                                 {"slideClock", &R::slideClock, K},
                                 {"active", &R::active, W(0)},
                             });
}
template <> Rows<AimedFanBullet> RecordRows(Reset owner, float angle) {
    using R = AimedFanBullet;
    return OwnedBy<R>(owner, {
                                 {"frame", &R::frame, Drawn},
                                 {"volleyCounter", &R::volleyCounter, W(0)},
                                 {"x", &R::x, W(-500)},
                                 {"y", &R::y, W(2550)},
                                 {"angle", &R::angle, W(angle)},
                                 {"speed", &R::speed, W(0)},
                                 {"active", &R::active, W(0)},
                             });
}
// There is no frame field. The pool still draws one value per record (frameRange 7), and
// ExpectPool replays those draws without comparing them.
template <> Rows<AimedFanBulletShort> RecordRows(Reset owner, float angle) {
    using R = AimedFanBulletShort;
    return OwnedBy<R>(owner, {
                                 {"x", &R::x, W(-500)},
                                 {"y", &R::y, W(2550)},
                                 {"angle", &R::angle, W(angle)},
                                 {"speed", &R::speed, W(0)},
                                 {"active", &R::active, W(0)},
                             });
}
template <> Rows<CurvingBullet> RecordRows(Reset owner, float angle) {
    using R = CurvingBullet;
    return OwnedBy<R>(owner, {
                                 {"x", &R::x, W(-500)},
                                 {"y", &R::y, W(2550)},
                                 {"driftX", &R::driftX, W(0)},
                                 {"driftY", &R::driftY, W(0)},
                                 {"angle", &R::angle, W(angle)},
                                 {"speed", &R::speed, W(0)},
                                 {"turnTimer", &R::turnTimer, W(0)},
                                 {"active", &R::active, W(0)},
                             });
}

// The pools in catalogue order: a run of ids of one stage with their record type and size (records,
// or groups of five for XP02).
struct PoolRun {
    const char* stage;
    // An inclusive range of pool numbers within the stage. For example, {"S1P", 3, 8, ...} stands
    // for S1P03 to S1P08.
    int first, last;
    RecordType type;
    // The number of records in each pool of the run. For XP02 it counts groups of five, so its 15
    // means 75 bullets.
    int records;
};
// clang-format off
const PoolRun PoolRuns[] = {
    {"S1P", 1, 2, RecordType::FallingBullet, 20},
    {"S1P", 3, 8, RecordType::AimedBullet, 5},
    {"S1P", 9, 9, RecordType::AimedFanBulletShort, 20},
    {"S1P", 10, 13, RecordType::AimedBullet, 5},
    {"S1P", 14, 15, RecordType::AimedFanBullet, 25},
    {"S1P", 16, 16, RecordType::AimedFanBullet, 35},
    {"S1P", 17, 20, RecordType::FallingBullet, 20},
    {"S1P", 21, 22, RecordType::FallingBullet, 30},
    {"S1P", 23, 23, RecordType::FallingBullet, 35},
    {"S1P", 24, 24, RecordType::FallingBullet, 2},
    {"S1P", 25, 25, RecordType::FallingBullet, 3},
    {"S1P", 26, 26, RecordType::FallingBullet, 4},
    {"S1P", 27, 27, RecordType::AimedFanBullet, 35},
    {"S1P", 28, 33, RecordType::AimedFanBullet, 36},
    {"S1P", 34, 39, RecordType::AimedFanBullet, 108},
    {"S2P", 1, 9, RecordType::FallingBullet, 20},
    {"S2P", 10, 21, RecordType::AimedBullet, 5},
    {"S2P", 22, 23, RecordType::FanBullet, 72},
    {"S2P", 24, 30, RecordType::FallingBullet, 50},
    {"S2P", 31, 32, RecordType::FallingBullet, 20},
    {"S2P", 33, 35, RecordType::FallingBullet, 2},
    {"S2P", 36, 40, RecordType::FallingBullet, 3},
    {"S2P", 41, 41, RecordType::FallingBullet, 4},
    {"S2P", 42, 46, RecordType::FallingBullet, 50},
    {"S2P", 47, 47, RecordType::FanBullet, 200},
    {"S2P", 48, 49, RecordType::FallingBullet, 20},
    {"S2P", 50, 50, RecordType::FallingBullet, 2},
    {"S2P", 51, 55, RecordType::FallingBullet, 3},
    {"S2P", 56, 56, RecordType::FallingBullet, 4},
    {"S2P", 57, 58, RecordType::AimedFanBullet, 15},
    {"S2P", 59, 60, RecordType::AimedFanBullet, 35},
    {"S2P", 61, 63, RecordType::AimedFanBullet, 55},
    {"S2P", 64, 65, RecordType::CurvingBullet, 7},
    {"S3P", 1, 3, RecordType::AimedFanBullet, 15},
    {"S3P", 4, 6, RecordType::AimedFanBullet, 25},
    {"S3P", 7, 9, RecordType::AimedFanBullet, 35},
    {"S3P", 10, 12, RecordType::AimedFanBullet, 45},
    {"S3P", 13, 15, RecordType::AimedFanBullet, 55},
    {"S3P", 16, 18, RecordType::AimedFanBullet, 65},
    {"S3P", 19, 21, RecordType::AimedFanBullet, 75},
    {"S3P", 22, 45, RecordType::AimedBullet, 5},
    {"S3P", 46, 52, RecordType::FallingBullet, 50},
    {"S3P", 53, 54, RecordType::AimedBullet, 8},
    {"S3P", 55, 58, RecordType::AimedBullet, 5},
    {"S3P", 59, 60, RecordType::FanBullet, 15},
    {"S3P", 61, 62, RecordType::FanBullet, 72},
    {"S3P", 63, 65, RecordType::FallingBullet, 20},
    {"S3P", 66, 68, RecordType::FallingBullet, 2},
    {"S3P", 69, 73, RecordType::FallingBullet, 3},
    {"S3P", 74, 74, RecordType::FallingBullet, 4},
    {"S3P", 75, 80, RecordType::StepShot, 50},
    {"S3P", 81, 84, RecordType::CurvingBullet, 7},
    {"XP0", 1, 1, RecordType::AimedBullet, 15},
    {"XP0", 2, 2, RecordType::AimedBulletGroup, 15},
};
// clang-format on

// One pool as the lists give it.
struct PoolEntry {
    std::string name;
    RecordType type;
    int records;
    Reset owner;
    // Stays 0 for hook shots, so neither the reset nor the replay makes a draw for them.
    int frameRange; // each record draws rand() % frameRange; 0: no draw
    float angle;    // where the type has one
};

std::vector<PoolEntry> PoolEntries() {
    std::vector<PoolEntry> entries;
    for (const PoolRun& run : PoolRuns) {
        for (int n = run.first; n <= run.last; ++n) {
            PoolEntry p;
            // Only stage pools get a leading zero: "S1P" + "0" + "9" gives S1P09. "XP0" + "1"
            // gives XP01 with no added zero.
            p.name = run.stage + std::string(n < 10 && run.stage[0] == 'S' ? "0" : "") + std::to_string(n);
            p.type = run.type;
            p.records = run.records;
            // Pools whose stage starts with X (XP01 and XP02) belong to the game-state reset, and
            // every other pool to the enemy reset.
            p.owner = run.stage[0] == 'X' ? GameState : EnemyObjects;
            p.angle = MinusPiOver60;
            switch (run.type) {
            case RecordType::StepShot:
                p.frameRange = 0;
                break;
            case RecordType::AimedFanBullet:
            case RecordType::AimedFanBulletShort:
                p.frameRange = 7;
                break;
            default:
                p.frameRange = 10;
            }
            // These two fan pools are checked with the aimed fans' seven-frame range and their own
            // parked angle, unlike the other FanBullet pools.
            if (p.name == "S3P59" || p.name == "S3P60") {
                p.frameRange = 7;
                p.angle = NarrowFanAngle;
            }
            entries.push_back(p);
        }
    }
    return entries;
}

const BulletPool* PoolNamed(const std::string& name) {
    // Looks up by name, so each catalogue entry must name a pool that exists. ExpectPools reports
    // a missing name and goes on.
    for (const BulletPool& pool : BulletPools)
        if (name == pool.name)
            return &pool;
    return nullptr;
}

// A pool's records, the groups of XP02 numbered through.
template <class R> std::vector<R> RecordsOf(const BulletPool& pool) {
    std::vector<R> records;
    // XP02 is stored as groups. Its AimedBullet records are read out group after group, so its 15
    // groups give 75 records in draw order.
    if constexpr (std::is_same_v<R, AimedBullet>) {
        if (pool.type == RecordType::AimedBulletGroup) {
            ForEachRecordOf<AimedBulletGroup>(pool, [&](AimedBullet& r, int) { records.push_back(r); });
            return records;
        }
    }
    ForEachRecordOf<R>(pool, [&](R& r, int) { records.push_back(r); });
    return records;
}

// The pool's fields after `reset`, and each drawn frame against the next draw of `replay`
// (pools that draw consume their draws whether or not their records keep a frame).
template <class R> void ExpectPool(const PoolEntry& p, const BulletPool& pool, Reset reset, bool replay) {
    const std::vector<R> records = RecordsOf<R>(pool);
    // For XP02 the expected count is five times the group count: 15 × 5 = 75.
    EXPECT_EQ(records.size(), size_t(p.records * (p.type == RecordType::AimedBulletGroup ? 5 : 1))) << p.name;
    ExpectFields<R>(p.name, records, RecordRows<R>(p.owner, p.angle), reset);
    // Frames are replayed only when the reset under test owns the pool. Otherwise the frame row is
    // K, and ExpectFields has already checked it against the pattern.
    if (!replay || p.frameRange == 0)
        return;
    for (size_t i = 0; i < records.size(); ++i) {
        // Every record takes one draw, in order, even a type with no frame field, so the replay
        // stays in step with the reset across pools.
        const int frame = plat::Random() % p.frameRange;
        if constexpr (requires { records[i].frame; }) {
            if (records[i].frame != frame) {
                ADD_FAILURE() << p.name << "[" << i << "].frame is " << records[i].frame << ", not " << frame;
                // Reports the first mismatch in the pool and stops there. The draws for the rest
                // of this pool are not taken, so any later pool would also be out of step.
                return;
            }
        }
    }
}

// Goes through the catalogue in order. This matters because the frame replay takes draws in the
// same order the reset used them.
void ExpectPools(Reset reset, bool replayFrames) {
    for (const PoolEntry& p : PoolEntries()) {
        const BulletPool* pool = PoolNamed(p.name);
        if (!pool) {
            ADD_FAILURE() << "no pool " << p.name;
            continue;
        }
        // ASSERT stops the whole check on a type mismatch, since reading the records as the wrong
        // type would give meaningless values.
        ASSERT_EQ(pool->type, p.type) << p.name;
        const bool replay = replayFrames && p.owner == reset;
        switch (p.type) {
        case RecordType::FallingBullet:
            ExpectPool<FallingBullet>(p, *pool, reset, replay);
            break;
        case RecordType::StepShot:
            ExpectPool<StepShot>(p, *pool, reset, replay);
            break;
        case RecordType::FanBullet:
            ExpectPool<FanBullet>(p, *pool, reset, replay);
            break;
        case RecordType::AimedBullet:
        // A group pool is read as its AimedBullet members (see RecordsOf), so it gets the same
        // rows as a plain aimed pool.
        case RecordType::AimedBulletGroup:
            ExpectPool<AimedBullet>(p, *pool, reset, replay);
            break;
        case RecordType::AimedFanBullet:
            ExpectPool<AimedFanBullet>(p, *pool, reset, replay);
            break;
        case RecordType::AimedFanBulletShort:
            ExpectPool<AimedFanBulletShort>(p, *pool, reset, replay);
            break;
        case RecordType::CurvingBullet:
            ExpectPool<CurvingBullet>(p, *pool, reset, replay);
            break;
        }
    }
}

// The counters of the spiral streams S1P28 to S1P33 and of the hook shots S3P75 to S3P80.
void ExpectSequencerCounts(Reset reset) {
    // Only the enemy reset clears these counts. Both other resets must leave the fill pattern,
    // read here as a single int32_t.
    const int32_t pattern = PatternRecord<int32_t>();
    for (const char* name : {"S1P28", "S1P29", "S1P30", "S1P31", "S1P32", "S1P33", "S3P75", "S3P76", "S3P77",
                             "S3P78", "S3P79", "S3P80"})
        EXPECT_EQ(SequencerCount(*PoolNamed(name)), reset == EnemyObjects ? 0 : pattern) << name;
}

// The planes of DrawBackgroundPlane_1 to _5 and _8: tile i at y = (ScreenH - 480) - 480 i; x is
// FieldX0 - 40, or -500 for plane 8, which sets its own x.
void ExpectPlanes(Reset reset) {
    const float pattern = PatternRecord<float>();
    // Planes 0, 6 and 7 are not checked. Plane 8 has x -500 and not FieldX0 - 40.
    for (int plane : {1, 2, 3, 4, 5, 8}) {
        const float x = plane == 8 ? -500.0f : float(FieldX0 - 40);
        int wrong = 0, first = -1;
        for (int i = 0; i < 5000; ++i) {
            const BackgroundTile& t = backgroundPlanes[size_t(plane)][size_t(i)];
            const bool ok = reset == BackgroundAndScore
                                ? t.x == x && double(t.y) == double(ScreenH - 480) - 480.0 * i
                                : t.x == pattern && t.y == pattern;
            if (!ok && wrong++ == 0)
                first = i;
        }
        EXPECT_EQ(wrong, 0) << "plane " << plane << " tile " << first;
    }
    if (reset == BackgroundAndScore) {
        // The last tile: 480 × 4999 = 2399520. That is below 2^24, so a float can hold the value
        // exactly.
        EXPECT_EQ(backgroundPlanes[1][4999].y, float(ScreenH - 480 - 2399520));
    }
}

// Every record the three resets write or keep, filled with the pattern.
void FillEveryRecord() {
    Fill(playerState);
    Fill(scoreState);
    for (const BossRow& b : Bosses)
        Fill(*b.boss);
    Fill(powerUpItem);
    Fill(droppedCoins);
    Fill(stageCoins);
    Fill(leftMissileLatch);
    Fill(rightMissileLatch);
    Fill(leftMissiles);
    Fill(rightMissiles);
    Fill(laserSegments);
    Fill(debrisPieces);
    Fill(bossSparks);
    Fill(bossSmokeA);
    Fill(bossSmokeB);
    Fill(mainShots);
    Fill(rearShots);
    Fill(smallEnemies);
    Fill(stars);
    Fill(homeBase);
    Fill(backgroundPlanes);
    Fill(warningOne);
    Fill(warningTwo);
    Fill(sharedExplosions);
    Fill(bossOneSmallExplosions);
    Fill(bossTwoLargeExplosions);
    Fill(bossTwoSmallExplosions);
    Fill(bossThreeLargeExplosions);
    Fill(bossThreeSmallExplosions);
// The pool-list macro calls this once for each pool, so every pool_ array is filled, including any
// pool added to the list later.
#define SKARDEN_FILL_POOL(ID, ...) Fill(pool_##ID);
    SKARDEN_BULLET_POOLS(SKARDEN_FILL_POOL)
#undef SKARDEN_FILL_POOL
    Fill(sequencerCounts);
}

template <class S, size_t N> std::span<const S> All(const std::array<S, N>& a) {
    // Gives a whole std::array as a span, so a fixed array can be checked as a slice, and .first
    // or .subspan can split it as for the missiles.
    return {a.data(), N};
}

// Every fixed field of every record after `reset`; the drawn fields are the tests' own business.
void ExpectEveryRecord(Reset reset, bool replayPoolFrames) {
    // Every failure below is tagged with the name of the reset under test.
    SCOPED_TRACE(ResetNames[reset]);
    ExpectFields("playerState", playerState, PlayerRows(), reset);
    ExpectFields("scoreState", scoreState, ScoreRows(), reset);
    for (const BossRow& b : Bosses)
        ExpectFields(b.name, *b.boss, BossRows(b), reset);
    ExpectFields("powerUpItem", powerUpItem, PowerUpRows(), reset);
    ExpectFields("droppedCoins", All(droppedCoins), CoinRows(GameState), reset);
    for (size_t s = 0; s < stageCoins.size(); ++s)
        ExpectFields("stageCoins " + std::to_string(s), All(stageCoins[s]), CoinRows(EnemyObjects), reset);
    ExpectFields("leftMissileLatch", leftMissileLatch, LatchRows(), reset);
    ExpectFields("rightMissileLatch", rightMissileLatch, LatchRows(), reset);
    for (const auto* stream : {&leftMissiles, &rightMissiles}) {
        const std::string name = stream == &leftMissiles ? "leftMissiles" : "rightMissiles";
        // The written records are checked first, then the rest from index 20 (MissilesWritten)
        // onward, with the index offset passed along so failures name the real record.
        ExpectFields(name, All(*stream).first(MissilesWritten), MissileRows(), reset);
        ExpectFields(name, All(*stream).subspan(MissilesWritten), KeptByAll(MissileRows()), reset,
                     MissilesWritten);
    }
    ExpectFields("laserSegments", All(laserSegments), LaserRows(), reset);
    ExpectFields("debrisPieces", All(debrisPieces), DebrisRows(), reset);
    for (int boss = 0; boss < 3; ++boss) {
        const std::string n = std::to_string(boss + 1);
        // Each of the three bosses has rows of particles for sparks and for two kinds of smoke,
        // and every row is checked with the same particle table.
        for (const ParticleRow& row : bossSparks[size_t(boss)])
            ExpectFields("bossSparks " + n, All(row.particles), ParticleRows(), reset);
        for (const ParticleRow& row : bossSmokeA[size_t(boss)])
            ExpectFields("bossSmokeA " + n, All(row.particles), ParticleRows(), reset);
        for (const ParticleRow& row : bossSmokeB[size_t(boss)])
            ExpectFields("bossSmokeB " + n, All(row.particles), ParticleRows(), reset);
    }
    ExpectFields("mainShots", All(mainShots), ShotRows(), reset);
    ExpectFields("rearShots", All(rearShots), ShotRows(), reset);
    ExpectFields("smallEnemies", All(smallEnemies), EnemyRows(), reset);
    ExpectFields("stars", All(stars), StarRows(), reset);
    ExpectFields("homeBase", homeBase, HomeBaseRows(), reset);
    ExpectPlanes(reset);
    ExpectFields("warningOne", warningOne, WarningRows(), reset);
    ExpectFields("warningTwo", warningTwo, WarningRows(), reset);
    ExpectFields("sharedExplosions", All(sharedExplosions), ExplosionRows(), reset);
    ExpectFields("bossOneSmallExplosions", All(bossOneSmallExplosions), ExplosionRows(), reset);
    ExpectFields("bossTwoLargeExplosions", All(bossTwoLargeExplosions), ExplosionRows(), reset);
    ExpectFields("bossTwoSmallExplosions", All(bossTwoSmallExplosions), ExplosionRows(), reset);
    ExpectFields("bossThreeLargeExplosions", All(bossThreeLargeExplosions), ExplosionRows(), reset);
    ExpectFields("bossThreeSmallExplosions", All(bossThreeSmallExplosions), ExplosionRows(), reset);
    // The pools come after every other record and the counts come last. For the game-state test
    // this puts the XP01 and XP02 frame replay after the small-enemy variants and before the
    // stars, the order that test gives.
    ExpectPools(reset, replayPoolFrames);
    ExpectSequencerCounts(reset);
}

uint32_t StateAfterDraws(uint32_t seed, int draws) {
    plat::SeedRandom(seed);
    for (int i = 0; i < draws; ++i)
        plat::Random();
    return plat::RandomState();
}

class ResetFieldTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        FillEveryRecord();
    }
    // Hands teardown to ResetGameForTest in place of the fixture's own TearDown, so later tests do
    // not see the pattern left in every record.
    void TearDown() override { ResetGameForTest(); }
};

} // namespace

// Seeded with the current second; the drawn fields in the order of the lists: each small enemy's
// variant, the frames of XP01 and then XP02, and each star's kind, x, y and speed.
TEST_F(ResetFieldTest, GameStateResetWritesAndKeepsItsFields) {
    // Sets a fixed clock, so the seed this reset takes from the time is the same on every run.
    headless::SetTimeMs(86400123);
    // A seed the reset should replace: if the reset kept drawing from seed 7, the replayed values
    // below would not match.
    plat::SeedRandom(7);
    ResetGameState();
    const uint32_t after = plat::RandomState();
    // The seed is read back from the platform clock instead of being worked out from the time set
    // above.
    const uint32_t seed = uint32_t(plat::CalendarSeconds());

    plat::SeedRandom(seed);
    for (size_t i = 0; i < smallEnemies.size(); ++i)
        EXPECT_EQ(smallEnemies[i].variant, plat::Random() % 4) << "smallEnemies[" << i << "].variant";
    ExpectEveryRecord(GameState, true); // XP01 and XP02 draw their frames here
    for (size_t i = 0; i < stars.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "stars[" << i << "]");
        const StarStreak& s = stars[i];
        EXPECT_EQ(s.kind, plat::Random() % 7);
        // x is drawn from -400 to 839 and y from 0 to 479. The fall speed, on the next line, is
        // from 100 to 199.
        EXPECT_EQ(s.x, float(plat::Random() % 1240 - 400));
        EXPECT_EQ(s.y, float(plat::Random() % 480));
        EXPECT_EQ(s.fallSpeed, float(plat::Random() % 100 + 100));
    }
    // Every draw the reset made has now been replayed, so the generator must be exactly where the
    // reset left it.
    EXPECT_EQ(plat::RandomState(), after) << "no further draws";
    // Counts the draws in order: 15 variants, 15 XP01 frames, 75 XP02 frames (15 groups of five)
    // and four per star over 100 stars, 505 in all.
    EXPECT_EQ(after, StateAfterDraws(seed, 15 + 15 + 75 + 4 * 100));
}

TEST_F(ResetFieldTest, BackgroundAndScoreResetWritesAndKeepsItsFields) {
    plat::SeedRandom(7);
    const uint32_t before = plat::RandomState();
    ResetBackgroundAndScore();
    // An unchanged generator state shows this reset makes no random draws, so it can run without
    // disturbing the sequence.
    EXPECT_EQ(plat::RandomState(), before) << "no draws";
    ExpectEveryRecord(BackgroundAndScore, false);
}

// One frame drawn for every record of every boss pool but the hook shots, in catalogue order.
TEST_F(ResetFieldTest, EnemyObjectsResetWritesAndKeepsItsFields) {
    plat::SeedRandom(1234);
    ResetEnemyObjects();
    const uint32_t after = plat::RandomState();
    // Reseeds with 1234 so the replay in ExpectPools takes the same draws the reset made. Only the
    // boss pools replay, since this reset owns only them.
    plat::SeedRandom(1234);
    ExpectEveryRecord(EnemyObjects, true);
    // The replay used every draw the reset made and no more, so the hook shots and XP pools took
    // none.
    EXPECT_EQ(plat::RandomState(), after) << "no further draws";
}
