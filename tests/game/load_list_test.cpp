// The load list as the game is designed to load it, written down here by hand rather than taken
// from the asset table, against the files the loader really opens: every picture and sample in
// load order, each into its own slot and handle, and the two pieces of music where the game plays
// them.
#include "engine/draw.h"
#include "platform/headless_audio.h"
#include "support/draw_fixtures.h"
#include "support/game_fixture.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The 256 loads in order. An entry without a folder is a picture under IMAGE/ ("ZAKU/SZAK1.BMP"
// is IMAGE/ZAKU/SZAK1.BMP); the two entries under SOUND/ are the samples. VAL402.BMP is loaded
// twice.
// clang-format off
const char* const LoadList[] = {
    // 1 to 16
    "COIN1.BMP", "COIN2.BMP", "COINBK1.BMP", "ZBAK1B.BMP", "ZBAK2B.BMP", "ZBAK3B.BMP", "ZBAK4B.BMP",
    "ZBAK5B.BMP", "ZBAK6B.BMP", "BBAK1B.BMP", "HOMINGL1.BMP", "MYRCL51.BMP", "MYRCL52.BMP", "MYRCL53.BMP",
    "MYRCL54.BMP", "MYRCL55.BMP",
    // 17 to 32
    "MYRCL56.BMP", "MYRCL57.BMP", "MYRCL58.BMP", "MYRCL59.BMP", "MYRCL60.BMP", "MYRCL61.BMP", "MYRCL62.BMP",
    "MYRCL63.BMP", "MYRCL64.BMP", "MYRCL65.BMP", "MYRCL66.BMP", "MYRCL51G.BMP", "MYRCL52G.BMP", "MYRCL53G.BMP",
    "MYRCL54G.BMP", "MYRCL55G.BMP",
    // 33 to 48
    "MYRCL56G.BMP", "MYRCL57G.BMP", "MYRCL58G.BMP", "MYRCL59G.BMP", "MYRCL60G.BMP", "MYRCL61G.BMP",
    "MYRCL62G.BMP", "MYRCL63G.BMP", "MYRCL64G.BMP", "MYRCL65G.BMP", "MYRCL66G.BMP", "MYRCL51TH.BMP",
    "MYRCL52TH.BMP", "MYRCL53TH.BMP", "MYRCL54TH.BMP", "MYRCL55TH.BMP",
    // 49 to 64
    "MYRCL56TH.BMP", "MYRCL57TH.BMP", "MYRCL58TH.BMP", "MYRCL59TH.BMP", "MYRCL60TH.BMP", "MYRCL61TH.BMP",
    "MYRCL62TH.BMP", "MYRCL63TH.BMP", "MYRCL64TH.BMP", "MYRCL65TH.BMP", "MYRCL66TH.BMP", "MYRCL67TH.BMP",
    "MYRCL68TH.BMP", "MYRCL69TH.BMP", "MYRCL70TH.BMP", "MYRCL71TH.BMP",
    // 65 to 80
    "GFBAK1.BMP", "MYME1L1.BMP", "MYME1L2.BMP", "MYME1L3.BMP", "MYME1L4.BMP", "MYME1L5.BMP", "MYME1L6.BMP",
    "MYME1L7.BMP", "MYME1L8.BMP", "MYME1L9.BMP", "MYME1L10.BMP", "MYME1L11.BMP", "MYME1L12.BMP",
    "MYME1L13.BMP", "MYME1L14.BMP", "MYME1L15.BMP",
    // 81 to 96
    "MYME1L16.BMP", "MYME1L17.BMP", "MYME1L18.BMP", "MYME1L19.BMP", "MYME1L20.BMP", "MYME1.BMP", "MYME1F1.BMP",
    "OPMY1.BMP", "FRAY1.BMP", "FBOM1.BMP", "MYMY.BMP", "MYEND.BMP", "MYENDF.BMP", "MYGOODN.BMP", "SUJI09.BMP",
    "SUJI09_2.BMP",
    // 97 to 112
    "RANKING1.BMP", "HAHEN.BMP", "HAHEN2.BMP", "SFLHV1.BMP", "SFLHV2.BMP", "SFLH1.BMP", "MYME1B.BMP",
    "SFLH2.BMP", "SFLH3.BMP", "SFLH4.BMP", "SFLH5.BMP", "SFLH6.BMP", "SFLH7.BMP", "SFLH8.BMP", "SFLH11.BMP",
    "SFLH22.BMP",
    // 113 to 128
    "SFLH33.BMP", "FLHST12.BMP", "FLHST11.BMP", "FLHST2.BMP", "FLHST22.BMP", "FLHST3.BMP", "FLHST33.BMP",
    "FLW1_3.BMP", "FLW2_1.BMP", "FLW3_2.BMP", "FLW11.BMP", "FLW22.BMP", "FLW33.BMP", "RAY1.BMP", "RAY2.BMP",
    "RAY11.BMP",
    // 129 to 144
    "RAY22.BMP", "RAY3.BMP", "RAY4.BMP", "RAY5.BMP", "RAY6.BMP", "RAY7.BMP", "RAY8.BMP", "RAY10.BMP",
    "SPOWER1.BMP", "FBAK1.BMP", "ZAKU/SZAK1.BMP", "ZAKU/SZAK6.BMP", "ZAKU/SZAK6_1.BMP", "ZAKU/SZAK6_2.BMP",
    "ZAKU/SZAK8.BMP", "ZAKU/SZAK9.BMP",
    // 145 to 160
    "ZAKU/SZAK10.BMP", "ZAKU/SZAK12.BMP", "ZAKU/SZAK13.BMP", "ZAKU/SZAK21.BMP", "ZAKU/SZAK22.BMP",
    "ZAKU/SZAK23.BMP", "ZAKU/SZAK24.BMP", "ZAKU/SZAK30.BMP", "ZAKU/SZAK31.BMP", "ZAKU/SZAK32.BMP",
    "ZAKU/SZAK33.BMP", "ZAKU/SZAK40.BMP", "ZAKU/SZAK41.BMP", "ZAKU/SZAK50.BMP", "ZAKU/SZAK51.BMP",
    "ZAKU/SZAK52.BMP",
    // 161 to 176
    "ZAKU/SZAK53.BMP", "ZAKU/SZAK54.BMP", "VAL11.BMP", "VAL12.BMP", "VAL13.BMP", "VAL1.BMP", "VAL2.BMP",
    "VAL3.BMP", "RPANEL3R.BMP", "RPANEL2R.BMP", "FLZ01_l.BMP", "ROCK1.BMP", "BOSS/BOSS11.BMP",
    "BOSS/BOSS11_1.BMP", "BOSS/BOSS11_2.BMP", "BOSS/BOSS11_3.BMP",
    // 177 to 192
    "BOSS/BOSS31.BMP", "BOSS/BOSS41.BMP", "BOSS/BOSS41_1.BMP", "BOSS/BOSS41_2.BMP", "BOSS/BOSS41_3.BMP",
    "BOSS/BOSS51.BMP", "BOSS/BOSS71.BMP", "BOSS/BOSS71_1.BMP", "BOSS/BOSS71_2.BMP", "BOSS/BOSS71_3.BMP",
    "BOSS/BOS111.BMP", "BOSS/BOS511.BMP", "VAL16241.BMP", "VAL20241.BMP", "VALL20.BMP", "VAL201.BMP",
    // 193 to 208
    "VAL401.BMP", "VAL402.BMP", "VAL402.BMP", "VAL404.BMP", "VAL405.BMP", "VAL40L.BMP", "VAL40L1.BMP",
    "VAL40L2.BMP", "ZAL20.BMP", "VAL15L.BMP", "VAL151L.BMP", "VAL30L.BMP", "VAL20.BMP", "VALARM11.BMP",
    "VALARM12.BMP", "VALARM31.BMP",
    // 209 to 224
    "VALARM32.BMP", "VALARM33.BMP", "VALARM34.BMP", "VALARM51.BMP", "VALARM70.BMP", "VALARM7.BMP",
    "VALARM71.BMP", "VALARM72.BMP", "VALARM73.BMP", "VALARM74.BMP", "VALARM75.BMP", "VAL20w.BMP", "VAL21w.BMP",
    "VAL30w.BMP", "VALL301.BMP", "VALL3011.BMP",
    // 225 to 240
    "VALL3013.BMP", "VALL3014.BMP", "VALL3015.BMP", "VALL3016.BMP", "VAL3015A.BMP", "VAL3016A.BMP",
    "VALL3017.BMP", "VALL3018.BMP", "VAL3017A.BMP", "VAL3018A.BMP", "VALL302.BMP", "VALL3019.BMP",
    "VALL3020.BMP", "MESO1.BMP", "ZFIRE1.BMP", "ZFIRE2.BMP",
    // 241 to 256
    "SOUND/SHOT.WAV", "SOUND/BOM.WAV", "BACK/Kiti01.BMP", "BACK/BBACK1S.BMP", "BACK/BBACK2S.BMP",
    "BACK/BBACK3S.BMP", "BACK/BBACK4S.BMP", "BACK/BBACK5S.BMP", "BACK/BBACK6S.BMP", "BACK/BBACK8S.BMP",
    "TITLEC.BMP", "VNCG1.BMP", "VNCG2.BMP", "LEVEL0.BMP", "LEVEL1.BMP", "CONTINU1.BMP",
};
// clang-format on

struct Piece {
    const char* path;
    int scene; // the scene whose first frame plays it
};
const Piece Pieces[] = {{"MIDI/QRNB1.MID", SceneStageOne}, {"MIDI/QRNBEND.MID", SceneEnding}};

bool IsSound(const std::string& entry) {
    return entry.starts_with("SOUND/");
}
std::string PathOf(const std::string& entry) {
    return IsSound(entry) ? entry : "IMAGE/" + entry;
}
// img or snd and the file name without folder and extension; the second load of a picture gets a
// "b" after its name.
std::string HandleOf(const std::string& entry, bool secondLoad) {
    const size_t slash = entry.rfind('/');
    const std::string file = slash == std::string::npos ? entry : entry.substr(slash + 1);
    return (IsSound(entry) ? "snd" : "img") + file.substr(0, file.rfind('.')) + (secondLoad ? "b" : "");
}

// Every handle global of the asset table by its name, so that a handle named from the list can be
// found; a name the table lacks is missing here.
std::map<std::string, int*> HandleGlobals() {
    std::map<std::string, int*> handles;
#define SKARDEN_PIC(name, path) handles["img" #name] = &img##name;
#define SKARDEN_SND(name, path) handles["snd" #name] = &snd##name;
    SKARDEN_ASSET_LIST(SKARDEN_PIC, SKARDEN_SND)
#undef SKARDEN_PIC
#undef SKARDEN_SND
    return handles;
}

class LoadListTest : public GameTest {
  protected:
    // A program directory holding only the files of the list and the two pieces, each made
    // different from every other one: the picture first loaded as entry k is k + 1 pixels wide,
    // the sample of entry k holds k + 1 sample frames, and piece j lasts (j + 1) / 2 seconds.
    // The program then starts through its own start-up from that directory.
    void SetUp() override {
        for (size_t k = 0; k < std::size(LoadList); ++k) {
            const std::string path = PathOf(LoadList[k]);
            if (!tagOf.emplace(path, int(k)).second)
                continue;
            if (IsSound(path)) {
                sound_files::WriteFile(dir.Path() / path,
                                       sound_files::Wave16(std::vector<int16_t>(k + 1, int16_t(1000))));
            } else {
                const drawtest::Picture p =
                    drawtest::MakePicture(int(k) + 1, 2, [](int x, int) { return 0x204060u + uint32_t(x); });
                sound_files::WriteFile(dir.Path() / path, drawtest::EncodeBmp(p, 24));
            }
        }
        for (size_t j = 0; j < std::size(Pieces); ++j)
            sound_files::WriteFile(dir.Path() / Pieces[j].path, sound_files::MidiNote(96 * uint32_t(j + 1)));

        ResetEngineForTest();
        ResetGameForTest();
        headless::SetModuleFileName((dir.Path() / "skarden-test").c_str());
        StartGameForTest();
    }

    TempDir dir;
    std::map<std::string, int> tagOf; // the list entry that first names a file
};

TEST_F(LoadListTest, EveryEntryIsLoadedInListOrderFromItsOwnFileIntoItsHandle) {
    ASSERT_EQ(std::size(LoadList), 256u);
    EXPECT_TRUE(headless::MessageBoxes().empty()); // nothing outside the list was asked for
    const std::map<std::string, int*> handles = HandleGlobals();
    std::map<std::string, int> loads;
    int picture = 0, sound = 0;
    for (size_t k = 0; k < std::size(LoadList); ++k) {
        const std::string path = PathOf(LoadList[k]);
        const int tag = tagOf.at(path);
        const std::string handle = HandleOf(LoadList[k], ++loads[path] == 2);
        SCOPED_TRACE("entry " + std::to_string(k + 1) + ": " + path);
        ASSERT_EQ(handles.count(handle), 1u) << handle;
        if (IsSound(path)) {
            EXPECT_EQ(*handles.at(handle), sound);
            ASSERT_LT(size_t(sound), headless::SoundBuffers().size());
            EXPECT_EQ(headless::SoundBuffers()[size_t(sound)].samples.size(), 2u * size_t(tag + 1));
            ++sound;
        } else {
            const int slot = 4 + picture;
            EXPECT_EQ(*handles.at(handle), slot) << handle;
            EXPECT_EQ(spriteObjects[slot].name, path);
            EXPECT_EQ(spriteObjects[slot].width, tag + 1);
            ++picture;
        }
    }
    EXPECT_EQ(picture, 254);
    EXPECT_EQ(sound, 2);
    EXPECT_EQ(handles.size(), 256u); // the table has no handle that the list does not name
    EXPECT_EQ(spriteObjects[4 + picture].name[0], '\0');
    EXPECT_EQ(headless::SoundBuffers().size(), 2u);
}

TEST_F(LoadListTest, EachPieceIsOpenedFromItsFileOnTheFirstFrameOfItsScene) {
    const std::string base = (dir.Path() / "skarden-test").parent_path().string() + "/";
    for (size_t j = 0; j < std::size(Pieces); ++j) {
        SCOPED_TRACE(Pieces[j].path);
        ResetGameState();
        ResetEnemyObjects();
        headless::ClearMidiCommands();
        scene = Pieces[j].scene;
        previousScene = 0;
        RunFrames(1);
        std::vector<std::string> opens;
        for (const std::string& c : headless::MidiCommands())
            if (c.starts_with("open "))
                opens.push_back(c);
        EXPECT_EQ(opens, std::vector<std::string>{"open " + base + Pieces[j].path});
        EXPECT_TRUE(headless::MidiLoaded());
        EXPECT_EQ(headless::MidiLoadedLengthMs(), 500 * int64_t(j + 1));
    }
}

// The files that the build puts beside the programs are the ones the list names.
TEST(LoadListFiles, TheBuildWritesEveryFileOfTheListAndBothPieces) {
    namespace fs = std::filesystem;
    for (const char* entry : LoadList)
        EXPECT_TRUE(fs::is_regular_file(fs::path(SKARDEN_DATA_DIR) / PathOf(entry))) << entry;
    for (const Piece& piece : Pieces)
        EXPECT_TRUE(fs::is_regular_file(fs::path(SKARDEN_DATA_DIR) / piece.path)) << piece.path;
}

} // namespace
