// qeSystem: the window shell, the main loop and scene dispatch, frame pacing, waits, error
// reports and shutdown.
#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>

// SceneState. A scene change (qeSystem::ChangeScene) writes `scene` and sets `previousScene` to 0
// in the same breath; the main loop then raises `firstFrame` for exactly one pass.
extern int scene;
extern int previousScene;
extern int firstFrame;

// Shell values.
extern int mainWindow;    // 1 while the window exists
extern int instanceMutex; // 1 while the single-instance lock is held
extern int appActive;
extern int fullScreen;
extern int cursorShown;
extern int cursorConfined;
extern int quitState; // 0 running, 1 WM_CLOSE received, 2 shut down
struct ClientOrigin {
    int x, y;
};
extern ClientOrigin clientOrigin;
struct PresentRect {
    int left, top, right, bottom;
};
extern PresentRect presentRect;
// The program directory holds any path the system hands out for the program (PATH_MAX bytes with
// the NUL), so that the data files beside it are found wherever it is installed. A data file's
// full path is built in a buffer of the same size: a longer path cannot be opened anyway.
constexpr size_t BaseDirSize = PATH_MAX;
constexpr size_t ProgramPathSize = PATH_MAX;
extern char baseDir[BaseDirSize];

// FrameTime: seconds between the last two due frames, what all motion is scaled by.
extern float dt;
extern int useCounter;
extern int64_t counterFrequency;
extern int64_t ticksPerFrame;
extern int64_t lastDueTick;
extern int frameLimiter;
extern uint32_t lastFrameMs;
constexpr int WaitSlotCount = 10;
extern int32_t waitSlots[WaitSlotCount + 1]; // slots 1 to 10

// The game as the engine knows it, handed over at start-up: its asset loader (which selects the
// first scene), its key-down handler, its scenes, each a number and the frame function that the
// main loop calls on a due frame while `scene` holds that number, the key with which the player
// quits (its key-down handler ends the program), 0 for none, and the files of the music it plays
// (relative to the program directory), so that their instruments are ready before the first of
// them sounds.
struct GameScene {
    int number;
    void (*frame)();
};
struct GameTable {
    void (*loadAssets)();
    void (*onKeyDown)(int virtualKey);
    const GameScene* scenes;
    int sceneCount;
    int quitKey = 0;
    const char* const* pieces = nullptr;
    int pieceCount = 0;
};

// The program entry: start-up, then the main loop. Returns the exit status: 0 when the program
// ran and was ended, or handed over to the copy already running; ExitNoWindow when it could not
// run because no window could be made (no display answered, nothing to draw on), so that whatever
// started it learns that it failed.
constexpr int ExitNoWindow = 1;
int WinMain(const char* commandLine, int showCommand);

namespace qeSystem {

// The game that start-up loads and the main loop runs; set before WinMain or StartUp.
void SetGame(const GameTable& game);
// Leaves the current scene for `next` from the next pass on (see SceneState).
void ChangeScene(int next);

// Shell.
void ResetShellState();
// 0 when a copy of this user on this display holds the single-instance lock and was asked to come
// to the front (the start then ends); 1 when this copy plays, with the lock or, where it cannot be
// had, without it.
int CheckSingleInstance(const char* caption);
intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
void SetAppActive(int active);
void ConfineCursorRect(int left, int top, int right, int bottom);
void ConfineCursorToWindow();
void ReleaseCursorClip();
void SetImeEnabled(int on);
const char* GetBaseDir();
// The program directory followed by name, in path. False (path empty) when it does not fit: such
// a file is not found, rather than another file found under a shortened name.
bool ProgramFilePath(char (&path)[ProgramPathSize], const char* name);
int FormatText_256(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
int FormatText_32(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Start-up: shell reset, single-instance check, window, random seed, input method off,
// the game's asset loader and the frame clock. StartUpReady when the main loop may run; otherwise
// the program ends at once, because another copy holds the lock (and was asked to come to the
// front) or because no window could be made.
enum StartUpResult { StartUpHandedOver = 0, StartUpReady = 1, StartUpNoWindow = 2 };
int StartUp();
// True while the game's assets load once the player or the system has asked the program to end: a
// close request (closing the window, SIGINT, SIGTERM) or the game's quit key waits in the queue.
// The rest of the loading is then skipped, without error boxes, and the main loop's first messages
// end the program.
bool EndAskedDuringStartUp();

// Main loop, one step at a time: WinMain repeats MainLoopStep until it returns LoopQuit.
enum LoopStep { LoopQuit, LoopDispatched, LoopWaited, LoopPassed };
LoopStep MainLoopStep();
void RunPass();
int RunMainLoop();

// Frame timing and waits. InitTiming runs first in the program, before WinMain.
void InitTiming();
void EndTiming();
int InitFrameTimer(int fps);
int IsFrameDue();
void RestartFrameClock();
int InitWaits();
int SetWait(int slot, int milliseconds);
// Gives up the processor for ms milliseconds.
void Sleep(uint32_t ms);
// The calendar time in whole seconds (the seed of every new game).
int64_t TimeSeconds();

// Errors and shutdown.
int ShowError(const char* operation, const char* message, int code = 0);
void ErrorBeep();
int Shutdown();
// For tests: forget that Shutdown ran.
void ResetShutdownFlag();

} // namespace qeSystem
