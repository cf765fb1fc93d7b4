// Motion rules that the bullet families share: the aim rule, a step along an angle, the screen box,
// the hit test against the ship, and parking a retired record.
#pragma once
#include "engine/system.h"
#include "layouts/layout.h"
#include "state/game_state.h"
#include <cmath>

// The direction from a start point to an aim point, (ax, ay) = aim point - start point, turned by
// `turn` (positive turns clockwise on the screen). Not brought into any range: it lies between
// -pi/2 + turn and 3pi/2 + turn. The quotient is formed in float, its arc tangent taken in double
// and stored as float; the turn and pi are added in float.
inline float AimAngle(float ax, float ay, float turn = 0.0f) {
    float angle = ax != 0.0f ? float(std::atan(double(ay / ax))) + turn : PiF / 2.0f + turn;
    if (ax < 0.0f || (ax == 0.0f && ay <= 0.0f))
        angle += PiF;
    return angle;
}

// One frame's flight along `angle` at `speed` px/s: y first, then x. Sine and cosine are taken in
// double of the float angle and stored as float; the products and sums are float. A `sign` of -1
// flies against the angle (it multiplies first, so +1 changes nothing).
inline void StepAlongAngle(float& x, float& y, float angle, float speed, float sign = 1.0f) {
    const float s = float(std::sin(double(angle)));
    const float c = float(std::cos(double(angle)));
    y += sign * s * speed * dt;
    x += sign * c * speed * dt;
}

// A record's top-left has left the screen when it lies more than `margin` pixels beyond the left
// or top edge, or at all beyond the right or bottom edge. The edges are the screen's, not the
// field's; a record exactly on an edge is still inside.
inline bool OutsideScreenBox(float x, float y, float margin) {
    return x + margin < 0.0f || x > float(ScreenW) || y + margin < 0.0f || y > float(ScreenH);
}

// Where a bullet's top-left must lie relative to the ship's top-left to touch it, bounds inclusive.
struct ShipHitBox {
    float left, right; // dx = x - ship x
    float top, bottom; // dy = y - ship y
};

// Clears the ship's alive flag when it is set and (x, y) lies in the box. Once the flag is 0 no
// further test succeeds, so a mover that tests every record stops testing after the first hit.
inline void HitShip(float x, float y, const ShipHitBox& box) {
    if (playerState.alive == 0)
        return;
    const float dx = x - playerState.x;
    const float dy = y - playerState.y;
    if (box.left <= dx && dx <= box.right && box.top <= dy && dy <= box.bottom)
        playerState.alive = 0;
}

// A retired record: inactive, waiting at the parking point outside every screen.
template <class R> void ParkRecord(R& r) {
    r.active = 0;
    r.x = ParkX;
    r.y = ParkY;
}
