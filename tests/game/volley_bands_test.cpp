// The bands of the two shot arrays, written out as the game's design gives them: which records a
// band holds, the way its shots fly, the picture they show, and what placing a volley's record of
// that band does (place, steps, muzzle flags, shot sound). Each field of each row is checked on the
// running game, one band at a time.
#include "support/reference_blits.h"
#include "support/ship_fixture.h"

#include <cstring>
#include <vector>

namespace {

constexpr int NotSet = -1; // the band leaves the record's stepX as it was

struct BandRow {
    bool rear; // rearShots, or mainShots
    int band;
    int first, last; // records of the band
    int dirX, dirY;  // per frame: x += dirX * stepX, y += dirY * stepY
    const char* picture;
    int left, top, right, bottom; // cell of the picture
    bool poweredOnly;             // placed only while the ship is powered up
    int dx, dy;                   // placed at the ship's truncated position plus this
    int stepX, poweredStepX;      // NotSet: left as it was
    bool mainFlash, rearFlash, shotSound;
};

// clang-format off
const BandRow Bands[] = {
    // rear band first last dirX dirY  picture                 cell              powered  dx   dy  stepX       main  rear  sound
    {false, 0,   0,  25,  0, -1, "IMAGE/SFLH6.BMP",  0,   0,  60, 60, false,   0, -38, NotSet, NotSet, true,  false, true},
    {false, 1,  26,  51, -1, -1, "IMAGE/SFLH7.BMP",  0,   0,  60, 60, true,  -15, -38, 2, 4,          false, false, false},
    {false, 2,  52,  77, +1, -1, "IMAGE/SFLH8.BMP",  0,   0,  60, 60, true,  +15, -38, 2, 4,          false, false, false},
    {true,  0,   0,  25,  0, -1, "IMAGE/SFLHV1.BMP", 120, 0, 180, 60, false,   0, -38, NotSet, NotSet, false, true,  true},
    {true,  1,  26,  51, -1, +1, "IMAGE/SFLHV2.BMP", 0,   0,  60, 60, false, -15, +28, 2, 4,          false, false, false},
    {true,  2,  52,  77, -1, +1, "IMAGE/SFLHV2.BMP", 60,  0, 120, 60, false, -15, +28, 1, 2,          false, false, false},
    {true,  3,  78, 103,  0, +1, "IMAGE/SFLHV2.BMP", 120, 0, 180, 60, false,   0, +28, NotSet, NotSet, true,  false, false},
    {true,  4, 104, 129, +1, +1, "IMAGE/SFLHV2.BMP", 180, 0, 240, 60, false, +15, +28, 1, 2,          false, false, false},
    {true,  5, 130, 155, +1, +1, "IMAGE/SFLHV2.BMP", 240, 0, 300, 60, false, +15, +28, 2, 4,          false, false, false},
};
// clang-format on

constexpr int StepY = 10, PoweredStepY = 20;
constexpr const char* ShotSound = "SOUND/SHOT.WAV";

// A record that no volley may touch: in flight, with values no placement writes.
constexpr PlayerShot Busy{1111, 2222, 77, 88, 1};

std::span<PlayerShot> ArrayOf(bool rear) {
    return rear ? std::span<PlayerShot>(rearShots) : std::span<PlayerShot>(mainShots);
}

int PictureSlot(const char* path) {
    for (int i = FirstPictureSlot; i < SpriteSlotCount; ++i)
        if (std::strcmp(spriteObjects[i].name, path) == 0)
            return i;
    ADD_FAILURE() << path << " is not loaded";
    return 0;
}

// The sound buffer of the sample's one copy.
int SoundBuffer(const char* path) {
    for (int i = 0; i < SoundSlotCount; ++i)
        if (soundTable.used[i] && std::strcmp(soundTable.name[i], path) == 0)
            return soundTable.copies[i][0];
    ADD_FAILURE() << path << " is not loaded";
    return -1;
}

bool Same(const PlayerShot& a, const PlayerShot& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class VolleyBandTest : public ShipTest {
  protected:
    // Volley 5 of the row's array: record 5 of every band.
    static void PlaceVolleyFive(bool rear) {
        if (rear)
            PlaceShotVolley_Rear(5, 31, 57, 83, 109, 135);
        else
            PlaceShotVolley_Main(5, 31, 57);
    }
};

} // namespace

TEST_F(VolleyBandTest, TheArraysAreCutIntoTheirBands) {
    int mainBands = 0, rearBands = 0;
    for (const BandRow& b : Bands) {
        SCOPED_TRACE(testing::Message() << (b.rear ? "rear" : "main") << " band " << b.band);
        EXPECT_EQ(b.first, ShotBand * b.band);
        EXPECT_EQ(b.last, b.first + ShotBand - 1);
        (b.rear ? rearBands : mainBands) += 1;
    }
    EXPECT_EQ(mainBands * ShotBand, MainShotCount);
    EXPECT_EQ(rearBands * ShotBand, RearShotCount);
    EXPECT_EQ(MainShotCount, 78);
    EXPECT_EQ(RearShotCount, 156);
}

// The record of one band alone is free; every other record of both arrays is in flight. Placing
// the volley fills that record by its row (or leaves it, when the row needs the power-up), raises
// exactly the row's muzzle flags and plays the shot sound only for the rows that sound it.
TEST_F(VolleyBandTest, EachBandIsPlacedByItsRowAlone) {
    const int shotBuffer = SoundBuffer(ShotSound);
    for (const BandRow& b : Bands) {
        for (int powered : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << (b.rear ? "rear" : "main") << " band " << b.band << " powered " << powered);
            mainShots.fill(Busy);
            rearShots.fill(Busy);
            const size_t k = size_t(5 + ShotBand * b.band);
            PlayerShot& shot = ArrayOf(b.rear)[k];
            const PlayerShot waiting{-500, 500, 77, 88, 0};
            shot = waiting;
            powerUpItem.poweredUp = powered;
            playerState.x = 150.9f;
            playerState.y = 300.8f;
            playerState.mainMuzzleFlash = 0;
            playerState.rearMuzzleFlash = 0;
            headless::ClearSoundPlays();

            PlaceVolleyFive(b.rear);

            const bool placed = !b.poweredOnly || powered;
            if (placed) {
                const int stepX = powered ? b.poweredStepX : b.stepX;
                EXPECT_EQ(shot.active, 1);
                EXPECT_EQ(shot.x, 150 + b.dx);
                EXPECT_EQ(shot.y, 300 + b.dy);
                EXPECT_EQ(shot.stepY, powered ? PoweredStepY : StepY);
                EXPECT_EQ(shot.stepX, stepX == NotSet ? waiting.stepX : stepX);
            } else {
                EXPECT_TRUE(Same(shot, waiting));
            }
            EXPECT_EQ(playerState.mainMuzzleFlash, int(placed && b.mainFlash));
            EXPECT_EQ(playerState.rearMuzzleFlash, int(placed && b.rearFlash));
            const std::vector<int> sounds =
                placed && b.shotSound ? std::vector<int>{shotBuffer} : std::vector<int>{};
            EXPECT_EQ(headless::SoundPlays(), sounds);
            for (bool rear : {false, true}) {
                std::span<PlayerShot> shots = ArrayOf(rear);
                for (size_t i = 0; i < shots.size(); ++i) {
                    if (&shots[i] != &shot) {
                        EXPECT_TRUE(Same(shots[i], Busy)) << (rear ? "rear " : "main ") << i;
                    }
                }
            }
        }
    }
}

// The first and the last record of each band fly by the band's direction; a main shot ends only
// above the screen, a rear shot above or below it, parked at (5000, 5000).
TEST_F(VolleyBandTest, EachBandFliesByItsDirection) {
    const int stepX = 3, stepY = 5;
    struct Start {
        int y;
    };
    for (const BandRow& b : Bands) {
        for (int k : {b.first, b.last}) {
            for (Start s : {Start{200}, Start{-55}, Start{-56}, Start{ScreenH - 5}, Start{ScreenH - 4},
                            Start{ScreenH + 50}}) {
                SCOPED_TRACE(testing::Message()
                             << (b.rear ? "rear" : "main") << " record " << k << " from y " << s.y);
                PlayerShot& shot = ArrayOf(b.rear)[size_t(k)];
                shot = PlayerShot{100, s.y, stepX, stepY, 1};
                const bool flies = b.rear ? MovePlayerShot_Rear(k) : MovePlayerShot_Main(k);
                const int x = 100 + b.dirX * stepX, y = s.y + b.dirY * stepY;
                const bool ends = y < -60 || (b.rear && y > ScreenH);
                EXPECT_EQ(flies, !ends);
                const PlayerShot after =
                    ends ? PlayerShot{5000, 5000, stepX, stepY, 0} : PlayerShot{x, y, stepX, stepY, 1};
                EXPECT_TRUE(Same(shot, after));
            }
        }
    }
}

// The first and the last record of each band, in flight, show the band's picture cell where they are.
TEST_F(VolleyBandTest, EachBandShowsItsPicture) {
    playerState.shipType = 1;
    playerState.mainMuzzleFlash = 0;
    playerState.rearMuzzleFlash = 0;
    for (const BandRow& b : Bands) {
        SCOPED_TRACE(testing::Message() << (b.rear ? "rear" : "main") << " band " << b.band);
        ResetShots();
        ArrayOf(b.rear)[size_t(b.first)] = PlayerShot{40, 100, 2, 10, 1};
        ArrayOf(b.rear)[size_t(b.last)] = PlayerShot{210, 330, 2, 10, 1};
        qeDraw::ClearBackBuffer();
        DrawPlayerShots();
        const int pic = PictureSlot(b.picture);
        EXPECT_TRUE(refblit::DrawnAs({{pic, b.left, b.top, b.right, b.bottom, 40, 100},
                                      {pic, b.left, b.top, b.right, b.bottom, 210, 330}}));
    }
}

namespace {

// The two sequencers: the counter each steps, the array its placer fills, and whether the
// placer attaches the laser when the ship is powered up.
struct AutofireRow {
    const char* name;
    void (*run)();
    int32_t PlayerState::*counter;
    int32_t PlayerState::*otherCounter;
    bool rear;
    bool attachesLaser;
};
const AutofireRow Autofire[] = {
    {"RunAutofire_Main", RunAutofire_Main, &PlayerState::mainVolleyCounter, &PlayerState::rearVolleyCounter,
     false, true},
    {"RunAutofire_Rear", RunAutofire_Rear, &PlayerState::rearVolleyCounter, &PlayerState::mainVolleyCounter,
     true, false},
};

} // namespace

// Four calls from 0 place volley 1 (record 1 of every band of the member's own array); with the
// power-up the main placer attaches the laser, even when every one of its records is in flight.
TEST_F(VolleyBandTest, EachSequencerStepsItsCounterAndFillsItsArray) {
    for (const AutofireRow& a : Autofire) {
        SCOPED_TRACE(a.name);
        ResetShots();
        ResetLaser();
        powerUpItem.poweredUp = 1;
        playerState.*a.counter = 0;
        playerState.*a.otherCounter = 55;
        for (int call = 1; call <= 3; ++call)
            a.run();
        EXPECT_EQ(playerState.*a.counter, 3);
        for (const PlayerShot& s : mainShots)
            EXPECT_EQ(s.active, 0);
        for (const PlayerShot& s : rearShots)
            EXPECT_EQ(s.active, 0);
        a.run();
        EXPECT_EQ(playerState.*a.counter, 4);
        EXPECT_EQ(playerState.*a.otherCounter, 55);
        for (bool rear : {false, true}) {
            std::span<PlayerShot> shots = ArrayOf(rear);
            for (size_t i = 0; i < shots.size(); ++i)
                EXPECT_EQ(shots[i].active, int(rear == a.rear && i % ShotBand == 1))
                    << (rear ? "rear " : "main ") << i;
        }
        for (const LaserSegment& s : laserSegments)
            EXPECT_EQ(s.attached, int(a.attachesLaser));

        // Every record in flight: no shot is placed, but the laser is attached all the same.
        ResetLaser();
        mainShots.fill(Busy);
        rearShots.fill(Busy);
        playerState.*a.counter = 7;
        a.run();
        for (const LaserSegment& s : laserSegments)
            EXPECT_EQ(s.attached, int(a.attachesLaser));
        ResetLaser();
        powerUpItem.poweredUp = 0;
        playerState.*a.counter = 7;
        ResetShots();
        a.run();
        for (const LaserSegment& s : laserSegments)
            EXPECT_EQ(s.attached, 0);
    }
}
