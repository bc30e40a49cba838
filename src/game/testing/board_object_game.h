// For headless runs of the board objects' tree: a 2048 x 1200 room holding one ObjController (object 0) at (0, 0),
// whose Create runs the body a test gives; ObjTestUnit (1, a child of ObjParentUnit), ObjTestBlock (2, of
// ObjParentBlock) and ObjTestDeco (3, of ObjParentDeco), each drawn with the 16 x 16 block sprite and whose Create
// runs the test's body for it (event_inherited when none is given); the four parents at their game indices 41, 46,
// 47 and 48 with the game's own events (all but the unit parent's collision); and the two objects a unit's scripts
// create, the unit marker (110) and the bonus pop-up (112), without events. The controller starts with no player's
// animal, Diagn off, every log line written, the room's limits at its edges, the normal game speed, no spread of
// behaviour, a 1024-px view, no level tint, the game ready at step 0, outside the once-a-second step, in dry
// weather, and the pointer off the room.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/builtin_variables.h"
#include "core/game_code.h"
#include "core/variable_access.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_and_objects.h"
#include "game/units/unit_parent_events.h"
#include "game/units/unit_tree.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace game_testing {

inline std::function<void(kzl::Scope&)> ControllerCreate;
inline std::function<void(kzl::Scope&)> TestUnitCreate;
inline std::function<void(kzl::Scope&)> TestBlockCreate;
inline std::function<void(kzl::Scope&)> TestDecoCreate;

constexpr int kObjController = 0;
constexpr int kObjTestUnit = 1;
constexpr int kObjTestBlock = 2;
constexpr int kObjTestDeco = 3;

namespace board_detail {

// The test objects are kept off the room's layers: the draw pass still reaches an instance destroyed during the
// step while it stands on one.
inline void Body(const std::function<void(kzl::Scope&)>& body, CInstance* self, CInstance* other, const char* name) {
    kzl::Scope s(self, other, name);
    if (body) {
        body(s);
    } else {
        fn::event_inherited(s);
    }
    const kzl::Value noLayer = -1;
    Variable_SetValue(self, BuiltinVariable_Find("layer"), ARRAY_INDEX_NONE, noLayer.Raw());
}

inline constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjController_Create_0",
     [](CInstance* self, CInstance* other) {
         kzl::Scope s(self, other, "kzl_Object_ObjController_Create_0");
         s.Global(var::PlayerInst) = -4;
         s.Global(var::Diagn) = 0;
         s.Global(var::MsgLog) = 0;
         s.Global(var::LogOnFile) = 0;
         s.Global(var::RoomHeartBeat) = 0;
         s.Global(var::CfgStatStartTime) = 0;
         s.Global(var::RoomLeft) = 0;
         s.Global(var::RoomRight) = 2048;
         s.Global(var::StageBottom) = 1200;
         s.Global(var::AIDiversity) = 0;
         s.Global(var::CfgGameSpeed) = 0;
         s.Global(var::ViewWidth) = 1024;
         s.Global(var::LevelBlend) = -4;
         s.Global(var::GState) = 1;
         s.Global(var::HeartBeat) = 0;
         s.Global(var::OneSecondTask2) = 0;
         s.Global(var::IsWetWeather) = 0;
         s.Global(var::UnivX) = -100;
         s.Global(var::UnivY) = -100;
         if (ControllerCreate) ControllerCreate(s);
     },
     nullptr},
    {"kzl_Object_ObjTestUnit_Create_0",
     [](CInstance* self, CInstance* other) { Body(TestUnitCreate, self, other, "kzl_Object_ObjTestUnit_Create_0"); },
     nullptr},
    {"kzl_Object_ObjTestBlock_Create_0",
     [](CInstance* self, CInstance* other) { Body(TestBlockCreate, self, other, "kzl_Object_ObjTestBlock_Create_0"); },
     nullptr},
    {"kzl_Object_ObjTestDeco_Create_0",
     [](CInstance* self, CInstance* other) { Body(TestDecoCreate, self, other, "kzl_Object_ObjTestDeco_Create_0"); },
     nullptr},
    {"kzl_Object_ObjGrandParent_Create_0", kzl_Object_ObjGrandParent_Create_0, nullptr},
    {"kzl_Object_ObjGrandParent_PreCreate_0", kzl_Object_ObjGrandParent_PreCreate_0, nullptr},
    {"kzl_Object_ObjParentBlock_Create_0", kzl_Object_ObjParentBlock_Create_0, nullptr},
    {"kzl_Object_ObjParentBlock_Destroy_0", kzl_Object_ObjParentBlock_Destroy_0, nullptr},
    {"kzl_Object_ObjParentBlock_Step_2", kzl_Object_ObjParentBlock_Step_2, nullptr},
    {"kzl_Object_ObjParentBlock_Draw_0", kzl_Object_ObjParentBlock_Draw_0, nullptr},
    {"kzl_Object_ObjParentBlock_PreCreate_0", kzl_Object_ObjParentBlock_PreCreate_0, nullptr},
    {"kzl_Object_ObjParentDeco_Create_0", kzl_Object_ObjParentDeco_Create_0, nullptr},
    {"kzl_Object_ObjParentDeco_Destroy_0", kzl_Object_ObjParentDeco_Destroy_0, nullptr},
    {"kzl_Object_ObjParentDeco_Step_2", kzl_Object_ObjParentDeco_Step_2, nullptr},
    {"kzl_Object_ObjParentDeco_Draw_0", kzl_Object_ObjParentDeco_Draw_0, nullptr},
    {"kzl_Object_ObjParentDeco_PreCreate_0", kzl_Object_ObjParentDeco_PreCreate_0, nullptr},
    {"kzl_Object_ObjParentUnit_PreCreate_0", kzl_Object_ObjParentUnit_PreCreate_0, nullptr},
    {"kzl_Object_ObjParentUnit_Create_0", kzl_Object_ObjParentUnit_Create_0, nullptr},
    {"kzl_Object_ObjParentUnit_Destroy_0", kzl_Object_ObjParentUnit_Destroy_0, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_11", kzl_Object_ObjParentUnit_Alarm_11, nullptr},
    {"kzl_Object_ObjParentUnit_Step_1", kzl_Object_ObjParentUnit_Step_1, nullptr},
    {"kzl_Object_ObjParentUnit_Step_0", kzl_Object_ObjParentUnit_Step_0, nullptr},
    {"kzl_Object_ObjParentUnit_Step_2", kzl_Object_ObjParentUnit_Step_2, nullptr},
    {"kzl_Object_ObjParentUnit_Other_10", kzl_Object_ObjParentUnit_Other_10, nullptr},
    {"kzl_Object_ObjParentUnit_Other_3", kzl_Object_ObjParentUnit_Other_3, nullptr},
    {"kzl_Object_ObjParentUnit_Draw_0", kzl_Object_ObjParentUnit_Draw_0, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_0", UnitParent_EmptyAlarm, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_1", UnitParent_EmptyAlarm, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_2", UnitParent_EmptyAlarm, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_3", UnitParent_EmptyAlarm, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_6", UnitParent_EmptyAlarm, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_7", UnitParent_EmptyAlarm, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_8", UnitParent_EmptyAlarm, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_9", UnitParent_EmptyAlarm, nullptr},
    {"kzl_Object_ObjParentUnit_Alarm_10", UnitParent_EmptyAlarm, nullptr},
};

}  // namespace board_detail

// An object a test adds at an index of its own, with its events and their compiled functions.
struct BoardTestEvent {
    int32_t type;
    int32_t subtype;
    CompiledFunction function;
};
struct BoardTestObject {
    int index;
    const char* name;
    int parent;
    int sprite;
    std::vector<BoardTestEvent> events;
};

// Runs the game for the frames (the controller's Create runs in the first); the bodies are forgotten afterwards.
// Further unit kinds (index below 110, name) are children of ObjParentUnit that run ObjTestUnit's Create body.
// Further objects join the game as given (past 112 too), and further instances are placed in the room after the
// controller, in order (their ids are given here).
inline void RunBoardObjectGame(int frames, const std::vector<std::pair<int, const char*>>& moreUnitKinds = {},
                               const std::vector<BoardTestObject>& moreObjects = {},
                               const std::vector<datafile::RoomInstanceInfo>& placed = {}) {
    using datafile::ObjectEvent;
    TestGame game;
    game.header.roomOrder = {0};
    game.objects.resize(113);
    game.objects[0] = TestObject("ObjController", -1, -1, {ObjectEvent{EVENT_CREATE, 0, 0}});
    game.objects[1] = TestObject("ObjTestUnit", 48, 0, {ObjectEvent{EVENT_CREATE, 0, 1}});
    game.objects[2] = TestObject("ObjTestBlock", 46, 0, {ObjectEvent{EVENT_CREATE, 0, 2}});
    game.objects[3] = TestObject("ObjTestDeco", 47, 0, {ObjectEvent{EVENT_CREATE, 0, 3}});
    for (const auto& [index, name] : moreUnitKinds) {
        game.objects[static_cast<size_t>(index)] = TestObject(name, 48, 0, {ObjectEvent{EVENT_CREATE, 0, 1}});
    }
    game.objects[41] = TestObject("ObjGrandParent", -1, -1,
                                            {ObjectEvent{EVENT_CREATE, 0, 4}, ObjectEvent{EVENT_PRE_CREATE, 0, 5}});
    game.objects[46] = TestObject(
        "ObjParentBlock", 41, -1,
        {ObjectEvent{EVENT_CREATE, 0, 6}, ObjectEvent{EVENT_DESTROY, 0, 7}, ObjectEvent{EVENT_STEP, 2, 8},
         ObjectEvent{EVENT_DRAW, 0, 9}, ObjectEvent{EVENT_PRE_CREATE, 0, 10}});
    game.objects[47] = TestObject(
        "ObjParentDeco", 41, -1,
        {ObjectEvent{EVENT_CREATE, 0, 11}, ObjectEvent{EVENT_DESTROY, 0, 12}, ObjectEvent{EVENT_STEP, 2, 13},
         ObjectEvent{EVENT_DRAW, 0, 14}, ObjectEvent{EVENT_PRE_CREATE, 0, 15}});
    game.objects[48] = TestObject(
        "ObjParentUnit", 41, -1,
        {ObjectEvent{EVENT_PRE_CREATE, 0, 16}, ObjectEvent{EVENT_CREATE, 0, 17}, ObjectEvent{EVENT_DESTROY, 0, 18},
         ObjectEvent{EVENT_ALARM, 11, 19}, ObjectEvent{EVENT_STEP, 1, 20}, ObjectEvent{EVENT_STEP, 0, 21},
         ObjectEvent{EVENT_STEP, 2, 22}, ObjectEvent{EVENT_OTHER, 10, 23}, ObjectEvent{EVENT_OTHER, 3, 24},
         ObjectEvent{EVENT_DRAW, 0, 25}});
    // The empty alarms 0 to 3 and 6 to 10, so that they count down on every unit.
    int32_t emptyAlarm = 26;
    for (int32_t alarm : {0, 1, 2, 3, 6, 7, 8, 9, 10}) {
        game.objects[48]->events.push_back(ObjectEvent{EVENT_ALARM, alarm, emptyAlarm++});
    }
    std::vector<CompiledFunction> functions(std::begin(board_detail::kFunctions), std::end(board_detail::kFunctions));
    for (const BoardTestObject& added : moreObjects) {
        std::vector<ObjectEvent> events;
        for (const BoardTestEvent& event : added.events) {
            events.push_back(ObjectEvent{event.type, event.subtype, static_cast<int32_t>(functions.size())});
            functions.push_back(event.function);
        }
        const auto index = static_cast<size_t>(added.index);
        if (index >= game.objects.size()) game.objects.resize(index + 1);
        game.objects[index] = TestObject(added.name, added.parent, added.sprite, std::move(events));
    }
    game.objects[110] = TestObject("ObjAnimatedUnitTarget", -1, -1, {});
    game.objects[112] = TestObject("ObjBonus", -1, -1, {});
    datafile::RoomInfo room = TestRoom("room0", {kObjController}, 100001);
    room.width = 2048;
    room.height = 1200;
    room.instances.insert(room.instances.end(), placed.begin(), placed.end());
    RunFunctions = functions;
    {
        RunnerHarness harness(TestGame_BuildWithBlockSprite(game, room), RunLink, {"-headless"});
        EXPECT_TRUE(harness.Started());
        if (harness.Started()) harness.RunFrames(frames);
        harness.End();
    }
    ControllerCreate = nullptr;
    TestUnitCreate = nullptr;
    TestBlockCreate = nullptr;
    TestDecoCreate = nullptr;
}

}  // namespace game_testing
