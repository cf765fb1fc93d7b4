// The backdrops: every plane's speed on both sides of each of its window boundaries, the restart
// of a plane that has scrolled through its stack, the tiles' start positions, the stars' fall and
// respawn, the home base's start, stop and park, and the title's backdrop as one composed frame.
#include "game/backgrounds.h"
#include "game/scenes.h"
#include "platform/random.h"
#include "support/blit_reference.h"
#include "support/game_fixture.h"
#include "support/star_respawn.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using blitref::BackBufferIs;
using blitref::Blit;
using blitref::SpritePicture;

// A sixteenth of a second: every speed moves by an exact amount.
constexpr float ExactStep = 1.0f / 16.0f;

struct PlaneCalls {
    int number;
    void (*draw)();
    const int* picture;
    bool restartsAtZero; // restart when the last tile's y >= 0 (else > 0)
    float speedAtZero;   // the first window's speed, from clock 0
};
const PlaneCalls Planes[] = {
    {1, DrawBackgroundPlane_1, &imgBBACK1S, false, 130}, {2, DrawBackgroundPlane_2, &imgBBACK2S, false, 100},
    {3, DrawBackgroundPlane_3, &imgBBACK3S, false, 140}, {4, DrawBackgroundPlane_4, &imgBBACK4S, true, 180},
    {5, DrawBackgroundPlane_5, &imgBBACK5S, true, 190},  {8, DrawBackgroundPlane_8, &imgBBACK8S, true, 150},
};
const PlaneCalls& PlaneNumber(int n) {
    return *std::find_if(std::begin(Planes), std::end(Planes),
                         [n](const PlaneCalls& p) { return p.number == n; });
}

BackgroundPlane& Tiles(int plane) {
    return backgroundPlanes[size_t(plane)];
}

float StartY(int i) {
    return float(ScreenH - 480) - 480.0f * float(i);
}

class BackgroundTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetBackgroundAndScore();
        scoreState.stageClock = 0;
        dt = ExactStep;
        qeDraw::ClearBackBuffer();
    }

    // Every star far above the screen and still, out of the way of a test's own stars.
    static void StarsOutOfTheWay() {
        for (StarStreak& s : stars)
            s = {0, float(FieldX0), -1000, 0, 0};
    }
};

// ---- Planes -----------------------------------------------------------------------------------

TEST_F(BackgroundTest, TilesStartStackedUpFromTheBottomOfTheScreen) {
    for (const PlaneCalls& p : Planes)
        for (BackgroundTile& t : Tiles(p.number))
            t = {1, 2};
    homeBase = {3, 4};
    ResetBackgroundAndScore();
    for (const PlaneCalls& p : Planes) {
        SCOPED_TRACE(p.number);
        const float x = p.number == 8 ? -500.0f : float(FieldX0 - 40);
        for (int i = 0; i < PlaneTileCount; ++i) {
            const BackgroundTile& t = Tiles(p.number)[size_t(i)];
            if (t.x != x || t.y != StartY(i)) {
                ADD_FAILURE() << "tile " << i << " at (" << t.x << ", " << t.y << ")";
                break;
            }
        }
        EXPECT_EQ(Tiles(p.number)[PlaneTileCount - 1].y, float(ScreenH - 480) - 2399520.0f);
    }
    EXPECT_EQ(homeBase.x, float(FieldX0 - 40));
    EXPECT_EQ(homeBase.y, float(ScreenH - 360));
}

// A plane's speed is the sum of every window that holds the stage clock, both ends included: just
// below a boundary the lower window's speed, on it both, just above it the upper window's.
TEST_F(BackgroundTest, PlaneSpeedsOnBothSidesOfEveryWindowBoundary) {
    struct Case {
        int plane;
        float clock; // a window boundary
        float below, above;
    };
    const Case cases[] = {
        {3, 500, 140, 150},  {3, 530, 150, 250},  {3, 560, 250, 350},  {3, 590, 350, 450},
        {3, 620, 450, 550},  {3, 650, 550, 650},  {3, 1000, 650, 300}, {3, 1150, 300, 150},
        {4, 400, 180, 200},  {4, 450, 200, 250},  {4, 500, 250, 320},  {4, 550, 320, 390},
        {4, 600, 390, 450},  {4, 650, 450, 400},  {4, 1000, 400, 360}, {4, 1150, 360, 240},
        {5, 500, 190, 230},  {5, 530, 230, 250},  {5, 560, 250, 350},  {5, 590, 350, 450},
        {5, 620, 450, 2550}, {5, 650, 2550, 400}, {5, 1000, 400, 300}, {5, 1150, 300, 250},
        {8, 500, 150, 200},  {8, 530, 200, 300},  {8, 560, 300, 400},  {8, 590, 400, 300},
        {8, 620, 300, 400},  {8, 650, 400, 250},  {8, 1000, 250, 200}, {8, 1150, 200, 150},
    };
    auto moved = [](int plane, float clock) {
        ResetBackgroundPlanes();
        scoreState.stageClock = clock;
        PlaneNumber(plane).draw();
        const BackgroundTile& t = Tiles(plane)[0];
        EXPECT_EQ(t.x, float(FieldX0 - 40));
        EXPECT_EQ(Tiles(plane)[1].y - StartY(1), t.y - StartY(0)); // the tiles move alike
        return (t.y - StartY(0)) / ExactStep;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("plane " + std::to_string(k.plane) + " at " + std::to_string(k.clock));
        EXPECT_EQ(moved(k.plane, k.clock - ExactStep), k.below);
        EXPECT_EQ(moved(k.plane, k.clock), k.below + k.above);
        EXPECT_EQ(moved(k.plane, k.clock + ExactStep), k.above);
    }
}

// The first window starts at clock 0 and the last one has no upper end; planes 1 and 2 keep one
// speed throughout.
TEST_F(BackgroundTest, PlaneSpeedsAtTheStartAndLongAfterTheLastBoundary) {
    struct Case {
        int plane;
        float clock, speed;
    };
    const Case cases[] = {
        {1, 0, 130},      {1, 620, 130},    {1, 1.0e6f, 130}, {2, 0, 100},      {2, 620, 100},
        {2, 1.0e6f, 100}, {3, 0, 140},      {3, 1.0e6f, 150}, {4, 0, 180},      {4, 1.0e6f, 240},
        {5, 0, 190},      {5, 1.0e6f, 250}, {8, 0, 150},      {8, 1.0e6f, 150},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("plane " + std::to_string(k.plane) + " at " + std::to_string(k.clock));
        ResetBackgroundPlanes();
        scoreState.stageClock = k.clock;
        PlaneNumber(k.plane).draw();
        EXPECT_EQ(Tiles(k.plane)[0].y, StartY(0) + k.speed * ExactStep);
        if (k.clock == 0) {
            EXPECT_EQ(PlaneNumber(k.plane).speedAtZero, k.speed);
        }
    }
}

// The last tile's y after its move is tested against 0 with > (planes 1, 2, 3) or >= (4, 5, 8).
// When it passes, every tile of the plane is put back at its start in that frame.
TEST_F(BackgroundTest, PlaneRestartsWholeOnceItsLastTileComesDown) {
    struct Case {
        float lastAfterMove;
        bool restartsAtZero; // the planes this row is for
        bool restarts;
    };
    const Case cases[] = {
        {-ExactStep, false, false}, {0, false, false}, {ExactStep, false, true},
        {-ExactStep, true, false},  {0, true, true},   {ExactStep, true, true},
    };
    for (const PlaneCalls& p : Planes) {
        for (const Case& k : cases) {
            if (k.restartsAtZero != p.restartsAtZero)
                continue;
            SCOPED_TRACE("plane " + std::to_string(p.number) + ", last tile at " +
                         std::to_string(k.lastAfterMove));
            // Scrolled through the stack: every tile the same way down from its start.
            BackgroundPlane& plane = Tiles(p.number);
            const float speed = p.speedAtZero;
            const float lastBefore = k.lastAfterMove - speed * ExactStep;
            const float down = lastBefore - StartY(PlaneTileCount - 1);
            for (int i = 0; i < PlaneTileCount; ++i)
                plane[size_t(i)] = {float(FieldX0 - 40), StartY(i) + down};
            plane[PlaneTileCount - 1].y = lastBefore;
            const BackgroundPlane before = plane;
            p.draw();
            EXPECT_EQ(plane[PlaneTileCount - 1].y, k.restarts ? StartY(PlaneTileCount - 1) : k.lastAfterMove);
            int misplaced = 0;
            for (int i = 0; i < PlaneTileCount; ++i) {
                const float expected = k.restarts ? StartY(i) : before[size_t(i)].y + speed * ExactStep;
                misplaced += plane[size_t(i)].y != expected || plane[size_t(i)].x != float(FieldX0 - 40);
            }
            EXPECT_EQ(misplaced, 0);
        }
    }
}

// Played through the end of the stack: the plane covers the field in every frame, before and
// after its restart, and each frame shows its tiles where they were before the frame's move.
TEST_F(BackgroundTest, PlaneNeverVanishesWhenItScrollsThroughItsStack) {
    for (const PlaneCalls& p : Planes) {
        SCOPED_TRACE(p.number);
        BackgroundPlane& plane = Tiles(p.number);
        const float down = -StartY(PlaneTileCount - 1) - 100; // the last tile 100 pixels above the top
        for (int i = 0; i < PlaneTileCount; ++i)
            plane[size_t(i)] = {float(FieldX0 - 40), StartY(i) + down};
        const drawtest::Picture tile = SpritePicture(*p.picture);
        bool restarted = false;
        int framesAfterRestart = 0;
        for (int frame = 0; frame < 40 && framesAfterRestart < 3 && !HasFailure(); ++frame) {
            drawtest::Picture expected = blitref::Blank();
            for (const BackgroundTile& t : plane)
                if (t.y > -480 && t.y < float(ScreenH))
                    Blit(expected, tile, 0, 0, 440, 480, int(t.x), int(t.y));
            qeDraw::ClearBackBuffer();
            p.draw();
            EXPECT_TRUE(BackBufferIs(expected)) << "frame " << frame;
            // The field is covered from top to bottom (the tiles are stacked without gaps).
            std::vector<bool> row(size_t(ScreenH), false);
            for (const BackgroundTile& t : plane)
                for (int y = std::max(int(t.y), 0); y < std::min(int(t.y) + 480, ScreenH); ++y)
                    row[size_t(y)] = true;
            EXPECT_EQ(std::count(row.begin(), row.end(), true), ScreenH) << "frame " << frame;
            if (restarted)
                ++framesAfterRestart;
            restarted = restarted || plane[0].y == StartY(0);
        }
        EXPECT_TRUE(restarted);
    }
}

// ---- Stars ------------------------------------------------------------------------------------

// Each star is drawn as its kind's streak, 3 x 10 from (139 + 3 kind, 70) of the sheet, where it
// was, then falls by its speed.
TEST_F(BackgroundTest, StarsAreDrawnAsTheirStreakThenFall) {
    StarsOutOfTheWay();
    for (int k = 0; k < 7; ++k) {
        stars[size_t(k)] = {k, float(FieldX0 + 20 + 40 * k) + 0.75f, 30.5f + 50 * float(k), 0,
                            100 + 16.0f * float(k)};
        stars[size_t(k + 7)] = {k, float(FieldX0 + 30 + 40 * k), 400.0f, 0, 0};
    }
    const auto saved = stars;
    plat::SeedRandom(3);
    const uint32_t seeded = plat::RandomState();
    drawtest::Picture expected = blitref::Blank();
    const drawtest::Picture sheet = SpritePicture(imgMYMY);
    for (const StarStreak& s : saved)
        Blit(expected, sheet, 139 + 3 * s.kind, 70, 142 + 3 * s.kind, 80, int(s.x), int(s.y));
    RunStarfield(80, 80);
    EXPECT_TRUE(BackBufferIs(expected));
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(stars[i].y, saved[i].y + saved[i].fallSpeed * ExactStep) << i;
        EXPECT_EQ(stars[i].x, saved[i].x) << i;
        EXPECT_EQ(stars[i].kind, saved[i].kind) << i;
    }
    EXPECT_EQ(plat::RandomState(), seeded) << "nothing respawned";
}

// A star below the screen after its move respawns: kind, column, height and speed drawn in that
// order, with the speed from the scene's own range and base. On the bottom edge it does not.
TEST_F(BackgroundTest, StarsRespawnAboveTheScreenWithTheSceneSpeeds) {
    struct Case {
        int range, base;
    };
    for (const Case& k : {Case{200, 150}, Case{80, 80}, Case{130, 130}}) {
        SCOPED_TRACE(std::to_string(k.range) + ", " + std::to_string(k.base));
        StarsOutOfTheWay();
        stars[3] = {2, 50, float(ScreenH) - 10, 0, 160};     // lands exactly on the edge
        stars[40] = {5, 60, float(ScreenH) - 10, 0, 160.5f}; // just past it
        stars[99] = {6, 70, float(ScreenH) + 500, 0, 0};     // far below
        plat::SeedRandom(2024);
        RunStarfield(k.range, k.base);
        const uint32_t after = plat::RandomState();
        EXPECT_EQ(stars[3].y, float(ScreenH));
        EXPECT_EQ(stars[3].kind, 2);
        plat::SeedRandom(2024);
        for (size_t i : {size_t(40), size_t(99)}) {
            const StarStreak want = RespawnedStar(k.range, k.base);
            EXPECT_EQ(stars[i].kind, want.kind) << i;
            EXPECT_EQ(stars[i].x, want.x) << i;
            EXPECT_EQ(stars[i].y, want.y) << i;
            EXPECT_EQ(stars[i].fallSpeed, want.fallSpeed) << i;
            EXPECT_EQ(stars[i].driftX, 0.0f) << i;
        }
        EXPECT_EQ(plat::RandomState(), after) << "two respawns, four draws each";
        EXPECT_EQ(stars[3].fallSpeed, 160.0f);
    }
}

// Over thousands of respawns the values fill exactly their ranges: x 0 to 639, y -49 to 0, kind
// 0 to 6, speed base to base + range - 1.
TEST_F(BackgroundTest, StarRespawnsFillTheirRanges) {
    plat::SeedRandom(7);
    int minX = 1 << 30, maxX = -minX, minY = minX, maxY = -minX, minS = minX, maxS = -minX, minK = minX,
        maxK = -minX;
    for (int frame = 0; frame < 100; ++frame) {
        for (StarStreak& s : stars)
            s.y = float(ScreenH) + 1;
        RunStarfield(80, 80);
        for (const StarStreak& s : stars) {
            minX = std::min(minX, int(s.x));
            maxX = std::max(maxX, int(s.x));
            minY = std::min(minY, int(s.y));
            maxY = std::max(maxY, int(s.y));
            minS = std::min(minS, int(s.fallSpeed));
            maxS = std::max(maxS, int(s.fallSpeed));
            minK = std::min(minK, s.kind);
            maxK = std::max(maxK, s.kind);
        }
    }
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 639);
    EXPECT_EQ(minY, -49);
    EXPECT_EQ(maxY, 0);
    EXPECT_EQ(minS, 80);
    EXPECT_EQ(maxS, 159);
    EXPECT_EQ(minK, 0);
    EXPECT_EQ(maxK, 6);
}

// ---- Home base --------------------------------------------------------------------------------

// Drawn where it stands, then set to the field's left edge; it slides down at 150 a second while
// the stage clock is from 140 to 1000 and otherwise stands still.
TEST_F(BackgroundTest, HomeBaseMovesOnlyBetweenClock140And1000) {
    struct Case {
        float clock;
        bool moves;
    };
    const Case cases[] = {{0, false},   {140 - ExactStep, false},  {140, true},  {500, true},
                          {1000, true}, {1000 + ExactStep, false}, {5000, false}};
    const drawtest::Picture base = SpritePicture(imgKiti01);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.clock);
        ResetBackgroundPlanes();
        scoreState.stageClock = k.clock;
        qeDraw::ClearBackBuffer();
        DrawHomeBase();
        drawtest::Picture expected = blitref::Blank();
        Blit(expected, base, 0, 0, 360, 360, FieldX0 - 40, ScreenH - 360);
        EXPECT_TRUE(BackBufferIs(expected));
        EXPECT_EQ(homeBase.x, float(FieldX0));
        EXPECT_EQ(homeBase.y, float(ScreenH - 360) + (k.moves ? 150 * ExactStep : 0.0f));
    }
}

// Past y 650 after its move it is parked out of sight at (-100, 2550) (on 650 itself it is not),
// and stays parked, drawn nowhere.
TEST_F(BackgroundTest, HomeBaseIsParkedBelow650AndStaysParked) {
    struct Case {
        float afterMove;
        bool parked;
    };
    for (const Case& k : {Case{650, false}, Case{650 + ExactStep, true}, Case{700, true}}) {
        SCOPED_TRACE(k.afterMove);
        scoreState.stageClock = 500;
        homeBase = {float(FieldX0), k.afterMove - 150 * ExactStep};
        DrawHomeBase();
        EXPECT_EQ(homeBase.x, k.parked ? -100.0f : float(FieldX0));
        EXPECT_EQ(homeBase.y, k.parked ? 2550.0f : k.afterMove);
    }
    for (float clock : {500.0f, 2000.0f}) {
        scoreState.stageClock = clock;
        qeDraw::ClearBackBuffer();
        DrawHomeBase();
        EXPECT_EQ(homeBase.x, -100.0f);
        EXPECT_EQ(homeBase.y, 2550.0f);
        EXPECT_TRUE(BackBufferIs(blitref::Blank()));
    }
}

// ---- The title's backdrop ---------------------------------------------------------------------

// One title frame: planes 8, the stars (200, 150), planes 4 and 3, the home base and the title
// picture, each over the ones before, at their places before the frame; then planes 8, 4 and 3
// have moved at their speeds for clock 0, and nothing else has.
TEST_F(BackgroundTest, TitleFrameComposesItsBackdropAndPictureInOrder) {
    RunFrames(2); // plane 8 is drawn from the field's edge from its second frame on
    ASSERT_EQ(scene, SceneTitle);
    for (size_t i : {size_t(0), size_t(17), size_t(63)})
        stars[i] = {int(i % 7), float(FieldX0 + 40 + int(i)), float(ScreenH) + 2, 0, 120};
    const auto planes = backgroundPlanes;
    const auto starsBefore = stars;
    const HomeBase baseBefore = homeBase;
    plat::SeedRandom(31);
    screenTransition = {};

    RunFrames(1);
    const float step = dt;
    ASSERT_GT(step, 0.0f);

    drawtest::Picture expected = blitref::Blank();
    auto drawPlane = [&](int n) {
        const drawtest::Picture tile = SpritePicture(*PlaneNumber(n).picture);
        for (const BackgroundTile& t : planes[size_t(n)])
            if (t.y > -480 && t.y < float(ScreenH) && t.x > -440)
                Blit(expected, tile, 0, 0, 440, 480, int(t.x), int(t.y));
    };
    drawPlane(8);
    const drawtest::Picture sheet = SpritePicture(imgMYMY);
    for (const StarStreak& s : starsBefore)
        Blit(expected, sheet, 139 + 3 * s.kind, 70, 142 + 3 * s.kind, 80, int(s.x), int(s.y));
    drawPlane(4);
    drawPlane(3);
    Blit(expected, SpritePicture(imgKiti01), 0, 0, 360, 360, int(baseBefore.x), int(baseBefore.y));
    Blit(expected, SpritePicture(imgTITLEC), 0, 0, 440, 480, FieldX0 - 40, (ScreenH - 480) / 2);
    EXPECT_TRUE(BackBufferIs(expected));

    struct Moved {
        int plane;
        float speed;
    };
    for (Moved m : {Moved{8, 150}, Moved{4, 180}, Moved{3, 140}, Moved{1, 0}, Moved{2, 0}, Moved{5, 0}}) {
        const float speed = m.speed; // as the plane sums its windows
        EXPECT_EQ(Tiles(m.plane)[0].y, planes[size_t(m.plane)][0].y + speed * step) << m.plane;
    }
    EXPECT_EQ(homeBase.y, baseBefore.y);

    plat::SeedRandom(31);
    for (size_t i : {size_t(0), size_t(17), size_t(63)}) {
        EXPECT_EQ(stars[i].kind, plat::Random() % 7) << i;
        EXPECT_EQ(stars[i].x, float(plat::Random() % 640)) << i;
        EXPECT_EQ(stars[i].y, float(-(plat::Random() % 50))) << i;
        EXPECT_EQ(stars[i].fallSpeed, float(150 + plat::Random() % 200)) << i;
    }
}

} // namespace
