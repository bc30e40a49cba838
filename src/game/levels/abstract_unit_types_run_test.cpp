// The placeholders of chunk rooms replaced in the game room of the game's own data file, run headless, at a level's
// start (level_start_room.h): the fox placed as the player's animal with food-web lists the tests set, and
// placeholders put where a test wants them.
#include "game/levels/abstract_unit_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/level_start_room.h"
#include "game/testing/room_instances.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace abstract_unit_types_run_test {

using game_testing::InstancesOf;
using kzl::Value;

constexpr double kStageTop = 64;
constexpr double kStageBottom = 512;
constexpr double kCell = 32;

using SpotList = std::vector<std::pair<double, double>>;

class AbstractUnitTypesRun : public game_testing::LevelStartRoomTest {
protected:
    void SetUp() override {
        LevelStartRoomTest::SetUp();
        if (HasFatalFailure()) return;
        Seed(3);
        player = PlaceLevelPlayer(0, 2 * kCell, 8 * kCell);
        ASSERT_NE(player, nullptr);
        Kinds(var::_PredList, {objects::ObjWolf});
        Kinds(var::_EnemyList, {objects::ObjFox, objects::ObjBobcat});
        Kinds(var::_PreyList, {objects::ObjDeer});
    }

    void Kinds(var::Slot list, const std::vector<int>& kinds) {
        kzl::Scope p(player, player, "test");
        const Value held = p.Self(list);
        fn::ds_list_clear(p, held);
        for (int kind : kinds) fn::ds_list_add(p, held, kind);
    }
    double Replace(double placeholder, double section, double spec = unit::kAnyLook) {
        kzl::Scope s(controller, controller, "test");
        return kzl::CallScript(s, kzl_Script_AddAbstractType, placeholder, spec, section).Real();
    }
    // Where the units of the kind stand, the player's animal left out, from left to right.
    SpotList Spots(int kind) const {
        SpotList spots;
        for (CInstance* unit : InstancesOf(kind)) {
            if (unit == player) continue;
            kzl::Scope u(unit, unit, "test");
            spots.emplace_back(u.Var(builtin_var::x).Real(), u.Var(builtin_var::y).Real());
        }
        std::sort(spots.begin(), spots.end());
        return spots;
    }

    CInstance* player = nullptr;
};

// Only the three placeholder objects are replaced: any other object, or a placeholder with no instance, gives 0 and
// takes nothing away.
TEST_F(AbstractUnitTypesRun, OnlyPlaceholdersAreReplaced) {
    Make(objects::ObjRabbit, 10 * kCell, 8 * kCell);
    EXPECT_EQ(Replace(objects::ObjRabbit, 0), 0);
    EXPECT_EQ(Spots(objects::ObjRabbit), SpotList({{10 * kCell, 8 * kCell}}));
    EXPECT_EQ(Replace(objects::ObjAbstractPrey, 0), 0);
    EXPECT_EQ(Spots(objects::ObjDeer), SpotList{});
}

// Placeholders on the stage, its top edge included, give way to a unit of their role at their own point; those
// above or below it stay.
TEST_F(AbstractUnitTypesRun, PlaceholdersOnTheStageGiveWayToAUnitOfTheirRole) {
    const SpotList onStage = {{10 * kCell, kStageTop}, {20 * kCell, 9 * kCell}};
    const SpotList offStage = {{12 * kCell, kStageTop - kCell}, {14 * kCell, kStageBottom + kCell}};
    for (const auto& [x, y] : onStage) Make(objects::ObjAbstractPrey, x, y);
    for (const auto& [x, y] : offStage) Make(objects::ObjAbstractPrey, x, y);
    Make(objects::ObjAbstractComp, 24 * kCell, 9 * kCell);

    EXPECT_EQ(Replace(objects::ObjAbstractPrey, 0), 2);
    EXPECT_EQ(Spots(objects::ObjDeer), onStage);
    EXPECT_EQ(Spots(objects::ObjAbstractPrey), offStage);
    EXPECT_EQ(Spots(objects::ObjAbstractComp), SpotList({{24 * kCell, 9 * kCell}})) << "another role stays";

    EXPECT_EQ(Replace(objects::ObjAbstractComp, 0), 1);
    EXPECT_EQ(Spots(objects::ObjBobcat), SpotList({{24 * kCell, 9 * kCell}}));
    EXPECT_EQ(Spots(objects::ObjAbstractComp), SpotList{});
}

// The placeholder's x is an offset from the left edge of the section the caller names.
TEST_F(AbstractUnitTypesRun, TheSectionMovesTheReplacementBySectionWidths) {
    Make(objects::ObjAbstractPrey, 10 * kCell, 9 * kCell);
    EXPECT_EQ(Replace(objects::ObjAbstractPrey, 2), 1);
    EXPECT_EQ(Spots(objects::ObjDeer), SpotList({{2048 + 10 * kCell, 9 * kCell}}));
}

// A placeholder always goes; the result counts only the replacements placed: none when the player has no prey, and
// none for a spot something else stands on.
TEST_F(AbstractUnitTypesRun, TheResultCountsOnlyTheUnitsPlaced) {
    Make(objects::ObjAbstractPrey, 10 * kCell, 9 * kCell);
    Make(objects::ObjAbstractPrey, 20 * kCell, 9 * kCell);
    Make(objects::ObjInvisibleBlock, 20 * kCell, 9 * kCell);
    EXPECT_EQ(Replace(objects::ObjAbstractPrey, 0), 1);
    EXPECT_EQ(Spots(objects::ObjDeer), SpotList({{10 * kCell, 9 * kCell}}));
    EXPECT_EQ(Spots(objects::ObjAbstractPrey), SpotList{});

    Kinds(var::_PreyList, {});
    Make(objects::ObjAbstractPrey, 30 * kCell, 9 * kCell);
    EXPECT_EQ(Replace(objects::ObjAbstractPrey, 0), 0);
    EXPECT_EQ(Spots(objects::ObjAbstractPrey), SpotList{});
    EXPECT_EQ(Spots(objects::ObjDeer).size(), 1u);
}

}  // namespace abstract_unit_types_run_test
