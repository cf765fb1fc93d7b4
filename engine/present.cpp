// The present with its screen transitions.
#include "engine/draw_internal.h"
#include "engine/system.h"
#include "platform/display.h"
#include "platform/random.h"

ScreenTransition screenTransition{};
int vsyncOn = 0;

namespace qeDraw {

namespace {

using namespace detail;

// Kind 3: every row that is not a multiple of c shows the snapshot's row, shifted sideways by
// a random offset between -(N - c + 1) and N - c; one random draw per drawn row, in row order.
void DrawShakingLines(int c, int n) {
    const int span = 2 * (n - c) + 2;
    if (c <= 0 || span <= 0)
        return; // a counter above its step count: no rows (the modulo would divide by zero)
    const int width = ScreenSize.width;
    for (int y = 0; y < ScreenSize.height; ++y) {
        if (y % c == 0)
            continue;
        const int x = plat::Random() % span + c - 1 - n;
        DrawObjectOpaque(x, y, SnapshotSlot, 0, y, width, y + 1);
    }
}

} // namespace

void SetVSync(int on) {
    vsyncOn = on;
}

void PresentFrame() {
    ScreenTransition& t = screenTransition;
    if (t.counter != 0) {
        if (t.kind == TransitionShakingLines)
            DrawShakingLines(t.counter, t.stepCount);
        t.counter += t.direction;
        if (t.direction == -1 && t.counter < 1) {
            t.counter = 0;
            t.direction = 0;
        }
    }
    if (vsyncOn)
        plat::WaitForVerticalBlank();
    const plat::ScreenRect target{presentRect.left, presentRect.top, presentRect.right, presentRect.bottom};
    if (plat::Present(primarySurface, backBuffer, presentSource, target) == plat::SurfaceLost)
        RestoreSurfaces();
}

void StartTransition(TransitionKind kind, int steps) {
    ScreenTransition& t = screenTransition;
    t.kind = kind;
    t.stepCount = steps;
    GrabScreenRect(SnapshotSlot, 0, 0, ScreenSize.width, ScreenSize.height);
    t.counter = steps;
    t.direction = -1;
}

} // namespace qeDraw
