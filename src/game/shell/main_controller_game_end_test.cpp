/*
 * Runs the game-end script against a small world holding real lists, maps and a queue, then checks
 * what is left of them. The set-up fills the globals the script releases, and each test may change
 * a few before End runs the script as the controller and hands back the recorded cursor and sound
 * calls. Structures are judged by asking the engine whether an old handle still exists, variables
 * by the number they are left at. Handles must therefore be copied before End, since the script
 * overwrites the variables that held them.
 */
#include "game/shell/main_controller_game_end.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/search_maps.h"

namespace main_controller_game_end_test {

using core_testing::Arg;
using core_testing::Call;
using kzl::Value;

constexpr int ds_type_map = 1, ds_type_list = 2, ds_type_queue = 4;

double Cursor = 0;  // what window_get_cursor answers

// Stands in for the engine's cursor query. It is a plain function with the builtin's signature, so
// the answer has to reach it through the file-level Cursor.
void GetCursor(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, Cursor); }

// The kind must match the structure the handle was made for: a list is asked about as 2, a map as
// 1, a queue as 4.
bool Exists(const Value& handle, int kind) { return Call("ds_exists", {Arg(*handle.Raw()), kind}).v.real != 0; }
bool InstanceExists(const CInstance* instance) { return Call("instance_exists", {instance->id}).v.real != 0; }

// The controller of the game as start-up left it: its structures built, a name box, a tooltip and two bystanders
// of object 0, and the four channels each with a sound. Two channels hold the numbers that, taken as instances,
// would name the controller (-1) and every instance of object 0.
class GameEnd : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // Cursor outlives a single test, so the 3 that one of them sets would otherwise carry over
        // into the next.
        Cursor = 0;
        window.Replace("window_get_cursor", GetCursor);
        // Both objects are needed before any instance is created: index 0 for the bystander and
        // tooltip, index 1 for the controller and name box. Each instance to be destroyed thus
        // shares its object with one that must survive, which shows that destruction goes by
        // instance and not by object.
        world.AddObject();
        world.AddObject();
        controller = world.Create(1);
        bystander = world.Create(0);
        nameBox = world.Create(1);
        tooltip = world.Create(0);
        Global(var::InputBoxNameInst) = nameBox->id;
        Global(var::ToolTipInst) = tooltip->id;
        Global(var::LastMusicInst) = 0;
        Global(var::LastHiSoundInst) = -1;
        Global(var::LastLoSoundInst) = 100007;
        Global(var::LastAmbientSoundInst) = -4;

        // Ten animals' score lists of thirteen; the other entries hold none.
        Value scores;
        // Entries 0 to 9 get a list holding their own index, and entries 10 to 12 get -4, so one
        // run covers both the destroying and the skipping branch.
        for (int i = 0; i < 13; ++i) kzl::SetElement(scores, i, i < 10 ? game_testing::List({i}) : Value(-4));
        Global(var::CfgAccScr) = scores;
        Global(var::LevelBlackList) = game_testing::List({3});
        for (var::Slot table : kFirstTables) Global(table) = game_testing::Array({1, 2});
        for (var::Slot table : kSecondTables) Global(table) = game_testing::Array({1, 2});
        kzl::Slot(controller, var::_AudioGArr) = game_testing::Array({0, 1, 2});
        // These arrays need live maps in them, because the script destroys each element without
        // first asking whether it exists.
        for (var::Slot maps : {var::ObjUnitArr, var::CfgObjArr, var::CfgTileArr}) {
            Value array;
            for (int i = 0; i < 3; ++i) kzl::SetElement(array, i, game_testing::NewMap());
            Global(maps) = array;
        }
        for (var::Slot map : {var::SelectObj, var::SelectSpec, var::SelectTag, var::SelectPoints}) {
            Global(map) = game_testing::NewMap();
        }
        // Left without a map, so the path that finds nothing to destroy also runs in the full
        // game-end test.
        Global(var::SelectBButton) = -4;
        const core_testing::Result queue = Call("ds_queue_create");
        Global(var::EventQ) = Value(&queue.v);
    }

    // Game end: the calls made to the cursor and the sound channels.
    std::vector<std::string> End() {
        // The recorder lists calls in the order they were made, which lets the tests compare whole
        // sequences and look at the first entry.
        game_testing::BuiltinRecorder recorder{"window_set_cursor", "audio_stop_sound"};
        // The script has to run as the controller, because it clears _AudioGArr on the running
        // instance and not among the globals.
        EXPECT_EQ(RunAs(controller, kzl_Script_MainDestroy).Real(), 0);
        return recorder.Take();
    }
    double Number(var::Slot slot) { return Value(Global(slot)).Real(); }

    static constexpr var::Slot kFirstTables[] = {var::LevelThemeColorArr, var::SpiralArr, var::MusPlayArr,
                                                 var::GamepadArr, var::LevelParallaxArr};
    // ObjUnitArr is missing here although it also ends at 0: its elements are maps, so it is
    // filled and checked separately.
    static constexpr var::Slot kSecondTables[] = {
        var::DebugFpsArr,        var::LevelChunkNameArr,    var::FoodWebPreySprArr,    var::FoodWebPreyTagArr,
        var::FoodWebEnemySprArr, var::FoodWebEnemyTagArr,   var::FoodWebPredSprArr,    var::FoodWebPredTagArr,
        var::FoodWebPowerupSprArr, var::FoodWebPowerupTagArr, var::TextHelpArr};

    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins window;
    CInstance* controller = nullptr;
    CInstance* bystander = nullptr;
    CInstance* nameBox = nullptr;
    CInstance* tooltip = nullptr;
};

TEST_F(GameEnd, EveryStructureIsReleasedAndEveryHandleLeftAtZeroOrMinusFour) {
    std::vector<Value> released;
    // Only the first ten entries are collected, as the other three never held a list.
    for (int i = 0; i < 10; ++i) released.push_back(kzl::Element(Global(var::CfgAccScr), i));
    released.push_back(Global(var::LevelBlackList));
    std::vector<Value> maps;
    for (var::Slot array : {var::ObjUnitArr, var::CfgObjArr, var::CfgTileArr}) {
        for (int i = 0; i < 3; ++i) maps.push_back(kzl::Element(Global(array), i));
    }
    for (var::Slot map : {var::SelectObj, var::SelectSpec, var::SelectTag, var::SelectPoints}) {
        maps.push_back(Global(map));
    }
    const Value queue = Global(var::EventQ);

    End();
    for (const Value& list : released) EXPECT_FALSE(Exists(list, ds_type_list));
    for (const Value& map : maps) EXPECT_FALSE(Exists(map, ds_type_map));
    EXPECT_FALSE(Exists(queue, ds_type_queue));
    // The score array itself survives. Entries 0 to 9 are overwritten with -4 as their lists go,
    // and 10 to 12 keep the -4 they started with.
    EXPECT_EQ(game_testing::Numbers(Global(var::CfgAccScr)), std::vector<double>(13, -4));
    for (var::Slot table : kFirstTables) EXPECT_EQ(Number(table), 0) << table;
    for (var::Slot table : kSecondTables) EXPECT_EQ(Number(table), 0) << table;
    EXPECT_EQ(Value(kzl::Slot(controller, var::_AudioGArr)).Real(), 0);
    EXPECT_EQ(Number(var::ObjUnitArr), 0);
    for (var::Slot handle :
         {var::CfgObjArr, var::CfgTileArr, var::LevelBlackList, var::SelectObj, var::SelectSpec, var::SelectTag,
          var::SelectPoints, var::SelectBButton, var::EventQ, var::InputBoxNameInst, var::ToolTipInst,
          var::LastMusicInst, var::LastHiSoundInst, var::LastLoSoundInst, var::LastAmbientSoundInst}) {
        EXPECT_EQ(Number(handle), -4) << handle;
    }
    EXPECT_EQ(errors.All(), std::vector<std::string>{});
}

// The channels' sounds are stopped; of the instances only the name box and the tooltip go.
TEST_F(GameEnd, TheSoundsStopAndOnlyTheNameBoxAndTooltipAreDestroyed) {
    // The order is music, high, low, ambient. The stop call is made without a check, so even the
    // channel already at -4 appears.
    EXPECT_EQ(End(), (std::vector<std::string>{"audio_stop_sound(0)", "audio_stop_sound(-1)",
                                               "audio_stop_sound(100007)", "audio_stop_sound(-4)"}));
    EXPECT_TRUE(InstanceExists(controller));
    EXPECT_TRUE(InstanceExists(bystander));
    EXPECT_FALSE(InstanceExists(nameBox));
    EXPECT_FALSE(InstanceExists(tooltip));
}

TEST_F(GameEnd, TheDefaultCursorComesBackOnlyWhenAnotherIsSet) {
    EXPECT_EQ(End().front(), "audio_stop_sound(0)");
    Cursor = 3;
    // The cursor is handled before anything else, so a reset shows up as the first call. This
    // second run starts from variables that the first has already released.
    EXPECT_EQ(End().front(), "window_set_cursor(0)");
}

// Game end with nothing built: the structures that are not there are skipped.
TEST_F(GameEnd, WhatWasNeverBuiltIsSkipped) {
    for (var::Slot handle : {var::CfgAccScr, var::LevelBlackList, var::ObjUnitArr, var::CfgObjArr, var::CfgTileArr,
                             var::SelectObj, var::EventQ, var::InputBoxNameInst, var::ToolTipInst}) {
        Global(handle) = -4;
    }
    End();
    // With no array there are no entries to visit, and the script never assigns this variable as a
    // whole, so the -4 is the one set above.
    EXPECT_EQ(Number(var::CfgAccScr), -4);
    // This one does change, from -4 to 0, because it is cleared along with the plain tables.
    EXPECT_EQ(Number(var::ObjUnitArr), 0);
    EXPECT_EQ(Number(var::CfgObjArr), -4);
    EXPECT_TRUE(InstanceExists(controller));
    EXPECT_EQ(errors.All(), std::vector<std::string>{});
}

}  // namespace main_controller_game_end_test
