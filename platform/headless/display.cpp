// The headless display: the primary surface is an ordinary surface that holds the presented
// frame; every display step can be made to fail, surfaces can be marked lost, and presents,
// vertical-blank waits and text runs are recorded.
#include "platform/display.h"
#include "platform/common/surface_internal.h"
#include "platform/headless_display.h"

#include <array>

namespace {

// All recorded display state in one static; fail holds one flag per DisplayStep.
struct DisplayState {
    headless::DisplayRecord record;
    std::array<bool, size_t(headless::DisplayStep::Count)> fail{};
    int failCreationIn = 0; // counts down; the creation that brings it to 0 fails
    int created = 0;
    plat::Surface* primary = nullptr;
    bool vsyncPending = false;
    std::vector<headless::TextRun> runs;
};

DisplayState& D() {
    static DisplayState d;
    return d;
}

bool Fails(headless::DisplayStep step) {
    return D().fail[size_t(step)];
}

} // namespace

namespace headless {

// Releases every pool record and every font before clearing the state, so the primary pointer and
// the records reset together.
void ResetDisplay() {
    plat::Surface* pool = plat::detail::SurfacePool();
    for (int i = 0; i < plat::detail::SurfacePoolSize; ++i)
        plat::ReleaseSurface(&pool[i]);
    plat::detail::ReleaseAllFonts();
    D() = DisplayState{};
}

void MarkAllSurfacesLost() {
    plat::Surface* pool = plat::detail::SurfacePool();
    for (int i = 0; i < plat::detail::SurfacePoolSize; ++i)
        if (pool[i].inUse)
            pool[i].lost = true;
}

void MarkSurfaceLost(plat::Surface* s) {
    if (s && s->inUse)
        s->lost = true;
}

// Steps out of range are ignored.
void FailDisplayStep(DisplayStep step, bool fail) {
    if (step < DisplayStep::Count)
        D().fail[size_t(step)] = fail;
}

// A negative count is taken as 0, which fails nothing.
void FailSurfaceCreation(int nth) {
    D().failCreationIn = nth < 0 ? 0 : nth;
}

int LiveSurfaceCount() {
    int n = 0;
    plat::Surface* pool = plat::detail::SurfacePool();
    for (int i = 0; i < plat::detail::SurfacePoolSize; ++i)
        n += pool[i].inUse ? 1 : 0;
    return n;
}

int SurfacesCreated() {
    return D().created;
}

const DisplayRecord& Display() {
    return D().record;
}

plat::Surface* PrimarySurface() {
    return D().primary;
}

// Also 0 when there is no primary surface or the point cannot be read, the same as a black pixel.
uint32_t PresentedPixel(int x, int y) {
    uint32_t rgb = 0;
    if (!plat::GetPixelRGB(D().primary, x, y, &rgb))
        return 0;
    return plat::PixelFromRGB(rgb);
}

const std::vector<TextRun>& TextRuns() {
    return D().runs;
}
// shrink_to_fit also gives back the memory of long recordings.
void ClearTextRuns() {
    D().runs.clear();
    D().runs.shrink_to_fit();
}

int LiveFontCount() {
    return plat::detail::LiveFontCount();
}

} // namespace headless

namespace plat {

namespace detail {

// Counts down to one failure. With nth 3, the first two creations pass and the third is refused;
// after that, every creation passes again. created counts only the creations that pass.
bool SurfaceCreationAllowed() {
    DisplayState& d = D();
    if (d.failCreationIn > 0 && --d.failCreationIn == 0)
        return false;
    ++d.created;
    return true;
}

void NoteTextRun(const TextRunNote& n) {
    headless::TextRun run;
    run.fontId = n.fontId;
    run.face = n.desc->faceName;
    run.height = n.desc->height;
    run.weight = n.desc->weight;
    run.italic = n.desc->italic;
    run.underline = n.desc->underline;
    run.x = n.x;
    run.y = n.y;
    run.text = n.text;
    run.textRGB = n.textRGB;
    run.backRGB = n.backRGB;
    run.opaque = n.opaque;
    run.drawn = n.drawn;
    D().runs.push_back(run);
}

} // namespace detail

bool OpenDisplay() {
    if (Fails(headless::DisplayStep::Open))
        return false;
    D().record.open = true;
    return true;
}

void CloseDisplay() {
    D().record.open = false;
}

bool SetCooperativeLevel(bool fullScreen) {
    if (Fails(headless::DisplayStep::CooperativeLevel))
        return false;
    D().record.fullScreenLevel = fullScreen;
    return true;
}

// Always 32, matching the XRGB format below.
int DesktopDepth() {
    return 32;
}

bool SetDisplayMode(int w, int h, int bitsPerPixel) {
    if (Fails(headless::DisplayStep::DisplayMode))
        return false;
    auto& r = D().record;
    r.modeW = w;
    r.modeH = h;
    r.modeBpp = bitsPerPixel;
    ++r.modeChanges;
    return true;
}

void RestoreDisplayMode() {
    auto& r = D().record;
    r.modeW = r.modeH = r.modeBpp = 0;
    ++r.modeRestores;
}

// The primary surface is an ordinary surface. It is remembered only when creation succeeds.
Surface* CreatePrimarySurface(int w, int h, bool systemMemory) {
    if (Fails(headless::DisplayStep::Primary))
        return nullptr;
    Surface* s = CreateSurface(w, h, systemMemory);
    if (s)
        D().primary = s;
    return s;
}

// The pointer is forgotten before release, so PresentedPixel never reads a released record.
void ReleasePrimarySurface(Surface* primary) {
    if (primary && primary == D().primary)
        D().primary = nullptr;
    ReleaseSurface(primary);
}

bool CreateClipper() {
    if (Fails(headless::DisplayStep::Clipper))
        return false;
    D().record.clipper = true;
    ++D().record.clippersCreated;
    return true;
}

bool SetClipperWindow() {
    return !Fails(headless::DisplayStep::ClipperWindow);
}

bool SetPrimaryClipper(Surface* primary) {
    if (Fails(headless::DisplayStep::PrimaryClipper) || !primary)
        return false;
    D().record.primaryClipped = true;
    return true;
}

void ReleaseClipper() {
    D().record.clipper = false;
    D().record.primaryClipped = false;
}

// The masks describe XRGB with an unused top byte, the layout of every surface here.
bool GetPixelFormat(const Surface* s, PixelFormat* format) {
    if (Fails(headless::DisplayStep::PixelFormat) || !s || !s->inUse || !format)
        return false;
    *format = PixelFormat{32, 0x00FF0000, 0x0000FF00, 0x000000FF};
    return true;
}

void WaitForVerticalBlank() {
    ++D().record.vsyncWaits;
}

// Both rectangles are recorded even for a present refused as lost.
SurfaceResult Present(Surface* primary, Surface* back, const ScreenRect& source, const ScreenRect& target) {
    auto& r = D().record;
    r.lastSource = source;
    r.lastTarget = target;
    if (IsSurfaceLost(primary) || IsSurfaceLost(back)) {
        ++r.lostPresents;
        return SurfaceLost;
    }
    // The picture lands in the primary surface as it would on the screen: at the source
    // rectangle's size, from the primary's top-left (the target's place is the window's).
    SurfaceResult result =
        BltFast(primary, 0, 0, back, source.left, source.top, source.right, source.bottom, false);
    // Only presents whose copy succeeded are counted.
    if (result == SurfaceOk)
        ++r.presents;
    return result;
}

void FlipToGdi() {
    ++D().record.gdiFlips;
}

} // namespace plat
