// Which soundfont the synthesiser reads, and the one line on standard error for each thing that
// keeps the music silent: no soundfont, one that cannot be used, no audio device, a piece that
// cannot be read. The synthesiser is made once per process, so each start of it runs in a child of
// its own (a death test that ends with status 0), whose standard error is read.
#include "engine/sound.h"
#include "platform/midi.h"
#include "platform/sdl/soundfont.h"
#include "sdl_real/sdl_real.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>

namespace {

using namespace sound_files;

// The lines that start with the program's name.
std::vector<std::string> OwnLines(const std::string& err) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t start = 0; start < err.size();) {
        size_t end = err.find('\n', start);
        line = err.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.rfind("sdl_real_tests: ", 0) == 0)
            lines.push_back(line.substr(16));
        start = end == std::string::npos ? err.size() : end + 1;
    }
    return lines;
}

// Standard error holds, of the program's own lines, exactly these (each a whole-line pattern), and
// nothing that a library underneath printed for the same fault.
MATCHER_P(SaysJust, patterns, "") {
    std::vector<std::string> lines = OwnLines(arg);
    for (const char* library : {"CRITICAL **", "assertion", "fluidsynth:"})
        if (arg.find(library) != std::string::npos)
            return false;
    if (lines.size() != patterns.size())
        return false;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!std::regex_match(lines[i], std::regex(patterns[i])))
            return false;
    return true;
}

TEST(SoundFontCandidatesTest, NamedOnesFirstInTheirOrderThenTheUsualPlaces) {
    struct Case {
        const char* named;
        std::vector<std::string> first;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {"/a.sf2", {"/a.sf2"}},
        {"/a.sf2:/b.sf2", {"/a.sf2", "/b.sf2"}},
        {"/a.sf2;/b.sf2", {"/a.sf2", "/b.sf2"}},
        {"::/a.sf2;;/my fonts/b.sf2:", {"/a.sf2", "/my fonts/b.sf2"}},
        {"rel.sf2", {"rel.sf2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named ? c.named : "(not set)");
        std::vector<std::string> expected = c.first;
        expected.insert(expected.end(),
                        {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                         "/usr/share/soundfonts/default.sf2"});
        EXPECT_EQ(plat::sdl::SoundFontCandidates(c.named), expected);
    }
}

// A synthesiser of its own for each test that calls the search directly.
class SoundFontSearchTest : public testing::Test {
  protected:
    void SetUp() override {
        plat::sdl::QuietSynthesiserLogs();
        settings = new_fluid_settings();
        synth = new_fluid_synth(settings);
        ASSERT_NE(synth, nullptr);
    }
    void TearDown() override {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    std::string Search(const std::vector<std::string>& candidates, size_t named, int& id) {
        testing::internal::CaptureStderr();
        id = plat::sdl::LoadFirstSoundFont(synth, candidates, named);
        return testing::internal::GetCapturedStderr();
    }
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    TempDir dir;
};

TEST_F(SoundFontSearchTest, NothingAnywhereSaysWhereItLookedOnce) {
    const std::vector<std::string> candidates = {dir.File("a.sf2"), dir.File("b.sf2")};
    int id = 0;
    std::string err = Search(candidates, 0, id);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(err, "sdl_real_tests: no music: no soundfont found (looked for \"" + candidates[0] + "\", \"" +
                       candidates[1] + "\"); choose one with SDL_SOUNDFONTS=/path/to/font.sf2\n");
    EXPECT_EQ(Search(candidates, 0, id), "") << "said twice";
    EXPECT_EQ(id, -1);
}

TEST_F(SoundFontSearchTest, ANamedFontThatCannotBeUsedIsNamedAndAMissingUsualOneIsNot) {
    WriteFile(dir.File("bad.sf2"), Bytes(64, 'x'));
    int id = 0;
    std::string err = Search({dir.File("bad.sf2"), dir.File("usual.sf2")}, 1, id);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(err, "sdl_real_tests: no music: soundfont \"" + dir.File("bad.sf2") +
                       "\" not used (damaged or not a SoundFont 2 file)\n");
}

// What the child does: reads the soundfonts named in SDL_SOUNDFONTS through the program's own
// start of the synthesiser, waits until it is done (with a generous bound) and ends.
void StartSynthesiserAndEnd(const std::string& named, TempDir& dir) {
    setenv("SDL_SOUNDFONTS", named.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", dir.File("heard.raw").c_str(), 1);
    plat::PrepareMidi(nullptr, nullptr, 0);
    sdl_real::WaitUntil([] { return plat::MidiReady(); }, [] {});
    dir.Remove();
    std::exit(plat::MidiReady() ? 0 : 1);
}

// An SF2 file whose RIFF header promises more than the file holds.
Bytes CutSoundFont() {
    Bytes b = {'R', 'I', 'F', 'F', 0x00, 0x10, 0x00, 0x00, 's', 'f', 'b', 'k',
               'L', 'I', 'S', 'T', 0xF4, 0x0F, 0x00, 0x00, 'I', 'N', 'F', 'O'};
    return b;
}

TEST(SoundFontStartTest, EachFontThatCannotBeUsedIsNamedWithWhyAndAnotherPlays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A usual place must hold a soundfont for another to play: the machine's General MIDI one.
    struct stat st;
    if (stat("/usr/share/sounds/sf2/FluidR3_GM.sf2", &st) != 0 &&
        stat("/usr/share/sounds/sf2/default-GM.sf2", &st) != 0)
        GTEST_SKIP() << "no General MIDI soundfont on this machine";
    TempDir dir;
    WriteFile(dir.File("empty.sf2"), Bytes{});
    WriteFile(dir.File("garbage.sf2"), Bytes(5000, 0x5A));
    WriteFile(dir.File("cut.sf2"), CutSoundFont());
    std::filesystem::create_directories(dir.File("folder.sf2"));
    ASSERT_EQ(mkfifo(dir.File("fifo.sf2").c_str(), 0600), 0);
    struct Case {
        const char* file;
        const char* why;
    } cases[] = {
        {"missing.sf2", "No such file or directory"},
        {"empty.sf2", "empty"},
        {"garbage.sf2", "damaged or not a SoundFont 2 file"},
        {"cut.sf2", "damaged or not a SoundFont 2 file"},
        {"folder.sf2", "not a regular file"},
        {"fifo.sf2", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> says = {std::string("soundfont \"[^\"]*/") + c.file + "\" not used \\(" +
                                         c.why + "\\); music uses \"/[^\"]+\""};
        EXPECT_EXIT(StartSynthesiserAndEnd(dir.File(c.file), dir), testing::ExitedWithCode(0),
                    SaysJust(says));
    }
    // Several named, in the order given, each with its own line.
    std::vector<std::string> says = {"soundfont \"[^\"]*/garbage.sf2\" not used .*",
                                     "soundfont \"[^\"]*/missing.sf2\" not used .*",
                                     "soundfont \"[^\"]*/empty.sf2\" not used .*"};
    EXPECT_EXIT(StartSynthesiserAndEnd(dir.File("garbage.sf2") + ":" + dir.File("missing.sf2") + ";" +
                                           dir.File("empty.sf2"),
                                       dir),
                testing::ExitedWithCode(0), SaysJust(says));
}

TEST(SoundFontStartTest, NoAudioDeviceIsSaidOnceWhateverAsksForIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    sdl_real::DataDir data;
    WriteFile(data.Full("MIDI/TUNE.MID"), MidiNote(96));
    auto run = [&] {
        setenv("SDL_AUDIODRIVER", "nonsense", 1);
        plat::PrepareMidi(nullptr, nullptr, 0);
        qeSound::PlayMidi(data.Relative("MIDI/TUNE.MID").c_str(), 1);
        qeSound::StopMidi();
        qeSound::PlayMidi(data.Relative("MIDI/TUNE.MID").c_str(), 1);
        data.Remove();
        std::exit(plat::MidiReady() ? 0 : 1);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0),
                SaysJust(std::vector<std::string>{"no music: no audio device \\(.*nonsense.*\\)"}));
}

class PieceProblemTest : public sdl_real::DiskAudioTest {};

TEST_F(PieceProblemTest, APieceThatCannotBeReadIsNamedWithWhyOncePerFile) {
    WriteFile(data.Full("MIDI/TEXT.MID"), Bytes{'h', 'e', 'l', 'l', 'o'});
    std::filesystem::create_directories(data.Full("MIDI/FOLDER.MID"));
    struct Case {
        const char* file;
        const char* why;
    } cases[] = {
        {"MIDI/NONE.MID", "No such file or directory"},
        {"MIDI/TEXT.MID", "not a standard MIDI file that can be played"},
        {"MIDI/FOLDER.MID", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (int time = 0; time < 2; ++time) {
            testing::internal::CaptureStderr();
            qeSound::PlayMidi(data.Relative(c.file).c_str(), 1);
            qeSound::StopMidi();
            std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(err, time == 0 ? "sdl_real_tests: no music: cannot play \"" + data.Full(c.file) +
                                           "\" (" + c.why + ")\n"
                                     : "");
        }
    }
}

} // namespace
