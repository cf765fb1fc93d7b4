// The ship's guns: two autofire sequencers that place volleys into fixed shot arrays, the shots'
// flight rules and pictures, and the laser that fires by itself while the ship is powered up.
#pragma once
#include <array>
#include <cstdint>

struct PlayerShot {
    int32_t x, y;   // top-left corner of the 60 x 60 shot picture
    int32_t stepX;  // sideways pixels per frame; the record's band gives the sign
    int32_t stepY;  // vertical pixels per frame; the band gives the sign
    int32_t active; // 1 while the shot flies
};
// Each shot array is cut into bands of 26 records; a record's band fixes its direction.
constexpr int ShotBand = 26;
constexpr int MainShotCount = 78;  // 3 bands
constexpr int RearShotCount = 156; // 6 bands
extern std::array<PlayerShot, MainShotCount> mainShots;
extern std::array<PlayerShot, RearShotCount> rearShots;

struct LaserSegment {
    int32_t x, y;     // where the segment's picture is drawn
    int32_t attached; // 1 once the segment follows the ship
};
// Segments 0-15 are the frames of the laser's left half, 16-31 those of its right half.
constexpr int LaserSegmentCount = 32;
extern std::array<LaserSegment, LaserSegmentCount> laserSegments;

void ResetShots();
void ResetLaser();

// One step of a sequencer: a volley on every fourth call.
void RunAutofire_Main();
void RunAutofire_Rear();
// Places one volley, one record per band (record v of band b is v + 26 * b); a record still in
// flight is left alone.
void PlaceShotVolley_Main(int k, int k1, int k2);
void PlaceShotVolley_Rear(int k, int k1, int k2, int k3, int k4, int k5);

// Both shot arrays with their muzzle flashes.
void DrawPlayerShots();
// One frame of the laser's 81-step cycle, with its hits on small enemies.
void RunRayBeam();

// One frame of flight for an active shot, by its band's rule; a shot that leaves the screen ends,
// parked at (5000, 5000). Returns whether the shot still flies. Used by the collision pass.
bool MovePlayerShot_Main(int i);
bool MovePlayerShot_Rear(int i);
