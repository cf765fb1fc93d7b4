#include "game/missiles.h"
#include "engine/draw.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/drops.h"
#include "game/state.h"
#include <cmath>

std::array<SideMissile, SideMissileCount> leftMissiles{};
std::array<SideMissile, SideMissileCount> rightMissiles{};
MissileLatch leftMissileLatch{};
MissileLatch rightMissileLatch{};

namespace {

constexpr float LaunchAngle = 1.5707964f; // straight down
constexpr float LaunchSpeed = 270.0f;
constexpr float TurnStep = PiF / 30.0f; // per frame, not scaled by the frame step
constexpr int LaunchFrames = 29;
constexpr int StreamCycle = 140;
constexpr int MissilesPerCell = 6;

struct MissileStream {
    std::array<SideMissile, SideMissileCount>* missiles;
    MissileLatch* latch;
    int32_t PlayerState::*counter;
    int spawnDx; // launch point right of the latched ship position
    void (*turn)(SideMissile& m, const MissileLatch& latch);
};

// Down, left, up; once pointing up it keeps climbing slightly to the right. Thirty float turns of
// pi/30 from pi/2 end a hair below 3 pi/2, so the test allows for that rounding: the thirty-first
// frame straightens out as the thirty turns mean it to.
void TurnLeftMissile(SideMissile& m, const MissileLatch&) {
    constexpr float Up = 3.0f * PiF / 2.0f - 1e-4f;
    if (m.angle >= Up)
        m.angle = 14.0f * PiF / 9.0f;
    else
        m.angle += TurnStep;
}

// Down, right, up; once above the launch height it climbs slightly to the left. The test reads the
// latch as it is now, which moves when the stream latches again.
void TurnRightMissile(SideMissile& m, const MissileLatch& latch) {
    if (m.y < float(latch.y + 30))
        m.angle = 13.0f * PiF / 9.0f;
    else
        m.angle -= TurnStep;
}

constexpr MissileStream LeftStream{&leftMissiles, &leftMissileLatch, &PlayerState::leftMissileCounter, 0,
                                   TurnLeftMissile};
constexpr MissileStream RightStream{&rightMissiles, &rightMissileLatch, &PlayerState::rightMissileCounter, 40,
                                    TurnRightMissile};

void LatchSideMissile(const MissileStream& st) {
    MissileLatch& l = *st.latch;
    if (l.latched || powerUpItem.poweredUp != 1)
        return;
    l.latched = 1;
    l.x = int32_t(playerState.x);
    l.y = int32_t(playerState.y);
}

void SpawnSideMissile(const MissileStream& st, int i) {
    if (!st.latch->latched || i < 0 || i >= SideMissileCount)
        return;
    SideMissile& m = (*st.missiles)[size_t(i)];
    if (m.active)
        return;
    m.active = 1;
    m.x = float(st.latch->x + st.spawnDx);
    m.y = float(st.latch->y + 30);
    m.speed = LaunchSpeed;
    m.angle = LaunchAngle;
}

// Counts every frame, latched or not; the counter is never 0 after the step, so missile 0 is never
// launched.
void RunSideMissiles(const MissileStream& st) {
    int32_t& counter = playerState.*st.counter;
    ++counter;
    if (counter >= 1 && counter <= LaunchFrames)
        SpawnSideMissile(st, counter);
    if (counter >= StreamCycle) {
        counter = 0;
        st.latch->latched = 0;
    }
}

void MoveSideMissiles(const MissileStream& st) {
    for (SideMissile& m : *st.missiles) {
        if (!m.active)
            continue;
        m.y += sinf(m.angle) * m.speed * dt;
        m.x += cosf(m.angle) * m.speed * dt;
        st.turn(m, *st.latch);
        if (m.y < -20.0f) {
            m.active = 0;
            m.x = 0;
            m.y = 0;
        }
    }
}

void DrawSideMissiles(const MissileStream& st) {
    bool anyFlying = false;
    for (const SideMissile& m : *st.missiles)
        anyFlying = anyFlying || m.active;
    if (!anyFlying)
        return;
    for (int i = 0; i < SideMissileCount; ++i) {
        const SideMissile& m = (*st.missiles)[size_t(i)];
        int left = 16 * (i / MissilesPerCell);
        qeDraw::DrawObject(int(m.x), int(m.y), imgFRAY1, left, 0, left + 16, 16);
    }
}

} // namespace

void ResetSideMissiles() {
    leftMissileLatch = {int32_t(ParkX), int32_t(ParkY), 0};
    rightMissileLatch = {int32_t(ParkX), int32_t(ParkY), 0};
    // Only the first 20 records of each stream are written.
    for (int i = 0; i < 20; ++i) {
        leftMissiles[std::size_t(i)] = SideMissile{-500, 2500, LaunchAngle, 0, 0};
        rightMissiles[std::size_t(i)] = SideMissile{-500, 2500, LaunchAngle, 0, 0};
    }
}

#define SKARDEN_SIDE_MISSILE_MEMBERS(S, stream)                                                              \
    void LatchSideMissile_##S() {                                                                            \
        LatchSideMissile(stream);                                                                            \
    }                                                                                                        \
    void RunSideMissiles_##S() {                                                                             \
        RunSideMissiles(stream);                                                                             \
    }                                                                                                        \
    void SpawnSideMissile_##S(int i) {                                                                       \
        SpawnSideMissile(stream, i);                                                                         \
    }                                                                                                        \
    void MoveSideMissiles_##S() {                                                                            \
        MoveSideMissiles(stream);                                                                            \
    }                                                                                                        \
    void DrawSideMissiles_##S() {                                                                            \
        DrawSideMissiles(stream);                                                                            \
    }
SKARDEN_SIDE_MISSILE_MEMBERS(L, LeftStream)
SKARDEN_SIDE_MISSILE_MEMBERS(R, RightStream)
#undef SKARDEN_SIDE_MISSILE_MEMBERS
