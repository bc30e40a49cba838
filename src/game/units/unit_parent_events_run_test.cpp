// The unit parent's own event handlers in a headless run: the end of a unit's life on alarm 11, the tint reset of
// user event 0, the alarms a unit counts down and the game end.
#include "game/units/unit_parent_events.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/testing/board_object_game.h"
#include "game/testing/room_instances.h"
#include "game/units/unit_codes.h"
#include "game/widgets/inventory_token.h"
#include "game_asset_indices.h"

namespace unit_parent_events_run_test {

using game_testing::kObjTestUnit;
using kzl::Value;

// The handler under test creates objects::ObjBreakableParent, while the tests register and look up
// bursts under this number, so the two indices have to agree or no burst would be found.
constexpr int kObjBurst = 114;
constexpr int kObjTimedUnit = 5;
constexpr double kWhite = 16777215;
constexpr double kRed = 255;

// Carries results out of a run: callbacks inside the game write here and the expectations read it
// after the run has returned, when the instances can no longer be relied on. A key that was never
// written reads as 0, which the tests use for "did not happen".
std::map<std::string, double> Seen;
std::vector<std::string> Lines;
int TimedAlarmRuns = 0;

// The effect object holding what a breaking unit fills in, without events of its own.
const game_testing::BoardTestObject kBurstObject{kObjBurst, "ObjBreakableParent", -1, -1, {}};
// The inventory token a collected power-up becomes, with its creation values.
const game_testing::BoardTestObject kTokenObject{
    objects::ObjInvToken, "ObjInvToken", -1, -1,
    {{EVENT_CREATE, 0, {"kzl_Object_ObjInvToken_Create_0", kzl_Object_ObjInvToken_Create_0, nullptr}}}};

// A new unit of the object at (x, y), on a stage from the top of the room.
CInstance* NewUnit(kzl::Scope& s, int object, double x, double y) {
    s.Global(var::StageTop) = 0;
    const Value id = kzl::CallScript(s, kzl_Script_instance_create, x, y, object);
    return Instance_FindById(Value_GetInt32(id.Raw()));
}
// Assigning to the returned slot sets the variable on the unit itself, so this serves for writing
// as well as reading.
kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }
double Real(CInstance* unit, var::Slot slot) { return Value(Var(unit, slot)).Real(); }
// Built-in variables are reached through a scope rather than a slot, so one is opened here with
// the instance as both self and other.
double Builtin(CInstance* instance, const VariableRecord& v) {
    return kzl::Scope(instance, instance, "test").Var(v).Real();
}

class UnitParentEventsRun : public testing::Test {
protected:
    void SetUp() override {
        Seen.clear();
        Lines.clear();
        TimedAlarmRuns = 0;
        // The hook takes a plain function pointer, so the lambda captures nothing and the lines go
        // to a variable of the namespace.
        Console_SetLinkHook([](const char* text) { Lines.emplace_back(text); });
    }
    // Without this, console output of later tests in the same program would still be added to
    // Lines.
    void TearDown() override { Console_SetLinkHook(nullptr); }

    static size_t LinesWith(const std::string& text) {
        size_t count = 0;
        // Counts lines that contain the text, not occurrences: a line holding it twice adds 1.
        for (const std::string& line : Lines) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

struct EndCase {
    const char* name;
    double family, unitType, cat, transition, size;
    // What follows: a token made of the power-up (which leaves the board), the transition, a burst of that colour
    // (0: none), a return scheduled.
    bool token;
    double transitionAfter;
    // 0 can stand for "no burst" because both real tints, 255 and 16777215, differ from it.
    double burstColour;
    bool resurrected;
    bool error;
};

// A unit hit by alarm 11 at (96, 160), carrying a power-up's token data; what it leaves behind.
TEST_F(UnitParentEventsRun, AlarmElevenEndsEachKindOfUnitItsOwnWay) {
    // The second row has family 3 and the player's unit type together, with the transition at
    // dying: it must yield a token and leave the transition at 1, which holds only while the
    // handler tests the family first. The playing (0) and lost (4) players are neither dying nor
    // leaving, so they keep their value and log the error. The last two rows differ in category
    // and family, and the category decides between a red burst with a return and a white one
    // without.
    const EndCase cases[] = {
        {"power-up", 3, 16, 0x40, 0, 0.33, true, 0, 0, false, false},
        {"power-up as player", 3, 1, 0x40, 1, 0.33, true, 1, 0, false, false},
        {"dying player", 0, 1, 0, 1, 0.33, false, 4, 0, false, false},
        {"leaving player", 0, 1, 0, 2, 0.33, false, 8, 0, false, false},
        {"playing player", 0, 1, 0, 0, 0.33, false, 0, 0, false, true},
        {"lost player", 0, 1, 0x40, 4, 0.33, false, 4, 0, false, true},
        {"animal", 0, 16, 0x10000, 0, 0.5, false, 0, kRed, true, false},
        {"fruit", 1, 16, 0x41, 0, 0.5, false, 0, kWhite, false, false},
    };
    for (const EndCase& c : cases) {
        // The framework calls SetUp once per test, not per row, so it is repeated here. Otherwise
        // a row without tokens or bursts could read values left by the row before, and logged
        // errors would add up.
        SetUp();
        game_testing::ControllerCreate = [&c](kzl::Scope& s) {
            s.Global(var::CfgSound) = 0;
            CInstance* unit = NewUnit(s, kObjTestUnit, 96, 160);
            Var(unit, var::_Fam) = c.family;
            Var(unit, var::_UnitType) = c.unitType;
            Var(unit, var::_Cat) = c.cat;
            Var(unit, var::_PlayerTransition) = c.transition;
            Var(unit, var::_ShadowScale) = c.size;
            Var(unit, var::_Spec) = 42;
            Var(unit, var::_PowerupIndex) = 5;
            Var(unit, var::_PowerupDuration) = 30;
            Var(unit, var::_PowerupColor) = 65280;
            // The handler is called directly, so no countdown is involved and its effects can be
            // read in the same callback, before a step of the game changes them.
            kzl_Object_ObjParentUnit_Alarm_11(unit, unit);
            Seen["transition"] = Real(unit, var::_PlayerTransition);
            Seen["turn"] = Real(unit, var::_ResurrectionTurn);
            Seen["active"] = Instance_IsActive(unit);
            const std::vector<CInstance*> tokens = game_testing::InstancesOf(objects::ObjInvToken);
            Seen["tokens"] = static_cast<double>(tokens.size());
            if (!tokens.empty()) {
                Seen["token spec"] = Real(tokens[0], var::_TokenSpec);
                Seen["token kind"] = Real(tokens[0], var::_TokenIndex);
                Seen["token duration"] = Real(tokens[0], var::_TokenDuration);
                Seen["token colour"] = Real(tokens[0], var::_TokenColor);
            }
            const std::vector<CInstance*> bursts = game_testing::InstancesOf(kObjBurst);
            Seen["bursts"] = static_cast<double>(bursts.size());
            // The keys below stay unset for a row without a burst; the loop skips their
            // expectations by the same condition further down.
            if (bursts.empty()) return;
            Seen["x"] = bursts[0]->x;
            Seen["y"] = bursts[0]->y;
            Seen["sprite"] = Builtin(bursts[0], builtin_var::sprite_index);
            Seen["blend"] = Real(bursts[0], var::_BreakBlend);
            Seen["minX"] = Real(bursts[0], var::_MinXspeed);
            Seen["maxX"] = Real(bursts[0], var::_MaxXspeed);
            Seen["minY"] = Real(bursts[0], var::_MinYSpeed);
            Seen["maxY"] = Real(bursts[0], var::_MaxYSpeed);
        };
        game_testing::RunBoardObjectGame(1, {}, {kBurstObject, kTokenObject});
        EXPECT_EQ(Seen["tokens"], c.token ? 1 : 0) << c.name;
        if (c.token) {
            EXPECT_EQ(Seen["token spec"], 42) << c.name;
            EXPECT_EQ(Seen["token kind"], 5) << c.name;
            EXPECT_EQ(Seen["token duration"], 30) << c.name;
            EXPECT_EQ(Seen["token colour"], 65280) << c.name;
        }
        EXPECT_EQ(Seen["transition"], c.transitionAfter) << c.name;
        EXPECT_EQ(LinesWith("Diagn: Failed To Transition PLayer"), c.error ? 1u : 0u) << c.name;
        EXPECT_EQ(Seen["turn"], c.resurrected ? 1 : 0) << c.name;
        // A token or a scheduled return takes the unit off the board. A player stays active
        // through its transition, and so does a fruit after its burst.
        EXPECT_EQ(Seen["active"], c.resurrected || c.token ? 0 : 1) << c.name;
        EXPECT_EQ(Seen["bursts"], c.burstColour != 0 ? 1 : 0) << c.name;
        if (c.burstColour == 0) continue;
        EXPECT_EQ(Seen["blend"], c.burstColour) << c.name;
        EXPECT_EQ(Seen["x"], 96) << c.name;
        EXPECT_EQ(Seen["y"], 160) << c.name;
        EXPECT_EQ(Seen["sprite"], 0) << c.name;
        // With a size of 0.5 the sideways bound is 3.6 * 0.5 + 0.0001 = 1.8001 either way. The
        // rise runs from -(3 * 0.5) - 0.0001 = -1.5001 to -(7 * 0.5) - 0.0001 = -3.5001. Upward is
        // negative, so the "max" of the rise is the lower number.
        EXPECT_DOUBLE_EQ(Seen["minX"], -1.8001) << c.name;
        EXPECT_DOUBLE_EQ(Seen["maxX"], 1.8001) << c.name;
        EXPECT_DOUBLE_EQ(Seen["minY"], -1.5001) << c.name;
        EXPECT_DOUBLE_EQ(Seen["maxY"], -3.5001) << c.name;
    }
}

// At size 0 each product vanishes and the margin of 0.0001 alone is left, so no bound is 0. Both
// rise bounds then coincide at -0.0001.
TEST_F(UnitParentEventsRun, AUnitOfNoSizeBreaksIntoPiecesThatBarelyMove) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        CInstance* unit = NewUnit(s, kObjTestUnit, 96, 160);
        Var(unit, var::_ShadowScale) = 0;
        kzl_Object_ObjParentUnit_Alarm_11(unit, unit);
        // at() throws when no burst was made, where an index would read past the end of an empty
        // vector.
        CInstance* burst = game_testing::InstancesOf(kObjBurst).at(0);
        Seen["minX"] = Real(burst, var::_MinXspeed);
        Seen["maxX"] = Real(burst, var::_MaxXspeed);
        Seen["minY"] = Real(burst, var::_MinYSpeed);
        Seen["maxY"] = Real(burst, var::_MaxYSpeed);
    };
    game_testing::RunBoardObjectGame(1, {}, {kBurstObject});
    EXPECT_EQ(Seen["minX"], -0.0001);
    EXPECT_EQ(Seen["maxX"], 0.0001);
    EXPECT_EQ(Seen["minY"], -0.0001);
    EXPECT_EQ(Seen["maxY"], -0.0001);
}

// Without the effect object in the game the animal still leaves the board.
TEST_F(UnitParentEventsRun, AnAnimalWhoseBurstCannotBeMadeStillLeavesTheBoard) {
    // The return is scheduled after the block over the burst, not inside it. A block that finds no
    // instance to run on must therefore not keep the animal on the board.
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        CInstance* unit = NewUnit(s, kObjTestUnit, 96, 160);
        kzl_Object_ObjParentUnit_Alarm_11(unit, unit);
        Seen["turn"] = Real(unit, var::_ResurrectionTurn);
    };
    game_testing::RunBoardObjectGame(1);
    EXPECT_EQ(Seen["turn"], 1);
}

// An object whose end step runs the test's watch once a frame, placed after the controller.
constexpr int kObjWatcher = 6;
// A plain function pointer, so a watch cannot capture and shares its state through Seen, Player
// and Animal. The watcher calls it without a null check, so a test sets it before starting a run
// with the watcher in it.
void (*Watch)() = nullptr;
// Step event 2 is the end step, which the runner reaches after the frame's alarms, so the watch
// sees what an alarm did in that same frame.
const game_testing::BoardTestObject kWatcherObject{
    kObjWatcher, "ObjWatcher", -1, -1,
    {{EVENT_STEP, 2, {"kzl_Object_ObjWatcher_Step_2", [](CInstance*, CInstance*) { Watch(); }, nullptr}}}};
const datafile::RoomInstanceInfo kWatcher{0, 0, kObjWatcher, 100900};

// Both are set when the controller is created and followed only by the watch during the run; the
// expectations use the copies in Seen.
CInstance* Player = nullptr;
CInstance* Animal = nullptr;

// Alarm 11 set on the player's animal and, a step shorter, on an animal fires through the runner once it runs out.
TEST_F(UnitParentEventsRun, AlarmElevenFiresWhenItRunsOut) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        Player = NewUnit(s, kObjTestUnit, 96, 160);
        Var(Player, var::_UnitType) = 1;
        Var(Player, var::_PlayerTransition) = 2;
        // One step more than the animal's 2, which is the gap the last expectation measures.
        Player->alarms[11] = 3;
        Animal = NewUnit(s, kObjTestUnit, 192, 160);
        Animal->alarms[11] = 2;
    };
    Watch = [] {
        // Frames count from 1, which leaves 0 to mean "not seen yet" in the two lines below; each
        // of them records the first frame only.
        Seen["frame"] += 1;
        if (Seen["won at"] == 0 && Real(Player, var::_PlayerTransition) == 8) Seen["won at"] = Seen["frame"];
        if (Seen["burst at"] == 0 && !game_testing::InstancesOf(kObjBurst).empty()) Seen["burst at"] = Seen["frame"];
    };
    game_testing::RunBoardObjectGame(6, {}, {kBurstObject, kWatcherObject}, {kWatcher});
    // Also fails when no burst ever appeared, since the value would still be 0.
    EXPECT_GE(Seen["burst at"], 2);
    EXPECT_EQ(Seen["won at"], Seen["burst at"] + 1);
}

// Alarms 4 and 5 count down only on a unit whose object handles them; every other alarm of a unit counts down.
TEST_F(UnitParentEventsRun, AlarmsFourAndFiveNeverRunOnAUnitWithoutHandlersForThem) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        Player = NewUnit(s, kObjTestUnit, 96, 160);
        Animal = NewUnit(s, kObjTimedUnit, 192, 160);
        for (CInstance* unit : {Player, Animal}) {
            // Alarm 11 is left unset, because its handler would end the units in the middle of the
            // count.
            for (int alarm = 0; alarm < 11; ++alarm) unit->alarms[alarm] = 3;
        }
    };
    Watch = [] {
        // Overwrites the values each frame, so what remains after the run is the state in the last
        // frame.
        for (int alarm = 0; alarm <= 11; ++alarm) {
            Seen["plain " + std::to_string(alarm)] = Player->alarms[alarm];
            Seen["timed " + std::to_string(alarm)] = Animal->alarms[alarm];
        }
    };
    // As a child of ObjParentUnit it inherits the empty alarm handlers and adds one for alarm 4,
    // but none for alarm 5.
    const game_testing::BoardTestObject timedUnit{
        kObjTimedUnit, "ObjTimedUnit", objects::ObjParentUnit, 0,
        {{EVENT_ALARM, 4,
          {"kzl_Object_ObjTimedUnit_Alarm_4", [](CInstance*, CInstance*) { ++TimedAlarmRuns; }, nullptr}}}};
    // Eight frames are more than enough for an alarm of 3 to run out.
    game_testing::RunBoardObjectGame(8, {}, {timedUnit, kWatcherObject}, {kWatcher});
    for (int alarm = 0; alarm <= 11; ++alarm) {
        // -1 is an alarm that has run out or was never set, as alarm 11 here; 3 is one that never
        // moved.
        EXPECT_EQ(Seen["plain " + std::to_string(alarm)], alarm == 4 || alarm == 5 ? 3 : -1) << alarm;
        EXPECT_EQ(Seen["timed " + std::to_string(alarm)], alarm == 5 ? 3 : -1) << alarm;
    }
    EXPECT_EQ(TimedAlarmRuns, 1);
}

TEST_F(UnitParentEventsRun, UserEventZeroWhitensTheTintAndTheGameEndDestroysTheUnit) {
    game_testing::ControllerCreate = [](kzl::Scope& s) {
        CInstance* unit = NewUnit(s, kObjTestUnit, 96, 160);
        // Starts from red, so that a white tint afterwards can come only from the event.
        Var(unit, var::_ImageBlend) = kRed;
        {
            // The user event runs on the scope's self, so the unit needs a scope of its own here;
            // the controller's would send the event to the controller.
            kzl::Scope u(unit, unit, "test");
            fn::event_user(u, 0);
        }
        Seen["blend"] = Real(unit, var::_ImageBlend);
        // The list's id is copied first, because the variable holding it goes away with the unit.
        const Value preyList = Var(unit, var::_PreyList);
        const int32_t id = unit->id;
        kzl_Object_ObjParentUnit_Other_3(unit, unit);
        Seen["exists"] = fn::instance_exists(s, id).Real();
        // Type 2 is a list in the runner's data structures. The list is not freed with the
        // instance by itself, so its absence shows that the unit's destroy event ran.
        Seen["list"] = fn::ds_exists(s, preyList, 2).Real();
    };
    game_testing::RunBoardObjectGame(1);
    EXPECT_EQ(Seen["blend"], kWhite);
    EXPECT_EQ(Seen["exists"], 0);
    EXPECT_EQ(Seen["list"], 0);
}

}  // namespace unit_parent_events_run_test
