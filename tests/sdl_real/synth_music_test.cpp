// The synthesiser's side of the music, on a soundfont of under a kilobyte: what one piece does to
// the synthesiser must not reach the pieces after it.
#include "platform/common/sequencer.h"
#include "platform/sdl/soundfont.h"
#include "platform/sdl/synth_music.h"
#include "platform/sdl/synth_settings.h"
#include "support/temp_dir.h"
#include "support/tiny_soundfont.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace sound_files;
using namespace plat;

constexpr int Rate = 44100;
constexpr int MixFrames = 512;

class SynthMusicTest : public testing::Test {
  protected:
    void SetUp() override {
        sdl::QuietSynthesiserLogs();
        settings = new_fluid_settings();
        sdl::ConfigureSynth(settings, Rate);
        synth = new_fluid_synth(settings);
        ASSERT_NE(synth, nullptr);
        const std::string font = dir.File("tiny.sf2");
        WriteFile(font, TinySoundFont());
        ASSERT_GE(sdl::LoadFirstSoundFont(synth, {font}, 1), 0);
    }
    void TearDown() override {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    // Loaded, played a few mixes and unloaded, as the game plays a piece.
    void Play(const Bytes& piece) {
        sdl::PiecePlayer player;
        std::vector<detail::MidiProgram> held;
        sdl::HoldPiecePrograms(synth, held, piece);
        sdl::ResetPieceChannels(synth);
        player.lengthFrames =
            detail::MidiLengthFrames(detail::MidiFileLengthMs(piece.data(), piece.size()), Rate);
        sdl::StartPiece(synth, player, piece);
        int16_t out[2 * MixFrames];
        for (int i = 0; i < 8; ++i)
            sdl::MixPiece(synth, player, out, MixFrames, Rate);
        sdl::HaltPiece(synth, player);
        sdl::Settle(synth, Rate);
    }
    TempDir dir;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

// A piece of one note, with a channel message before it.
Bytes NoteAfter(std::initializer_list<uint8_t> message) {
    Bytes piece = MidiNote(96);
    piece.insert(piece.begin() + 22, 0x00); // at the track's start
    piece.insert(piece.begin() + 23, message);
    piece[21] = uint8_t(piece[21] + 1 + message.size());
    return piece;
}

// The mode messages of the first channel regroup every channel: mono mode on one channel or omni
// off leave the others unable to play, mono mode on all of them cuts chords to one note. The
// next piece finds the channels as a new synthesiser has them.
TEST_F(SynthMusicTest, AModeMessageOfOnePieceDoesNotReachTheNext) {
    const struct {
        const char* what;
        Bytes piece;
    } cases[] = {
        {"mono mode on one channel", NoteAfter({0xB0, 126, 1})},
        {"mono mode on all", NoteAfter({0xB0, 126, 0})},
        {"omni off", NoteAfter({0xB0, 124, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.piece);
        sdl::ResetPieceChannels(synth); // the next piece is loaded
        std::vector<int> regrouped, silent;
        for (int channel = 0; channel < sdl::SynthChannels; ++channel) {
            int basic = -1, mode = -1, count = -1;
            fluid_synth_get_basic_channel(synth, channel, &basic, &mode, &count);
            if (basic != 0 || mode != FLUID_CHANNEL_MODE_OMNION_POLY || count != sdl::SynthChannels)
                regrouped.push_back(channel);
        }
        for (int channel = 0; channel < sdl::PieceChannels; ++channel) {
            const int before = fluid_synth_get_active_voice_count(synth);
            fluid_synth_noteon(synth, channel, channel == detail::MidiDrumChannel ? 40 : 60, 100);
            if (fluid_synth_get_active_voice_count(synth) != before + 1)
                silent.push_back(channel);
        }
        EXPECT_THAT(regrouped, testing::IsEmpty())
            << "channels not in the one poly group of a new synthesiser";
        EXPECT_THAT(silent, testing::IsEmpty()) << "piece channels where a note does not sound";
        sdl::Settle(synth, Rate);
    }
}

} // namespace
