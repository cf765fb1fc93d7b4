// The record types of the bullet pools, in the order of their fields. Every field is 32 bits wide.
#pragma once
#include <array>
#include <cstdint>

// The frame and volleyCounter fields make this one of the three record types RunTimedVolley can
// step, and frame is what RowIsSound requires of a pool drawn by DrawAnimatedPool.
struct FallingBullet {
    int32_t frame;
    int32_t volleyCounter;
    float x, y;
    float sideSpeed;
    int32_t active;
};

struct StepShot {
    int32_t x, y;
    float stepTimer;
    int32_t active;
};

struct FanBullet {
    int32_t frame;
    int32_t volleyCounter;
    float x, y;
    float angle;
    float speed;
    int32_t active;
};

struct AimedBullet {
    int32_t frame;
    float x, y;
    float angle;
    float speed;
    float slideClock;
    int32_t active;
};

// Five shots held as one record: a pool of these counts groups, and ForEachRecordOf numbers group
// g's shots 5g to 5g + 4.
struct AimedBulletGroup {
    std::array<AimedBullet, 5> bullets;
};

struct AimedFanBullet {
    int32_t frame;
    int32_t volleyCounter;
    float x, y;
    float angle;
    float speed;
    int32_t active;
};

struct AimedFanBulletShort {
    float x, y;
    float angle;
    float speed;
    int32_t active;
};

struct CurvingBullet {
    float x, y;
    float driftX, driftY;
    float angle;
    float speed;
    float turnTimer;
    int32_t active;
};

// Each size is the field count times four, so an added, removed or wider field fails the build
// here.
static_assert(sizeof(FallingBullet) == 6 * 4 && sizeof(StepShot) == 4 * 4 && sizeof(FanBullet) == 7 * 4);
static_assert(sizeof(AimedBullet) == 7 * 4 && sizeof(AimedBulletGroup) == 5 * sizeof(AimedBullet));
static_assert(sizeof(AimedFanBullet) == 7 * 4 && sizeof(AimedFanBulletShort) == 5 * 4);
static_assert(sizeof(CurvingBullet) == 8 * 4);
