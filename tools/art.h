// The painters of the game's pictures, one family per file; painters.cpp binds them to paths.
#pragma once

#include "canvas.h"
#include "glyphs.h"
#include "relief.h"

namespace art {

// The dark edge of lettering that lies over the field (the status line): a deep blue, not black,
// which is the transparent key.
inline constexpr RGB kLetterEdge = Hex(0x0a1226);

// Shared pieces.
void DrawShip(Relief& r, V2 origin, float scale); // the player's ship, its 60 x 70 frame at origin

// art_ship.cpp
void PaintShipSheet(Picture& pic, int variant);
void PaintShipRoll(Picture& pic, int variant);
void PaintShipFlame(Picture& pic, int variant);
void PaintOption(Picture& pic, int variant);
void PaintIcon(Picture& pic, int variant); // the program's icon, any square size

// art_shots.cpp
void PaintShot(Picture& pic, int variant);
void PaintRearShots(Picture& pic, int variant);
void PaintMuzzleFlash(Picture& pic, int variant);
void PaintLaserFrame(Picture& pic, int variant);
void PaintLaserSmall(Picture& pic, int variant);
void PaintLaserThin(Picture& pic, int variant);
void PaintLaserPanel(Picture& pic, int variant);

// art_effects.cpp
void PaintExplosionSheet(Picture& pic, int variant);
void PaintShipExplosion(Picture& pic, int variant);
void PaintEngineFlames(Picture& pic, int variant);
void PaintSparkle(Picture& pic, int variant);
void PaintParticles(Picture& pic, int variant);
void PaintRock(Picture& pic, int variant);
void PaintCoin(Picture& pic, int variant);
void PaintPowerUp(Picture& pic, int variant);
void PaintSideMissiles(Picture& pic, int variant);
void PaintBomb(Picture& pic, int variant);
void PaintMissile(Picture& pic, int variant);
void DrawRock(Relief& r, V2 centre, float radius, uint32_t seed, const Material& m);

// art_bullets.cpp
void PaintBullet(Picture& pic, int variant);
void PaintHeavyBullet(Picture& pic, int variant);
void PaintBulletStrip(Picture& pic, int variant);

// art_enemies.cpp
void PaintSmallEnemy(Picture& pic, int variant);

// art_bosses.cpp
void PaintBossOne(Picture& pic, int damage);
void PaintBossTwo(Picture& pic, int damage);
void PaintBossThree(Picture& pic, int damage);
void PaintEscort(Picture& pic, int variant);
void PaintWarning(Picture& pic, int variant);

// art_scenery.cpp
void PaintPlane(Picture& pic, int variant);
void PaintHomeBase(Picture& pic, int variant);
void PaintStatusSheet(Picture& pic, int variant);

// art_screens.cpp
void PaintTitle(Picture& pic, int variant);
void PaintDigits(Picture& pic, int variant);
void PaintRankingHeader(Picture& pic, int variant);
void PaintContinue(Picture& pic, int variant);
void PaintCongratulations(Picture& pic, int variant);
void PaintEnding(Picture& pic, int variant);
void PaintMessage(Picture& pic, int variant);

} // namespace art
