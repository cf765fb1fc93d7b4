// Every pool's mover and drawer family against the rows written down by hand in
// support/pool_families.h: the catalogue's own rows, the movers a stage frame calls, and what the
// drawer that a stage frame calls does with the pool's records.
#include "support/draw_fixtures.h"
#include "support/pool_families.h"
#include "support/stage_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(PoolFamilies, EveryCatalogueRowNamesTheMoverAndDrawerWrittenDown) {
    ASSERT_EQ(std::size(poolfamilies::Rows), size_t(PoolCount));
    for (int i = 0; i < PoolCount; ++i) {
        const PoolFamilyRow& row = poolfamilies::Rows[i];
        const BulletPool& pool = BulletPools[i];
        EXPECT_STREQ(pool.name, row.id);
        EXPECT_EQ(pool.mover, row.mover) << row.id;
        EXPECT_EQ(pool.drawer, row.drawer) << row.id;
    }
}

class PoolFamiliesFrameTest : public StageTest {};

// In a frame with the boss not attacking, the only pool calls are each pool's mover and then its
// drawer, in id order; the mover is the family written down for the pool.
TEST_F(PoolFamiliesFrameTest, EachStageFrameMovesEveryPoolWithItsWrittenFamily) {
    const std::vector<AnyFunction> poolFunctions = {reinterpret_cast<AnyFunction>(MoveFallingBullets),
                                                    reinterpret_cast<AnyFunction>(MoveDriftingBullets),
                                                    reinterpret_cast<AnyFunction>(MoveStreamBullets),
                                                    reinterpret_cast<AnyFunction>(MoveAngledBullets),
                                                    reinterpret_cast<AnyFunction>(MoveCurvingFan),
                                                    reinterpret_cast<AnyFunction>(MoveHookShots),
                                                    reinterpret_cast<AnyFunction>(DrawPool)};
    for (const StageInfo* s : AllStages) {
        EnterStage(*s);
        ResetEnemyObjects();
        HoldBoss(*s->boss, s->attackBelow);
        FrameCalls poolCalls;
        for (const FrameCall& c : CallsOfFrameAt(*s, 2000))
            if (std::find(poolFunctions.begin(), poolFunctions.end(), c.function) != poolFunctions.end())
                poolCalls.push_back(c);
        FrameCalls want;
        for (int id = int(s->firstPool); id <= int(s->lastPool); ++id) {
            const PoolFamilyRow* row = FindPoolFamilies(BulletPools[id].name);
            ASSERT_NE(row, nullptr) << BulletPools[id].name;
            want.push_back(MoverCall(row->mover, id));
            want.push_back(CALL(DrawPool, id));
        }
        EXPECT_TRUE(SameCalls(poolCalls, want)) << "scene " << s->scene;
    }
}

class PoolDrawerTest : public GameTest {
  protected:
    // Where the two records that tell the families apart are put, and the part of the screen
    // that each of them may cover (the largest cell is 150 x 180).
    static constexpr int Left = 20, FirstTop = 20, SecondTop = 300, AreaW = 160, AreaH = 200;

    // Every record parked, frame 0 where the type has one; records 0 and 1 in the field with the
    // given active flag.
    static void Arrange(const BulletPool& pool, int active) {
        ResetBossPools();
        ForEachRecord(pool, [&](auto& r, int i) {
            if constexpr (requires { r.frame; })
                r.frame = 0;
            if (i > 1)
                return;
            r.x = decltype(r.x)(FieldX0 + Left);
            r.y = decltype(r.y)(i == 0 ? FirstTop : SecondTop);
            r.active = active;
        });
    }
    static drawtest::Picture DrawnAlone(const BulletPool& pool) {
        qeDraw::ClearBackBuffer();
        DrawPool(pool);
        return drawtest::ReadSurface(qeDraw::BackBufferSurface());
    }
    static std::vector<uint32_t> Area(const drawtest::Picture& p, int top) {
        std::vector<uint32_t> area;
        for (int y = top; y < top + AreaH; ++y)
            for (int x = FieldX0 + Left; x < FieldX0 + Left + AreaW; ++x)
                area.push_back(p.At(x, y));
        return area;
    }
    static bool Blank(const drawtest::Picture& p) {
        for (uint32_t px : p.px)
            if (px != 0)
                return false;
        return true;
    }

    // The drawer family as told by what DrawPool does with two records in the field: the animated
    // drawer steps the frame, the flagged one leaves inactive records out, the fan drawer gives
    // records 0 and 1 different cells and the static one the same cell.
    static std::string FamilyShown(const BulletPool& pool) {
        Arrange(pool, 0);
        const drawtest::Picture idle = DrawnAlone(pool);
        if (FirstFrame(pool) == 1)
            return "DrawAnimatedPool";
        if (Blank(idle)) {
            Arrange(pool, 1);
            return Blank(DrawnAlone(pool)) ? "draws nothing" : "DrawFlaggedPool";
        }
        return Area(idle, FirstTop) != Area(idle, SecondTop) ? "DrawFanPool" : "DrawStaticPool";
    }
};

TEST_F(PoolDrawerTest, TheDrawerAStageFrameCallsActsAsTheWrittenFamily) {
    const std::pair<DrawerFamily, const char*> names[] = {
        {DrawerFamily::DrawStaticPool, "DrawStaticPool"},
        {DrawerFamily::DrawAnimatedPool, "DrawAnimatedPool"},
        {DrawerFamily::DrawFlaggedPool, "DrawFlaggedPool"},
        {DrawerFamily::DrawFanPool, "DrawFanPool"}};
    int checked = 0;
    for (const BulletPool& pool : BulletPools) {
        const PoolFamilyRow* row = FindPoolFamilies(pool.name);
        ASSERT_NE(row, nullptr) << pool.name;
        for (auto [family, name] : names)
            if (row->drawer == family) {
                EXPECT_EQ(FamilyShown(pool), name) << pool.name;
                ++checked;
            }
    }
    EXPECT_EQ(checked, 188); // every pool but the small enemies' shots
}

} // namespace
