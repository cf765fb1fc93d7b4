// The expected picture of a shaking-lines transition frame, computed from the rule of the transition
// with its own copy of the C-runtime generator (so the test does not lean on plat::Random).
#pragma once
#include "support/draw_fixtures.h"

namespace drawtest {

struct TestRand {
    uint32_t state;
    int Next() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

struct TransitionFrame {
    Picture picture;
    std::vector<int> offsets; // per row: the sideways shift, or INT32_MIN for a row of the new frame
    uint32_t stateAfter;
};

constexpr int NewRow = INT32_MIN;

// Frame with counter c of an N-step transition: the new frame with the snapshot's rows that are
// not multiples of c laid over it, shifted, inside the field only.
inline TransitionFrame ExpectShakingLines(const Picture& snapshot, const Picture& newFrame, int c, int n,
                                          uint32_t stateBefore, int fieldLeft, int fieldRight) {
    TransitionFrame f{newFrame, std::vector<int>(size_t(newFrame.h), NewRow), 0};
    TestRand r{stateBefore};
    for (int y = 0; y < newFrame.h; ++y) {
        if (y % c == 0)
            continue;
        const int x = r.Next() % (2 * (n - c) + 2) + c - 1 - n;
        f.offsets[size_t(y)] = x;
        for (int sx = fieldLeft; sx < fieldRight; ++sx) {
            const int from = sx - x;
            if (from >= 0 && from < snapshot.w)
                f.picture.px[size_t(y) * size_t(f.picture.w) + size_t(sx)] = snapshot.At(from, y);
        }
    }
    f.stateAfter = r.state;
    return f;
}

inline Picture PresentedPicture() {
    return ReadSurface(headless::PrimarySurface());
}

} // namespace drawtest
