// Whatever stands in the game's folders in place of a data file, loading never waits on it and
// never reads more than the reader's cap: a FIFO, a directory, a device or an oversized file is
// refused the way a missing file is, with the same report, and the game goes on.
#include "engine/draw.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "platform/audio.h"
#include "platform/datafile.h"
#include "platform/headless.h"
#include "platform/headless_audio.h"
#include "platform/surface.h"
#include "support/draw_fixtures.h"
#include "support/engine_fixture.h"
#include "support/sound_files.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace sound_files;

const std::string PictureBox = "エラー発生|qeDraw::LoadObject : BMPファイルを読み込めません";
const std::string SampleBox = "エラー発生|qeSound::LoadObject : WAVEリソースが見つかりません";

// A reader as the game calls it: true when the file was taken in.
struct Reader {
    const char* what;
    const char* name;
    bool (*load)(const char* name);
    Bytes (*goodFile)();
    uint64_t cap;           // the largest file the reader takes
    const std::string* box; // the report of a file that cannot be read; none for music
};

bool LoadPicture(const char* name) {
    return qeDraw::LoadObject(name, 1) != 0;
}
bool LoadSample(const char* name) {
    return qeSound::LoadObject(name, 1) != -1;
}
bool PlayMusic(const char* name) {
    qeSound::PlayMidi(name, 1);
    return headless::MidiLoaded();
}

Bytes GoodPicture() {
    return drawtest::EncodeBmp(drawtest::Numbered(4, 3), 24);
}
Bytes GoodSample() {
    return Wave16({0, 1000, -1000, 0});
}
Bytes GoodMusic() {
    return MidiNote(96);
}

// The caps: a picture file of 256 MiB, a sample of 0x0FFFFFFF bytes with one MiB of headers and
// other chunks beside it, a music file of 16 MiB.
const Reader Readers[] = {
    {"picture", "IMAGE/COIN1.BMP", LoadPicture, GoodPicture, uint64_t(256) << 20, &PictureBox},
    {"sample", "SOUND/SHOT.WAV", LoadSample, GoodSample, 0x0FFFFFFFu + (uint64_t(1) << 20), &SampleBox},
    {"music", "MIDI/QRNB1.MID", PlayMusic, GoodMusic, uint64_t(16) << 20, nullptr},
};

enum class Kind { Regular, Fifo, Directory, Device, JustTooLarge, FourGiB };

struct KindCase {
    const char* what;
    Kind kind;
};

const KindCase Kinds[] = {
    {"regular file", Kind::Regular},
    {"FIFO", Kind::Fifo},
    {"directory", Kind::Directory},
    {"character device", Kind::Device},
    {"one byte over the cap", Kind::JustTooLarge},
    {"sparse 4 GiB file", Kind::FourGiB},
};

void PrintTo(const Reader& r, std::ostream* os) {
    *os << r.what;
}
void PrintTo(const KindCase& k, std::ostream* os) {
    *os << k.what;
}

// Bytes this process has read so far (every thread), or -1 where the system does not count.
int64_t BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// A good file's header with the file stretched (sparsely) to size bytes.
void WriteSparse(const std::string& path, const Bytes& head, uint64_t size) {
    WriteFile(path, head);
    ASSERT_EQ(truncate(path.c_str(), off_t(size)), 0);
}

class DataFileTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<Reader, KindCase>> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        headless::SetModuleFileName((dir.Path() / "program").c_str());
        fullScreen = IsFullScreenLayout() ? 1 : 0;
        ASSERT_TRUE(
            plat::CreateMainWindow("files", ScreenW, ScreenH, fullScreen != 0, &qeSystem::WindowProc));
        mainWindow = 1;
        ASSERT_EQ(qeDraw::Screen(ScreenW, ScreenH, 1), 1);
    }
    void TearDown() override { qeDraw::ReleaseScreen(); }

    void Place(const Reader& r, Kind kind, const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        switch (kind) {
        case Kind::Regular:
            WriteFile(path, r.goodFile());
            break;
        case Kind::Fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case Kind::Directory:
            std::filesystem::create_directories(path);
            break;
        case Kind::Device:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case Kind::JustTooLarge:
            WriteSparse(path, r.goodFile(), r.cap + 1);
            break;
        case Kind::FourGiB:
            WriteSparse(path, r.goodFile(), uint64_t(4) << 30);
            break;
        }
    }

    // Runs the load while a watchdog waits. A load that waits on a FIFO is let go after a
    // generous bound by opening the FIFO's other end, so that a regression fails, not hangs.
    static bool GuardedLoad(const Reader& r, const std::string& path, bool& blocked) {
        std::promise<void> finished;
        std::future<void> done = finished.get_future();
        std::atomic<bool> released{false};
        std::thread watchdog([&] {
            if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
                return;
            released = true;
            while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
                int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    close(writer);
            }
        });
        bool loaded = r.load(r.name);
        finished.set_value();
        watchdog.join();
        blocked = released;
        return loaded;
    }

    TempDir dir{"game's folder"};
};

TEST_P(DataFileTest, OnlyARegularFileWithinTheCapIsReadAndNothingWaits) {
    const auto& [r, k] = GetParam();
    std::string path = dir.File(r.name);
    Place(r, k.kind, path);

    int64_t readBefore = BytesRead();
    bool blocked = false;
    bool loaded = GuardedLoad(r, path, blocked);
    int64_t readAfter = BytesRead();
    EXPECT_FALSE(blocked) << "the load waited on the file";

    const bool good = k.kind == Kind::Regular;
    EXPECT_EQ(loaded, good);
    std::vector<std::string> boxes;
    if (!good && r.box)
        boxes.push_back(*r.box);
    EXPECT_EQ(headless::MessageBoxes(), boxes);
    if (readBefore >= 0 && !good) {
        EXPECT_LT(readAfter - readBefore, 65536) << "bytes read from a refused file";
    }

    // The game goes on: a good file in its place loads.
    std::filesystem::remove_all(path);
    Place(r, Kind::Regular, path);
    EXPECT_TRUE(r.load(r.name));
}

// A read that fails (here: the descriptor is a directory's) ends with false at once; only an
// interrupted read is tried again. Run in a child process with an alarm, so that a read retried
// for ever fails the test instead of hanging it. The directory is the root, which is always there:
// the child runs the test anew and leaves by _exit, so one it made would stay behind.
TEST(DataFileRead, AnErrorEndsTheReadAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(30);
            plat::DataFile file;
            file.fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            file.size = 16;
            uint8_t buffer[16];
            const bool read = file.fd >= 0 && plat::ReadDataFileAt(file, 0, buffer, sizeof buffer);
            _exit(file.fd >= 0 && !read ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Reader, KindCase>>& info) {
    std::string name = std::string(std::get<0>(info.param).what) + "_" + std::get<1>(info.param).what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, DataFileTest,
                         ::testing::Combine(::testing::ValuesIn(Readers), ::testing::ValuesIn(Kinds)),
                         CaseName);

} // namespace
