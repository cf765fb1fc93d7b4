/*
 * Draws and moves the scrolling backdrop: six planes of stacked tiles whose speed comes from the
 * stage clock through speed windows that add up, a field of falling star streaks that reappear
 * above the screen, and the home base, which slides down during part of the stage. Each draw
 * function draws at the current position first and then moves by speed times dt, so a move shows
 * in the next frame. The reset functions put everything back at its start position.
 */
#include "game/backgrounds.h"
#include "engine/draw.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "platform/random.h"

std::array<BackgroundPlane, 9> backgroundPlanes{};
std::array<StarStreak, StarCount> stars{};
HomeBase homeBase{};

namespace {

// A plane scrolls at the sum of the speeds of every window that contains the stage clock; both
// ends of a window are included and the last window has no upper end.
struct SpeedWindow {
    float from, to;
    float speed;
};
// Close to the largest float, so a window ending here has no upper end in practice.
constexpr float Open = 3.4e38f;

struct PlaneSchedule {
    const int* picture;
    bool restartAtZero; // restart when the last tile's y >= 0 (else > 0)
    const SpeedWindow* windows;
    int windowCount;
};

constexpr SpeedWindow Plane1[] = {{0, Open, 130}};
constexpr SpeedWindow Plane2[] = {{0, Open, 100}};
// Both ends count, so the windows overlap at their shared edges: at clock exactly 500 both 140 and
// 150 apply and the plane moves at 290.
constexpr SpeedWindow Plane3[] = {{0, 500, 140},    {500, 530, 150},   {530, 560, 250},
                                  {560, 590, 350},  {590, 620, 450},   {620, 650, 550},
                                  {650, 1000, 650}, {1000, 1150, 300}, {1150, Open, 150}};
constexpr SpeedWindow Plane4[] = {{0, 400, 180},    {400, 450, 200},   {450, 500, 250},
                                  {500, 550, 320},  {550, 600, 390},   {600, 650, 450},
                                  {650, 1000, 400}, {1000, 1150, 360}, {1150, Open, 240}};
constexpr SpeedWindow Plane5[] = {{0, 500, 190},    {500, 530, 230},   {530, 560, 250},
                                  {560, 590, 350},  {590, 620, 450},   {620, 650, 2550},
                                  {650, 1000, 400}, {1000, 1150, 300}, {1150, Open, 250}};
constexpr SpeedWindow Plane8[] = {{0, 500, 150},    {500, 530, 200},   {530, 560, 300},
                                  {560, 590, 400},  {590, 620, 300},   {620, 650, 400},
                                  {650, 1000, 250}, {1000, 1150, 200}, {1150, Open, 150}};

template <size_t N>
constexpr PlaneSchedule Schedule(const int* picture, bool atZero, const SpeedWindow (&w)[N]) {
    return {picture, atZero, w, int(N)};
}

// Tile 0 sits with its bottom at the screen's bottom edge and each later tile 480 higher: with
// ScreenH 480, tile 0 is at 0, tile 1 at -480 and tile 4999 at -2399520.
float TileStartY(int i) {
    return float(ScreenH - 480) - 480.0f * float(i);
}

void DrawBackgroundPlane(BackgroundPlane& plane, const PlaneSchedule& schedule) {
    float clock = scoreState.stageClock;
    float speed = 0;
    for (int w = 0; w < schedule.windowCount; ++w)
        if (schedule.windows[w].from <= clock && clock <= schedule.windows[w].to)
            speed += schedule.windows[w].speed;
    const int picture = *schedule.picture;
    // The whole stack restarts in the frame in which its last tile, after this frame's move, has
    // come down to the restart line; every tile is tested against that same position, so the
    // plane goes on from its start instead of leaving all but its last tile far below the screen.
    const float lastMoved = plane[PlaneTileCount - 1].y + speed * dt;
    // Planes built with restartAtZero also restart at exactly 0; the others only once the last
    // tile is strictly below the top.
    const bool restart = schedule.restartAtZero ? lastMoved >= 0 : lastMoved > 0;
    for (int i = 0; i < PlaneTileCount; ++i) {
        BackgroundTile& tile = plane[size_t(i)];
        qeDraw::DrawObject(int(tile.x), int(tile.y), picture, 0, 0, 440, 480);
        // x is forced back to the field column every frame, so the x that a reset gives plane 8
        // (-500) is used only for its first draw.
        tile.x = float(FieldX0 - 40);
        tile.y += speed * dt;
        if (restart) {
            tile.x = float(FieldX0 - 40);
            tile.y = TileStartY(i);
        }
    }
}

} // namespace

void DrawBackgroundPlane_1() {
    DrawBackgroundPlane(backgroundPlanes[1], Schedule(&imgBBACK1S, false, Plane1));
}
void DrawBackgroundPlane_2() {
    DrawBackgroundPlane(backgroundPlanes[2], Schedule(&imgBBACK2S, false, Plane2));
}
void DrawBackgroundPlane_3() {
    DrawBackgroundPlane(backgroundPlanes[3], Schedule(&imgBBACK3S, false, Plane3));
}
void DrawBackgroundPlane_4() {
    DrawBackgroundPlane(backgroundPlanes[4], Schedule(&imgBBACK4S, true, Plane4));
}
void DrawBackgroundPlane_5() {
    DrawBackgroundPlane(backgroundPlanes[5], Schedule(&imgBBACK5S, true, Plane5));
}
void DrawBackgroundPlane_8() {
    DrawBackgroundPlane(backgroundPlanes[8], Schedule(&imgBBACK8S, true, Plane8));
}

// A star that falls past the bottom comes back at x 0..639, y -49..0, with speed
// base..base+range-1; range must be positive, because it is used as a modulus.
void RunStarfield(int range, int base) {
    for (StarStreak& star : stars) {
        // Each kind uses its own 3-pixel-wide column of the sheet, starting at 139 for kind 0 and
        // 157 for kind 6, rows 70 to 80.
        qeDraw::DrawObject(int(star.x), int(star.y), imgMYMY, 139 + 3 * star.kind, 70, 142 + 3 * star.kind,
                           80);
        star.y += star.fallSpeed * dt;
        star.x += star.driftX * dt;
        // driftX is used up each frame: a drift set before the call moves the star once and is
        // then cleared.
        star.driftX = 0;
        if (star.y > float(ScreenH)) {
            star.kind = plat::Random() % 7;
            star.x = float(plat::Random() % 640);
            star.y = float(-(plat::Random() % 50));
            star.fallSpeed = float(base + plat::Random() % range);
        }
    }
}

void DrawHomeBase() {
    qeDraw::DrawObject(int(homeBase.x), int(homeBase.y), imgKiti01, 0, 0, 360, 360);
    homeBase.x = float(FieldX0);
    // Descends at 150 pixels per second only while the stage clock is between 140 and 1000,
    // inclusive.
    if (scoreState.stageClock >= 140 && scoreState.stageClock <= 1000)
        homeBase.y += 150 * dt;
    if (homeBase.y > 650) {
        homeBase.x = -100;
        // Parked off the field; y stays above 650, so every later frame parks it again.
        homeBase.y = 2550;
    }
}

void ResetBackgroundPlanes() {
    homeBase = {float(FieldX0 - 40), float(ScreenH - 360)};
    // Planes 6 and 7 are skipped and keep whatever their tiles hold.
    for (int plane : {1, 2, 3, 4, 5, 8}) {
        float x = plane == 8 ? -500.0f : float(FieldX0 - 40);
        for (int i = 0; i < PlaneTileCount; ++i)
            backgroundPlanes[size_t(plane)][size_t(i)] = {x, TileStartY(i)};
    }
}

void ResetStars() {
    for (StarStreak& star : stars) {
        star.kind = plat::Random() % 7;
        // The first stars are spread wider than respawned ones: x -400..839 and y 0..479, speed
        // 100..199.
        star.x = float(plat::Random() % 1240 - 400);
        star.y = float(plat::Random() % 480);
        star.driftX = 0;
        star.fallSpeed = float(plat::Random() % 100 + 100);
    }
}
