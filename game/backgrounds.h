// The scrolling backdrops: six background planes of stacked 440 x 480 tiles, the falling stars
// and the home base the ship leaves from.
#pragma once
#include <array>
#include <cstdint>

struct BackgroundTile {
    float x, y;
};
constexpr int PlaneTileCount = 5000;
using BackgroundPlane = std::array<BackgroundTile, PlaneTileCount>;
// Indexed by plane number 1 to 8 (planes 6 and 7 do not exist and stay empty).
extern std::array<BackgroundPlane, 9> backgroundPlanes;

struct StarStreak {
    int32_t kind; // 0..6, which streak picture
    float x, y;
    float driftX;
    float fallSpeed;
};
constexpr int StarCount = 100;
extern std::array<StarStreak, StarCount> stars;

struct HomeBase {
    float x, y;
};
extern HomeBase homeBase;

void DrawBackgroundPlane_1();
void DrawBackgroundPlane_2();
void DrawBackgroundPlane_3();
void DrawBackgroundPlane_4();
void DrawBackgroundPlane_5();
void DrawBackgroundPlane_8();
void RunStarfield(int range, int base);
void DrawHomeBase();

// Puts every tile of every plane and the home base at its start position.
void ResetBackgroundPlanes();
// Gives every star its first kind, position and speed (four random draws per star).
void ResetStars();
