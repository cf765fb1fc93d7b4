// The warning box, drawn by the program itself in a window of its own: a warning sign, the text
// and an OK button, centred over the main window (or the screen) and kept wholly on the display.
// It needs no helper process and no locale: its text is UTF-8, drawn with the text module's fonts.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

namespace plat::sdl {

// Where everything sits in the box's window, in its pixels.
struct BoxLayout {
    int w = 0, h = 0;
    SDL_Rect icon{}, text{}, button{};
    int lineHeight = 0;
    std::vector<std::string> lines; // the text broken into lines that fit text.w
};

// Breaks the UTF-8 text into lines no wider than maxTextWidth (as far as one character allows),
// at line feeds, else after the last blank that fits, else between two characters; width gives a
// run's width in pixels.
BoxLayout LayOutBox(const char* text, int maxTextWidth, int lineHeight,
                    const std::function<int(const std::string&)>& width);

// The top-left corner of a w x h box centred over owner (the screen area when owner is nullptr)
// and then moved wholly into area (to its top-left corner where it is larger than area).
SDL_Point PlaceBox(int w, int h, const SDL_Rect* owner, const SDL_Rect& area);

// Paints the whole box; pressed draws the OK button held down.
void PaintBox(SDL_Surface* target, const BoxLayout& layout, TTF_Font* font, bool pressed);

enum class BoxEnd {
    Answered, // OK, Enter, Space, Esc or the box's close button
    Quit,     // the program was asked to quit; WM_CLOSE waits in the message queue
    Failed,   // no box could be made (no font, no window)
};

// Shows the box over the main window and runs its modal loop until it is answered. shown, when
// given, is called once the box is up (tests feed it events from there).
BoxEnd RunWarningBox(const char* caption, const char* text,
                     const std::function<void(SDL_Window* box, const BoxLayout&)>& shown = {});
// The box's window while one is up, else nullptr.
SDL_Window* ShownWarningBox();

} // namespace plat::sdl
