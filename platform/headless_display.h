// Controls of the headless display, for tests: lost surfaces, failures of the display steps and
// of surface creation, and records of presents, vertical-blank waits and text runs.
#pragma once
#include "platform/display.h"
#include "platform/surface.h"
#include "platform/text.h"
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// Steps of the display set-up that a test can make fail.
enum class DisplayStep {
    Open,
    CooperativeLevel,
    DisplayMode,
    Primary,
    Clipper,
    ClipperWindow,
    PrimaryClipper,
    PixelFormat,
    Count
};

struct DisplayRecord {
    bool open = false;
    bool fullScreenLevel = false; // the cooperative level last set
    int modeW = 0, modeH = 0, modeBpp = 0;
    int modeChanges = 0;
    int modeRestores = 0;
    bool clipper = false; // a clipper exists
    int clippersCreated = 0;
    bool primaryClipped = false;
    int presents = 0;     // presents that reached the screen
    int lostPresents = 0; // presents refused because a surface was lost
    int vsyncWaits = 0;
    int gdiFlips = 0;
    plat::ScreenRect lastSource{};
    plat::ScreenRect lastTarget{};
};

struct TextRun {
    int fontId = 0; // distinct for every font object created
    std::string face;
    int height = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    int x = 0, y = 0;
    std::string text;
    uint32_t textRGB = 0, backRGB = 0;
    bool opaque = false;
    bool drawn = false; // false when the run drew nothing
};

// Frees every surface and font and clears the records and failures (called by headless::Reset).
void ResetDisplay();

// Marks every live surface (the primary included) or one surface lost.
void MarkAllSurfacesLost();
void MarkSurfaceLost(plat::Surface* s);

void FailDisplayStep(DisplayStep step, bool fail = true);
// The n-th surface creation from now (1 = the next one) fails; 0 fails none.
void FailSurfaceCreation(int nth);
int LiveSurfaceCount();
int SurfacesCreated();

const DisplayRecord& Display();
// The presented frame: the primary surface's pixels after the last present (0 when there is none).
plat::Surface* PrimarySurface();
uint32_t PresentedPixel(int x, int y);

const std::vector<TextRun>& TextRuns();
void ClearTextRuns();
int LiveFontCount();

} // namespace headless
