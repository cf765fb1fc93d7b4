/*
 * Runs the player's ship each frame. ReadPlayerKeys polls keys into playerKeys and turns held ones
 * into velocity and autofire; MovePlayer banks, moves and clamps; DrawPlayer draws the ship and
 * handles a hit. While playerState.alive is 0, DrawPlayer calls ExplodePlayer, DrawExplosions and
 * MoveDebris every frame. ExplodePlayer counts a wave timer shared by all 80 debris pieces and
 * launches 16 pieces at each wave start, until frame 50 revives the ship as invincible.
 */
#include "game/ship.h"
#include "engine/draw.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/drops.h"
#include "game/state.h"
#include "game/weapons.h"
#include "layouts/layout.h"
#include "platform/messages.h"
#include "platform/random.h"
#include <algorithm>
#include <cmath>

PlayerKeys playerKeys{};
std::array<DebrisPiece, DebrisCount> debrisPieces{};

namespace {

constexpr float ShipSpeed = 160.0f;
constexpr int LevelFlight = 3;
// bankFrame runs 0 to 6 with 3 level, and a bank stops only on reaching 3. After Left from 3, the
// frame climbs 4, 5, 6 and stays at 6 until Right brings it back down to 3.
constexpr int MaxBank = 6;
constexpr int InvincibleFrames = 249;
constexpr int ExplosionFrames = 50;
constexpr int PiecesPerWave = 16;
// Wave w, pieces 16w to 16w + 15, launches on the frame the wave timer equals WaveStart[w].
constexpr std::array<int32_t, 5> WaveStart = {1, 10, 20, 30, 40};
constexpr int LastWave = 4; // every piece of the last wave costs a life

bool Held(KeyState k) {
    return k == KeyHeld;
}

void DrawShipAndFlame() {
    PlayerState& p = playerState;
    int x = int(p.x);
    int y = int(p.y);
    // Flames appear only from stage clock 70; flameFrame cycles 0, 1, 2, one step per draw.
    if (scoreState.stageClock >= 70.0f) {
        int f = p.flameFrame;
        qeDraw::DrawObject(x, y, imgMYME1F1, 60 * f, 0, 60 * f + 60, 80);
        p.flameFrame = (f + 1) % 3;
    }
    int b = p.bankFrame;
    qeDraw::DrawObject(x, y, imgMYME1, 60 * b, 0, 60 * b + 60, 70);
}

void LaunchDebris(int i) {
    DebrisPiece& d = debrisPieces[size_t(i)];
    d.active = 1;
    d.x = playerState.x;
    d.y = playerState.y;
    d.speed = float(plat::Random() % 100 + 120);
    // A ring of 16 pieces, turned by the direction from the ship to the screen point (20, 20).
    float dx = 20.0f - d.x;
    float dy = 20.0f - d.y;
    float turn = float(i) * PiF / 8.0f;
    // atanf alone covers only -pi/2 to pi/2; adding pi when dx < 0 aims the base direction at (20,
    // 20) from either side. For a ship at (200, 500): dx is -180 and dy -480, atanf(2.667) ≈ 1.21,
    // plus pi ≈ 4.35, which points up and to the left. Sixteen steps of pi/8 make a full turn, so
    // each wave is a whole ring.
    d.angle = dx != 0.0f ? atanf(dy / dx) + turn : PiF / 2.0f + turn;
    if (dx < 0.0f || (dx == 0.0f && dy <= 0.0f))
        d.angle += PiF;
}

} // namespace

void ResetDebris() {
    for (DebrisPiece& p : debrisPieces)
        p = DebrisPiece{ParkX, ParkY, ParkAngle, 0, 0, 0, 0, 0, 0};
}

void ReadPlayerKeys() {
    PlayerKeys& k = playerKeys;
    qeInput::UpdateKeyState(VK_LEFT, &k.keyLeft);
    qeInput::UpdateKeyState(VK_RIGHT, &k.keyRight);
    qeInput::UpdateKeyState(VK_UP, &k.keyUp);
    qeInput::UpdateKeyState(VK_DOWN, &k.keyDown);
    qeInput::UpdateKeyState('C', &k.keyC);
    qeInput::UpdateKeyState('V', &k.keyV);
    qeInput::UpdateKeyState('B', &k.keyB);
    qeInput::UpdateKeyState('N', &k.keyN);
    qeInput::UpdateKeyState(VK_SHIFT, &k.keyShift);
    qeInput::UpdateKeyState(VK_CONTROL, &k.keyCtrl);

    PlayerState& p = playerState;
    // Other ship types still poll the keys but neither move nor fire from here.
    if (p.shipType != 1)
        return;
    // Right is tested after Left and Down after Up, so they win when both are held.
    if (Held(k.keyLeft)) {
        p.bankDirection = +1;
        p.vx = -ShipSpeed;
    }
    if (Held(k.keyRight)) {
        p.bankDirection = -1;
        p.vx = +ShipSpeed;
    }
    if (Held(k.keyUp))
        p.vy = -ShipSpeed;
    if (Held(k.keyDown))
        p.vy = +ShipSpeed;

    // Each call is one sequencer step, so a second control of the same volley doubles its rate.
    if (Held(k.keyShift) || mouseLeftDown)
        RunAutofire_Main();
    if (Held(k.keyCtrl) || mouseRightDown)
        RunAutofire_Rear();
    if (Held(k.keyC))
        RunAutofire_Main();
    if (Held(k.keyV))
        RunAutofire_Rear();
}

void MovePlayer() {
    PlayerState& p = playerState;
    p.bankFrame += p.bankDirection;
    if (p.bankFrame < 0)
        p.bankFrame = 0;
    else if (p.bankFrame > MaxBank)
        p.bankFrame = MaxBank;
    else if (p.bankFrame == LevelFlight)
        p.bankDirection = 0;

    // Zeroed before the keys are read, so the ship stops when nothing is held.
    p.vx = 0;
    p.vy = 0;
    ReadPlayerKeys();

    // Keeps the 60-pixel-wide ship inside the 360-pixel field: x from FieldX0 to FieldX0 + 300, y
    // from ScreenH - 380 to ScreenH - 60.
    p.x = std::clamp(p.x + p.vx * dt, float(FieldX0), float(FieldX0 + 300));
    p.y = std::clamp(p.y + p.vy * dt, float(ScreenH - 380), float(ScreenH - 60));
}

void DrawPlayer() {
    PlayerState& p = playerState;
    if (p.keyboardControl == 1)
        DrawShipAndFlame();
    if (p.mouseControl == 1) {
        DrawShipAndFlame();
        // Set after the draw, so the picture trails the mouse by a frame and this position is not
        // held to MovePlayer's clamp.
        p.x = float(mouseX - 30);
        p.y = float(mouseY - 30);
    }

    if (p.alive != 0) {
        if (p.invincible && ++p.invincibleTimer >= InvincibleFrames) {
            p.invincibleTimer = 0;
            p.alive = 1;
            p.invincible = 0;
            ResetDebris();
        }
        return;
    }

    // A bullet touched the ship since the last frame.
    if (p.invincible) {
        p.alive = 1;
        return;
    }
    // With noDeath on, alive stays 0 and each frame returns here without exploding.
    if (p.noDeath == 1)
        return;
    ExplodePlayer();
    DrawExplosions();
    MoveDebris();
    // Runs every frame while alive is 0, so the sound and the power-up loss repeat until frame 50
    // of the explosion.
    qeSound::PlayObject(sndBOM, -1);
    powerUpItem.poweredUp = 0;
    powerUpItem.dropCount = 0;
}

void ExplodePlayer() {
    for (DebrisPiece& d : debrisPieces)
        ++d.waveTimer;
    // Every piece counts in step, so piece 0's timer stands for all; ResetDebris sets them back to
    // 0 when invincibility ends.
    int32_t timer = debrisPieces[0].waveTimer;
    if (timer >= ExplosionFrames) {
        playerState.alive = 1;
        playerState.invincible = 1;
    }
    for (int i = 0; i < DebrisCount; ++i) {
        int wave = i / PiecesPerWave;
        if (timer != WaveStart[size_t(wave)] || debrisPieces[size_t(i)].active)
            continue;
        LaunchDebris(i);
        if (wave == LastWave)
            --scoreState.lives;
    }
}

void MoveDebris() {
    for (DebrisPiece& d : debrisPieces) {
        if (!d.active)
            continue;
        d.y += sinf(d.angle) * d.speed * dt;
        d.x += cosf(d.angle) * d.speed * dt;
        if (d.x > float(ScreenW) || d.x < -60.0f || d.y > float(ScreenH) || d.y < -60.0f) {
            d.active = 0;
            d.x = ParkX;
            d.y = ParkY;
        }
    }
}

void DrawExplosions() {
    // Row 0 columns 0 to 7, then row 1 columns 1 to 7: a 15-frame loop.
    for (DebrisPiece& d : debrisPieces) {
        int c = d.animColumn;
        int r = d.animRow;
        qeDraw::DrawObject(int(d.x), int(d.y), imgGFBAK1, 60 * c, 60 * r, 60 * c + 60, 60 * r + 60);
        int t = ++d.animTick;
        if (t <= 7) {
            ++d.animColumn;
            d.animRow = 0;
        }
        if (t == 8)
            d.animColumn = 0;
        if (t >= 8 && t <= 14) {
            ++d.animColumn;
            d.animRow = 1;
        }
        if (t >= 15) {
            d.animColumn = 0;
            d.animRow = 0;
            d.animTick = 0;
        }
    }
}
