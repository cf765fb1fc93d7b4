// The MIDI writer and the two compositions.
