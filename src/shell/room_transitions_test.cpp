/*
 * Runs small games through RunnerHarness and checks what a room change does: the order of events,
 * what is freed, and where persistent instances end up. The compiled functions write lines to
 * EventLog, and the tests compare these with the expected lists. Each game is a TestGame whose
 * events name their code by index into a function table, so the table in TestGameFunctions and the
 * game's indices must belong together. SetUp installs the table for LoggedGame, and tests with
 * another game replace it before they create the harness.
 */
#include "shell/room_transitions.h"

#include <gtest/gtest.h>

#include "core/code.h"
#include "core/instance_id_map.h"
#include "core/memory_manager.h"
#include "core/object_registry.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/room.h"
#include "world/run_state.h"

namespace room_transitions_test {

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

// Logs whether the code runs for an object's instance or for a bare one: a bare self has no object
// and is also its own other.
void RoomCreationCode(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_Test_Create");
    EventLog.push_back(self == other && self->object == nullptr ? "room creation code, for no object"
                                                                : "room creation code, for an instance");
    // A value the temporary instance owns: it must go when the instance goes.
    s.Line(1);
    s.Self(0) = kzl::Value("kept by the temporary instance");
    // Counted while the temporary instance is still registered, so that RoomStart can compare with
    // a count taken after it is gone.
    g_registeredDuringRoomCode = ObjectRegistry_Get().count;
}

void RoomStart(CInstance* self, CInstance*) {
    EventLog.push_back("room start " + Id(self));
    g_registeredAtRoomStart = ObjectRegistry_Get().count;
}

void StepToRoomOne(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjLogged_Step_0");
    // The check keeps the room 1 instance, which shares this step event, from asking for a room
    // change on every step.
    if (run::currentRoomIndex == 0) room_goto(s, 1);
}

// These values are indices into kFunctions, from kPreCreateEvent as 0 to kStep as 7. A new entry
// has to go to the same place in both lists, or events would run the wrong function.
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
    // The vector holds one object index per instance, all of them 0, the only object in
    // LoggedGame. The ids count up from firstId: 100001 with two instances gives 100001 and
    // 100002.
    datafile::RoomInfo room = TestRoom(name, std::vector<int32_t>(static_cast<size_t>(instances), 0), firstId);
    room.creationCode = kRoomCode;
    for (datafile::RoomInstanceInfo& instance : room.instances) {
        instance.preCreateCode = kPreCreateCode;
        instance.creationCode = kCreationCode;
    }
    return room;
}

// Room 0 gets two instances, to show whether events go instance by instance or event by event.
// Room 1 gets one, with the next free id.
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
        // The harness links against this table, so a test that needs another one has to set it
        // before the harness is constructed.
        TestGameFunctions = kFunctions;
    }
};

TEST_F(RoomTransitions, AFreshRoomRunsCreationThenGameStartThenRoomCodeThenRoomStart) {
    RunnerHarness harness(LoggedGame().Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    // The four creation steps finish for one instance before the next begins, while game start and
    // room start each go through both instances in turn.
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
    // Both counters begin at -1, so a value above 0 also proves that the room code ran.
    ASSERT_GT(g_registeredDuringRoomCode, 0);
    // Exactly one registered object, the temporary instance, must have gone between the room code
    // and the room start event.
    EXPECT_EQ(g_registeredAtRoomStart, g_registeredDuringRoomCode - 1);
}

// What the memory manager holds, and the code records alive, after a pass of the restart loop.
struct HeldCounts {
    int64_t taggedBytes;
    int64_t poolBlocksInUse;
    int32_t codeRecords;
};

// Adds up the blocks in use over the pools. Neighbouring request sizes can be served by one pool,
// and these report the same block size. Only the first of such a run is counted: if sizes 1 to 16
// all reported blocks of 16, only size 1 would add to the sum.
HeldCounts Held() {
    HeldCounts held{MemoryManager::Total(), 0, Code_ListCount()};
    uint32_t lastBlockSize = 0;
    for (uint32_t size = 1; size <= 4096; ++size) {
        MemoryManager::PoolStats pool{};
        // Sizes without pool statistics are passed over as well.
        if (!MemoryManager::GetPoolStats(size, &pool) || pool.blockSize == lastBlockSize) continue;
        lastBlockSize = pool.blockSize;
        held.poolBlocksInUse += pool.inUse;
    }
    return held;
}

TEST_F(RoomTransitions, TenPassesOfTheRestartLoopLeaveNothingBehind) {
    const std::vector<uint8_t> image = LoggedGame().Build();
    std::vector<HeldCounts> afterPass;
    // Eleven passes: pass 0 gives the baseline, and passes 1 to 10 are measured against it.
    for (int pass = 0; pass < 11; ++pass) {
        RunnerHarness harness(image, TestGame_Link);
        ASSERT_TRUE(harness.Started());
        // Two frames are enough to leave room 0 and run a step in room 1, so each pass covers a
        // room switch too.
        harness.RunFrames(2);
        EXPECT_EQ(harness.End(), 0);
        // Measured after End but before the harness itself is destroyed, at the same point in each
        // pass, so the counts can be compared.
        afterPass.push_back(Held());
    }
    // The first pass may set up what lives for the whole process; the ten after it add nothing.
    for (int pass = 1; pass < 11; ++pass) {
        EXPECT_EQ(afterPass[pass].taggedBytes, afterPass[0].taggedBytes) << pass;
        EXPECT_EQ(afterPass[pass].poolBlocksInUse, afterPass[0].poolBlocksInUse) << pass;
    }
    // Code records get no baseline: none may be alive after the game has ended.
    EXPECT_EQ(afterPass.back().codeRecords, 0);
}

// A room of instances with a Clean Up event: the log shows each instance's clean-up.
void CleanUpEvent(CInstance* self, CInstance*) { EventLog.push_back("clean up " + Id(self)); }

// CleanedGame refers to these by position: 0 is the clean-up event and 1 the step.
constexpr CompiledFunction kCleanUpFunctions[] = {
    {"kzl_Object_ObjCleaned_CleanUp_0", CleanUpEvent, nullptr},
    {"kzl_Object_ObjCleaned_Step_0", StepToRoomOne, nullptr},
};

// Neither room nor object is persistent, so leaving room 0 destroys its two instances and ending
// the game destroys the one in room 1.
TestGame CleanedGame() {
    TestGame game;
    datafile::ObjectDefinition cleaned;
    cleaned.name = "ObjCleaned";
    cleaned.events = {ObjectEvent{EVENT_CLEAN_UP, 0, 0}, ObjectEvent{EVENT_STEP, 0, 1}};
    game.objects = {cleaned};
    game.rooms = {TestRoom("room0", {0, 0}, 100001), TestRoom("room1", {0}, 100003)};
    game.header.roomOrder = {0, 1};
    return game;
}

TEST_F(RoomTransitions, LeavingTheRoomAndEndingTheGameEachRunCleanUpOnce) {
    TestGameFunctions = kCleanUpFunctions;
    RunnerHarness harness(CleanedGame().Build(), TestGame_Link);
    ASSERT_TRUE(harness.Started());
    // Starting a game destroys nothing, so no clean-up may be logged yet.
    EXPECT_TRUE(EventLog.empty());
    harness.RunFrames(1);
    ASSERT_EQ(run::currentRoomIndex, 1);
    // Comparing the whole list also catches a clean-up that runs twice for an instance, or one
    // that runs early for 100003.
    EXPECT_EQ(EventLog, (std::vector<std::string>{"clean up 100001", "clean up 100002"}));
    EventLog.clear();
    EXPECT_EQ(harness.End(), 0);
    EXPECT_EQ(EventLog, std::vector<std::string>{"clean up 100003"});
}

// A persistent instance in a persistent room: its step takes it to the other room, and back, each time it starts
// in one.
void CarriedRoomStart(CInstance* self, CInstance*) {
    EventLog.push_back("room start " + Id(self) + " in room " + std::to_string(run::currentRoomIndex));
}

void StepToOtherRoom(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCarried_Step_0");
    // Maps 0 to 1 and 1 to 0, so each step leads to the other room.
    room_goto(s, 1 - run::currentRoomIndex);
}

constexpr CompiledFunction kCarriedFunctions[] = {
    {"kzl_Object_ObjCarried_Other_4", CarriedRoomStart, nullptr},
    {"kzl_Object_ObjCarried_Step_0", StepToOtherRoom, nullptr},
};

// Only room 0 places an instance. Room 1 starts empty, so whatever is found there has been carried
// in. The parameter decides whether room 0 is kept when it is left or built anew on return.
TestGame CarriedGame(bool firstRoomPersistent) {
    TestGame game;
    datafile::ObjectDefinition carried;
    carried.name = "ObjCarried";
    carried.persistent = true;
    carried.events = {ObjectEvent{EVENT_OTHER, 4, 0}, ObjectEvent{EVENT_STEP, 0, 1}};
    game.objects = {carried};
    game.rooms = {TestRoom("room0", {0}, 100001), TestRoom("room1", {}, 100002)};
    game.rooms[0].persistent = firstRoomPersistent;
    game.header.roomOrder = {0, 1};
    return game;
}

// The running room whose active list holds the instance (-1: none).
int32_t RoomListing(const CInstance* instance) {
    for (size_t index = 0; index < run::runningRooms.size(); ++index) {
        const CRoom* room = run::runningRooms[index];
        if (room == nullptr) continue;
        for (const CInstance* listed = room->activeInstances.first; listed != nullptr; listed = listed->next) {
            if (listed == instance) return static_cast<int32_t>(index);
        }
    }
    return -1;
}

TEST_F(RoomTransitions, APersistentInstanceGoesWithTheGameOutOfAPersistentRoomAndBack) {
    TestGameFunctions = kCarriedFunctions;
    for (const bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "the first room persistent" : "the first room not persistent");
        EventLog.clear();
        RunnerHarness harness(CarriedGame(persistent).Build(), TestGame_Link);
        ASSERT_TRUE(harness.Started());
        // The return to room 0 is the critical step. Built anew, the room places its own 100001,
        // which has to be merged with the carried one; kept, it must not still hold the instance
        // that left. In both cases the count must be 1.
        for (const int32_t room : {1, 0, 1}) {
            harness.RunFrames(1);
            ASSERT_EQ(run::currentRoomIndex, room);
            // The room left keeps no copy of it: the one the id names is the current room's, and it starts there.
            const CInstance* instance = Instance_FindById(100001);
            ASSERT_NE(instance, nullptr);
            EXPECT_EQ(RoomListing(instance), room);
            EXPECT_EQ(CurrentRoom->activeInstances.count, 1);
            EXPECT_EQ(EventLog.back(), "room start 100001 in room " + std::to_string(room));
        }
        // One room start when the game begins and one for each of the three switches.
        EXPECT_EQ(EventLog.size(), 4u);
        EXPECT_EQ(harness.End(), 0);
    }
}

}  // namespace room_transitions_test
