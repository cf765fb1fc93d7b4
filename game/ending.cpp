// The ending, scene 10: a congratulation banner over the still-running field, two pictures, the
// ranking and the credit lines, each for 200 units of the stage clock, then back to the title.
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/backgrounds.h"
#include "game/collision.h"
#include "game/hud.h"
#include "game/missiles.h"
#include "game/scenes.h"
#include "game/ship.h"
#include "game/state.h"
#include "game/weapons.h"
#include "layouts/layout.h"
#include "platform/messages.h"

namespace {

// The stage clock gains 18 units a second, so each 200-unit phase lasts about 11 seconds and the
// clock reaches 1001 after about 56 seconds.
constexpr float EndingClockRate = 18.0f;
// When the frame count reaches this it returns to 0, and the next frame counts 1 and starts the
// ending music again.
constexpr int32_t MusicCountWrap = 100999999;
constexpr int ReturnSteps = 60;

constexpr const char* CreditLines[] = {
    "VORNA SKARDEN SF SHOOTING VERSION2",
    "PROGRAM      THE SKARDEN TEAM",
    "GRAPHICS     THE SKARDEN TEAM",
    "SOUND        THE SKARDEN TEAM",
    "MUSIC        THE SKARDEN TEAM",
    "TEST PLAY    THE SKARDEN TEAM",
    "THANK YOU FOR PLAYING!",
};

// Both bounds are included, but the clock is a float, so a value such as 200.5 lies in no phase
// and that frame shows only the starfield.
bool InPhase(float clock, int from, int to) {
    return from <= clock && clock <= to;
}

// The field as the last stage left it: the ship, its shots and missiles and the status line.
void DrawPlayingField() {
    DrawPlayerShots();
    DrawSideMissiles_L();
    DrawSideMissiles_R();
    RunSideMissiles_L();
    RunSideMissiles_R();
    RunRayBeam();
    LatchSideMissile_L();
    LatchSideMissile_R();
    DrawPlayer();
    DrawStatus();
    qeDraw::DrawObject(FieldX0 + 30, 100, imgMYGOODN, 0, 0, 300, 100);
}

void DrawEndingPicture(int picture) {
    qeDraw::DrawObject(FieldX0 - 40, ScreenH - 480, picture, 0, 0, 440, 480);
}

void DrawCredits() {
    int y = 180;
    for (const char* line : CreditLines) {
        qeDraw::DrawTextLine(FieldX0 + 60, y, line);
        y += 20;
    }
}

// Game state, enemies, background and score are reset before the 60-step transition to the title.
void ReturnToTitle() {
    ResetGameState();
    ResetEnemyObjects();
    ResetBackgroundAndScore();
    LeaveSceneWithTransition(SceneTitle, ReturnSteps);
}

} // namespace

void EndingScene() {
    ScoreState& s = scoreState;
    // The clock is zeroed only on the scene's first frame, so the phases start from the banner.
    if (firstFrame == 1)
        s.stageClock = 0;
    s.musicFrameCount += 1;
    if (s.musicFrameCount == 1)
        qeSound::PlayMidi(midQRNBEND, 1);
    if (s.musicFrameCount >= MusicCountWrap)
        s.musicFrameCount = 0;

    qeDraw::ClearBackBuffer();
    s.stageClock += EndingClockRate * dt;
    RunStarfield(80, 80);
    const float clock = s.stageClock;
    if (InPhase(clock, 0, 200))
        DrawPlayingField();
    if (InPhase(clock, 201, 400))
        DrawEndingPicture(imgVNCG1);
    if (InPhase(clock, 401, 600))
        DrawEndingPicture(imgVNCG2);
    if (InPhase(clock, 601, 800))
        DrawRanking();
    if (InPhase(clock, 801, 1000))
        DrawCredits();
    qeDraw::SetVSync(1);
    qeDraw::PresentFrame();
    qeSystem::Sleep(10);

    // The ship, its shots and the collision pass still run after the present, so the player can
    // keep flying and scoring during the ending.
    MovePlayer();
    ResolveHits();
    MoveSideMissiles_L();
    MoveSideMissiles_R();

    if (s.stageClock >= 1001)
        ReturnToTitle();
    // Space skips whatever is left of the ending.
    if (lastKey == VK_SPACE)
        ReturnToTitle();
}
