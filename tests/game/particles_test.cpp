// The bosses' particle rows: parked by the resets, drawn and moved every stage frame without effect;
// a particle placed by hand shows where the drawers draw and where the movers park.
#include "game/particles.h"
#include "platform/random.h"
#include "support/game_fixture.h"
#include "support/screen_reader.h"

namespace {

// One drawer and mover pair with one of the three particle arrays of a boss.
struct Member {
    const char* name;
    void (*draw)();
    void (*move)();
    // Gives row r of the member's array, so one test body serves every array.
    ParticleRow& (*row)(int r); // row r of the member's array
    // rows is the row count, used the particles per row that the drawer and mover handle, and
    // range the modulus of the random margin added to the park line.
    int rows, used, range;
    // The boss whose y the mover measures the park line from.
    BossState* boss;
};

// Expands to three members for boss N, reading index N - 1 of each array: sparks with 200 rows of
// 3 used particles and margin 40, and smoke A and B with 78 rows of 30 and margin 80.
#define SKARDEN_PARTICLE_CASES(N, boss)                                                                      \
    Member{"Sparks_" #N,                                                                                     \
           DrawBossSparks_##N,                                                                               \
           MoveBossParticles_##N,                                                                            \
           [](int r) -> ParticleRow& { return bossSparks[N - 1][size_t(r)]; },                               \
           200,                                                                                              \
           3,                                                                                                \
           40,                                                                                               \
           &boss},                                                                                           \
        Member{"Smoke_" #N "A",                                                                              \
               DrawBossSmoke_##N##A,                                                                         \
               MoveBossParticles_##N##A,                                                                     \
               [](int r) -> ParticleRow& { return bossSmokeA[N - 1][size_t(r)]; },                           \
               78,                                                                                           \
               30,                                                                                           \
               80,                                                                                           \
               &boss},                                                                                       \
        Member{"Smoke_" #N "B",                                                                              \
               DrawBossSmoke_##N##B,                                                                         \
               MoveBossParticles_##N##B,                                                                     \
               [](int r) -> ParticleRow& { return bossSmokeB[N - 1][size_t(r)]; },                           \
               78,                                                                                           \
               30,                                                                                           \
               80,                                                                                           \
               &boss},
// Nine members in all, three for each of the three bosses.
const Member members[] = {SKARDEN_PARTICLE_CASES(1, bossOne) SKARDEN_PARTICLE_CASES(2, bossTwo)
                              SKARDEN_PARTICLE_CASES(3, bossThree)};
#undef SKARDEN_PARTICLE_CASES

// True only when every particle of every row in all three arrays, unused slots included, sits at
// the park position and is inactive.
bool AllParked() {
    auto parked = [](const auto& arrays) {
        for (const auto& rows : arrays)
            for (const ParticleRow& row : rows)
                for (const Particle& p : row.particles)
                    if (p.x != ParticleParkX || p.y != ParticleParkY || p.active != 0)
                        return false;
        return true;
    };
    return parked(bossSparks) && parked(bossSmokeA) && parked(bossSmokeB);
}

class ParticlesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetGameState();
        ResetEnemyObjects();
        // Resetting parks every particle and clearing the back buffer lets the tests expect a
        // black screen.
        qeDraw::ClearBackBuffer();
    }
};

// Bosses anywhere on or off the screen: the parked particles stay parked, nothing shows, and each
// mover draws one random number per used particle.
TEST_F(ParticlesTest, ParkedRowsStayParkedAndInvisible) {
    ASSERT_TRUE(AllParked());
    // Boss heights on, above and far below the field, and the park height itself.
    const float bossYs[] = {ParkY, 0.0f, -480.0f, 4000.0f};
    for (float y : bossYs) {
        bossOne.y = bossTwo.y = bossThree.y = y;
        for (int frame = 0; frame < 3; ++frame)
            for (const Member& m : members) {
                m.draw();
                // Seeding before the move and replaying rows * used draws from the same seed shows
                // that the mover takes exactly one random number per used particle, e.g. 200 * 3 =
                // 600 for sparks and 78 * 30 = 2340 for smoke.
                plat::SeedRandom(77);
                m.move();
                const uint32_t after = plat::RandomState();
                plat::SeedRandom(77);
                for (int i = 0; i < m.rows * m.used; ++i)
                    plat::Random();
                EXPECT_EQ(after, plat::RandomState()) << m.name;
            }
    }
    EXPECT_TRUE(AllParked());
    EXPECT_TRUE(screenread::AllBlack(screenread::BackBuffer()));
}

// Every used particle is drawn, live or not, at its truncated position; the unused ones of a
// spark row are not.
TEST_F(ParticlesTest, DrawersDrawTheUsedParticlesOnly) {
    for (const Member& m : members) {
        qeDraw::ClearBackBuffer();
        // The last row is used so any index mistake in the drawer shows up at the edge of the
        // array.
        ParticleRow& row = m.row(m.rows - 1);
        // Particle 0 is inactive at a fractional position; it must still be drawn, at (FieldX0 +
        // 20, 40) after truncation.
        row.particles[0] = {float(FieldX0) + 20.9f, 40.7f, 0};
        row.particles[size_t(m.used - 1)] = {float(FieldX0) + 200.0f, 300.0f, 1};
        // Index 3 lies past the three used particles of a spark row but inside the 30 of a smoke
        // row, so it must appear only for smoke.
        row.particles[3] = {float(FieldX0) + 100.0f, 500.0f, 1}; // unused in a spark row
        m.draw();
        const auto screen = screenread::BackBuffer();
        EXPECT_TRUE(screenread::ShowsCell(screen, imgHAHEN2, 0, 0, 14, 14, FieldX0 + 20, 40)) << m.name;
        EXPECT_TRUE(screenread::ShowsCell(screen, imgHAHEN2, 0, 0, 14, 14, FieldX0 + 200, 300)) << m.name;
        EXPECT_EQ(screenread::ShowsCell(screen, imgHAHEN2, 0, 0, 14, 14, FieldX0 + 100, 500), m.used == 30)
            << m.name;
        // Parks the particles placed by hand so the next member starts from clean rows.
        ResetParticles();
    }
}

// A particle is parked once its y reaches the boss's y + 320 plus its own random margin; one just
// above it stays where it is, live.
TEST_F(ParticlesTest, MoversParkAtTheBossLinePlusTheRandomMargin) {
    for (const Member& m : members) {
        m.boss->y = 37.5f;
        // The same seed is set again before the move, so r0 and r1 are the first two margins the
        // mover draws, for particles 0 and 1 of row 0.
        plat::SeedRandom(4242);
        const int r0 = plat::Random() % m.range;
        const int r1 = plat::Random() % m.range;
        ParticleRow& row = m.row(0);
        // Particle 0 sits exactly on the park line, boss y + 320 + r0, and must be parked.
        row.particles[0] = {float(FieldX0) + 50, 37.5f + 320 + float(r0), 1};
        // Particle 1 sits half a pixel above its line and must keep its place and stay live, so
        // parking starts at the line itself.
        row.particles[1] = {float(FieldX0) + 80, 37.5f + 320 + float(r1) - 0.5f, 1};
        plat::SeedRandom(4242);
        m.move();
        EXPECT_EQ(row.particles[0].active, 0) << m.name;
        EXPECT_EQ(row.particles[0].x, ParticleParkX);
        EXPECT_EQ(row.particles[0].y, ParticleParkY);
        EXPECT_EQ(row.particles[1].active, 1) << m.name;
        EXPECT_EQ(row.particles[1].x, float(FieldX0) + 80);
        EXPECT_EQ(row.particles[1].y, 37.5f + 320 + float(r1) - 0.5f);
        ResetParticles();
        // The boss y was changed, so the enemy objects are reset as well as the particles.
        ResetEnemyObjects();
    }
}

} // namespace
