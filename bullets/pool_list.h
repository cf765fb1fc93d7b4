// The catalogue of the bullet pools, one row per pool in the order in which each stage moves and
// draws them, then the two pools of the small enemies' shots:
//   X(id, record type, records, mover, drawer, picture and cells, launcher, sequencer)
// The families are named without the pool id; a pool's members are <family>_<id>. None marks a
// pool that has no launcher or no sequencer: nothing ever fills it, or its scene fires it directly.
// Pictures and cells, as the drawer cuts them (left, top, right, bottom; right and bottom exclusive):
//   CELL(picture, l, t, r, b)            one fixed cell
//   CELL_R6(picture, record 6's picture, l, t, r, b)   the same cell, record 6 from its own picture
//   STRIP(picture, w, h, n)              n cells of w x h side by side from the left edge
//   CELLS(picture, l, t, r, b, n, step)  n cells, each step pixels right of the one before
//   BY_KIND                              drawn by the pool's own rules
#pragma once

// clang-format off
#define SKARDEN_BULLET_POOLS(X) \
    X(S1P01, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VALARM11, 0, 0, 150, 180),            None,               None) \
    X(S1P02, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VALARM12, 0, 0, 150, 180),            None,               None) \
    X(S1P03, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S1P04, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S1P05, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S1P06, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S1P07, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S1P08, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S1P09, AimedFanBulletShort, 20,  MoveAngledBullets,   DrawFlaggedPool,    CELL(VALL20, 0, 0, 20, 20),                None,               None) \
    X(S1P10, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S1P11, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S1P12, AimedBullet,         5,   MoveStreamBullets,   DrawAnimatedPool,   STRIP(VAL201, 20, 20, 7),                  None,               None) \
    X(S1P13, AimedBullet,         5,   MoveStreamBullets,   DrawAnimatedPool,   STRIP(VAL201, 20, 20, 7),                  None,               None) \
    X(S1P14, AimedFanBullet,      25,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnFanBullet,     RunTimedVolley) \
    X(S1P15, AimedFanBullet,      25,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L, 0, 0, 39, 39),                SpawnFanBullet,     RunTimedVolley) \
    X(S1P16, AimedFanBullet,      35,  MoveAngledBullets,   DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnFanBullet,     RunTimedVolley) \
    X(S1P17, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnPairBullets,   RunTimedVolley) \
    X(S1P18, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnPairBullets,   RunTimedVolley) \
    X(S1P19, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VAL405, 120, 0, 160, 40),             SpawnPairBullets,   RunTimedVolley) \
    X(S1P20, FallingBullet,       20,  MoveFallingBullets,  DrawFanPool,        CELLS(VAL405, 80, 0, 120, 40, 2, 80),      SpawnPairBullets,   RunTimedVolley) \
    X(S1P21, FallingBullet,       30,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnArcBullets,    RunTimedVolley) \
    X(S1P22, FallingBullet,       30,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnArcBullets,    RunTimedVolley) \
    X(S1P23, FallingBullet,       35,  MoveFallingBullets,  DrawFanPool,        STRIP(VAL404, 40, 40, 7),                  SpawnArcBullets,    RunTimedVolley) \
    X(S1P24, FallingBullet,       2,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S1P25, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S1P26, FallingBullet,       4,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S1P27, AimedFanBullet,      35,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnFanBullet,     RunTimedVolley) \
    X(S1P28, AimedFanBullet,      36,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnSpiralBullet,  RunSpiralStream) \
    X(S1P29, AimedFanBullet,      36,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnSpiralBullet,  RunSpiralStream) \
    X(S1P30, AimedFanBullet,      36,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnSpiralBullet,  RunSpiralStream) \
    X(S1P31, AimedFanBullet,      36,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnSpiralBullet,  RunSpiralStream) \
    X(S1P32, AimedFanBullet,      36,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnSpiralBullet,  RunSpiralStream) \
    X(S1P33, AimedFanBullet,      36,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnSpiralBullet,  RunSpiralStream) \
    X(S1P34, AimedFanBullet,      108, MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S1P35, AimedFanBullet,      108, MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S1P36, AimedFanBullet,      108, MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S1P37, AimedFanBullet,      108, MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S1P38, AimedFanBullet,      108, MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S1P39, AimedFanBullet,      108, MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S2P01, FallingBullet,       20,  MoveDriftingBullets, DrawStaticPool,     CELL(VALARM71, 0, 0, 120, 120),            None,               None) \
    X(S2P02, FallingBullet,       20,  MoveDriftingBullets, DrawStaticPool,     CELL(VALARM72, 0, 0, 120, 120),            None,               None) \
    X(S2P03, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VALARM70, 0, 0, 120, 120),            None,               None) \
    X(S2P04, FallingBullet,       20,  MoveDriftingBullets, DrawStaticPool,     CELL(VALARM74, 0, 0, 60, 60),              None,               None) \
    X(S2P05, FallingBullet,       20,  MoveDriftingBullets, DrawStaticPool,     CELL(VALARM75, 0, 0, 60, 60),              None,               None) \
    X(S2P06, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VALARM73, 0, 0, 60, 120),             None,               None) \
    X(S2P07, FallingBullet,       20,  MoveDriftingBullets, DrawStaticPool,     CELL(VALARM74, 0, 0, 60, 60),              None,               None) \
    X(S2P08, FallingBullet,       20,  MoveDriftingBullets, DrawStaticPool,     CELL(VALARM75, 0, 0, 60, 60),              None,               None) \
    X(S2P09, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VALARM73, 0, 0, 60, 120),             None,               None) \
    X(S2P10, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P11, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P12, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P13, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL302, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P14, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P15, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P16, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P17, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P18, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P19, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL302, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P20, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P21, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL301, 0, 0, 30, 30),               LaunchAimedLine,    None) \
    X(S2P22, FanBullet,           72,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnRingBullet,    RunTimedVolley) \
    X(S2P23, FanBullet,           72,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnRingBullet,    RunTimedVolley) \
    X(S2P24, FallingBullet,       50,  MoveFallingBullets,  DrawFanPool,        STRIP(VAL402, 40, 40, 5),                  SpawnArcBullets,    RunTimedVolley) \
    X(S2P25, FallingBullet,       50,  MoveFallingBullets,  DrawFanPool,        STRIP(VAL402, 40, 40, 5),                  SpawnArcBullets,    RunTimedVolley) \
    X(S2P26, FallingBullet,       50,  MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnArcBullets,    RunTimedVolley) \
    X(S2P27, FallingBullet,       50,  MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnArcBullets,    RunTimedVolley) \
    X(S2P28, FallingBullet,       50,  MoveFallingBullets,  DrawFanPool,        STRIP(VAL402, 40, 40, 5),                  SpawnArcBullets,    RunTimedVolley) \
    X(S2P29, FallingBullet,       50,  MoveFallingBullets,  DrawFanPool,        STRIP(VAL402, 40, 40, 5),                  SpawnArcBullets,    RunTimedVolley) \
    X(S2P30, FallingBullet,       50,  MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnArcBullets,    RunTimedVolley) \
    X(S2P31, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VAL405, 120, 0, 160, 40),             SpawnPairBullets,   RunTimedVolley) \
    X(S2P32, FallingBullet,       20,  MoveFallingBullets,  DrawFanPool,        CELLS(VAL405, 80, 0, 120, 40, 2, 80),      SpawnPairBullets,   RunTimedVolley) \
    X(S2P33, FallingBullet,       2,   MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL1, 16, 16, 16),                   DropBossBullets,    None) \
    X(S2P34, FallingBullet,       2,   MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL1, 16, 16, 16),                   DropBossBullets,    None) \
    X(S2P35, FallingBullet,       2,   MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL1, 16, 16, 16),                   DropBossBullets,    None) \
    X(S2P36, FallingBullet,       3,   MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL1, 16, 16, 16),                   DropBossBullets,    None) \
    X(S2P37, FallingBullet,       3,   MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL1, 16, 16, 16),                   DropBossBullets,    None) \
    X(S2P38, FallingBullet,       3,   MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL1, 16, 16, 16),                   DropBossBullets,    None) \
    X(S2P39, FallingBullet,       3,   MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL1, 16, 16, 16),                   DropBossBullets,    None) \
    X(S2P40, FallingBullet,       3,   MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL1, 16, 16, 16),                   DropBossBullets,    None) \
    X(S2P41, FallingBullet,       4,   MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL1, 16, 16, 16),                   DropBossBullets,    None) \
    X(S2P42, FallingBullet,       50,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                None,               None) \
    X(S2P43, FallingBullet,       50,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                None,               None) \
    X(S2P44, FallingBullet,       50,  MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S2P45, FallingBullet,       50,  MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S2P46, FallingBullet,       50,  MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S2P47, FanBullet,           200, MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S2P48, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VAL405, 120, 0, 160, 40),             None,               None) \
    X(S2P49, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VAL405, 120, 0, 160, 40),             None,               None) \
    X(S2P50, FallingBullet,       2,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S2P51, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S2P52, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S2P53, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S2P54, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S2P55, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S2P56, FallingBullet,       4,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL12, 0, 0, 16, 16),                 None,               None) \
    X(S2P57, AimedFanBullet,      15,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L2, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S2P58, AimedFanBullet,      15,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L2, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S2P59, AimedFanBullet,      35,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L2, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S2P60, AimedFanBullet,      35,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L2, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S2P61, AimedFanBullet,      55,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L2, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S2P62, AimedFanBullet,      55,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L2, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S2P63, AimedFanBullet,      55,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L2, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S2P64, CurvingBullet,       7,   MoveCurvingFan,      DrawFlaggedPool,    CELL_R6(VAL3017A, VAL3015A, 0, 0, 30, 30), LaunchCurvingFan,   None) \
    X(S2P65, CurvingBullet,       7,   MoveCurvingFan,      DrawFlaggedPool,    CELL_R6(VAL3018A, VAL3016A, 0, 0, 30, 30), LaunchCurvingFan,   None) \
    X(S3P01, AimedFanBullet,      15,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P02, AimedFanBullet,      15,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P03, AimedFanBullet,      15,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P04, AimedFanBullet,      25,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P05, AimedFanBullet,      25,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P06, AimedFanBullet,      25,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P07, AimedFanBullet,      35,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P08, AimedFanBullet,      35,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P09, AimedFanBullet,      35,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P10, AimedFanBullet,      45,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P11, AimedFanBullet,      45,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P12, AimedFanBullet,      45,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P13, AimedFanBullet,      55,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P14, AimedFanBullet,      55,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P15, AimedFanBullet,      55,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P16, AimedFanBullet,      65,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P17, AimedFanBullet,      65,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P18, AimedFanBullet,      65,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P19, AimedFanBullet,      75,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P20, AimedFanBullet,      75,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P21, AimedFanBullet,      75,  MoveAngledBullets,   DrawStaticPool,     CELL(VAL40L1, 0, 0, 39, 39),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P22, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P23, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P24, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P25, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P26, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P27, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P28, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P29, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P30, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P31, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P32, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P33, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P34, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P35, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P36, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P37, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P38, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P39, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P40, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P41, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P42, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P43, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P44, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P45, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              None,               None) \
    X(S3P46, FallingBullet,       50,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnArcBullets,    RunTimedVolley) \
    X(S3P47, FallingBullet,       50,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnArcBullets,    RunTimedVolley) \
    X(S3P48, FallingBullet,       50,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnArcBullets,    RunTimedVolley) \
    X(S3P49, FallingBullet,       50,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnArcBullets,    RunTimedVolley) \
    X(S3P50, FallingBullet,       50,  MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S3P51, FallingBullet,       50,  MoveFallingBullets,  DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S3P52, FallingBullet,       50,  MoveFallingBullets,  DrawStaticPool,     CELL(VALL20, 0, 0, 20, 20),                SpawnArcBullets,    RunTimedVolley) \
    X(S3P53, AimedBullet,         8,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P54, AimedBullet,         8,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P55, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P56, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P57, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P58, AimedBullet,         5,   MoveStreamBullets,   DrawStaticPool,     CELL(VALL3011, 0, 0, 30, 30),              LaunchAimedLine,    None) \
    X(S3P59, FanBullet,           15,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P60, FanBullet,           15,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               SpawnFanBullet,     RunTimedVolley) \
    X(S3P61, FanBullet,           72,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S3P62, FanBullet,           72,  MoveAngledBullets,   DrawAnimatedPool,   STRIP(VAL20241, 20, 20, 24),               None,               None) \
    X(S3P63, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VAL405, 120, 0, 160, 40),             SpawnPairBullets,   RunTimedVolley) \
    X(S3P64, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VAL405, 120, 0, 160, 40),             SpawnPairBullets,   RunTimedVolley) \
    X(S3P65, FallingBullet,       20,  MoveFallingBullets,  DrawStaticPool,     CELL(VAL405, 120, 0, 160, 40),             SpawnPairBullets,   RunTimedVolley) \
    X(S3P66, FallingBullet,       2,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL13, 0, 0, 16, 16),                 None,               None) \
    X(S3P67, FallingBullet,       2,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL13, 0, 0, 16, 16),                 None,               None) \
    X(S3P68, FallingBullet,       2,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL13, 0, 0, 16, 16),                 None,               None) \
    X(S3P69, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL13, 0, 0, 16, 16),                 None,               None) \
    X(S3P70, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL13, 0, 0, 16, 16),                 None,               None) \
    X(S3P71, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL13, 0, 0, 16, 16),                 None,               None) \
    X(S3P72, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL13, 0, 0, 16, 16),                 None,               None) \
    X(S3P73, FallingBullet,       3,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL13, 0, 0, 16, 16),                 None,               None) \
    X(S3P74, FallingBullet,       4,   MoveFallingBullets,  DrawStaticPool,     CELL(VAL13, 0, 0, 16, 16),                 None,               None) \
    X(S3P75, StepShot,            50,  MoveHookShots,       DrawFlaggedPool,    CELL(RAY4, 0, 0, 30, 30),                  SpawnCannonBullet,  FireHookShots) \
    X(S3P76, StepShot,            50,  MoveHookShots,       DrawFlaggedPool,    CELL(RAY4, 0, 0, 30, 30),                  SpawnCannonBullet,  FireHookShots) \
    X(S3P77, StepShot,            50,  MoveHookShots,       DrawFlaggedPool,    CELL(RAY5, 0, 0, 40, 40),                  SpawnCannonBullet,  FireHookShots) \
    X(S3P78, StepShot,            50,  MoveHookShots,       DrawFlaggedPool,    CELL(RAY5, 0, 0, 40, 40),                  SpawnCannonBullet,  FireHookShots) \
    X(S3P79, StepShot,            50,  MoveHookShots,       DrawFlaggedPool,    CELL(RAY6, 0, 0, 50, 50),                  SpawnCannonBullet,  FireHookShots) \
    X(S3P80, StepShot,            50,  MoveHookShots,       DrawFlaggedPool,    CELL(RAY6, 0, 0, 50, 50),                  SpawnCannonBullet,  FireHookShots) \
    X(S3P81, CurvingBullet,       7,   MoveCurvingFan,      DrawFlaggedPool,    CELL_R6(VAL3017A, VAL3015A, 0, 0, 30, 30), LaunchCurvingFan,   None) \
    X(S3P82, CurvingBullet,       7,   MoveCurvingFan,      DrawFlaggedPool,    CELL_R6(VAL3018A, VAL3016A, 0, 0, 30, 30), LaunchCurvingFan,   None) \
    X(S3P83, CurvingBullet,       7,   MoveCurvingFan,      DrawFlaggedPool,    CELL_R6(VAL3017A, VAL3015A, 0, 0, 30, 30), LaunchCurvingFan,   None) \
    X(S3P84, CurvingBullet,       7,   MoveCurvingFan,      DrawFlaggedPool,    CELL_R6(VAL3018A, VAL3016A, 0, 0, 30, 30), LaunchCurvingFan,   None) \
    X(XP01,  AimedBullet,         15,  MoveEnemyAimedShot,  DrawEnemyAimedShot, BY_KIND,                                   FireEnemyAimedShot, None) \
    X(XP02,  AimedBulletGroup,    15,  MoveEnemyLineShot,   DrawEnemyLineShot,  BY_KIND,                                   FireEnemyLineShot,  None)
// clang-format on
