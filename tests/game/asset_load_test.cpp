// The asset loader against the generated data files.
#include "platform/headless_audio.h"
#include "support/game_fixture.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class AssetLoadTest : public GameTest {};

TEST_F(AssetLoadTest, StartUpLoadsEveryPictureInListOrderAndShowsTheTitle) {
    std::vector<int> handles;
// Each picture in the asset list pushes its handle here; the sound macro expands to nothing, so
// only pictures are collected, in list order.
#define SKARDEN_PIC(name, path) handles.push_back(img##name);
#define SKARDEN_SND(name, path)
    SKARDEN_ASSET_LIST(SKARDEN_PIC, SKARDEN_SND)
#undef SKARDEN_PIC
#undef SKARDEN_SND
    ASSERT_EQ(handles.size(), 254u);
    // Handles run consecutively from 4 in list order: picture 0 gets 4, picture 1 gets 5, and so
    // on.
    for (size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(handles[i], int(i) + 4) << "picture " << i;
    EXPECT_NE(imgVAL402, imgVAL402b);
    // Sounds are numbered separately from pictures, starting at 0.
    EXPECT_EQ(sndSHOT, 0);
    EXPECT_EQ(sndBOM, 1);
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_EQ(scoreState.highScore, 500);
    EXPECT_EQ(scoreState.lives, 999);
    EXPECT_EQ(scene, SceneTitle);
    EXPECT_EQ(previousScene, 0);
}

TEST_F(AssetLoadTest, StartUpNamesBothPiecesToTheSynthesiserBeforeEitherPlays) {
    // So that their instruments are ready while the pictures load.
    const std::string dir = qeSystem::GetBaseDir();
    EXPECT_EQ(headless::MidiPreparedPieces(),
              (std::vector<std::string>{dir + "MIDI/QRNB1.MID", dir + "MIDI/QRNBEND.MID"}));
    // The pieces are only prepared, so no command has reached the synthesiser yet.
    EXPECT_TRUE(headless::MidiCommands().empty());
}

TEST_F(AssetLoadTest, MissingPictureShowsOneBoxAndLeavesZero) {
    namespace fs = std::filesystem;
    // The process id keeps runs that happen at the same time from sharing one folder.
    fs::path dir = fs::temp_directory_path() / ("skarden-missing-picture-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* folder : {"IMAGE", "SOUND"})
        fs::copy(fs::path(SKARDEN_DATA_DIR) / folder, dir / folder, fs::copy_options::recursive);
    fs::remove(dir / "IMAGE" / "COIN2.BMP");
    ResetEngineForTest();
    headless::SetModuleFileName((dir / "skarden-test").c_str());
    LoadAssets();
    EXPECT_EQ(imgCOIN2, 0);
    // COIN1, COIN2 and COINBK1 follow one another in the list, so COINBK1 getting 6 shows that
    // COIN2's failed load still took slot 5.
    EXPECT_EQ(imgCOIN1, 4);
    EXPECT_EQ(imgCOINBK1, 6); // the failed load used up its slot
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0], "エラー発生|qeDraw::LoadObject : BMPファイルを読み込めません");
    fs::remove_all(dir);
}

TEST_F(AssetLoadTest, EveryFileLoadsFromAFolderWithALongPathAndAQuote) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("skarden-long-" + std::to_string(getpid()));
    std::string path = (root / "the \"game\" folder").string();
    // Appends 100-character segments while more than 102 characters remain, then one last segment
    // that brings the path to 299 characters, so the folder with its trailing slash is exactly
    // 300.
    while (299 - path.size() > 102)
        path += "/" + std::string(100, 'd');
    path += "/" + std::string(299 - path.size() - 1, 'd');
    fs::path dir = path;
    ASSERT_EQ((dir.string() + "/").size(), 300u);
    fs::remove_all(root);
    fs::create_directories(dir);
    for (const char* folder : {"IMAGE", "SOUND"})
        fs::copy(fs::path(SKARDEN_DATA_DIR) / folder, dir / folder, fs::copy_options::recursive);

    // Started from elsewhere, so that nothing can come from the working directory.
    fs::path cwd = fs::current_path();
    // Runs from the folder above the data, so a relative path that resolved against the working
    // directory would find no files.
    fs::current_path(root);
    ResetEngineForTest();
    headless::SetModuleFileName((dir / "skarden-test").c_str());
    LoadAssets();
    fs::current_path(cwd);
    fs::remove_all(root);

    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_EQ(imgCOIN1, 4);
    EXPECT_EQ(sndSHOT, 0);
    EXPECT_EQ(sndBOM, 1);
    // A surface on the sprite shows that the picture's pixels were really read, not just given a
    // handle.
    EXPECT_NE(spriteObjects[imgCOIN1].surface, nullptr);
}

} // namespace
