// Text in the full-screen layout is drawn where it is put, the side areas included.
#include "support/draw_fixtures.h"

using namespace drawtest;

using WideTextTest = DisplayTest;

TEST_F(WideTextTest, LineInTheSideAreaIsDrawn) {
    qeDraw::ClearBackBuffer();
    qeDraw::DrawTextLine(20, 300, "SIDE");
    EXPECT_EQ(BackPixel(20, 300), 0x00000080u);
    qeDraw::DrawTextLine(FieldX0 + 60, 180, "FIELD");
    EXPECT_EQ(BackPixel(FieldX0 + 60, 180), 0x00000080u);
}
