// What the SDL backend's files share.
#pragma once
#include "platform/messages.h"
#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace plat::sdl {

SDL_Window* MainWindow();
// The main window's renderer, made with the window (made now if that failed); nullptr when none
// can be made.
SDL_Renderer* MainRenderer();
// The main window's renderer is about to go, and the textures SDL frees with it: the display
// lets go of its own, so that the primary surface, released later, frees nothing twice.
void RendererGoing();
// Part of the main window was uncovered: it shows the last picture presented again (black before
// the first) once the game is seen to present no frames of its own, at the next RepaintIfIdle.
void WindowExposed();
// Called wherever the program waits on events (the main loop, its waits, a warning box's loop).
void RepaintIfIdle();
// Shows the renderer's window black, until the first frame is presented.
void PresentBlack(SDL_Renderer* renderer);
// Keeps the cursor in the rectangle last asked for (or lets it go), as far as the window has focus.
void ApplyCursorClip();
// Brings a cursor that got outside the rectangle (by a jump) back in, while it is held.
void KeepCursorInside();
// Where the pointer is on the screen, as the window system has it now.
void PointerOnScreen(SDL_Window* window, int& x, int& y);
// Makes sure SDL's video and event subsystems are up; false when no display can be opened.
bool InitVideo();
// True when SDL's video driver is one that shows nothing (offscreen, dummy).
bool DriverShowsNothing();
// Takes the next event from SDL's queue, first moving the system's pending events into it when it
// is empty; false when there is none. It never waits: the program's loops sleep WaitStepMs between
// polls instead (detail::PumpEvents says why).
bool NextEvent(SDL_Event& e);
constexpr Uint32 WaitStepMs = 5;
// Registers the program's own event type (and sets how SDL counts double clicks); the main
// thread calls it as SDL's events start and before the audio device opens, so that it is
// registered before any other thread can post a message.
void StartMessageEvents();
// Queues a message as input from any thread (the music finishing is reported from the audio
// thread); it reaches the window procedure through the message queue.
void PostInputFromAnyThread(const Message& m);
// The warning box's loop hands over every event not its own: input for the main window is
// dropped, the rest reaches the window procedure at once (activation is the box's to report).
void TranslateForDisabledOwner(const SDL_Event& e);
// Called from the event pump: a second start asked this program to come to the front.
void PollInstanceRequests();
// Takes a few of the requests of second starts waiting on the single-instance lock (the rest wait
// for the next call): how many it took, and whether one came from this program's user (those of
// other users are dropped).
struct InstanceRequests {
    int taken = 0;
    bool fromUser = false;
};
InstanceRequests TakeInstanceRequests();
// The folder of a user's single-instance locks: the runtime folder (XDG_RUNTIME_DIR) when one is
// set, else one of the user's own in the temporary folder (TMPDIR when absolute, else /tmp).
std::string InstanceLockFolder(uid_t user, const char* runtimeDir, const char* tmpDir);
// The name (without its ending) of the single-instance lock's files in that folder: one per lock
// name and desktop of the X display (DISPLAY; null or empty for none), short whatever they are.
std::string InstanceLockFile(const char* name, const char* display);
// The desktop of an X display, the same for every way of writing it: ":0", ":0.1", "unix:0" and
// "unix/:0" are ":0"; "host:0.0" is "host:0". Empty for none.
std::string DesktopDisplay(const char* display);
// Sends SDL's requests about the window (show, raise, restore, move, full screen) so that an X
// error they cause, whatever window manager runs or none, is ignored instead of ending the
// program; they are done by the X server when it returns. On another video driver it just sends
// them.
void IgnoringXErrors(SDL_Window* window, const std::function<void()>& requests);
// Gives the window the keyboard: at once when the X server can give it (the window is viewable),
// else once it becomes viewable, at a GiveKeyboardOnceViewable within a few seconds (unless the
// window is gone by then, another window was asked for, or the keyboard went to another program's
// window meanwhile). It never waits, and a refusal is no error. On another video driver it asks
// SDL.
void GiveKeyboard(SDL_Window* window);
// Called wherever the program takes events: gives the keyboard to the window that waits for it,
// if it is now viewable.
void GiveKeyboardOnceViewable();
// Raises the window and gives it the keyboard.
void BringToFront(SDL_Window* window);
// A full-screen window, just taken into its display mode or out of it: where no window manager
// takes windows to full screen (SDL asks one to), the window is put over the display's whole area
// at its present mode by the program itself; elsewhere nothing changes.
void CoverDisplayWithoutManager(SDL_Window* window);
// The main window has the keyboard again: a full-screen window that lost its display mode with the
// keyboard takes it back.
void ReturnToDisplayMode();
// Whether the window holds the keyboard as the X server has it now (the window itself, a window
// inside it, its window manager's frame; or the window under the pointer, where the keyboard
// follows the pointer); nothing on another video driver. It never waits on anything but the server.
std::optional<bool> WindowHoldsKeyboard(SDL_Window* window);
// Whether the X server shows the window over the display's whole area at its present mode (true
// also on another video driver, or when it cannot be told).
bool ShownOverDisplay(SDL_Window* window);
// Puts a full-screen window over the display's whole area at its present mode: itself where no
// window manager takes windows to full screen, else by asking the manager for full screen again.
void CoverDisplay(SDL_Window* window);
// Called from the event pumps: a full-screen game whose window does not hold the keyboard gives
// the desktop its mode back, and takes its own mode again, over the whole display, once the window
// holds the keyboard again, whatever SDL reported meanwhile. It asks the X server only where SDL's
// word can be wrong, and then a few times a second: a game played in its mode asks nothing.
void KeepDisplayModeWithKeyboard();
// Called as SDL reports the window hidden or minimised: shown again, it is watched again to cover
// the display, even where no check saw it away (a pump held up as the mode changed, say).
void WindowWentAway();
// Gives the window the program's icon; a window left without one is no error.
void SetProgramIcon(SDL_Window* window);

} // namespace plat::sdl
