// Width and height of every picture the game loads, keyed by its path under the program directory.
// Each size covers every source rectangle the game draws from the picture (cells side by side for
// sheets and animation strips); pictures the game loads but never draws get a small size of their kind.
// The generator draws each picture at exactly this size, and the asset tests hold the files to it.
#pragma once

#include <string_view>

struct PictureSize {
    std::string_view path;
    int width;
    int height;
};

// clang-format off
inline constexpr PictureSize kPictureSizes[] = {
    // Coins and the coin sparkle (ten 80 x 80 frames).
    {"IMAGE/COIN1.BMP", 30, 30},
    {"IMAGE/COIN2.BMP", 30, 30},
    {"IMAGE/COINBK1.BMP", 800, 80},
    // Explosion sheets: cells side by side.
    {"IMAGE/ZBAK1B.BMP", 600, 60},    // 10 x (60 x 60), boss defeat, small
    {"IMAGE/ZBAK2B.BMP", 800, 80},    // 10 x (80 x 80)
    {"IMAGE/ZBAK3B.BMP", 800, 80},    // 10 x (80 x 80), also the bosses' falling rocks
    {"IMAGE/ZBAK4B.BMP", 800, 80},
    {"IMAGE/ZBAK5B.BMP", 600, 60},
    {"IMAGE/ZBAK6B.BMP", 400, 40},    // 10 x (40 x 40)
    {"IMAGE/BBAK1B.BMP", 640, 160},   // 4 x (160 x 160), boss bursts
    {"IMAGE/HOMINGL1.BMP", 30, 30},
    // Laser: sixteen frames, left half (0..120) and right half (120..240); spare frame sets.
    {"IMAGE/MYRCL51.BMP", 120, 140},
    {"IMAGE/MYRCL52.BMP", 120, 140},
    {"IMAGE/MYRCL53.BMP", 120, 140},
    {"IMAGE/MYRCL54.BMP", 120, 140},
    {"IMAGE/MYRCL55.BMP", 120, 140},
    {"IMAGE/MYRCL56.BMP", 120, 140},
    {"IMAGE/MYRCL57.BMP", 120, 140},
    {"IMAGE/MYRCL58.BMP", 120, 140},
    {"IMAGE/MYRCL59.BMP", 120, 140},
    {"IMAGE/MYRCL60.BMP", 120, 140},
    {"IMAGE/MYRCL61.BMP", 120, 140},
    {"IMAGE/MYRCL62.BMP", 120, 140},
    {"IMAGE/MYRCL63.BMP", 120, 140},
    {"IMAGE/MYRCL64.BMP", 120, 140},
    {"IMAGE/MYRCL65.BMP", 120, 140},
    {"IMAGE/MYRCL66.BMP", 120, 140},
    {"IMAGE/MYRCL51G.BMP", 240, 280},
    {"IMAGE/MYRCL52G.BMP", 240, 280},
    {"IMAGE/MYRCL53G.BMP", 240, 280},
    {"IMAGE/MYRCL54G.BMP", 240, 280},
    {"IMAGE/MYRCL55G.BMP", 240, 280},
    {"IMAGE/MYRCL56G.BMP", 240, 280},
    {"IMAGE/MYRCL57G.BMP", 240, 280},
    {"IMAGE/MYRCL58G.BMP", 240, 280},
    {"IMAGE/MYRCL59G.BMP", 240, 280},
    {"IMAGE/MYRCL60G.BMP", 240, 280},
    {"IMAGE/MYRCL61G.BMP", 240, 280},
    {"IMAGE/MYRCL62G.BMP", 240, 280},
    {"IMAGE/MYRCL63G.BMP", 240, 280},
    {"IMAGE/MYRCL64G.BMP", 240, 280},
    {"IMAGE/MYRCL65G.BMP", 240, 280},
    {"IMAGE/MYRCL66G.BMP", 240, 280},
    {"IMAGE/MYRCL51TH.BMP", 40, 140},
    {"IMAGE/MYRCL52TH.BMP", 40, 140},
    {"IMAGE/MYRCL53TH.BMP", 40, 140},
    {"IMAGE/MYRCL54TH.BMP", 40, 140},
    {"IMAGE/MYRCL55TH.BMP", 40, 140},
    {"IMAGE/MYRCL56TH.BMP", 40, 140},
    {"IMAGE/MYRCL57TH.BMP", 40, 140},
    {"IMAGE/MYRCL58TH.BMP", 40, 140},
    {"IMAGE/MYRCL59TH.BMP", 40, 140},
    {"IMAGE/MYRCL60TH.BMP", 40, 140},
    {"IMAGE/MYRCL61TH.BMP", 40, 140},
    {"IMAGE/MYRCL62TH.BMP", 40, 140},
    {"IMAGE/MYRCL63TH.BMP", 40, 140},
    {"IMAGE/MYRCL64TH.BMP", 40, 140},
    {"IMAGE/MYRCL65TH.BMP", 40, 140},
    {"IMAGE/MYRCL66TH.BMP", 40, 140},
    {"IMAGE/MYRCL67TH.BMP", 40, 140},
    {"IMAGE/MYRCL68TH.BMP", 40, 140},
    {"IMAGE/MYRCL69TH.BMP", 40, 140},
    {"IMAGE/MYRCL70TH.BMP", 40, 140},
    {"IMAGE/MYRCL71TH.BMP", 40, 140},
    // The ship's explosion: 60 x 60 cells, two rows of eight.
    {"IMAGE/GFBAK1.BMP", 480, 120},
    // A full roll of the ship in twenty steps.
    {"IMAGE/MYME1L1.BMP", 60, 70},
    {"IMAGE/MYME1L2.BMP", 60, 70},
    {"IMAGE/MYME1L3.BMP", 60, 70},
    {"IMAGE/MYME1L4.BMP", 60, 70},
    {"IMAGE/MYME1L5.BMP", 60, 70},
    {"IMAGE/MYME1L6.BMP", 60, 70},
    {"IMAGE/MYME1L7.BMP", 60, 70},
    {"IMAGE/MYME1L8.BMP", 60, 70},
    {"IMAGE/MYME1L9.BMP", 60, 70},
    {"IMAGE/MYME1L10.BMP", 60, 70},
    {"IMAGE/MYME1L11.BMP", 60, 70},
    {"IMAGE/MYME1L12.BMP", 60, 70},
    {"IMAGE/MYME1L13.BMP", 60, 70},
    {"IMAGE/MYME1L14.BMP", 60, 70},
    {"IMAGE/MYME1L15.BMP", 60, 70},
    {"IMAGE/MYME1L16.BMP", 60, 70},
    {"IMAGE/MYME1L17.BMP", 60, 70},
    {"IMAGE/MYME1L18.BMP", 60, 70},
    {"IMAGE/MYME1L19.BMP", 60, 70},
    {"IMAGE/MYME1L20.BMP", 60, 70},
    // The ship: seven 60 x 70 bank frames (3 is level flight); its flame: three 60 x 80 frames.
    {"IMAGE/MYME1.BMP", 420, 70},
    {"IMAGE/MYME1F1.BMP", 180, 80},
    {"IMAGE/OPMY1.BMP", 30, 30},
    {"IMAGE/FRAY1.BMP", 80, 16},      // 5 x (16 x 16) side missiles
    {"IMAGE/FBOM1.BMP", 40, 40},
    // Star streaks (x 139 + 3k, y 70, 3 x 10), small digits (x 7d + 8, y 70, 7 x 10), two labels.
    {"IMAGE/MYMY.BMP", 240, 80},
    {"IMAGE/MYEND.BMP", 60, 70},
    {"IMAGE/MYENDF.BMP", 60, 80},
    {"IMAGE/MYGOODN.BMP", 300, 100},
    {"IMAGE/SUJI09.BMP", 70, 10},
    {"IMAGE/SUJI09_2.BMP", 200, 25},  // 10 x (20 x 25) large digits
    {"IMAGE/RANKING1.BMP", 400, 100},
    {"IMAGE/HAHEN.BMP", 56, 14},
    {"IMAGE/HAHEN2.BMP", 56, 14},     // 14 x 14 particle at (0, 0)
    // Shots and muzzle flashes.
    {"IMAGE/SFLHV1.BMP", 180, 60},
    {"IMAGE/SFLHV2.BMP", 300, 60},
    {"IMAGE/SFLH1.BMP", 60, 60},
    {"IMAGE/MYME1B.BMP", 60, 70},
    {"IMAGE/SFLH2.BMP", 60, 60},
    {"IMAGE/SFLH3.BMP", 60, 60},
    {"IMAGE/SFLH4.BMP", 60, 60},
    {"IMAGE/SFLH5.BMP", 60, 60},
    {"IMAGE/SFLH6.BMP", 60, 60},
    {"IMAGE/SFLH7.BMP", 60, 60},
    {"IMAGE/SFLH8.BMP", 60, 60},
    {"IMAGE/SFLH11.BMP", 60, 60},
    {"IMAGE/SFLH22.BMP", 60, 60},
    {"IMAGE/SFLH33.BMP", 60, 60},
    {"IMAGE/FLHST12.BMP", 70, 50},
    {"IMAGE/FLHST11.BMP", 70, 50},
    {"IMAGE/FLHST2.BMP", 70, 36},
    {"IMAGE/FLHST22.BMP", 124, 70},
    {"IMAGE/FLHST3.BMP", 70, 50},
    {"IMAGE/FLHST33.BMP", 124, 70},
    {"IMAGE/FLW1_3.BMP", 60, 60},
    {"IMAGE/FLW2_1.BMP", 60, 60},
    {"IMAGE/FLW3_2.BMP", 60, 60},
    {"IMAGE/FLW11.BMP", 60, 60},
    {"IMAGE/FLW22.BMP", 60, 60},
    {"IMAGE/FLW33.BMP", 60, 60},
    {"IMAGE/RAY1.BMP", 60, 60},
    {"IMAGE/RAY2.BMP", 60, 60},
    {"IMAGE/RAY11.BMP", 60, 60},
    {"IMAGE/RAY22.BMP", 60, 60},
    {"IMAGE/RAY3.BMP", 30, 30},
    {"IMAGE/RAY4.BMP", 30, 30},
    {"IMAGE/RAY5.BMP", 40, 40},
    {"IMAGE/RAY6.BMP", 50, 50},
    {"IMAGE/RAY7.BMP", 30, 30},
    {"IMAGE/RAY8.BMP", 40, 40},
    {"IMAGE/RAY10.BMP", 50, 50},
    {"IMAGE/SPOWER1.BMP", 60, 60},
    {"IMAGE/FBAK1.BMP", 480, 60},
    // Small enemies (they fly downwards; engines at the top).
    {"IMAGE/ZAKU/SZAK1.BMP", 60, 60},
    {"IMAGE/ZAKU/SZAK6.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK6_1.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK6_2.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK8.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK9.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK10.BMP", 70, 80},
    {"IMAGE/ZAKU/SZAK12.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK13.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK21.BMP", 60, 60},
    {"IMAGE/ZAKU/SZAK22.BMP", 60, 60},
    {"IMAGE/ZAKU/SZAK23.BMP", 60, 60},
    {"IMAGE/ZAKU/SZAK24.BMP", 60, 60},
    {"IMAGE/ZAKU/SZAK30.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK31.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK32.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK33.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK40.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK41.BMP", 80, 80},
    {"IMAGE/ZAKU/SZAK50.BMP", 60, 60},
    {"IMAGE/ZAKU/SZAK51.BMP", 60, 60},
    {"IMAGE/ZAKU/SZAK52.BMP", 60, 60},
    {"IMAGE/ZAKU/SZAK53.BMP", 60, 60},
    {"IMAGE/ZAKU/SZAK54.BMP", 60, 60},
    {"IMAGE/VAL11.BMP", 16, 16},
    {"IMAGE/VAL12.BMP", 16, 16},
    {"IMAGE/VAL13.BMP", 16, 16},
    {"IMAGE/VAL1.BMP", 256, 16},      // 16 x (16 x 16)
    {"IMAGE/VAL2.BMP", 256, 16},
    {"IMAGE/VAL3.BMP", 256, 16},
    {"IMAGE/RPANEL3R.BMP", 60, 50},
    {"IMAGE/RPANEL2R.BMP", 60, 50},
    {"IMAGE/FLZ01_l.BMP", 60, 60},
    {"IMAGE/ROCK1.BMP", 80, 80},
    // Bosses: 1 (440 x 360), 2 (500 x 400, four damage states), 3 (440 x 380, four damage states).
    {"IMAGE/BOSS/BOSS11.BMP", 440, 360},
    {"IMAGE/BOSS/BOSS11_1.BMP", 440, 360},
    {"IMAGE/BOSS/BOSS11_2.BMP", 440, 360},
    {"IMAGE/BOSS/BOSS11_3.BMP", 440, 360},
    {"IMAGE/BOSS/BOSS31.BMP", 220, 180},
    {"IMAGE/BOSS/BOSS41.BMP", 440, 380},
    {"IMAGE/BOSS/BOSS41_1.BMP", 440, 380},
    {"IMAGE/BOSS/BOSS41_2.BMP", 440, 380},
    {"IMAGE/BOSS/BOSS41_3.BMP", 440, 380},
    {"IMAGE/BOSS/BOSS51.BMP", 220, 180},
    {"IMAGE/BOSS/BOSS71.BMP", 500, 400},
    {"IMAGE/BOSS/BOSS71_1.BMP", 500, 400},
    {"IMAGE/BOSS/BOSS71_2.BMP", 500, 400},
    {"IMAGE/BOSS/BOSS71_3.BMP", 500, 400},
    {"IMAGE/BOSS/BOS111.BMP", 480, 480},  // boss 1's warning
    {"IMAGE/BOSS/BOS511.BMP", 240, 240},
    // Enemy bullets.
    {"IMAGE/VAL16241.BMP", 384, 16},  // 24 x (16 x 16)
    {"IMAGE/VAL20241.BMP", 480, 20},  // 24 x (20 x 20)
    {"IMAGE/VALL20.BMP", 20, 20},
    {"IMAGE/VAL201.BMP", 140, 20},    // 7 x (20 x 20)
    {"IMAGE/VAL401.BMP", 200, 40},
    {"IMAGE/VAL402.BMP", 200, 40},    // 5 x (40 x 40)
    {"IMAGE/VAL404.BMP", 280, 40},    // 7 x (40 x 40)
    {"IMAGE/VAL405.BMP", 200, 40},    // 5 x (40 x 40)
    {"IMAGE/VAL40L.BMP", 40, 40},     // drawn 39 x 39
    {"IMAGE/VAL40L1.BMP", 40, 40},
    {"IMAGE/VAL40L2.BMP", 40, 40},
    {"IMAGE/ZAL20.BMP", 20, 20},
    {"IMAGE/VAL15L.BMP", 40, 40},
    {"IMAGE/VAL151L.BMP", 40, 40},
    {"IMAGE/VAL30L.BMP", 40, 40},
    {"IMAGE/VAL20.BMP", 20, 20},
    {"IMAGE/VALARM11.BMP", 150, 180},
    {"IMAGE/VALARM12.BMP", 150, 180},
    {"IMAGE/VALARM31.BMP", 60, 60},
    {"IMAGE/VALARM32.BMP", 60, 60},
    {"IMAGE/VALARM33.BMP", 60, 60},
    {"IMAGE/VALARM34.BMP", 60, 60},
    {"IMAGE/VALARM51.BMP", 60, 60},
    {"IMAGE/VALARM70.BMP", 120, 120},
    {"IMAGE/VALARM7.BMP", 60, 60},
    {"IMAGE/VALARM71.BMP", 120, 120},
    {"IMAGE/VALARM72.BMP", 120, 120},
    {"IMAGE/VALARM73.BMP", 60, 120},
    {"IMAGE/VALARM74.BMP", 60, 60},
    {"IMAGE/VALARM75.BMP", 60, 60},
    {"IMAGE/VAL20w.BMP", 20, 20},
    {"IMAGE/VAL21w.BMP", 20, 20},
    {"IMAGE/VAL30w.BMP", 30, 30},
    {"IMAGE/VALL301.BMP", 30, 30},
    {"IMAGE/VALL3011.BMP", 30, 30},
    {"IMAGE/VALL3013.BMP", 30, 30},
    {"IMAGE/VALL3014.BMP", 30, 30},
    {"IMAGE/VALL3015.BMP", 30, 30},
    {"IMAGE/VALL3016.BMP", 30, 30},
    {"IMAGE/VAL3015A.BMP", 30, 30},
    {"IMAGE/VAL3016A.BMP", 30, 30},
    {"IMAGE/VALL3017.BMP", 30, 30},
    {"IMAGE/VALL3018.BMP", 30, 30},
    {"IMAGE/VAL3017A.BMP", 30, 30},
    {"IMAGE/VAL3018A.BMP", 30, 30},
    {"IMAGE/VALL302.BMP", 30, 30},
    {"IMAGE/VALL3019.BMP", 30, 30},
    {"IMAGE/VALL3020.BMP", 30, 30},
    {"IMAGE/MESO1.BMP", 200, 40},
    {"IMAGE/ZFIRE1.BMP", 400, 70},    // 20 x (20 x 70) engine flames
    {"IMAGE/ZFIRE2.BMP", 400, 70},
    // Scenery: home base, background planes (stacked 440 x 480 tiles), title, ending.
    {"IMAGE/BACK/Kiti01.BMP", 360, 360},
    {"IMAGE/BACK/BBACK1S.BMP", 440, 480},
    {"IMAGE/BACK/BBACK2S.BMP", 440, 480},
    {"IMAGE/BACK/BBACK3S.BMP", 440, 480},
    {"IMAGE/BACK/BBACK4S.BMP", 440, 480},
    {"IMAGE/BACK/BBACK5S.BMP", 440, 480},
    {"IMAGE/BACK/BBACK6S.BMP", 440, 480},
    {"IMAGE/BACK/BBACK8S.BMP", 440, 480},
    {"IMAGE/TITLEC.BMP", 440, 480},
    {"IMAGE/VNCG1.BMP", 440, 480},
    {"IMAGE/VNCG2.BMP", 440, 480},
    {"IMAGE/LEVEL0.BMP", 120, 30},
    {"IMAGE/LEVEL1.BMP", 120, 30},
    {"IMAGE/CONTINU1.BMP", 200, 100},
};
// clang-format on

// The table's entry for a path, or nullptr.
constexpr const PictureSize* FindPictureSize(std::string_view path) {
    for (const PictureSize& s : kPictureSizes) {
        if (s.path == path) {
            return &s;
        }
    }
    return nullptr;
}
