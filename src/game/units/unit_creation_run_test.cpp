// Creating, post-processing and destroying units, the tree and rock helpers and the bonus pop-up in a headless run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/board_object_game.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"

namespace unit_creation_run_test {

using game_testing::kObjTestBlock;
using game_testing::kObjTestDeco;
using game_testing::kObjTestUnit;
using kzl::Value;

// Reaches the pop-ups by index, since SpawnBonus returns 0 and not the id of what it made.
kzl::Builtin instance_find("instance_find");

// Filled by the handlers during a run and read by the test after it. A vector of pairs keeps the
// order and allows repeated names, which the post-processing and bonus tests both depend on.
std::vector<std::pair<std::string, double>> Seen;

void Note(const std::string& what, const Value& v) { Seen.emplace_back(what, v.Real()); }

// Returns the first value noted under the name. A missing name is recorded as a failure, so the -1
// that follows cannot pass unnoticed.
double Found(const std::string& what) {
    for (const auto& [name, value] : Seen) {
        if (name == what) return value;
    }
    ADD_FAILURE() << "not seen: " << what;
    return -1;
}

// The object's Create handler has finished by the time this returns, so its notes come before any
// the caller makes next.
Value Create(kzl::Scope& s, double x, double y, int object) {
    return kzl::CallScript(s, kzl_Script_instance_create, x, y, object);
}

// Seen outlives a single test, so it is emptied before each one; otherwise Found could return an
// earlier test's value.
class UnitCreationRun : public testing::Test {
protected:
    void SetUp() override { Seen.clear(); }
};

// The controller is the caller here. Its own x and y must end at -999, as must those the unit sees
// in its Create handler, and the returned id must lead to an instance of the requested object.
TEST_F(UnitCreationRun, UnitCreateMovesTheCallerToTheNewUnit) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        const Value unit = kzl::CallScript(s, kzl_Script_UnitCreate, -999, -999, kObjTestUnit, 242);
        Note("callerX", s.Var(builtin_var::x));
        Note("callerY", s.Var(builtin_var::y));
        Note("wish", s.Global(var::PreseteSpec));
        Note("object", kzl::TargetVar(Value_GetInt32(unit.Raw()), builtin_var::object_index));
    };
    game_testing::TestUnitCreate = [](kzl::Scope& s) {
        fn::event_inherited(s);
        Note("unitX", s.Var(builtin_var::x));
        Note("unitY", s.Var(builtin_var::y));
    };
    game_testing::RunBoardObjectGame(1);
    for (const char* what : {"callerX", "callerY", "unitX", "unitY"}) EXPECT_EQ(Found(what), -999) << what;
    EXPECT_EQ(Found("wish"), 242);
    EXPECT_EQ(Found("object"), kObjTestUnit);
}

// The survey grid is 2 x _Sense + 1 cells square; the first predator list stays until the catalogue is an array,
// and is then replaced by a copy of the catalogue's list. With Diagn off nothing is logged; with it on, the unit
// traces its tag and the count of each list that is not empty.
TEST_F(UnitCreationRun, PostProcessingMakesTheSurveyGridAndTakesTheCataloguesPredators) {
    // Static, because the handler lambdas capture nothing; the controller sets it before each unit
    // is created.
    static Value sense;
    game_testing::TestUnitCreate = [](kzl::Scope& s) {
        fn::event_inherited(s);
        s.Self(var::_Sense) = sense;
        // Emptied so that enemies add nothing to the stats line.
        fn::ds_list_clear(s, s.Self(var::_EnemyList));
        // The handle is kept from before the call, to tell later whether the slot still holds the
        // same number. The 2 passed to ds_exists below is the list kind.
        const Value first = s.Self(var::_PredList);
        kzl::CallScript(s, kzl_Script_PostProcessUnit);
        Note("width", fn::ds_grid_width(s, s.Self(var::_SurvGrid)));
        Note("height", fn::ds_grid_height(s, s.Self(var::_SurvGrid)));
        Note("kept", Value(s.Self(var::_PredList)) == first);
        Note("firstExists", fn::ds_exists(s, first, 2));
        Note("predators", fn::ds_list_size(s, s.Self(var::_PredList)));
    };
    static std::vector<std::string> lines;
    // A static vector keeps its content if the test is repeated in one process, so it is cleared
    // before use.
    lines.clear();
    Console_SetLinkHook([](const char* text) { lines.emplace_back(text); });
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        // The first unit is made with no catalogue and Diagn off: sense 3 gives a grid of 7 by 7,
        // and its empty predator list stays.
        sense = 3;
        Create(s, 64, 96, kObjTestUnit);
        sense = 0;
        // One catalogue entry: key 0 holds the object, and key 7, the predators column, holds a
        // list of two written out as text.
        const Value kind = fn::ds_map_create(s);
        fn::ds_map_add(s, kind, 0, kObjTestUnit);
        const Value predators = fn::ds_list_create(s);
        fn::ds_list_add(s, predators, 5, 6);
        fn::ds_map_add(s, kind, 7, fn::ds_list_write(s, predators));
        // Writing an element turns ObjUnitArr into an array, which is what lets the second unit
        // take its predators from the catalogue.
        s.Global(var::ObjUnitArr).SetElement(0, kind);
        s.Global(var::Diagn) = 1;
        Create(s, 64, 96, kObjTestUnit);
    };
    game_testing::RunBoardObjectGame(1);
    // The hook is removed once the run ends, so later tests do not add to these lines.
    Console_SetLinkHook(nullptr);
    std::vector<double> values;
    for (const auto& [what, value] : Seen) values.push_back(value);
    // width, height, kept, the first list exists, the predators held; before the catalogue and after (the copy
    // takes the number of the list freed just before it).
    EXPECT_EQ(values, (std::vector<double>{7, 7, 1, 1, 0, 1, 1, 1, 1, 2}));
    std::vector<std::string> logged;
    for (const std::string& line : lines) {
        // Cuts off everything up to the first " - ", leaving the message itself.
        if (line.find("PostProcessUnit") != std::string::npos) logged.push_back(line.substr(line.find(" - ") + 3));
    }
    // The position and speed diagnostics name PostProcessUnit too and would be collected here if
    // they were logged, so a single line also means that none of them fired.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("@PostProcessUnit() UnitPar Stats: "), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find(" Preds: 2"), std::string::npos) << logged[0];
    EXPECT_EQ(logged[0].find("Prey"), std::string::npos) << logged[0];
}

// A box from x 100 to 131: the pop-up shows at its middle when mirrored and at its right edge otherwise.
TEST_F(UnitCreationRun, SpawnBonusRaisesAPopUpOnlyForAChange) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        const Value unit = Create(s, 100, 50, kObjTestUnit);
        CInstance* self = Instance_FindById(Value_GetInt32(unit.Raw()));
        // The script has to run as the unit, so a scope is built on the unit's own instance
        // instead of the controller's.
        kzl::Scope u(self, self, "test");
        // Doubling the width gives the box from 100 to 131 that the expected positions are worked
        // out from.
        u.SetVar(builtin_var::image_xscale, 2);
        kzl::CallScript(u, kzl_Script_SpawnBonus, 0, 0, 0, 0);
        Note("none", fn::instance_number(s, objects::ObjBonus));
        // The mirrored unit comes first, giving 115, then the unmirrored one, giving 131.
        for (double flip : {-1.0, 1.0}) {
            u.Self(var::_ImageXFlip) = flip;
            kzl::CallScript(u, kzl_Script_SpawnBonus, 1, 2, 3, 5);
        }
        Note("made", fn::instance_number(s, objects::ObjBonus));
        for (int i = 0; i < 2; ++i) {
            const Value bonus = instance_find(s, objects::ObjBonus, i);
            const int32_t id = Value_GetInt32(bonus.Raw());
            Note("x", kzl::TargetVar(id, builtin_var::x));
            Note("y", kzl::TargetVar(id, builtin_var::y));
            // Packs the four changes into one number, a digit each: 1, 2, 3 and 5 become 1235. Two
            // swapped fields would change the digits.
            Note("changes", kzl::Member(bonus, var::_HealthChange) * 1000 + kzl::Member(bonus, var::_FoodChange) * 100 +
                                kzl::Member(bonus, var::_HydrationChange) * 10 + kzl::Member(bonus, var::_ScoreChange));
        }
    };
    game_testing::RunBoardObjectGame(1);
    EXPECT_EQ(Found("none"), 0);
    EXPECT_EQ(Found("made"), 2);
    std::vector<double> xs, ys, changes;
    for (const auto& [what, value] : Seen) {
        if (what == "x") xs.push_back(value);
        if (what == "y") ys.push_back(value);
        if (what == "changes") changes.push_back(value);
    }
    // Sorted so that the check does not depend on the order in which instance_find lists the
    // pop-ups.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double>{115, 131}));
    EXPECT_EQ(ys, (std::vector<double>{50, 50}));
    EXPECT_EQ(changes, (std::vector<double>{1235, 1235}));
}

// Trees by kind, in a cave and elsewhere: layer, shadow, lift and opacity.
TEST_F(UnitCreationRun, TreesStandByKindAndCavesHideTheirBottoms) {
    static Value kind;
    game_testing::TestDecoCreate = [](kzl::Scope& s) {
        fn::event_inherited(s);
        kzl::CallScript(s, kzl_Script_UnitCreateTree, 0, kind);
    };
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        // Biome 1 stands for any place that is not a cave, and 8 is the cave.
        for (double biome : {1.0, 8.0}) {
            s.Global(var::LevelBiom) = biome;
            for (double k : {5.0, 6.0, 7.0}) {
                kind = k;
                const Value tree = Create(s, 64, 200, kObjTestDeco);
                const int32_t id = Value_GetInt32(tree.Raw());
                // Names such as "8/6 " hold the biome and the kind; the family check below reads
                // the kind back from the third character.
                const std::string name = std::to_string(static_cast<int>(biome)) + "/" + std::to_string(int(k)) + " ";
                Note(name + "layer", kzl::Member(tree, var::_LayerId));
                Note(name + "shadow", kzl::Member(tree, var::_ShadowScale));
                Note(name + "y", kzl::TargetVar(id, builtin_var::y));
                Note(name + "alpha", kzl::Member(tree, var::_ImageAlpha));
                Note(name + "family", kzl::Member(tree, var::_Fam));
                Note(name + "spec", kzl::Member(tree, var::_Spec));
            }
        }
    };
    game_testing::RunBoardObjectGame(1);
    // Only the top and the bottom differ between the biomes. The cave bottom is the one tree that
    // moves, from 200 to 168, and the one with alpha 0.
    const struct {
        const char* tree;
        double layer, shadow, y, alpha;
    } expected[] = {
        {"1/5 ", -10000, 0, 200, 1}, {"1/6 ", 0, -1.25, 200, 1}, {"1/7 ", 0, 0.3, 200, 1},
        {"8/5 ", -10000, -1.2, 200, 1}, {"8/6 ", 0, 0, 168, 0}, {"8/7 ", 0, 0.3, 200, 1},
    };
    for (const auto& e : expected) {
        const std::string t = e.tree;
        EXPECT_EQ(Found(t + "layer"), e.layer) << t;
        EXPECT_EQ(Found(t + "shadow"), e.shadow) << t;
        EXPECT_EQ(Found(t + "y"), e.y) << t;
        EXPECT_EQ(Found(t + "alpha"), e.alpha) << t;
        EXPECT_EQ(Found(t + "family"), t[2] - '0') << t;
        EXPECT_EQ(Found(t + "spec"), 0) << t;
    }
}

// A block 32 px high or lower casts the larger shadow.
TEST_F(UnitCreationRun, RocksTakeTheirTagAndAShadowByHeight) {
    static Value scale;
    game_testing::TestBlockCreate = [](kzl::Scope& s) {
        // The scale must be set before the helper runs, because the helper reads the scaled height
        // to choose the shadow.
        s.SetVar(builtin_var::image_yscale, scale);
        kzl::CallScript(s, kzl_Script_UnitCreateRock, "Rock");
    };
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        for (double yscale : {2.0, 3.0}) {
            scale = yscale;
            // A value other than the expected 242, so that the reset inside the rock helper shows.
            s.Global(var::PreseteSpec) = 17;
            const Value rock = Create(s, 64, 96, kObjTestBlock);
            const std::string name = yscale == 2 ? "low " : "tall ";
            Note(name + "shadow", kzl::Member(rock, var::_ShadowScale));
            Note(name + "style", kzl::Member(rock, var::_ImageStyle));
            Note(name + "layer", kzl::Member(rock, var::_LayerId));
            Note(name + "type", kzl::Member(rock, var::_UnitType));
            Note(name + "looks", fn::ds_list_size(s, kzl::Member(rock, var::_SpecList)));
            Note(name + "wish", s.Global(var::PreseteSpec));
            Note(name + "tag", kzl::Member(rock, var::_Tag) == Value("Rock"));
        }
    };
    game_testing::RunBoardObjectGame(1);
    EXPECT_EQ(Found("low shadow"), 0.42);
    EXPECT_EQ(Found("tall shadow"), 0.28);
    for (const char* name : {"low ", "tall "}) {
        const std::string n = name;
        EXPECT_EQ(Found(n + "style"), 1);
        EXPECT_EQ(Found(n + "layer"), 1);
        EXPECT_EQ(Found(n + "type"), 64);
        EXPECT_EQ(Found(n + "looks"), 1);
        EXPECT_EQ(Found(n + "wish"), 242);
        EXPECT_EQ(Found(n + "tag"), 1);
    }
}

// The player aims at the first of two units. Destroying the other leaves the aim; destroying the first removes it.
// Every list and grid a unit owns is freed, and one already freed elsewhere is skipped.
TEST_F(UnitCreationRun, DestroyingAUnitFreesWhatItOwnsAndThePlayersAimAtIt) {
    // PostProcessUnit makes only the survey grid, so the debug grid is added here to give the
    // destroy handler both to free.
    game_testing::TestUnitCreate = [](kzl::Scope& s) {
        fn::event_inherited(s);
        kzl::CallScript(s, kzl_Script_PostProcessUnit);
        s.Self(var::_UnitDbgGrid) = fn::ds_grid_create(s, 2, 2);
    };
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        const Value player = Create(s, 0, 0, kObjTestUnit);
        const Value aimed = Create(s, 64, 0, kObjTestUnit);
        const Value other = Create(s, 128, 0, kObjTestUnit);
        // All three start as the same object. Changing the kind afterwards makes this one take the
        // player's branch when it is destroyed.
        kzl::SetMember(player, var::_UnitType, 1);
        kzl::SetMember(player, var::_TargInst, aimed);
        s.Global(var::PlayerInst) = player;
        // The handles are copied while the unit exists, as its members cannot be read once it is
        // gone.
        std::vector<Value> owned;
        for (var::Slot slot : {var::_SpecList, var::_PreyList, var::_PredList, var::_EnemyList}) {
            owned.push_back(kzl::Member(aimed, slot));
        }
        const Value grid = kzl::Member(aimed, var::_SurvGrid);
        const Value debugGrid = kzl::Member(aimed, var::_UnitDbgGrid);
        // Freed ahead of the unit, so the destroy handler meets a handle that no longer names a
        // list and has to pass over it.
        fn::ds_list_destroy(s, kzl::Member(other, var::_PreyList));
        fn::instance_destroy(s, other);
        // The destroyed unit's id was not the one aimed at, so the player's target must be
        // unchanged.
        Note("aim kept", kzl::Member(player, var::_TargInst) == aimed);
        fn::instance_destroy(s, aimed);
        Note("aim", kzl::Member(player, var::_TargInst));
        for (const Value& list : owned) Note("list left", fn::ds_exists(s, list, 2));
        Note("grid left", fn::ds_exists(s, grid, 5));
        Note("debug grid left", fn::ds_exists(s, debugGrid, 5));
        // Gives the player's branch a real array to let go of. Nothing is noted after the player
        // is destroyed; the run only has to get through it.
        kzl::SetMember(player, var::_PlayerKbArr, fn::NewKZLArray(s, 1));
        fn::instance_destroy(s, player);
    };
    game_testing::RunBoardObjectGame(1);
    EXPECT_EQ(Found("aim kept"), 1);
    // The value -4 is the runtime's noone, meaning that the player aims at nothing.
    EXPECT_EQ(Found("aim"), -4);
    // Matches each note with "left" in its name: the four lists and both grids must be gone.
    for (const auto& [what, value] : Seen) {
        if (what.find("left") != std::string::npos) {
            EXPECT_EQ(value, 0) << what;
        }
    }
}

}  // namespace unit_creation_run_test
