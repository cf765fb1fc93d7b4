// The window shell: start-up, the single-instance check, the main loop with its dispatch over the
// game's scene table, scene changes, the window procedure, cursor handling and the program
// directory.
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/system.h"
#include "layouts/layout.h"
#include "platform/clock.h"
#include "platform/instance.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/window.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int scene = 0;
int previousScene = 0;
int firstFrame = 0;

int mainWindow = 0;
int instanceMutex = 0;
int appActive = 0;
int fullScreen = 0;
int cursorShown = 1;
int cursorConfined = 0;
// 0 until the window is closed; WM_CLOSE lifts it to 1, and Shutdown runs only while it is below
// 2.
int quitState = 0;
ClientOrigin clientOrigin{};
PresentRect presentRect{};
char baseDir[BaseDirSize] = {};

namespace {
constexpr const char* Caption = "VORNA SKARDEN SF SHOOTING VERSION2";
// Filled by SetGame; while it is empty, StartUp loads nothing, no scene matches and key-downs
// reach no handler.
GameTable game{};
bool loadingGame = false; // the game's asset loader is running
bool endAsked = false;
} // namespace

// A start handed over to another instance also returns 0, without a window or a main loop.
int WinMain(const char* /*commandLine*/, int /*showCommand*/) {
    switch (qeSystem::StartUp()) {
    case qeSystem::StartUpReady:
        return qeSystem::RunMainLoop();
    case qeSystem::StartUpNoWindow:
        return ExitNoWindow;
    default:
        return 0;
    }
}

namespace qeSystem {

// Only a table set before StartUp has its loader run; the pieces go on to qeSound now, for
// InitMidi to hand to the synthesiser.
void SetGame(const GameTable& table) {
    game = table;
    qeSound::SetPieces(table.pieces, table.pieceCount);
}

// Clearing previousScene makes the end of the running pass raise firstFrame, so the next scene
// starts fresh; changing to the scene already running restarts it the same way.
void ChangeScene(int next) {
    scene = next;
    previousScene = 0;
}

// The window is made before the assets load because EndAskedDuringStartUp looks for its close and
// key messages; the frame clock restarts only after loading.
int StartUp() {
    plat::HandleQuitSignals();
    ResetShellState();
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s", Caption);
    if (!CheckSingleInstance(caption))
        return StartUpHandedOver;
    if (!IsFullScreenLayout())
        fullScreen = 0;
    if (!plat::CreateMainWindow(caption, ScreenW, ScreenH, fullScreen != 0, &WindowProc))
        return StartUpNoWindow;
    mainWindow = 1;
    plat::ShowMainWindow();
    plat::SeedRandom(uint32_t(plat::CalendarSeconds()));
    SetImeEnabled(0);
    if (game.loadAssets) {
        loadingGame = true;
        endAsked = false;
        game.loadAssets();
        loadingGame = false;
    }
    RestartFrameClock();
    return StartUpReady;
}

// False outside the asset loader; during loading it looks for a waiting close, or the game's quit
// key when one is set, and once either is seen it stays true so loaders skip their remaining work.
bool EndAskedDuringStartUp() {
    if (loadingGame && !endAsked)
        endAsked = plat::InputWaiting(WM_CLOSE, 0) ||
                   (game.quitKey != 0 && plat::InputWaiting(WM_KEYDOWN, uintptr_t(game.quitKey)));
    return loadingGame && endAsked;
}

void ResetShellState() {
    mainWindow = 0;
    instanceMutex = 0;
    scene = 0;
    previousScene = 0;
    firstFrame = 0;
    appActive = 0;
    quitState = 0;
    cursorShown = 1;
    fullScreen = 1;
    lastKey = 0;
    mouseX = 0;
    mouseY = 0;
    mouseLeftDown = 0;
    mouseRightDown = 0;
    dt = 0;
}

// The lock is named "<caption>:QeMutex", so only instances with the same caption exclude each
// other; 0 means another instance took over and this one ends.
int CheckSingleInstance(const char* caption) {
    char name[2048];
    std::snprintf(name, sizeof name, "%s:QeMutex", caption);
    switch (plat::TakeInstanceLock(name)) {
    case plat::InstanceLock::HandedOver:
        return 0;
    case plat::InstanceLock::Held:
        instanceMutex = 1;
        return 1;
    case plat::InstanceLock::Unavailable:
        break;
    }
    return 1; // the platform said why the lock could not be had: the game plays without it
}

int RunMainLoop() {
    while (MainLoopStep() != LoopQuit) {
    }
    return 0;
}

// At most one message is dispatched per step, and a game pass runs only when the queue is empty;
// an inactive full-screen game sleeps in WaitMessage instead.
LoopStep MainLoopStep() {
    Message m;
    if (plat::PeekMessage(m)) {
        if (m.message == WM_QUIT)
            return LoopQuit;
        plat::DispatchMessage(m);
        return LoopDispatched;
    }
    if (fullScreen && !appActive) {
        plat::WaitMessage();
        return LoopWaited;
    }
    RunPass();
    return LoopPassed;
}

// Example: scene 2's frame calls ChangeScene(3); previousScene becomes 0, so this pass ends with
// firstFrame 1 and previousScene 3, and the next pass runs scene 3 with firstFrame 1, then clears
// it.
void RunPass() {
    if (previousScene == 0 && scene != 0) {
        firstFrame = 1;
        previousScene = scene;
    }
    // A number that names no scene runs nothing.
    for (int i = 0; i < game.sceneCount; ++i) {
        if (game.scenes[i].number == scene) {
            // The frame runs only when one is due, while the bookkeeping below runs on every pass.
            if (IsFrameDue())
                game.scenes[i].frame();
            break;
        }
    }
    firstFrame = scene != previousScene ? 1 : 0;
    previousScene = scene;

    // Windowed only: the cursor hides over the ScreenW by ScreenH client area at clientOrigin and
    // shows outside it; cursorShown makes each change call ShowCursor just once.
    if (!fullScreen) {
        int x = 0, y = 0;
        plat::GetCursorPos(x, y);
        bool inside = clientOrigin.x <= x && x < clientOrigin.x + ScreenW && clientOrigin.y <= y &&
                      y < clientOrigin.y + ScreenH;
        if (inside && cursorShown) {
            plat::ShowCursor(false);
            cursorShown = 0;
        } else if (!inside && !cursorShown) {
            plat::ShowCursor(true);
            cursorShown = 1;
        }
    }
}

intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_MOVE:
        // Each half of lParam is read as signed 16 bits, so a window moved past the left edge gets
        // a negative x: 0xFFF6 reads as -10.
        clientOrigin.x = int16_t(lParam & 0xFFFF);
        clientOrigin.y = int16_t((lParam >> 16) & 0xFFFF);
        presentRect = {clientOrigin.x, clientOrigin.y, clientOrigin.x + ScreenSize.width,
                       clientOrigin.y + ScreenSize.height};
        return plat::DefWindowProc(message, wParam, lParam);
    case WM_CLOSE:
        // From 2 upward Shutdown is skipped and the window is only destroyed.
        if (quitState == 0)
            quitState = 1;
        if (quitState < 2)
            Shutdown();
        mainWindow = 0;
        plat::DestroyMainWindow();
        return 0;
    case WM_DESTROY:
        plat::PostQuitMessage(0);
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam != 0) {
            SetAppActive(1);
            RestartFrameClock();
        } else {
            SetAppActive(0);
            if (!cursorShown) {
                plat::ShowCursor(true);
                cursorShown = 1;
            }
        }
        return 0;
    case WM_SETCURSOR:
        // In full screen no cursor is set, and returning 1 keeps default handling from setting
        // one.
        if (fullScreen) {
            plat::SetCursorNone();
            return 1;
        }
        return plat::DefWindowProc(message, wParam, lParam);
    case WM_KEYDOWN:
        if (game.onKeyDown)
            game.onKeyDown(int(wParam));
        return plat::DefWindowProc(message, wParam, lParam);
    case WM_KEYUP:
        qeInput::OnKeyUp(int(wParam));
        return plat::DefWindowProc(message, wParam, lParam);
    case WM_SYSKEYDOWN:
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by the system, so they are masked off
        // before the screen saver start is refused.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE)
            return 0;
        return plat::DefWindowProc(message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        qeInput::OnMouseMessage(message, lParam);
        return plat::DefWindowProc(message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        return 0;
    case MM_MCINOTIFY:
        qeSound::HandleMciNotify(wParam);
        return plat::DefWindowProc(message, wParam, lParam);
    default:
        return plat::DefWindowProc(message, wParam, lParam);
    }
}

void SetAppActive(int active) {
    appActive = active;
}

void ConfineCursorRect(int left, int top, int right, int bottom) {
    const int rect[4] = {left, top, right, bottom};
    plat::ClipCursor(rect);
    cursorConfined = 1;
}

// Full screen confines the cursor to the screen from 0, 0; a window confines it to its client
// area, e.g. origin (20, 30) at 640 by 480 gives 20, 30, 660, 510.
void ConfineCursorToWindow() {
    if (fullScreen)
        ConfineCursorRect(0, 0, ScreenSize.width, ScreenSize.height);
    else
        ConfineCursorRect(clientOrigin.x, clientOrigin.y, clientOrigin.x + ScreenSize.width,
                          clientOrigin.y + ScreenSize.height);
}

void ReleaseCursorClip() {
    plat::ClipCursor(nullptr);
    cursorConfined = 0;
}

void SetImeEnabled(int on) {
    plat::SetImeEnabled(on != 0);
}

// The program's directory with its trailing separator. The buffer holds the longest path the
// system gives; only when the program's path cannot be read at all is it left empty, so that data
// files are then looked up from the working directory.
const char* GetBaseDir() {
    if (plat::ModuleFileName(baseDir, sizeof baseDir) == 0) {
        baseDir[0] = '\0';
        return baseDir;
    }
    // Only '/' is searched for; a path without one leaves baseDir empty, as a failed read does.
    char* slash = std::strrchr(baseDir, '/');
    if (slash)
        slash[1] = '\0';
    else
        baseDir[0] = '\0';
    return baseDir;
}

// A null name gives the directory alone; a joined path that would be cut short is emptied and
// false returned, so a truncated name never opens another file.
bool ProgramFilePath(char (&path)[ProgramPathSize], const char* name) {
    int n = std::snprintf(path, sizeof path, "%s%s", GetBaseDir(), name ? name : "");
    if (n < 0 || size_t(n) >= sizeof path) {
        path[0] = '\0';
        return false;
    }
    return true;
}

// vsnprintf still stores the cut text, terminated: size 32 and a 40-character result leave 31
// characters and return -1.
static int FormatInto(char* buffer, size_t size, const char* format, va_list args) {
    int n = std::vsnprintf(buffer, size, format, args);
    // The bounded formatter of the original reports a result that does not fit as -1.
    return n >= int(size) ? -1 : n;
}

int FormatText_256(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatInto(buffer, 256, format, args);
    va_end(args);
    return n;
}

int FormatText_32(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatInto(buffer, 32, format, args);
    va_end(args);
    return n;
}

} // namespace qeSystem
