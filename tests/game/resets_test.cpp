// The player side's reset replayed draw by draw from the current second, the order of the three
// resets behind a title start and the T key, T's music stop and enemy reset, and Esc's wait slot.
#include "bullets/pools.h"
#include "engine/sound.h"
#include "game/backgrounds.h"
#include "game/bosses.h"
#include "game/drops.h"
#include "game/enemies.h"
#include "game/scenes.h"
#include "platform/clock.h"
#include "platform/headless_audio.h"
#include "platform/random.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int GameStateDraws = 15 + 15 + 75 + 4 * 100; // enemies, their two shot pools, stars
constexpr int EnemyObjectDraws = 4605;                 // a frame per boss pool record
// Where the resets park a record.
constexpr float ParkedX = -500.0f, ParkedY = 2550.0f;

uint32_t StateAfterDraws(uint32_t seed, int draws) {
    plat::SeedRandom(seed);
    for (int i = 0; i < draws; ++i)
        plat::Random();
    return plat::RandomState();
}

int StopCommands() {
    const auto& sent = headless::MidiCommands();
    return int(std::count(sent.begin(), sent.end(), std::string("stop midi")));
}

class ResetTest : public GameTest {};

// Seeded with the current second, then, in this order: each small enemy's variant (rand % 4),
// each small-enemy shot's frame (rand % 10; the 15 single shots, then the 75 of the five-shot
// groups), and each star's kind, x, y and speed; nothing more. Within one second the draws repeat;
// the next second gives new ones.
TEST_F(ResetTest, GameStateResetReplaysFromTheCurrentSecond) {
    struct Case {
        uint32_t ms;
    };
    const Case cases[] = {{7654000}, {7654999}, {7655000}};
    std::vector<int> firstSecond, drawn; // the variants and star columns of each case
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ms);
        headless::SetTimeMs(k.ms);
        plat::SeedRandom(1);
        ResetGameState();
        const uint32_t after = plat::RandomState();
        plat::SeedRandom(uint32_t(1000000000 + k.ms / 1000)); // the headless calendar's second
        drawn.clear();
        for (const SmallEnemy& e : smallEnemies) {
            drawn.push_back(e.variant);
            EXPECT_EQ(e.variant, plat::Random() % 4);
        }
        for (const AimedBullet& b : pool_XP01)
            EXPECT_EQ(b.frame, plat::Random() % 10);
        for (const AimedBulletGroup& g : pool_XP02)
            for (const AimedBullet& b : g.bullets)
                EXPECT_EQ(b.frame, plat::Random() % 10);
        for (const StarStreak& s : stars) {
            EXPECT_EQ(s.kind, plat::Random() % 7);
            EXPECT_EQ(s.x, float(plat::Random() % 1240 - 400));
            EXPECT_EQ(s.y, float(plat::Random() % 480));
            EXPECT_EQ(s.fallSpeed, float(plat::Random() % 100 + 100));
        }
        EXPECT_EQ(plat::RandomState(), after) << "no further draws";
        EXPECT_EQ(after, StateAfterDraws(uint32_t(1000000000 + k.ms / 1000), GameStateDraws));
        for (const StarStreak& s : stars)
            drawn.push_back(int(s.x));
        if (firstSecond.empty())
            firstSecond = drawn;
        else
            EXPECT_EQ(drawn == firstSecond, k.ms / 1000 == 7654);
    }
}

// A title start and T both reset the player side (which reseeds) before the enemy side: the
// generator ends where the seed of this second leaves it after both resets' draws.
TEST_F(ResetTest, StartAndTResetThePlayerSideBeforeTheEnemySide) {
    RunFrames(1);
    headless::SetTimeMs(4321100);
    headless::PressKey(VK_RETURN);
    RunFrames(1);
    ASSERT_EQ(scene, SceneStageOne);
    const uint32_t seed = uint32_t(plat::CalendarSeconds());
    EXPECT_EQ(seed, 1000004321u);
    const uint32_t afterStart = plat::RandomState();
    EXPECT_EQ(afterStart, StateAfterDraws(seed, GameStateDraws + EnemyObjectDraws));

    headless::SetTimeMs(5000000);
    plat::SeedRandom(3);
    OnHotKey('T');
    const uint32_t afterT = plat::RandomState();
    EXPECT_EQ(afterT, StateAfterDraws(1000005000u, GameStateDraws + EnemyObjectDraws));
}

// T in a stage stops the music and puts the bosses, their pools, the small enemies and the
// warnings back at their start, and shows the title.
TEST_F(ResetTest, TStopsTheMusicAndResetsTheEnemies) {
    scene = previousScene = SceneStageTwo;
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    ASSERT_TRUE(headless::MidiSounding());
    headless::ClearMidiCommands();
    bossOne = {10, 20, 150, 3, 40, 1, 77, 5};
    bossTwo = {10, 20, 150, -3, 40, 1, 77, 5};
    bossThree = {10, 20, 150, 500, 0, 0, 9, 2};
    warningTwo = {10, 20, 500};
    sharedExplosions[4] = {3, 50, 60};
    pool_S1P01[7] = {};
    pool_S1P01[7].active = 1;
    pool_S1P01[7].x = 100;
    smallEnemies[9].active = 1;
    smallEnemies[9].x = 120;
    smallEnemies[9].y = 200;
    // The first and last coin of each coin array, as a frame could leave them.
    const Coin busy{100, 200, 150, 1, 1, 2, 5};
    droppedCoins.front() = droppedCoins.back() = busy;
    for (auto& coins : stageCoins)
        coins.front() = coins.back() = busy;

    OnHotKey('T');
    EXPECT_EQ(StopCommands(), 1);
    EXPECT_FALSE(headless::MidiSounding());
    EXPECT_EQ(scene, SceneTitle);
    struct Case {
        const char* name;
        BossState* boss;
        float hitPoints;
    };
    for (const Case& c :
         {Case{"boss 1", &bossOne, 1020}, Case{"boss 2", &bossTwo, 1000}, Case{"boss 3", &bossThree, 1000}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.boss->x, ParkedX);
        EXPECT_EQ(c.boss->y, ParkedY);
        EXPECT_EQ(c.boss->scriptClock, 0.0f);
        EXPECT_EQ(c.boss->hitPoints, c.hitPoints);
        EXPECT_EQ(c.boss->defeatClock, 0.0f);
        EXPECT_EQ(c.boss->attackCounter, 0);
        EXPECT_EQ(c.boss->rockFrame, 0);
    }
    EXPECT_EQ(warningTwo.y, ParkedY);
    EXPECT_EQ(warningTwo.riseSpeed, 0.0f);
    EXPECT_EQ(sharedExplosions[4].frame, 0);
    EXPECT_EQ(sharedExplosions[4].x, ParkedX);
    EXPECT_EQ(pool_S1P01[7].active, 0);
    EXPECT_EQ(pool_S1P01[7].x, ParkedX);
    EXPECT_EQ(pool_S1P01[7].y, ParkedY);
    EXPECT_EQ(smallEnemies[9].active, 0);
    EXPECT_EQ(smallEnemies[9].x, ParkedX);
    EXPECT_EQ(smallEnemies[9].y, ParkedY);
    const Coin parked{ParkedX, ParkedY, 0, 0, 0, 0, 0};
    auto same = [](const Coin& a, const Coin& b) {
        return std::tuple{a.x, a.y, a.fallSpeed, a.active, a.collected, a.sparkleLoops, a.sparkleFrame} ==
               std::tuple{b.x, b.y, b.fallSpeed, b.active, b.collected, b.sparkleLoops, b.sparkleFrame};
    };
    EXPECT_TRUE(same(droppedCoins.front(), parked));
    EXPECT_TRUE(same(droppedCoins.back(), parked));
    for (const auto& coins : stageCoins) {
        EXPECT_TRUE(same(coins.front(), parked));
        EXPECT_TRUE(same(coins.back(), parked));
    }
}

// Esc stops the music and sets wait slot 1 to a second from now before the shutdown.
TEST_F(ResetTest, EscStopsTheMusicAndSetsItsWaitSlot) {
    headless::SetTimeMs(2500000);
    qeSound::PlayMidi("MIDI/QRNB1.MID", 1);
    headless::ClearMidiCommands();
    waitSlots[1] = 0;
    const uint32_t now = plat::Milliseconds();
    OnHotKey(VK_ESCAPE);
    EXPECT_EQ(waitSlots[1], int32_t(now + 1000));
    EXPECT_EQ(StopCommands(), 1);
    EXPECT_EQ(lastKey, VK_ESCAPE);
}

} // namespace
