// Each program's layout: its screen, where the field lies in it, whether it runs full screen and
// where its screen surfaces live. This file is built once per layout file, with that layout's name.
#include "layouts/layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

struct Layout {
    const char* name;
    int width, height;
    int fieldX0;
    bool fullScreen;
    int memoryKind; // 1: video memory allowed, 2: system memory
};

constexpr Layout Layouts[] = {
    {"360x600", 360, 600, 0, false, 1},     {"360x480", 360, 480, 0, false, 1},
    {"640x480", 640, 480, 140, true, 1},    {"800x600", 800, 600, 220, true, 1},
    {"360x600-sys", 360, 600, 0, false, 2}, {"800x600-sys", 800, 600, 220, true, 2},
};

TEST(LayoutTest, TheProgramsLayoutIsItsRowOfTheTable) {
    const std::string name = SKARDEN_LAYOUT_NAME;
    const Layout* row = nullptr;
    for (const Layout& l : Layouts)
        if (name == l.name)
            row = &l;
    ASSERT_NE(row, nullptr) << "no row for layout " << name;
    EXPECT_EQ((std::array{ScreenW, ScreenH, FieldX0, ScreenMemoryKind}),
              (std::array{row->width, row->height, row->fieldX0, row->memoryKind}));
    EXPECT_EQ(IsFullScreenLayout(), row->fullScreen);
}

} // namespace
