// The whole game on the headless platform: start-up (display set-up and loading every picture and
// sample) and one stage frame at its busiest, with the boss attacking through its whole timeline.
// Run from the build directory's bench/ folder; the generated data files are read from the build
// directory.
#include "bullets/pools.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/system.h"
#include "game/assets.h"
#include "game/scenes.h"
#include "game/state.h"
#include "layouts/layout.h"
#include "platform/headless.h"
#include "platform/window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

void FreshPlatform() {
    headless::Reset();
    qeSystem::ResetShellState();
    qeSystem::ResetShutdownFlag();
    headless::SetModuleFileName(SKARDEN_DATA_DIR "skarden-bench");
    plat::CreateMainWindow("VORNA SKARDEN SF SHOOTING VERSION2", ScreenW, ScreenH, false,
                           &qeSystem::WindowProc);
    mainWindow = 1;
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        qeSystem::Shutdown(); // releases the previous run's sprites and samples
        FreshPlatform();
        state.ResumeTiming();
        LoadAssets();
    }
    state.counters["pictures"] = 254;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// What start-up is measured against: SDL's own decode of every picture the game loads (the same
// files, in the same order, VAL402 twice), each converted to the surfaces' XRGB format.
void BM_SdlDecodePictures(benchmark::State& state) {
#define SKARDEN_PIC_PATH(name, path) SKARDEN_DATA_DIR path,
#define SKARDEN_SND_SKIP(name, path)
    static const char* const pictures[] = {SKARDEN_ASSET_LIST(SKARDEN_PIC_PATH, SKARDEN_SND_SKIP)};
#undef SKARDEN_PIC_PATH
#undef SKARDEN_SND_SKIP
    int decoded = 0;
    for (auto _ : state) {
        decoded = 0;
        for (const char* path : pictures) {
            SDL_Surface* bmp = SDL_LoadBMP(path);
            if (!bmp)
                continue;
            SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_RGB888, 0);
            SDL_FreeSurface(bmp);
            decoded += xrgb != nullptr;
            SDL_FreeSurface(xrgb);
        }
    }
    state.counters["pictures"] = decoded;
}
BENCHMARK(BM_SdlDecodePictures)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

struct Stage {
    int startKey; // the title's key for this stage
    void (*frame)();
    BossState* boss;
    float bossClock; // a stage clock inside the boss window
    float attacking; // hit points below the boss's attack threshold
};

// A stage entered as the title starts it, its boss in play and damaged below its attack threshold
// (it then fires its whole timeline, over and over), the ship unable to die.
void EnterStage(const Stage& s) {
    qeSystem::Shutdown();
    FreshPlatform();
    LoadAssets();
    lastKey = s.startKey;
    TitleScene(); // starts the stage
    screenTransition = {};
    previousScene = scene;
    firstFrame = 0;
    playerState.noDeath = 1;
    scoreState.stageClock = s.bossClock;
    dt = 1.0f / 60;
    for (int i = 0; i < 600; ++i) { // the boss arrives
        s.boss->hitPoints = 1020;   // full: no attack yet
        s.frame();
    }
    s.boss->hitPoints = s.attacking;
}

int ActiveBullets() {
    int active = 0;
    for (const BulletPool& pool : BulletPools)
        ForEachRecord(pool, [&](auto& r, int) { active += r.active != 0; });
    return active;
}

void BM_StageFrame(benchmark::State& state, Stage s) {
    EnterStage(s);
    long long bullets = 0;
    for (auto _ : state) {
        s.boss->hitPoints = s.attacking;
        if (scoreState.stageClock > s.bossClock + 3000)
            scoreState.stageClock = s.bossClock;
        s.frame();
        state.PauseTiming();
        bullets += ActiveBullets();
        state.ResumeTiming();
    }
    state.counters["bullets in flight"] = double(bullets) / double(state.iterations());
    qeSystem::Shutdown();
}
BENCHMARK_CAPTURE(BM_StageFrame, stage_one, Stage{VK_RETURN, StageOneScene, &bossOne, 1500, 1000})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5000);
BENCHMARK_CAPTURE(BM_StageFrame, stage_two, Stage{VK_F2, StageTwoScene, &bossTwo, 200, 900})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5000);
BENCHMARK_CAPTURE(BM_StageFrame, stage_three, Stage{VK_F3, StageThreeScene, &bossThree, 100, 700})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5000);

} // namespace

BENCHMARK_MAIN();
