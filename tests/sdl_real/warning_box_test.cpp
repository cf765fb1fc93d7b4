// The warning box the program draws itself: how its UTF-8 text is broken into lines, where the box
// goes on the display, that its face draws every character of the engine's texts the same in any
// locale, and how its modal loop answers keys, clicks and a quit while the main window waits.
#include "platform/common/text_internal.h"
#include "platform/messages.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/warning_box.h"
#include "platform/window.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

namespace {

using plat::sdl::BoxEnd;
using plat::sdl::BoxLayout;

// Ten pixels a character, whatever its length in bytes.
int TenPerChar(const std::string& run) {
    int n = 0;
    for (unsigned char c : run)
        n += (c & 0xC0) != 0x80 ? 10 : 0;
    return n;
}

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80             ? 1
                         : (c & 0xE0) == 0xC0 ? 2
                         : (c & 0xF0) == 0xE0 ? 3
                         : (c & 0xF8) == 0xF0 ? 4
                                              : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

TEST(WarningBoxLayout, TextBreaksBetweenCharactersAfterBlanksAndAtLineFeeds) {
    struct Case {
        const char* text;
        int maxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"qeDraw::LoadObject : BMPファイルを読み込めません",
         1000,
         {"qeDraw::LoadObject : BMPファイルを読み込めません"}},
        // Japanese breaks between any two characters, never inside one.
        {"BMPファイルを読み込めません", 60, {"BMPファイ", "ルを読み込め", "ません"}},
        // A blank that fits ends the line and is dropped.
        {"qeSystem::SetWait : ウェイトNoが範囲外です",
         200,
         {"qeSystem::SetWait :", "ウェイトNoが範囲外です"}},
        {"ab cd", 20, {"ab", "cd"}},
        {"abc  de", 30, {"abc", " de"}},
        {"first\nsecond\r\n\nlast", 1000, {"first", "second", "", "last"}},
        // One character wider than the line still gets a line of its own.
        {"両", 5, {"両"}},
        {"", 100, {""}},
        // A stray byte is a character of its own.
        {"a\xFFz", 20, {"a\xFF", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BoxLayout l = plat::sdl::LayOutBox(c.text, c.maxWidth, 18, TenPerChar);
        EXPECT_EQ(l.lines, c.lines);
        for (const std::string& line : l.lines) {
            if (std::strchr(c.text, '\xFF') == nullptr) {
                EXPECT_TRUE(ValidUtf8(line)) << line;
            }
            if (TenPerChar(line) > 10) {
                EXPECT_LE(TenPerChar(line), c.maxWidth) << line;
            }
        }
    }
}

TEST(WarningBoxLayout, IconTextAndButtonSitInsideTheBoxWithoutOverlapping) {
    struct Case {
        const char* text;
        int lines;
    };
    const Case cases[] = {
        {"short", 1}, {"qeDraw::LoadObject : BMPファイルを読み込めません", 1}, {"a\nb\nc\nd", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BoxLayout l = plat::sdl::LayOutBox(c.text, 500, 18, TenPerChar);
        ASSERT_EQ(int(l.lines.size()), c.lines);
        const SDL_Rect whole{0, 0, l.w, l.h};
        SDL_Rect cut;
        for (const SDL_Rect& part : {l.icon, l.text, l.button}) {
            ASSERT_TRUE(SDL_IntersectRect(&part, &whole, &cut));
            EXPECT_TRUE(SDL_RectEquals(&cut, &part));
        }
        EXPECT_FALSE(SDL_HasIntersection(&l.icon, &l.text));
        EXPECT_FALSE(SDL_HasIntersection(&l.text, &l.button));
        EXPECT_EQ(l.text.h, c.lines * 18);
        EXPECT_EQ(l.text.w, [&] {
            int w = 0;
            for (const std::string& line : l.lines)
                w = std::max(w, TenPerChar(line));
            return w;
        }());
        EXPECT_GE(l.w, l.text.x + l.text.w);
        EXPECT_GE(l.w, 240);
    }
}

TEST(WarningBoxPlace, CentredOverTheOwnerAndKeptWhollyOnTheDisplay) {
    struct Case {
        const char* name;
        int w, h;
        bool hasOwner;
        SDL_Rect owner, area;
        SDL_Point at;
    };
    const SDL_Rect screen{0, 0, 1024, 768};
    const Case cases[] = {
        {"windowed game centred on 1024x768", 468, 116, true, {332, 84, 360, 600}, screen, {278, 326}},
        {"full-screen game", 468, 116, true, {0, 0, 1024, 768}, screen, {278, 326}},
        {"no window: the screen's centre", 400, 100, false, {}, screen, {312, 334}},
        {"game near the right edge", 468, 116, true, {900, 100, 360, 600}, screen, {556, 342}},
        {"game past the left and top edges", 468, 116, true, {-300, -500, 360, 600}, screen, {0, 0}},
        {"game below the bottom edge", 468, 116, true, {100, 700, 360, 600}, screen, {46, 652}},
        {"a box larger than the display", 1100, 800, true, {332, 84, 360, 600}, screen, {0, 0}},
        {"second display to the right",
         468,
         116,
         true,
         {1100, 50, 360, 600},
         {1024, 0, 800, 600},
         {1046, 292}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SDL_Point at = plat::sdl::PlaceBox(c.w, c.h, c.hasOwner ? &c.owner : nullptr, c.area);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
    }
}

// The box's face, as the box opens it.
class BoxFaceTest : public testing::Test {
  protected:
    void SetUp() override {
        plat::FontDesc desc{};
        std::strcpy(desc.faceName, "標準ゴシック");
        desc.height = 16;
        desc.weight = 400;
        font_ = plat::CreateFont(desc);
        face_ = plat::detail::FontFace(font_);
        ASSERT_NE(face_, nullptr) << "no Gothic face with Japanese characters (fonts-ipafont-gothic)";
    }
    void TearDown() override { plat::DeleteFont(font_); }

    // The box painted onto a surface of its own size.
    SDL_Surface* Painted(const BoxLayout& l) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, l.w, l.h, 32, SDL_PIXELFORMAT_RGB888);
        if (s)
            plat::sdl::PaintBox(s, l, face_, false);
        return s;
    }
    BoxLayout Layout(const char* text) {
        return plat::sdl::LayOutBox(text, 556, TTF_FontLineSkip(face_), [this](const std::string& run) {
            int w = 0, h = 0;
            return run.empty() || TTF_SizeUTF8(face_, run.c_str(), &w, &h) != 0 ? 0 : w;
        });
    }

    plat::Font* font_ = nullptr;
    TTF_Font* face_ = nullptr;
};

TEST_F(BoxFaceTest, EveryCharacterOfTheEngineTextsIsInTheFace) {
    const char* texts[] = {
        "エラー発生",
        "qeDraw::Screen : DirectDrawが使用できません",
        "フルスクリーン化できません解像度が変更表画面が生成裏画面クリップにウィンドウハンドルを設定",
        "Bufferスプライト Screenスプライト Fontバッファスプライト ピクセル情報が取得",
        "qeDraw::LoadObject : ファイル名またはリソース名が長すぎます オブジェクト数が多過ぎます",
        "qeDraw::LoadObject : BMPファイルを読み込めません",
        "qeSound::LoadObject : ミックス数が多過ぎます WAVEリソースが見つかりません サウンドバッファ",
        "qeSystem::SetWait : ウェイトNoが範囲外です",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Decoded from UTF-8 here, one code point at a time.
        for (size_t i = 0; text[i] != '\0';) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            Uint32 cp = c;
            size_t n = 1;
            if (c >= 0xF0)
                cp = c & 0x07, n = 4;
            else if (c >= 0xE0)
                cp = c & 0x0F, n = 3;
            else if (c >= 0xC0)
                cp = c & 0x1F, n = 2;
            for (size_t k = 1; k < n; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            EXPECT_NE(TTF_GlyphIsProvided32(face_, cp), 0) << "U+" << std::hex << cp;
            i += n;
        }
    }
}

// The same picture in the C locale as in a UTF-8 one: nothing on the way from the text to the
// pixels reads the locale.
TEST_F(BoxFaceTest, TheBoxLooksTheSameInAnyLocale) {
    const char* text = "qeDraw::LoadObject : BMPファイルを読み込めません";
    const std::string was = std::setlocale(LC_ALL, nullptr);
    std::vector<std::vector<Uint32>> pictures;
    for (const char* locale : {"C", "C.UTF-8", "POSIX"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue;
        const BoxLayout l = Layout(text);
        ASSERT_EQ(l.lines.size(), 1u);
        SDL_Surface* s = Painted(l);
        ASSERT_NE(s, nullptr);
        const auto* px = static_cast<const Uint32*>(s->pixels);
        pictures.emplace_back(px, px + size_t(s->pitch / 4) * size_t(s->h));
        SDL_FreeSurface(s);
    }
    std::setlocale(LC_ALL, was.c_str());
    ASSERT_GE(pictures.size(), 2u);
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_EQ(pictures[i], pictures[0]);
}

// Every character of the text leaves ink: a Japanese character that the face drew as a blank or
// a box of its own would leave the part of the line it stands for empty or alike.
TEST_F(BoxFaceTest, TheTextIsDrawnInkedWhereItsCharactersStand) {
    const char* text = "qeDraw::LoadObject : BMPファイルを読み込めません";
    const BoxLayout l = Layout(text);
    SDL_Surface* s = Painted(l);
    ASSERT_NE(s, nullptr);
    const auto dark = [s](int x, int y) {
        const Uint32 p = static_cast<const Uint32*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
        return ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128;
    };
    // Each character's advance along the line, measured in the face.
    std::string before;
    for (size_t i = 0; text[i] != '\0';) {
        size_t n = 1;
        while ((static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        const std::string ch(text + i, n);
        int x0 = 0, x1 = 0, h = 0;
        TTF_SizeUTF8(face_, before.c_str(), &x0, &h);
        before += ch;
        TTF_SizeUTF8(face_, before.c_str(), &x1, &h);
        i += n;
        if (ch == " ")
            continue;
        int ink = 0;
        for (int y = l.text.y; y < l.text.y + l.lineHeight; ++y)
            for (int x = l.text.x + x0; x < l.text.x + x1; ++x)
                ink += dark(x, y) ? 1 : 0;
        EXPECT_GT(ink, 3) << "character " << ch << " at " << x0;
    }
    // The warning sign and the OK button are there too.
    int signInk = 0;
    for (int y = l.icon.y; y < l.icon.y + l.icon.h; ++y)
        for (int x = l.icon.x; x < l.icon.x + l.icon.w; ++x)
            signInk += dark(x, y) ? 1 : 0;
    EXPECT_GT(signInk, 20);
    SDL_FreeSurface(s);
}

// The modal loop, on SDL's dummy video driver: the events a player or the system would cause
// are pushed once the box is up.
struct Seen {
    uint32_t message;
    uintptr_t wParam;
    bool duringBox;
};
std::vector<Seen> seen;
bool boxUp = false;

intptr_t RecordingProc(uint32_t message, uintptr_t wParam, intptr_t) {
    seen.push_back(Seen{message, wParam, boxUp});
    return 0;
}

class WarningBoxLoopTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(plat::CreateMainWindow("owner", 360, 600, false, &RecordingProc));
        Queued();
        seen.clear();
    }
    void TearDown() override {
        plat::DestroyMainWindow();
        Queued();
    }

    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint32 windowID) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowID;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        return e;
    }
    static SDL_Event Button(Uint32 type, Uint32 windowID, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 event, Uint32 windowID, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = windowID;
        e.window.data1 = data1;
        e.window.data2 = data2;
        return e;
    }
    static Uint32 OwnerId() { return SDL_GetWindowID(plat::sdl::MainWindow()); }

    // Shows the box, pushes what make(box id, layout) gives, and returns how the box ended.
    // A box that never closes would hold the test: after a generous bound a quit ends it, and the
    // test sees Quit instead of what it expected.
    static Uint32 QuitLater(Uint32, void*) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return 0;
    }
    template <class Make> static BoxEnd Run(Make make) {
        const SDL_TimerID bound = SDL_AddTimer(30000, &QuitLater, nullptr);
        boxUp = true;
        const BoxEnd end =
            plat::sdl::RunWarningBox("エラー発生", "qeDraw::LoadObject : BMPファイルを読み込めません",
                                     [&](SDL_Window* box, const BoxLayout& l) {
                                         for (const SDL_Event& e : make(SDL_GetWindowID(box), l))
                                             Push(e);
                                     });
        boxUp = false;
        SDL_RemoveTimer(bound);
        return end;
    }
    // The messages that reached the queue for the main loop. SDL hands out what was pushed after
    // a poll began at the next poll, so the queue counts as drained when two polls in a row find
    // nothing.
    static std::vector<uint32_t> Queued() {
        std::vector<uint32_t> out;
        Message m;
        for (int empty = 0; empty < 2;) {
            if (plat::PeekMessage(m)) {
                out.push_back(m.message);
                empty = 0;
            } else {
                ++empty;
            }
        }
        return out;
    }
};

TEST_F(WarningBoxLoopTest, EachWayOfAnsweringClosesTheBox) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> (*events)(Uint32 box, const BoxLayout& l);
    };
    const Case cases[] = {
        {"Enter",
         [](Uint32, const BoxLayout&) { return std::vector<SDL_Event>{Key(SDL_KEYDOWN, SDLK_RETURN, 0)}; }},
        {"keypad Enter",
         [](Uint32 box, const BoxLayout&) {
             return std::vector<SDL_Event>{Key(SDL_KEYDOWN, SDLK_KP_ENTER, box)};
         }},
        {"Esc", [](Uint32 box,
                   const BoxLayout&) { return std::vector<SDL_Event>{Key(SDL_KEYDOWN, SDLK_ESCAPE, box)}; }},
        {"Space pressed and let go",
         [](Uint32 box, const BoxLayout&) {
             return std::vector<SDL_Event>{Key(SDL_KEYDOWN, SDLK_SPACE, box),
                                           Key(SDL_KEYUP, SDLK_SPACE, box)};
         }},
        {"a click on OK",
         [](Uint32 box, const BoxLayout& l) {
             const int x = l.button.x + 1, y = l.button.y + l.button.h - 2;
             return std::vector<SDL_Event>{Button(SDL_MOUSEBUTTONDOWN, box, x, y),
                                           Button(SDL_MOUSEBUTTONUP, box, x, y)};
         }},
        {"the box's close button",
         [](Uint32 box, const BoxLayout&) {
             return std::vector<SDL_Event>{WindowEvent(SDL_WINDOWEVENT_CLOSE, box)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.events), BoxEnd::Answered);
        // What answered the box is not the game's: no key or click reaches the main loop.
        for (uint32_t m : Queued())
            EXPECT_TRUE(m != WM_KEYDOWN && m != WM_KEYUP && m != WM_LBUTTONDOWN && m != WM_LBUTTONUP) << m;
    }
}

// Keys other than the answers, clicks beside the button or on the main window, a press on OK let
// go elsewhere and the main window's close box leave the box up (the Enter at the end closes
// it); none of them reaches the game, while the main window's move and the music's end reach its
// window procedure while the box is still up.
TEST_F(WarningBoxLoopTest, TheOwnerGetsNoInputButItsMovesAndMusicNotices) {
    const BoxEnd end = Run([](Uint32 box, const BoxLayout& l) {
        const Uint32 owner = OwnerId();
        const int bx = l.button.x + l.button.w / 2, by = l.button.y + l.button.h / 2;
        plat::sdl::PostInputFromAnyThread(Message{MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0});
        return std::vector<SDL_Event>{
            Key(SDL_KEYDOWN, SDLK_a, box),
            Key(SDL_KEYUP, SDLK_a, box),
            Key(SDL_KEYDOWN, SDLK_LEFT, owner),
            Key(SDL_KEYUP, SDLK_SPACE, owner), // a Space let go that was never pressed here
            Button(SDL_MOUSEBUTTONDOWN, box, l.button.x - 5, by),
            Button(SDL_MOUSEBUTTONUP, box, l.button.x - 5, by),
            Button(SDL_MOUSEBUTTONDOWN, box, bx, by),
            Button(SDL_MOUSEBUTTONUP, box, l.button.x - 5, by),
            Button(SDL_MOUSEBUTTONDOWN, owner, 10, 10),
            Button(SDL_MOUSEBUTTONUP, owner, 10, 10),
            WindowEvent(SDL_WINDOWEVENT_CLOSE, owner),
            WindowEvent(SDL_WINDOWEVENT_ENTER, owner),
            WindowEvent(SDL_WINDOWEVENT_MOVED, owner, 40, 50),
            WindowEvent(SDL_WINDOWEVENT_MOVED, box, 70, 80), // the box's own move is not the game's
            Key(SDL_KEYDOWN, SDLK_RETURN, box),
        };
    });
    EXPECT_EQ(end, BoxEnd::Answered);
    bool moved = false, noticed = false;
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.duringBox) << s.message;
        EXPECT_TRUE(s.message < WM_KEYDOWN || s.message > WM_RBUTTONDBLCLK) << s.message;
        EXPECT_NE(s.message, WM_CLOSE);
        EXPECT_NE(s.message, WM_SETCURSOR);
        if (s.message == WM_MOVE)
            moved = true;
        if (s.message == MM_MCINOTIFY && s.wParam == MCI_NOTIFY_SUCCESSFUL)
            noticed = true;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(noticed);
    std::vector<uint32_t> queued = Queued();
    for (uint32_t m : queued)
        EXPECT_TRUE(m < WM_KEYDOWN || m > WM_RBUTTONDBLCLK) << m;
    EXPECT_EQ(std::count(queued.begin(), queued.end(), WM_CLOSE), 0);
}

// A quit asked for while the box is up (SIGINT, SIGTERM, the session ending) closes the box and
// stays pending: the very next look for a close (as the loading makes before each picture) finds
// it, and the main loop ends the game.
TEST_F(WarningBoxLoopTest, AQuitClosesTheBoxAndStaysPending) {
    const BoxEnd end = Run([](Uint32, const BoxLayout&) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        return std::vector<SDL_Event>{quit};
    });
    EXPECT_EQ(end, BoxEnd::Quit);
    EXPECT_TRUE(plat::InputWaiting(WM_CLOSE, 0));
    const std::vector<uint32_t> queued = Queued();
    EXPECT_EQ(std::count(queued.begin(), queued.end(), WM_CLOSE), 1);
}

} // namespace
