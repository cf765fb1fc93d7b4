// The soak: the whole game headless for an hour of frames with random keys from a fixed seed,
// printing the memory once the game has started, every ten minutes of game time and after the
// last frame. Run it with scripts/soak; it is not a test of the suite (it takes minutes) but a
// look at whether anything grows or breaks over a long run.
//
// Keys are pressed and held at random, Esc excepted (it ends the program). To come through
// continues and game overs within the hour, every stage entry leaves the ship three lives; the
// prompt then takes whatever key comes, so some continues are taken (Y) and some games end on T.
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/scenes.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "platform/headless.h"
#include "platform/headless_audio.h"
#include "platform/headless_display.h"
#include "platform/messages.h"
#include "platform/random.h"
#include "platform/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>

namespace {

constexpr long FramesPerHour = 216000;
constexpr long FramesPerReport = 36000; // ten minutes of game time at 60 frames a second

// Every key the game looks at, Esc excepted; the play keys come several times so that they
// are held most of the time, the scene keys more rarely.
const int Keys[] = {VK_LEFT,  VK_RIGHT, VK_UP,     VK_DOWN,   VK_LEFT,    VK_RIGHT, VK_UP, VK_DOWN,
                    VK_SPACE, VK_SPACE, VK_SPACE,  VK_SHIFT,  VK_CONTROL, 'Z',      'X',   'C',
                    'V',      'B',      VK_RETURN, VK_RETURN, 'Y',        'Y',      'N',   'S',
                    'T',      'P',      'O',       'M',       'K',        VK_F1,    VK_F2, VK_F3};

long Kilobytes(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            value = std::atol(line + n + 1);
    std::fclose(f);
    return value;
}

const char* SceneName(int s) {
    switch (s) {
    case SceneTitle:
        return "title";
    case SceneStageOne:
        return "stage 1";
    case SceneStageTwo:
        return "stage 2";
    case SceneStageThree:
        return "stage 3";
    case SceneEnding:
        return "ending";
    default:
        return "none";
    }
}

// One row of the report: where the run is, and the memory now.
void Report(long frame, int sceneNow, long stageEntries, long continuesShown, long continuesTaken,
            long gameOvers, long endings) {
    std::printf("%9ld %8ld %-8s %7ld %7ld %6ld %9ld %8ld %9ld %7ld %8ld\n", frame, frame / 3600,
                SceneName(sceneNow), stageEntries, continuesShown, continuesTaken, gameOvers, endings,
                Kilobytes("VmHWM"), Kilobytes("VmRSS"), long(mallinfo2().uordblks / 1024));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const char* dataDir = argc > 1 ? argv[1] : SKARDEN_DATA_DIR;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 13;
    const long frames = argc > 3 ? std::atol(argv[3]) : FramesPerHour;

    headless::Reset();
    headless::SetModuleFileName((std::string(dataDir) + "/skarden-soak").c_str());
    // The program's own start, then the soak's seed in place of the clock's.
    qeSystem::InitTiming();
    RegisterGame();
    if (qeSystem::StartUp() != qeSystem::StartUpReady)
        return 1;
    plat::SeedRandom(seed);
    if (!headless::MessageBoxes().empty()) {
        std::fprintf(stderr, "loading reported: %s\n", headless::MessageBoxes()[0].c_str());
        return 1;
    }

    std::mt19937 keys(seed);
    std::multiset<int> held;
    long framesRun = 0, passes = 0;
    long stageEntries = 0, continuesShown = 0, continuesTaken = 0, gameOvers = 0, endings = 0;
    int lastScene = scene;
    bool prompt = false;
    std::printf("soak: %ld frames, seed %u, data from %s\n", frames, seed, dataDir);
    std::printf("%9s %8s %-8s %7s %7s %6s %9s %8s %9s %7s %8s\n", "frame", "minutes", "scene", "stages",
                "prompts", "taken", "gameovers", "endings", "peak KiB", "now KiB", "heap KiB");
    // The first row is the started game, before any frame. The growth at the end is counted from
    // it and, in a run of ten minutes or more, also from the ten-minute row, when play is warm.
    Report(0, scene, 0, 0, 0, 0, 0);
    const long peakAtStart = Kilobytes("VmHWM");
    long peakAtTenMinutes = -1;
    while (framesRun < frames) {
        bool quit = false;
        while (headless::MessagesWaiting() && !quit)
            quit = qeSystem::MainLoopStep() == qeSystem::LoopQuit;
        headless::AdvanceMs(passes % 3 == 0 ? 16 : 17);
        ++passes;
        int64_t dueBefore = lastDueTick;
        if (quit || qeSystem::MainLoopStep() == qeSystem::LoopQuit) {
            std::fprintf(stderr, "the game quit at frame %ld\n", framesRun);
            return 1;
        }
        if (lastDueTick == dueBefore)
            continue;
        ++framesRun;

        // Scene bookkeeping.
        if (scene != lastScene) {
            if (scene == SceneStageOne || scene == SceneStageTwo || scene == SceneStageThree) {
                ++stageEntries;
                scoreState.lives = 3;
            }
            if (scene == SceneEnding)
                ++endings;
            if (scene == SceneTitle && prompt)
                ++gameOvers;
            if (scene == SceneTitle)
                prompt = false;
            lastScene = scene;
        }
        if (scoreState.continuePrompt == 1 && !prompt) {
            prompt = true;
            ++continuesShown;
        } else if (scoreState.continuePrompt == 0 && prompt && scene != SceneTitle) {
            prompt = false;
            ++continuesTaken;
        }

        // Random keys: now and then a press, held for a while, released at random.
        if (keys() % 6 == 0) {
            int vk = Keys[keys() % (sizeof Keys / sizeof Keys[0])];
            headless::PressKey(vk);
            held.insert(vk);
        }
        if (!held.empty() && keys() % 4 == 0) {
            auto it = held.begin();
            std::advance(it, long(keys() % held.size()));
            headless::ReleaseKey(*it);
            held.erase(it);
        }
        // The records of the headless platform are the harness's, not the game's.
        headless::ClearSoundPlays();
        headless::ClearMidiCommands();
        headless::ClearTextRuns();
        headless::ClearPassedToDefault();

        if (framesRun % FramesPerReport == 0 || framesRun == frames) {
            if (framesRun == FramesPerReport)
                peakAtTenMinutes = Kilobytes("VmHWM");
            Report(framesRun, scene, stageEntries, continuesShown, continuesTaken, gameOvers, endings);
        }
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const long peak = Kilobytes("VmHWM");
    std::printf("done: %ld frames in %ld passes; peak %ld KiB (%+ld KiB since start-up", framesRun, passes,
                peak, peak - peakAtStart);
    if (peakAtTenMinutes >= 0)
        std::printf(", %+ld KiB since minute 10", peak - peakAtTenMinutes);
    std::printf("); %ld message boxes; %.1f s of processor time\n", long(headless::MessageBoxes().size()),
                double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
    return 0;
}
