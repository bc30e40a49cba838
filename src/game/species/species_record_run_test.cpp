// New units of every kind in the game's own data file, run headless in the game room: what the parents' Create
// and the record's closing post-processing leave on every unit, the still frame drawn from the object's own sprite,
// and the tint put back when a unit returns after being eaten.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/game_room.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_resurrection.h"
#include "game_asset_indices.h"

namespace species_record_run_test {

using kzl::Value;

constexpr double kNoTint = 16777215;
constexpr double kRed = 255;

std::vector<std::string> Lines;

class SpeciesRecordRun : public game_testing::GameRoomTest {
protected:
    void TearDown() override {
        Console_SetLinkHook(nullptr);
        GameRoomTest::TearDown();
    }

    // The kinds of unit: every object whose parent is the unit parent.
    std::vector<int> UnitKinds() {
        kzl::Scope s(controller, controller, "test");
        std::vector<int> kinds;
        for (int object = 0; fn::object_exists(s, object); ++object) {
            if (fn::object_get_parent(s, object) == objects::ObjParentUnit) kinds.push_back(object);
        }
        EXPECT_FALSE(kinds.empty());
        return kinds;
    }
    // A unit of the kind made as the level makes its units, asking for no particular sprite.
    CInstance* Create(int kind) {
        kzl::Scope s(controller, controller, "test");
        const Value id = kzl::CallScript(s, kzl_Script_UnitCreate, 320, 256, kind, unit::kAnyLook);
        CInstance* made = Instance_FindById(Value_GetInt32(id.Raw()));
        EXPECT_NE(made, nullptr) << kind;
        return made;
    }
    std::string Name(int kind) {
        kzl::Scope s(controller, controller, "test");
        return game_testing::Text(fn::object_get_name(s, kind));
    }
};

// Every unit is of the unit type, counts its own kind first among its enemies, and ends its Create with the
// post-processing: its survey grid spans its senses each way, and with diagnostics on, its list counts are the last
// line its creation writes.
TEST_F(SpeciesRecordRun, EveryNewUnitIsTypedKeepsOffItsOwnKindAndEndsPostProcessed) {
    {
        kzl::Scope s(controller, controller, "test");
        s.Global(var::Diagn) = 1;
        s.Global(var::MsgLog) = 0;
    }
    Console_SetLinkHook([](const char* text) { Lines.emplace_back(text); });
    for (int kind : UnitKinds()) {
        Lines.clear();
        CInstance* made = Create(kind);
        if (made == nullptr) continue;
        kzl::Scope u(made, made, "test");
        const std::string name = Name(kind);
        EXPECT_EQ(Value(u.Self(var::_UnitType)).Real(), unit::kUnitKind) << name;
        EXPECT_EQ(fn::ds_list_find_value(u, u.Self(var::_EnemyList), 0).Real(), kind) << name;
        const Value grid = u.Self(var::_SurvGrid);
        const double side = Value(u.Self(var::_Sense)).Real() * 2 + 1;
        ASSERT_TRUE(fn::ds_exists(u, grid, unit::kGridKind)) << name;
        EXPECT_EQ(fn::ds_grid_width(u, grid).Real(), side) << name;
        EXPECT_EQ(fn::ds_grid_height(u, grid).Real(), side) << name;
        const std::string stats = "@PostProcessUnit() " + game_testing::Text(u.Self(var::_Tag)) + " Stats: ";
        ASSERT_FALSE(Lines.empty()) << name;
        EXPECT_NE(Lines.back().find(stats), std::string::npos) << name << ": " << Lines.back();
    }
}

// A unit that takes one still frame before its species sets its sprite draws it from its object's own sprite:
// every frame of the bear's twelve, and none past them.
TEST_F(SpeciesRecordRun, AStillFrameComesFromTheObjectsOwnSprite) {
    CInstance* bear = Create(objects::ObjBear);
    ASSERT_NE(bear, nullptr);
    kzl::Scope u(bear, bear, "test");
    const double frames = fn::sprite_get_number(u, sprites::spr_147_black_bear).Real();
    ASSERT_GT(frames, 1);
    std::set<double> drawn;
    for (int i = 0; i < 400; ++i) {
        kzl::CallScript(u, kzl_Script_SetUnitImageStyle, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.4);
        drawn.insert(Value(u.Self(var::_ImageRestStart)).Real());
    }
    EXPECT_EQ(drawn.size(), frames);
    EXPECT_EQ(*drawn.begin(), 0);
    EXPECT_EQ(*drawn.rbegin(), frames - 1);
}

// A unit that comes back after being eaten runs its User Event 0 again, whose parent handler takes away the tint
// it had; the kinds whose own handler then chooses a tint or draws a coat again are left to their own tests, and
// nesting units never come back.
TEST_F(SpeciesRecordRun, AReturningUnitLosesItsTint) {
    {
        kzl::Scope s(controller, controller, "test");
        game_testing::BuildGameRoomBoard(s);
    }
    const std::set<int> tintingThemselves = {objects::ObjBovini, objects::ObjBear,   objects::ObjBobcat,
                                             objects::ObjCat,    objects::ObjWolf,   objects::ObjRabbit,
                                             objects::ObjSnake};
    for (int kind : UnitKinds()) {
        if (tintingThemselves.count(kind) != 0) continue;
        CInstance* made = Create(kind);
        if (made == nullptr) continue;
        kzl::Scope u(made, made, "test");
        // A unit living from a nest does not come back: it is destroyed.
        if (Value(u.Self(var::_NestObjectType)) != unit::kNoone) continue;
        u.Self(var::_ImageBlend) = kRed;
        kzl::CallScript(u, kzl_Script_SetUnitResurrection, 0);
        EXPECT_EQ(Value(u.Self(var::_ImageBlend)).Real(), kNoTint) << Name(kind);
    }
}

}  // namespace species_record_run_test
