// The reserve block in the game's own data file, run headless in the game room: what its Create sets, how long it
// lives alone and when a unit reserves a cell at a speed, and that it keeps out of sight and out of the depth order
// while the game is not debugging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/units/unit_nests.h"
#include "game_asset_indices.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace reserve_block_run_test {

using kzl::Value;

// The blocks stand on a free row of the board, one cell apart.
constexpr double kRow = 256;
constexpr double kCell = 32;
// A depth no sorting gives: only the block's own code could change it.
constexpr double kUnsortedDepth = 12345;

class ReserveBlockRun : public game_testing::GameRoomTest {
protected:
    void SetUp() override {
        GameRoomTest::SetUp();
        if (controller != nullptr) SetDebug(0);
    }

    void SetDebug(double debug) { kzl::Scope(controller, controller, "test").Global(var::Debug) = debug; }

    // The one block that the call makes, or null when it makes none.
    template <typename Make>
    static CInstance* NewBlock(Make make) {
        const std::vector<CInstance*> before = game_testing::InstancesOf(objects::ObjInvisibleBlockReserve);
        make();
        const std::vector<CInstance*> after = game_testing::InstancesOf(objects::ObjInvisibleBlockReserve);
        EXPECT_LE(after.size(), before.size() + 1);
        return after.size() > before.size() ? after.back() : nullptr;
    }
    CInstance* CreateBlock(double x) {
        return NewBlock([&] {
            kzl::Scope s(controller, controller, "test");
            kzl::CallScript(s, kzl_Script_instance_create, x, kRow, objects::ObjInvisibleBlockReserve);
        });
    }
    CInstance* Unit() {
        kzl::Scope s(controller, controller, "test");
        const Value id = kzl::CallScript(s, kzl_Script_instance_create, 0, kRow + kCell, objects::ObjCat);
        return Instance_FindById(Value_GetInt32(id.Raw()));
    }
    static CInstance* Reserve(CInstance* unit, double x, double speed) {
        return NewBlock([&] {
            kzl::Scope u(unit, unit, "test");
            kzl::CallScript(u, kzl_Script_ReserveUnitSpace, x, kRow, speed);
        });
    }
};

// Whatever the block held before its Create runs, the Create leaves it still, unanimated, not solid, hidden while
// not debugging, with a life of one step and whole-number scales.
TEST_F(ReserveBlockRun, ItsCreateMakesAStillHiddenOneStepBlockOfWholeCells) {
    CInstance* block = CreateBlock(kCell);
    ASSERT_NE(block, nullptr);
    kzl::Scope b(block, block, "test");
    b.SetVar(builtin_var::speed, 3);
    b.SetVar(builtin_var::image_speed, 1);
    b.SetVar(builtin_var::visible, true);
    b.SetVar(builtin_var::solid, true);
    b.SetVar(builtin_var::image_xscale, 1.6);
    b.SetVar(builtin_var::image_yscale, 2.4);
    b.SetVar(builtin_var::alarm, 50, 0);
    Perform_Event(block, block, EVENT_CREATE, 0);
    EXPECT_EQ(Value(b.Self(var::_Tag)), Value("Reserve"));
    const struct {
        const char* what;
        Value value, expected;
    } cases[] = {
        {"_LayerId", b.Self(var::_LayerId), -10000},
        {"_Timeout", b.Self(var::_Timeout), 1},
        {"alarm[0]", b.Var(builtin_var::alarm, 0), 1},
        {"_ShadowScale", b.Self(var::_ShadowScale), 0},
        {"visible", b.Var(builtin_var::visible), false},
        {"speed", b.Var(builtin_var::speed), 0},
        {"image_speed", b.Var(builtin_var::image_speed), 0},
        {"image_xscale", b.Var(builtin_var::image_xscale), 2},
        {"image_yscale", b.Var(builtin_var::image_yscale), 2},
        {"solid", b.Var(builtin_var::solid), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.Real(), c.expected.Real()) << c.what;
}

// A block lives one step on its own; a reservation keeps it for the steps the unit needs to cross a 32-pixel cell
// at its speed (either sign), taken as 1 to 32 pixels a step; a unit that stands still reserves nothing. The
// reservation names the reserving unit's kind.
TEST_F(ReserveBlockRun, ABlockLivesOneStepAloneOrTheStepsItsUnitTakesToCrossTheCell) {
    CInstance* unit = Unit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Reserve(unit, kCell, 0), nullptr);
    const struct {
        const char* how;
        CInstance* block;
        bool reserved;
        int steps;
    } cases[] = {
        {"alone", CreateBlock(2 * kCell), false, 1},
        {"speed 1", Reserve(unit, 3 * kCell, 1), true, 32},
        {"speed -1", Reserve(unit, 4 * kCell, -1), true, 32},
        {"speed 4", Reserve(unit, 5 * kCell, 4), true, 8},
        {"speed 40", Reserve(unit, 6 * kCell, 40), true, 1},
    };
    std::vector<int32_t> ids;
    for (const auto& c : cases) {
        ASSERT_NE(c.block, nullptr) << c.how;
        ids.push_back(c.block->id);
        if (!c.reserved) continue;
        kzl::Scope b(c.block, c.block, "test");
        EXPECT_EQ(Value(b.Self(var::_MyMomyInst)).Real(), objects::ObjCat) << c.how;
        EXPECT_EQ(Value(b.Self(var::_LayerId)).Real(), -10000) << c.how;
    }
    for (int step = 1; step <= 33; ++step) {
        harness->RunFrames(1);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const bool standing = Instance_FindById(ids[i]) != nullptr;
            EXPECT_EQ(standing, step < cases[i].steps) << cases[i].how << " after " << step << " steps";
        }
    }
}

// Shown only when the game was debugging as it was made: only then does its End Step sort its depth, and the block
// parent's End Step, which sorts every other block, never runs for it.
TEST_F(ReserveBlockRun, OnlyABlockMadeWhileDebuggingIsShownAndSortsItsDepth) {
    CInstance* unit = Unit();
    ASSERT_NE(unit, nullptr);
    std::vector<CInstance*> blocks;
    for (double debug : {0.0, 1.0}) {
        SetDebug(debug);
        blocks.push_back(Reserve(unit, (2 + debug) * kCell, 1));
        ASSERT_NE(blocks.back(), nullptr);
        kzl::Scope b(blocks.back(), blocks.back(), "test");
        b.SetVar(builtin_var::depth, kUnsortedDepth);
        ASSERT_EQ(b.Var(builtin_var::depth).Real(), kUnsortedDepth);
    }
    SetDebug(0);
    harness->RunFrames(1);
    for (size_t debug = 0; debug < blocks.size(); ++debug) {
        kzl::Scope b(blocks[debug], blocks[debug], "test");
        EXPECT_EQ(b.Var(builtin_var::visible).Real(), debug) << "Debug " << debug;
        EXPECT_EQ(b.Var(builtin_var::depth).Real() == kUnsortedDepth, debug == 0) << "Debug " << debug;
    }
}

}  // namespace reserve_block_run_test
