// The enemy side of a stage frame, played headless: a game started from the title (through the
// ship fixture), with helpers to place small enemies, coins, the power-up item and shots, to run the
// small enemies' and the pickups' steps in the stages' order, and to count what was heard.
#pragma once
#include "engine/sound.h"
#include "game/collision.h"
#include "support/ship_fixture.h"

class FieldTest : public ShipTest {
  protected:
    // Plays of "SOUND/BOM.WAV" recorded so far.
    static int BomPlays() {
        int plays = 0;
        for (int buffer : headless::SoundPlays())
            for (int c = 0; c < soundTable.mixCount[sndBOM]; ++c)
                plays += buffer == soundTable.copies[sndBOM][c];
        return plays;
    }

    static SmallEnemy& PlaceEnemy(int slot, float x, float y) {
        SmallEnemy& e = smallEnemies[size_t(slot)];
        e.x = x;
        e.y = y;
        e.active = 1;
        return e;
    }

    // One frame of a slot as the stages run it: its move, its drawing, then its coin.
    static void EnemyFrame(int slot, int pattern, int kind = 0) {
        MoveEnemy(slot, pattern);
        DrawSmallEnemy(slot, kind);
        DrawCoin(slot);
        MoveDroppedCoin(slot);
    }
};
