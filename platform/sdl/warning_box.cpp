// The warning box as a window of the program's own. SDL's own box draws through a helper process
// and Xlib's locale-bound fonts; this one stays in the program and draws its UTF-8 text with the
// fonts the text module finds, so it shows in every build, at any moment, in any locale.
#include "platform/sdl/warning_box.h"
#include "platform/common/queue.h"
#include "platform/common/text_internal.h"
#include "platform/sdl/sdl_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::sdl {
namespace {

constexpr int Margin = 20;
constexpr int IconSize = 32;
constexpr int IconGap = 12;
constexpr int MinWidth = 240;
constexpr int BandHeight = 44; // the strip along the bottom that holds the button
constexpr int ButtonW = 88, ButtonH = 26;
constexpr int FontHeight = 16;
SDL_Window* shownBox = nullptr;

// The length of the UTF-8 sequence that starts at text[i]; a byte that starts no valid sequence
// counts as one character of its own.
size_t CharLength(const std::string& text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t n = lead < 0x80             ? 1
               : (lead & 0xE0) == 0xC0 ? 2
               : (lead & 0xF0) == 0xE0 ? 3
               : (lead & 0xF8) == 0xF0 ? 4
                                       : 1;
    if (i + n > text.size())
        return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 1;
    return n;
}

void BreakParagraph(const std::string& para, int maxWidth,
                    const std::function<int(const std::string&)>& width, std::vector<std::string>& lines) {
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        const size_t n = CharLength(para, i);
        std::string longer = line + para.substr(i, n);
        if (line.empty() || width(longer) <= maxWidth) {
            line = std::move(longer);
            i += n;
            continue;
        }
        const size_t blank = line.rfind(' ');
        if (blank != std::string::npos && blank > 0) {
            lines.push_back(line.substr(0, blank));
            line.erase(0, blank + 1);
        } else {
            lines.push_back(line);
            line.clear();
            if (para[i] == ' ')
                i += n; // a blank where the line breaks is not carried over
        }
    }
    lines.push_back(line);
}

Uint32 Rgb(const SDL_Surface* s, int r, int g, int b) {
    return SDL_MapRGB(s->format, Uint8(r), Uint8(g), Uint8(b));
}

void Fill(SDL_Surface* s, const SDL_Rect& r, int red, int green, int blue) {
    SDL_FillRect(s, &r, Rgb(s, red, green, blue));
}

// The warning sign: a yellow triangle with a dark edge and an exclamation mark, smoothed by
// sampling each pixel 4 x 4 times, over a white ground.
void PaintIcon(SDL_Surface* s, const SDL_Rect& at) {
    struct Colour {
        float r, g, b;
    };
    constexpr Colour ground{255, 255, 255}, edge{150, 100, 0}, body{255, 200, 30}, mark{20, 20, 20};
    const float ax = 16, ay = 1.5f, bx = 0.5f, by = 30, cx = 31.5f, cy = 30;
    // Signed distance of (x, y) to the line from p to q, positive on the triangle's side.
    auto distance = [](float x, float y, float px, float py, float qx, float qy, float ox, float oy) {
        float nx = qy - py, ny = px - qx;
        const float len = std::sqrt(nx * nx + ny * ny);
        nx /= len;
        ny /= len;
        const float d = (x - px) * nx + (y - py) * ny;
        const float side = (ox - px) * nx + (oy - py) * ny;
        return side >= 0 ? d : -d;
    };
    for (int py = 0; py < at.h; ++py) {
        for (int px = 0; px < at.w; ++px) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const float x = float(px) + (float(sx) + 0.5f) / 4,
                                y = float(py) + (float(sy) + 0.5f) / 4;
                    const float d = std::min({distance(x, y, ax, ay, bx, by, cx, cy),
                                              distance(x, y, bx, by, cx, cy, ax, ay),
                                              distance(x, y, cx, cy, ax, ay, bx, by)});
                    const bool bar = x >= 14.5f && x < 17.5f && y >= 10 && y < 22;
                    const bool dot = x >= 14.5f && x < 17.5f && y >= 24 && y < 27;
                    const Colour c = d < 0 ? ground : d < 1.5f ? edge : (bar || dot) ? mark : body;
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            }
            const SDL_Rect pixel{at.x + px, at.y + py, 1, 1};
            Fill(s, pixel, int(sum.r / 16 + 0.5f), int(sum.g / 16 + 0.5f), int(sum.b / 16 + 0.5f));
        }
    }
}

void PaintRun(SDL_Surface* s, TTF_Font* font, const std::string& run, int x, int y) {
    if (run.empty())
        return;
    if (SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, run.c_str(), SDL_Color{0, 0, 0, 255})) {
        SDL_Rect to{x, y, drawn->w, drawn->h};
        SDL_BlitSurface(drawn, nullptr, s, &to);
        SDL_FreeSurface(drawn);
    }
}

bool Inside(const SDL_Rect& r, int x, int y) {
    const SDL_Point p{x, y};
    return SDL_PointInRect(&p, &r);
}

} // namespace

SDL_Window* ShownWarningBox() {
    return shownBox;
}

BoxLayout LayOutBox(const char* text, int maxTextWidth, int lineHeight,
                    const std::function<int(const std::string&)>& width) {
    BoxLayout l;
    l.lineHeight = lineHeight;
    const std::string all = text ? text : "";
    size_t start = 0;
    for (;;) {
        const size_t end = all.find('\n', start);
        std::string para = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!para.empty() && para.back() == '\r')
            para.pop_back();
        BreakParagraph(para, maxTextWidth, width, l.lines);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    int textW = 0;
    for (const std::string& line : l.lines)
        textW = std::max(textW, width(line));
    const int textH = int(l.lines.size()) * lineHeight;
    l.icon = SDL_Rect{Margin, Margin, IconSize, IconSize};
    l.text =
        SDL_Rect{Margin + IconSize + IconGap, Margin + std::max(0, (IconSize - textH) / 2), textW, textH};
    const int contentH = Margin + std::max(IconSize, textH) + Margin;
    l.w = std::max(MinWidth, l.text.x + textW + Margin);
    l.h = contentH + BandHeight;
    l.button = SDL_Rect{l.w - 12 - ButtonW, contentH + (BandHeight - ButtonH) / 2, ButtonW, ButtonH};
    return l;
}

SDL_Point PlaceBox(int w, int h, const SDL_Rect* owner, const SDL_Rect& area) {
    const SDL_Rect& over = owner ? *owner : area;
    const auto fit = [](int centre, int size, int from, int span) {
        const int at = centre - size / 2;
        return size >= span ? from : std::clamp(at, from, from + span - size);
    };
    return SDL_Point{fit(over.x + over.w / 2, w, area.x, area.w),
                     fit(over.y + over.h / 2, h, area.y, area.h)};
}

void PaintBox(SDL_Surface* s, const BoxLayout& l, TTF_Font* font, bool pressed) {
    Fill(s, SDL_Rect{0, 0, l.w, l.h - BandHeight}, 255, 255, 255);
    Fill(s, SDL_Rect{0, l.h - BandHeight, l.w, BandHeight}, 240, 240, 240);
    PaintIcon(s, l.icon);
    for (size_t i = 0; i < l.lines.size(); ++i)
        PaintRun(s, font, l.lines[i], l.text.x, l.text.y + int(i) * l.lineHeight);
    // The OK button, the box's default: a blue edge round a grey face (light blue while held).
    const SDL_Rect& b = l.button;
    Fill(s, b, 0, 120, 215);
    const SDL_Rect face{b.x + 2, b.y + 2, b.w - 4, b.h - 4};
    if (pressed)
        Fill(s, face, 204, 228, 247);
    else
        Fill(s, face, 225, 225, 225);
    int okW = 0, okH = 0;
    if (TTF_SizeUTF8(font, "OK", &okW, &okH) == 0)
        PaintRun(s, font, "OK", b.x + (b.w - okW) / 2, b.y + (b.h - okH) / 2);
}

BoxEnd RunWarningBox(const char* caption, const char* text,
                     const std::function<void(SDL_Window* box, const BoxLayout&)>& shown) {
    FontDesc desc{};
    std::strcpy(desc.faceName, "標準ゴシック");
    desc.height = FontHeight;
    desc.weight = 400;
    Font* fontObject = CreateFont(desc);
    TTF_Font* font = detail::FontFace(fontObject);
    if (!font) {
        DeleteFont(fontObject);
        return BoxEnd::Failed;
    }

    SDL_Window* owner = MainWindow();
    const bool ownerShown = owner && (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN);
    int display = ownerShown ? SDL_GetWindowDisplayIndex(owner) : 0;
    display = std::max(display, 0);
    SDL_Rect area{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0)
        SDL_GetDisplayBounds(display, &area);
    SDL_Rect ownerRect{};
    if (ownerShown) {
        SDL_GetWindowPosition(owner, &ownerRect.x, &ownerRect.y);
        SDL_GetWindowSize(owner, &ownerRect.w, &ownerRect.h);
    }
    const SDL_Rect* over = ownerShown ? &ownerRect : nullptr;

    const auto width = [font](const std::string& run) {
        int w = 0, h = 0;
        return run.empty() || TTF_SizeUTF8(font, run.c_str(), &w, &h) != 0 ? 0 : w;
    };
    const int maxTextWidth = std::max(160, area.w * 5 / 8 - (Margin + IconSize + IconGap + Margin));
    const BoxLayout layout =
        LayOutBox(text, maxTextWidth, std::max(TTF_FontLineSkip(font), TTF_FontHeight(font)), width);

    // The box paints into its window's own surface, kept in plain memory: a surface kept as a
    // texture would have SDL make the window anew (now and whenever the surface is remade),
    // losing its owner and stacking. The program draws into no other window's surface.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    const SDL_Point at = PlaceBox(layout.w, layout.h, over, area);
    SDL_Window* box = SDL_CreateWindow(caption, at.x, at.y, layout.w, layout.h,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!box) {
        DeleteFont(fontObject);
        return BoxEnd::Failed;
    }
    if (ownerShown)
        SDL_SetWindowModalFor(box, owner);
    IgnoringXErrors(box, [box] { SDL_ShowWindow(box); });
    shownBox = box;
    // Where a window manager frames the box, the whole frame is kept on the display.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(box, &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0) {
        const SDL_Point framed = PlaceBox(layout.w + left + right, layout.h + top + bottom, over, area);
        IgnoringXErrors(box, [&] { SDL_SetWindowPosition(box, framed.x + left, framed.y + top); });
    }
    // The keyboard once the box can take it: under a window manager that maps its frame later,
    // the box is not yet viewable here.
    BringToFront(box);

    // The player needs the pointer to reach the box: a hidden cursor shows and the confinement
    // to the main window is let go until the box closes.
    const int cursorWas = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    if (owner)
        SDL_SetWindowMouseRect(owner, nullptr);

    const Uint32 boxId = SDL_GetWindowID(box);
    const Uint32 ownerId = owner ? SDL_GetWindowID(owner) : 0;
    // The program counts as active while its main window or the box has the keyboard; moving the
    // focus between the two is no change of activation.
    bool appActive = owner && SDL_GetKeyboardFocus() == owner;
    bool pressed = false, tracking = false, spaceDown = false;
    const auto paint = [&] {
        if (SDL_Surface* s = SDL_GetWindowSurface(box)) {
            PaintBox(s, layout, font, pressed || spaceDown);
            SDL_UpdateWindowSurface(box);
        }
    };
    paint();
    if (shown)
        shown(box, layout);

    BoxEnd end = BoxEnd::Answered;
    for (bool done = false; !done;) {
        PollInstanceRequests();
        RepaintIfIdle(); // the game's window, where another window uncovered it
        SDL_Event e;
        if (!NextEvent(e)) {
            SDL_Delay(WaitStepMs);
            continue;
        }
        const bool wasPressed = pressed || spaceDown;
        switch (e.type) {
        case SDL_QUIT:
            // Straight into the program's own queue, where the loading that raised the box looks
            // for it before its next step: pushed back into SDL's queue, it could wait there
            // unseen behind SDL's own bookkeeping while the next box came up.
            detail::PushInput(Message{WM_CLOSE, 0, 0});
            end = BoxEnd::Quit;
            done = true;
            break;
        case SDL_KEYDOWN: // the keyboard is the box's, whichever window has the focus
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                e.key.keysym.sym == SDLK_ESCAPE)
                done = true;
            else if (e.key.keysym.sym == SDLK_SPACE)
                spaceDown = true;
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_SPACE && spaceDown)
                done = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID == boxId && e.button.button == SDL_BUTTON_LEFT &&
                Inside(layout.button, e.button.x, e.button.y))
                tracking = pressed = true;
            break;
        case SDL_MOUSEMOTION:
            if (tracking && e.motion.windowID == boxId)
                pressed = Inside(layout.button, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (tracking && e.button.button == SDL_BUTTON_LEFT) {
                tracking = false;
                done = e.button.windowID == boxId && Inside(layout.button, e.button.x, e.button.y);
                pressed = false;
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID == boxId) {
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    done = true;
                else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    paint();
            } else if (e.window.windowID == ownerId || e.window.windowID == 0) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    // Activating the disabled owner brings its box to the front instead.
                    BringToFront(box);
                } else if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) {
                    TranslateForDisabledOwner(e);
                }
            }
            break;
        default:
            if (e.type >= SDL_USEREVENT)
                TranslateForDisabledOwner(e); // messages posted to the main window
            break;
        }
        if ((pressed || spaceDown) != wasPressed && !done)
            paint();
        SDL_Window* focus = SDL_GetKeyboardFocus();
        const bool active = focus && (focus == box || focus == owner);
        if (active != appActive && !done) {
            appActive = active;
            detail::SendToWindow(WM_ACTIVATEAPP, active ? 1 : 0, 0);
        }
    }

    shownBox = nullptr;
    SDL_DestroyWindow(box);
    DeleteFont(fontObject);
    SDL_ShowCursor(cursorWas);
    // A box the player answered was the active window, whatever SDL reports: SDL holds focus
    // changes back for a moment after a display mode change (a full-screen game steps out of its
    // mode for the box), and a box answered within it would leave the game without the keyboard,
    // waiting inactive where no window manager hands the keyboard back.
    if (ownerShown && (appActive || end == BoxEnd::Answered))
        BringToFront(owner);
    ApplyCursorClip();
    return end;
}

} // namespace plat::sdl
