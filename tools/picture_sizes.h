// Width and height of every picture the game loads, keyed by its path under the program directory,
// as the asset table (state/assets.txt) gives them. The generator draws each picture at exactly
// this size, and the asset tests hold the files to it.
#pragma once

#include "state/asset_table.h"

#include <string_view>

struct PictureSize {
    std::string_view path;
    int width;
    int height;
};

#define SKARDEN_PICTURE_SIZE(path, width, height, painter, variant) {path, width, height},
inline constexpr PictureSize kPictureSizes[] = {SKARDEN_PICTURE_FILES(SKARDEN_PICTURE_SIZE)};
#undef SKARDEN_PICTURE_SIZE

// The table's entry for a path, or nullptr.
constexpr const PictureSize* FindPictureSize(std::string_view path) {
    for (const PictureSize& s : kPictureSizes) {
        if (s.path == path) {
            return &s;
        }
    }
    return nullptr;
}
