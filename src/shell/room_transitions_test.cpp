#include "shell/room_transitions.h"

#include <gtest/gtest.h>

#include "core/object_registry.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/run_state.h"

namespace {

using datafile::ObjectEvent;

kzl::Builtin room_goto("room_goto");

std::string Id(const CInstance* instance) { return std::to_string(instance->id); }

// Registered objects while the room creation code runs, and once the room has started.
int32_t g_registeredDuringRoomCode = -1;
int32_t g_registeredAtRoomStart = -1;

void PreCreateEvent(CInstance* self, CInstance*) { EventLog.push_back("pre-create event " + Id(self)); }
void PreCreateCode(CInstance* self, CInstance*) { EventLog.push_back("pre-create code " + Id(self)); }
void CreateEvent(CInstance* self, CInstance*) { EventLog.push_back("create event " + Id(self)); }
void CreationCode(CInstance* self, CInstance*) { EventLog.push_back("creation code " + Id(self)); }
void GameStart(CInstance* self, CInstance*) { EventLog.push_back("game start " + Id(self)); }

void RoomCreationCode(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_Test_Create");
    EventLog.push_back(self == other && self->object == nullptr ? "room creation code, for no object"
                                                                : "room creation code, for an instance");
    // A value the temporary instance owns: it must go when the instance goes.
    s.Line(1);
    s.Self(0) = kzl::Value("kept by the temporary instance");
    g_registeredDuringRoomCode = ObjectRegistry_Get().count;
}

void RoomStart(CInstance* self, CInstance*) {
    EventLog.push_back("room start " + Id(self));
    g_registeredAtRoomStart = ObjectRegistry_Get().count;
}

void StepToRoomOne(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjLogged_Step_0");
    if (run::currentRoomIndex == 0) room_goto(s, 1);
}

enum Code { kPreCreateEvent, kPreCreateCode, kCreateEvent, kCreationCode, kGameStart, kRoomCode, kRoomStart, kStep };

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjLogged_PreCreate_0", PreCreateEvent, nullptr},
    {"kzl_Instance_PreCreate", PreCreateCode, nullptr},
    {"kzl_Object_ObjLogged_Create_0", CreateEvent, nullptr},
    {"kzl_Instance_Create", CreationCode, nullptr},
    {"kzl_Object_ObjLogged_Other_2", GameStart, nullptr},
    {"kzl_Room_Test_Create", RoomCreationCode, nullptr},
    {"kzl_Object_ObjLogged_Other_4", RoomStart, nullptr},
    {"kzl_Object_ObjLogged_Step_0", StepToRoomOne, nullptr},
};

datafile::RoomInfo LoggedRoom(const std::string& name, int32_t firstId, int32_t instances) {
    datafile::RoomInfo room = TestRoom(name, std::vector<int32_t>(static_cast<size_t>(instances), 0), firstId);
    room.creationCode = kRoomCode;
    for (datafile::RoomInstanceInfo& instance : room.instances) {
        instance.preCreateCode = kPreCreateCode;
        instance.creationCode = kCreationCode;
    }
    return room;
}

TestGame LoggedGame() {
    TestGame game;
    datafile::ObjectDefinition logged;
    logged.name = "ObjLogged";
    logged.events = {
        ObjectEvent{EVENT_PRE_CREATE, 0, kPreCreateEvent}, ObjectEvent{EVENT_CREATE, 0, kCreateEvent},
        ObjectEvent{EVENT_OTHER, 2, kGameStart},           ObjectEvent{EVENT_OTHER, 4, kRoomStart},
        ObjectEvent{EVENT_STEP, 0, kStep},
    };
    game.objects = {logged};
    game.rooms = {LoggedRoom("room0", 100001, 2), LoggedRoom("room1", 100003, 1)};
    game.header.roomOrder = {0, 1};
    return game;
}

class RoomTransitions : public testing::Test {
protected:
    void SetUp() override {
        EventLog.clear();
        TestGameFunctions = kFunctions;
    }
};

TEST_F(RoomTransitions, AFreshRoomRunsCreationThenGameStartThenRoomCodeThenRoomStart) {
    RunnerHarness harness(LoggedGame().Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    const std::vector<std::string> firstRoom = {
        "pre-create event 100001", "pre-create code 100001", "create event 100001", "creation code 100001",
        "pre-create event 100002", "pre-create code 100002", "create event 100002", "creation code 100002",
        "game start 100001",       "game start 100002",      "room creation code, for no object",
        "room start 100001",       "room start 100002",
    };
    EXPECT_EQ(EventLog, firstRoom);

    // The step asks for room 1: the second room gets no game start.
    EventLog.clear();
    harness.RunFrames(1);
    EXPECT_EQ(run::currentRoomIndex, 1);
    const std::vector<std::string> secondRoom = {
        "pre-create event 100003", "pre-create code 100003",            "create event 100003",
        "creation code 100003",    "room creation code, for no object", "room start 100003",
    };
    EXPECT_EQ(EventLog, secondRoom);
    EXPECT_EQ(harness.End(), 0);
}

TEST_F(RoomTransitions, TheRoomCodesTemporaryInstanceIsDeletedAfterwards) {
    RunnerHarness harness(LoggedGame().Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    ASSERT_GT(g_registeredDuringRoomCode, 0);
    EXPECT_EQ(g_registeredAtRoomStart, g_registeredDuringRoomCode - 1);
}

}  // namespace
