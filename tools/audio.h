// The game's sounds and music, synthesised and composed here. Each returns the whole file, the same
// bytes on every run; a piece that is faulty returns nothing, after a message on stderr.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> ShotSound();   // SOUND/SHOT.WAV
std::vector<uint8_t> BombSound();   // SOUND/BOM.WAV
std::vector<uint8_t> StageTheme();  // MIDI/QRNB1.MID
std::vector<uint8_t> EndingTheme(); // MIDI/QRNBEND.MID
