// Aimed lines: a string of bullets that leave one point in the same frame along one angle, each at
// its own speed, so that they spread out along one path, the slowest (record 0) at the rear. The
// bosses fire them from gun ports (LaunchAimedLine, moved by MoveStreamBullets), the small enemies
// from their own position (FireEnemyLineShot, moved by MoveEnemyLineShot).
#pragma once
#include "bullets/pool_motion.h"
#include "bullets/records.h"
#include <span>

// How far a line's rear may pass the left and top screen edges before the line is freed.
constexpr float LineMargin = 30.0f;

struct AimedLineShot {
    float x, y;                    // the start point
    std::span<const float> speeds; // one per record, slowest first
    float aimOffset;               // added to both ship coordinates to make the aim point
    float turn;                    // radians, positive clockwise on the screen
    bool startsSlide;              // the sliding lines restart their slide clock
};

// Fires every free record of the line from the start point towards the ship, turned; records in
// flight are left alone.
void FireAimedLine(std::span<AimedBullet> line, const AimedLineShot& shot);

// Flies every active record along its angle (after the sideways slide when `slide` is -1 or +1:
// left or right), frees every record once the rear record has left the screen box, leaving it
// where it is, and tests every record, flying or not, against the ship.
void MoveAimedLine(std::span<AimedBullet> line, float slide, const ShipHitBox& hit);
