// The game's sounds and music, synthesised and composed here: SOUND/SHOT.WAV, SOUND/BOM.WAV,
// MIDI/QRNB1.MID (the stage theme) and MIDI/QRNBEND.MID (the ending theme).
#pragma once

// Writes the four files under outDir, creating outDir/SOUND and outDir/MIDI when needed. The same bytes
// on every run. Returns false, after a message on stderr, when a folder or file cannot be written.
bool GenerateAudio(const char* outDir);
