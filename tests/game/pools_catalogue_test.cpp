// The pool catalogue: its totals, and every drawer member's picture and cells checked against the
// drawers' own member tables.
#include "bullets/pools.h"
#include "state/asset_table.h"
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

// These asserts fix both the record type and the record count of sample pool arrays at compile
// time.
static_assert(std::is_same_v<decltype(pool_S1P17), std::array<FallingBullet, 20>>);
static_assert(std::is_same_v<decltype(pool_S1P09), std::array<AimedFanBulletShort, 20>>);
static_assert(std::is_same_v<decltype(pool_S3P75), std::array<StepShot, 50>>);
static_assert(std::is_same_v<decltype(pool_XP01), std::array<AimedBullet, 15>>);
static_assert(std::is_same_v<decltype(pool_XP02), std::array<AimedBulletGroup, 15>>);

namespace {

// "S1P03-S1P08, S1P10" -> every id named.
std::vector<std::string> Ids(const std::string& list) {
    std::vector<std::string> ids;
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find(',', at);
        if (end == std::string::npos)
            end = list.size();
        std::string item = list.substr(at, end - at);
        item.erase(0, item.find_first_not_of(' '));
        const size_t dash = item.find('-');
        if (dash == std::string::npos) {
            ids.push_back(item);
        } else {
            const std::string stage = item.substr(0, 3);
            const int from = std::stoi(item.substr(3, 2));
            const int to = std::stoi(item.substr(dash + 4, 2));
            for (int n = from; n <= to; ++n)
                ids.push_back(stage + (n < 10 ? "0" : "") + std::to_string(n));
        }
        // Stepping past the comma; for the last item end equals the size and the loop stops.
        at = end + 1;
    }
    return ids;
}

// Linear search by name; nullptr when no pool has that name.
const BulletPool* Find(const std::string& id) {
    for (const BulletPool& p : BulletPools)
        if (id == p.name)
            return &p;
    return nullptr;
}

// Every pool except the two small enemies' shot pools counts as a boss pool.
bool IsBossPool(const BulletPool& p) {
    return p.id != PoolId::XP01 && p.id != PoolId::XP02;
}

// Counts the catalogue entries for which pred holds.
int CountIf(auto pred) {
    int n = 0;
    for (const BulletPool& p : BulletPools)
        n += pred(p) ? 1 : 0;
    return n;
}

} // namespace

TEST(PoolCatalogue, HoldsEveryPoolOnceInStageOrder) {
    // Each pool's id must equal its index, and the set of names must end up as large as the
    // catalogue, so no name repeats.
    ASSERT_EQ(PoolCount, 190);
    std::set<std::string> names;
    for (int i = 0; i < PoolCount; ++i) {
        EXPECT_EQ(int(BulletPools[i].id), i);
        names.insert(BulletPools[i].name);
    }
    EXPECT_EQ(names.size(), 190u);
    // The stage boundaries: stage 1 holds indices 0 to 38 (39 pools), stage 2 39 to 103 (65),
    // stage 3 104 to 187 (84), then XP01 and XP02.
    EXPECT_STREQ(BulletPools[0].name, "S1P01");
    EXPECT_STREQ(BulletPools[38].name, "S1P39");
    EXPECT_STREQ(BulletPools[39].name, "S2P01");
    EXPECT_STREQ(BulletPools[103].name, "S2P65");
    EXPECT_STREQ(BulletPools[104].name, "S3P01");
    EXPECT_STREQ(BulletPools[187].name, "S3P84");
    EXPECT_STREQ(BulletPools[188].name, "XP01");
    EXPECT_STREQ(BulletPools[189].name, "XP02");
}

// Every pool's record type and number of records, in catalogue order (the small enemies' line
// pool counted in records: 15 groups of five).
namespace {

// The expected record type and record count of one pool.
struct PoolSize {
    const char* id;
    RecordType type;
    int records;
};
using RT = RecordType;
// clang-format off
const PoolSize PoolSizes[] = {
    {"S1P01", RT::FallingBullet, 20}, {"S1P02", RT::FallingBullet, 20}, {"S1P03", RT::AimedBullet, 5},
    {"S1P04", RT::AimedBullet, 5}, {"S1P05", RT::AimedBullet, 5}, {"S1P06", RT::AimedBullet, 5},
    {"S1P07", RT::AimedBullet, 5}, {"S1P08", RT::AimedBullet, 5}, {"S1P09", RT::AimedFanBulletShort, 20},
    {"S1P10", RT::AimedBullet, 5}, {"S1P11", RT::AimedBullet, 5}, {"S1P12", RT::AimedBullet, 5},
    {"S1P13", RT::AimedBullet, 5}, {"S1P14", RT::AimedFanBullet, 25}, {"S1P15", RT::AimedFanBullet, 25},
    {"S1P16", RT::AimedFanBullet, 35}, {"S1P17", RT::FallingBullet, 20}, {"S1P18", RT::FallingBullet, 20},
    {"S1P19", RT::FallingBullet, 20}, {"S1P20", RT::FallingBullet, 20}, {"S1P21", RT::FallingBullet, 30},
    {"S1P22", RT::FallingBullet, 30}, {"S1P23", RT::FallingBullet, 35}, {"S1P24", RT::FallingBullet, 2},
    {"S1P25", RT::FallingBullet, 3}, {"S1P26", RT::FallingBullet, 4}, {"S1P27", RT::AimedFanBullet, 35},
    {"S1P28", RT::AimedFanBullet, 36}, {"S1P29", RT::AimedFanBullet, 36}, {"S1P30", RT::AimedFanBullet, 36},
    {"S1P31", RT::AimedFanBullet, 36}, {"S1P32", RT::AimedFanBullet, 36}, {"S1P33", RT::AimedFanBullet, 36},
    {"S1P34", RT::AimedFanBullet, 108}, {"S1P35", RT::AimedFanBullet, 108}, {"S1P36", RT::AimedFanBullet, 108},
    {"S1P37", RT::AimedFanBullet, 108}, {"S1P38", RT::AimedFanBullet, 108}, {"S1P39", RT::AimedFanBullet, 108},
    {"S2P01", RT::FallingBullet, 20}, {"S2P02", RT::FallingBullet, 20}, {"S2P03", RT::FallingBullet, 20},
    {"S2P04", RT::FallingBullet, 20}, {"S2P05", RT::FallingBullet, 20}, {"S2P06", RT::FallingBullet, 20},
    {"S2P07", RT::FallingBullet, 20}, {"S2P08", RT::FallingBullet, 20}, {"S2P09", RT::FallingBullet, 20},
    {"S2P10", RT::AimedBullet, 5}, {"S2P11", RT::AimedBullet, 5}, {"S2P12", RT::AimedBullet, 5},
    {"S2P13", RT::AimedBullet, 5}, {"S2P14", RT::AimedBullet, 5}, {"S2P15", RT::AimedBullet, 5},
    {"S2P16", RT::AimedBullet, 5}, {"S2P17", RT::AimedBullet, 5}, {"S2P18", RT::AimedBullet, 5},
    {"S2P19", RT::AimedBullet, 5}, {"S2P20", RT::AimedBullet, 5}, {"S2P21", RT::AimedBullet, 5},
    {"S2P22", RT::FanBullet, 72}, {"S2P23", RT::FanBullet, 72}, {"S2P24", RT::FallingBullet, 50},
    {"S2P25", RT::FallingBullet, 50}, {"S2P26", RT::FallingBullet, 50}, {"S2P27", RT::FallingBullet, 50},
    {"S2P28", RT::FallingBullet, 50}, {"S2P29", RT::FallingBullet, 50}, {"S2P30", RT::FallingBullet, 50},
    {"S2P31", RT::FallingBullet, 20}, {"S2P32", RT::FallingBullet, 20}, {"S2P33", RT::FallingBullet, 2},
    {"S2P34", RT::FallingBullet, 2}, {"S2P35", RT::FallingBullet, 2}, {"S2P36", RT::FallingBullet, 3},
    {"S2P37", RT::FallingBullet, 3}, {"S2P38", RT::FallingBullet, 3}, {"S2P39", RT::FallingBullet, 3},
    {"S2P40", RT::FallingBullet, 3}, {"S2P41", RT::FallingBullet, 4}, {"S2P42", RT::FallingBullet, 50},
    {"S2P43", RT::FallingBullet, 50}, {"S2P44", RT::FallingBullet, 50}, {"S2P45", RT::FallingBullet, 50},
    {"S2P46", RT::FallingBullet, 50}, {"S2P47", RT::FanBullet, 200}, {"S2P48", RT::FallingBullet, 20},
    {"S2P49", RT::FallingBullet, 20}, {"S2P50", RT::FallingBullet, 2}, {"S2P51", RT::FallingBullet, 3},
    {"S2P52", RT::FallingBullet, 3}, {"S2P53", RT::FallingBullet, 3}, {"S2P54", RT::FallingBullet, 3},
    {"S2P55", RT::FallingBullet, 3}, {"S2P56", RT::FallingBullet, 4}, {"S2P57", RT::AimedFanBullet, 15},
    {"S2P58", RT::AimedFanBullet, 15}, {"S2P59", RT::AimedFanBullet, 35}, {"S2P60", RT::AimedFanBullet, 35},
    {"S2P61", RT::AimedFanBullet, 55}, {"S2P62", RT::AimedFanBullet, 55}, {"S2P63", RT::AimedFanBullet, 55},
    {"S2P64", RT::CurvingBullet, 7}, {"S2P65", RT::CurvingBullet, 7}, {"S3P01", RT::AimedFanBullet, 15},
    {"S3P02", RT::AimedFanBullet, 15}, {"S3P03", RT::AimedFanBullet, 15}, {"S3P04", RT::AimedFanBullet, 25},
    {"S3P05", RT::AimedFanBullet, 25}, {"S3P06", RT::AimedFanBullet, 25}, {"S3P07", RT::AimedFanBullet, 35},
    {"S3P08", RT::AimedFanBullet, 35}, {"S3P09", RT::AimedFanBullet, 35}, {"S3P10", RT::AimedFanBullet, 45},
    {"S3P11", RT::AimedFanBullet, 45}, {"S3P12", RT::AimedFanBullet, 45}, {"S3P13", RT::AimedFanBullet, 55},
    {"S3P14", RT::AimedFanBullet, 55}, {"S3P15", RT::AimedFanBullet, 55}, {"S3P16", RT::AimedFanBullet, 65},
    {"S3P17", RT::AimedFanBullet, 65}, {"S3P18", RT::AimedFanBullet, 65}, {"S3P19", RT::AimedFanBullet, 75},
    {"S3P20", RT::AimedFanBullet, 75}, {"S3P21", RT::AimedFanBullet, 75}, {"S3P22", RT::AimedBullet, 5},
    {"S3P23", RT::AimedBullet, 5}, {"S3P24", RT::AimedBullet, 5}, {"S3P25", RT::AimedBullet, 5},
    {"S3P26", RT::AimedBullet, 5}, {"S3P27", RT::AimedBullet, 5}, {"S3P28", RT::AimedBullet, 5},
    {"S3P29", RT::AimedBullet, 5}, {"S3P30", RT::AimedBullet, 5}, {"S3P31", RT::AimedBullet, 5},
    {"S3P32", RT::AimedBullet, 5}, {"S3P33", RT::AimedBullet, 5}, {"S3P34", RT::AimedBullet, 5},
    {"S3P35", RT::AimedBullet, 5}, {"S3P36", RT::AimedBullet, 5}, {"S3P37", RT::AimedBullet, 5},
    {"S3P38", RT::AimedBullet, 5}, {"S3P39", RT::AimedBullet, 5}, {"S3P40", RT::AimedBullet, 5},
    {"S3P41", RT::AimedBullet, 5}, {"S3P42", RT::AimedBullet, 5}, {"S3P43", RT::AimedBullet, 5},
    {"S3P44", RT::AimedBullet, 5}, {"S3P45", RT::AimedBullet, 5}, {"S3P46", RT::FallingBullet, 50},
    {"S3P47", RT::FallingBullet, 50}, {"S3P48", RT::FallingBullet, 50}, {"S3P49", RT::FallingBullet, 50},
    {"S3P50", RT::FallingBullet, 50}, {"S3P51", RT::FallingBullet, 50}, {"S3P52", RT::FallingBullet, 50},
    {"S3P53", RT::AimedBullet, 8}, {"S3P54", RT::AimedBullet, 8}, {"S3P55", RT::AimedBullet, 5},
    {"S3P56", RT::AimedBullet, 5}, {"S3P57", RT::AimedBullet, 5}, {"S3P58", RT::AimedBullet, 5},
    {"S3P59", RT::FanBullet, 15}, {"S3P60", RT::FanBullet, 15}, {"S3P61", RT::FanBullet, 72},
    {"S3P62", RT::FanBullet, 72}, {"S3P63", RT::FallingBullet, 20}, {"S3P64", RT::FallingBullet, 20},
    {"S3P65", RT::FallingBullet, 20}, {"S3P66", RT::FallingBullet, 2}, {"S3P67", RT::FallingBullet, 2},
    {"S3P68", RT::FallingBullet, 2}, {"S3P69", RT::FallingBullet, 3}, {"S3P70", RT::FallingBullet, 3},
    {"S3P71", RT::FallingBullet, 3}, {"S3P72", RT::FallingBullet, 3}, {"S3P73", RT::FallingBullet, 3},
    {"S3P74", RT::FallingBullet, 4}, {"S3P75", RT::StepShot, 50}, {"S3P76", RT::StepShot, 50},
    {"S3P77", RT::StepShot, 50}, {"S3P78", RT::StepShot, 50}, {"S3P79", RT::StepShot, 50},
    {"S3P80", RT::StepShot, 50}, {"S3P81", RT::CurvingBullet, 7}, {"S3P82", RT::CurvingBullet, 7},
    {"S3P83", RT::CurvingBullet, 7}, {"S3P84", RT::CurvingBullet, 7}, {"XP01", RT::AimedBullet, 15},
    {"XP02", RT::AimedBulletGroup, 75},
};
// clang-format on

} // namespace

TEST(PoolCatalogue, EveryPoolHoldsItsTypeAndNumberOfRecords) {
    ASSERT_EQ(std::size(PoolSizes), size_t(PoolCount));
    for (int i = 0; i < PoolCount; ++i) {
        const PoolSize& row = PoolSizes[i];
        const BulletPool& pool = BulletPools[i];
        SCOPED_TRACE(row.id);
        EXPECT_STREQ(pool.name, row.id);
        EXPECT_EQ(pool.type, row.type);
        int records = 0;
        // Counts through ForEachRecord, so a group pool counts each bullet: XP02 gives 15 * 5 =
        // 75.
        ForEachRecord(pool, [&](auto&, int) { ++records; });
        EXPECT_EQ(records, row.records);
    }
}

TEST(PoolCatalogue, EveryRowFitsItsDrawer) {
    EXPECT_TRUE(CatalogueRowsAreSound());
}

// The counts cover the 188 boss pools only: 72 + 52 + 44 + 7 + 6 + 6 + 1 + 0 = 188.
TEST(PoolCatalogue, PoolsPerRecordType) {
    struct Case {
        RecordType type;
        int bossPools;
    };
    const Case cases[] = {
        {RecordType::FallingBullet, 72},      {RecordType::AimedBullet, 52},
        {RecordType::AimedFanBullet, 44},     {RecordType::FanBullet, 7},
        {RecordType::CurvingBullet, 6},       {RecordType::StepShot, 6},
        {RecordType::AimedFanBulletShort, 1}, {RecordType::AimedBulletGroup, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountIf([&](const BulletPool& p) { return IsBossPool(p) && p.type == c.type; }),
                  c.bossPools)
            << int(c.type);
    EXPECT_EQ(Pool(PoolId::XP01).type, RecordType::AimedBullet);
    EXPECT_EQ(Pool(PoolId::XP02).type, RecordType::AimedBulletGroup);
}

// Every aimed boss pool holds 5 records except S3P53 and S3P54, which hold 8.
TEST(PoolCatalogue, AimedLinesHoldFiveRecordsButTheTwoSlidingLines) {
    for (const BulletPool& p : BulletPools) {
        if (!IsBossPool(p) || p.type != RecordType::AimedBullet)
            continue;
        const bool sliding = p.id == PoolId::S3P53 || p.id == PoolId::S3P54;
        EXPECT_EQ(p.count, sliding ? 8 : 5) << p.name;
    }
}

TEST(PoolCatalogue, SmallEnemyShotsHoldOneShotAndOneLineOfFivePerEnemy) {
    EXPECT_EQ(pool_XP01.size(), 15u);
    EXPECT_EQ(pool_XP02.size(), 15u);
    // XP02 has one group per enemy, each a line of five bullets.
    EXPECT_EQ(pool_XP02[0].bullets.size(), 5u);
    int records = 0;
    // The records are walked group by group: record i is bullet i % 5 of group i / 5, e.g. i = 7
    // is bullet 2 of group 1.
    ForEachRecordOf<AimedBulletGroup>(Pool(PoolId::XP02), [&](AimedBullet& b, int i) {
        EXPECT_EQ(&b, &pool_XP02[size_t(i / 5)].bullets[size_t(i % 5)]);
        ++records;
    });
    EXPECT_EQ(records, 75);
}

TEST(PoolCatalogue, MembersPerFamily) {
    // The drawer counts run over all 190 pools and add up to 188 (128 + 40 + 13 + 7), so the two
    // small-enemy pools belong to none of these four families.
    auto drawers = [](DrawerFamily f) { return CountIf([&](const BulletPool& p) { return p.drawer == f; }); };
    EXPECT_EQ(drawers(DrawerFamily::DrawStaticPool), 128);
    EXPECT_EQ(drawers(DrawerFamily::DrawAnimatedPool), 40);
    EXPECT_EQ(drawers(DrawerFamily::DrawFlaggedPool), 13);
    EXPECT_EQ(drawers(DrawerFamily::DrawFanPool), 7);

    // The launcher counts cover only boss pools; the sequencer counts cover every pool.
    auto launchers = [](LauncherFamily f) {
        return CountIf([&](const BulletPool& p) { return IsBossPool(p) && p.launcher == f; });
    };
    EXPECT_EQ(launchers(LauncherFamily::None), 61); // pools that nothing fills in play
    EXPECT_EQ(launchers(LauncherFamily::LaunchAimedLine), 40);
    auto sequencers = [](SequencerFamily f) {
        return CountIf([&](const BulletPool& p) { return p.sequencer == f; });
    };
    EXPECT_EQ(sequencers(SequencerFamily::RunTimedVolley), 60);
    EXPECT_EQ(sequencers(SequencerFamily::RunSpiralStream), 6);
    EXPECT_EQ(sequencers(SequencerFamily::FireHookShots), 6);
}

TEST(PoolCatalogue, RecordsPointAtThePoolArrays) {
    // A pool's record pointer must be the start of its own array, and the typed view must see that
    // array's length.
    EXPECT_EQ(Pool(PoolId::S1P17).records, pool_S1P17.data());
    EXPECT_EQ(Pool(PoolId::S3P84).records, pool_S3P84.data());
    EXPECT_EQ(PoolRecords<FallingBullet>(Pool(PoolId::S1P17)).size(), 20u);
    EXPECT_EQ(PoolRecords<StepShot>(Pool(PoolId::S3P80)).data(), pool_S3P80.data());
}

// The drawer members as the drawers list them: family, picture (and record 6's), first cell, run.
struct DrawerGroup {
    DrawerFamily family;
    const char* picture;
    // Another picture used for record 6, or null when there is none.
    const char* record6Picture;
    // The first cell's rectangle as left, top, right, bottom.
    PoolCell cell;
    // The number of cells and the pixel step between them, e.g. 24 cells 20 apart for VAL20241.
    int cells, step;
    const char* pools;
};

constexpr DrawerFamily Static = DrawerFamily::DrawStaticPool;
constexpr DrawerFamily Animated = DrawerFamily::DrawAnimatedPool;
constexpr DrawerFamily Flagged = DrawerFamily::DrawFlaggedPool;
constexpr DrawerFamily Fan = DrawerFamily::DrawFanPool;

// Each boss pool has to appear in exactly one group.
const DrawerGroup drawerGroups[] = {
    {Static,
     "VALL301",
     nullptr,
     {0, 0, 30, 30},
     1,
     0,
     "S1P03-S1P08, S1P10, S1P11, S2P10-S2P12, S2P14-S2P18, S2P20, S2P21"},
    {Static, "VALL302", nullptr, {0, 0, 30, 30}, 1, 0, "S2P13, S2P19"},
    {Static, "VALL3011", nullptr, {0, 0, 30, 30}, 1, 0, "S3P22-S3P45, S3P53-S3P58"},
    {Static,
     "VALL20",
     nullptr,
     {0, 0, 20, 20},
     1,
     0,
     "S1P16-S1P18, S1P21, S1P22, S2P42, S2P43, S3P46-S3P49, S3P52"},
    {Static, "VAL405", nullptr, {120, 0, 160, 40}, 1, 0, "S1P19, S2P31, S2P48, S2P49, S3P63-S3P65"},
    {Static, "VAL40L", nullptr, {0, 0, 39, 39}, 1, 0, "S1P15"},
    {Static, "VAL40L2", nullptr, {0, 0, 39, 39}, 1, 0, "S2P57-S2P63"},
    {Static, "VAL40L1", nullptr, {0, 0, 39, 39}, 1, 0, "S3P01-S3P21"},
    {Static, "VALARM11", nullptr, {0, 0, 150, 180}, 1, 0, "S1P01"},
    {Static, "VALARM12", nullptr, {0, 0, 150, 180}, 1, 0, "S1P02"},
    {Static, "VALARM71", nullptr, {0, 0, 120, 120}, 1, 0, "S2P01"},
    {Static, "VALARM72", nullptr, {0, 0, 120, 120}, 1, 0, "S2P02"},
    {Static, "VALARM70", nullptr, {0, 0, 120, 120}, 1, 0, "S2P03"},
    {Static, "VALARM74", nullptr, {0, 0, 60, 60}, 1, 0, "S2P04, S2P07"},
    {Static, "VALARM75", nullptr, {0, 0, 60, 60}, 1, 0, "S2P05, S2P08"},
    {Static, "VALARM73", nullptr, {0, 0, 60, 120}, 1, 0, "S2P06, S2P09"},
    {Static, "VAL12", nullptr, {0, 0, 16, 16}, 1, 0, "S1P24-S1P26, S2P50-S2P56"},
    {Static, "VAL13", nullptr, {0, 0, 16, 16}, 1, 0, "S3P66-S3P74"},
    {Animated, "VAL201", nullptr, {0, 0, 20, 20}, 7, 20, "S1P12, S1P13"},
    {Animated,
     "VAL20241",
     nullptr,
     {0, 0, 20, 20},
     24,
     20,
     "S1P14, S1P27-S1P39, S2P22, S2P23, S2P26, S2P27, S2P30, S2P44-S2P47, S3P50, S3P51, S3P59-S3P62"},
    {Animated, "VAL1", nullptr, {0, 0, 16, 16}, 16, 16, "S2P33-S2P41"},
    {Flagged, "RAY4", nullptr, {0, 0, 30, 30}, 1, 0, "S3P75, S3P76"},
    {Flagged, "RAY5", nullptr, {0, 0, 40, 40}, 1, 0, "S3P77, S3P78"},
    {Flagged, "RAY6", nullptr, {0, 0, 50, 50}, 1, 0, "S3P79, S3P80"},
    {Flagged, "VALL20", nullptr, {0, 0, 20, 20}, 1, 0, "S1P09"},
    {Flagged, "VAL3017A", "VAL3015A", {0, 0, 30, 30}, 1, 0, "S2P64, S3P81, S3P83"},
    {Flagged, "VAL3018A", "VAL3016A", {0, 0, 30, 30}, 1, 0, "S2P65, S3P82, S3P84"},
    {Fan, "VAL404", nullptr, {0, 0, 40, 40}, 7, 40, "S1P23"},
    {Fan, "VAL402", nullptr, {0, 0, 40, 40}, 5, 40, "S2P24, S2P25, S2P28, S2P29"},
    {Fan, "VAL405", nullptr, {80, 0, 120, 40}, 2, 80, "S1P20, S2P32"},
};

TEST(PoolCatalogue, EveryBossPoolIsDrawnFromTheCellsItsDrawerLists) {
    // Maps each picture name from the asset list to the address of its image handle; the sound
    // entries are expanded to nothing.
    std::map<std::string, const int*> handles;
#define SKARDEN_HANDLE(name, path) handles[#name] = &img##name;
#define SKARDEN_NO_SOUND(name, path)
    SKARDEN_ASSET_LIST(SKARDEN_HANDLE, SKARDEN_NO_SOUND)
#undef SKARDEN_HANDLE
#undef SKARDEN_NO_SOUND

    std::set<std::string> seen;
    for (const DrawerGroup& g : drawerGroups) {
        // Each id must name an existing pool that appears in only one group, and that pool must
        // match every field of its group; handles.at throws if a picture is missing from the asset
        // list.
        for (const std::string& id : Ids(g.pools)) {
            SCOPED_TRACE(id);
            const BulletPool* p = Find(id);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(seen.insert(id).second);
            EXPECT_EQ(p->drawer, g.family);
            EXPECT_STREQ(p->art.pictureName, g.picture);
            EXPECT_EQ(p->art.picture, handles.at(g.picture));
            if (g.record6Picture) {
                EXPECT_STREQ(p->art.record6PictureName, g.record6Picture);
                EXPECT_EQ(p->art.record6Picture, handles.at(g.record6Picture));
            } else {
                // Without a second picture the pool must have no record 6 handle.
                EXPECT_EQ(p->art.record6Picture, nullptr);
            }
            EXPECT_EQ(p->art.cell.left, g.cell.left);
            EXPECT_EQ(p->art.cell.top, g.cell.top);
            EXPECT_EQ(p->art.cell.right, g.cell.right);
            EXPECT_EQ(p->art.cell.bottom, g.cell.bottom);
            EXPECT_EQ(p->art.cells, g.cells);
            EXPECT_EQ(p->art.step, g.step);
        }
    }
    // 188 ids seen, so every boss pool is covered.
    EXPECT_EQ(seen.size(), 188u);
}
