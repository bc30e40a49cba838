// NPCs walking cell by cell in a running room: room 1024 x 640 under view 0 of 1024 x 600, a free board of 32 x 20
// cells, and two walkers whose step calls UnitStepNPCSpeed toward their wanted point whenever they stand on a cell.
// The reserve blocks they leave end as the game's do, by their alarm.
#include "game/units/npc_path_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/species/reserve_block.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/weighted_board.h"
#include "game/units/unit_member.h"
#include "game/utility/with_each.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace npc_path_step_run_test {

using kzl::Value;

// Objects: 0 the reserve block (its Alarm 0 only), 1 the player's animal (no events), 2 the walker, 3 the counter
// of reserve blocks.
constexpr int kObjReserve = 0;
constexpr int kPlayer = 100001;
constexpr double kFast = 4;

struct Call {
    double id, x, y, state;
    bool operator==(const Call&) const = default;
};
std::vector<Call> Calls;
// Each reserve block seen, by id: its cell and the steps it was seen in.
struct Reservation {
    double x, y;
    int steps;
};
std::map<double, Reservation> Reserved;
// The reserve blocks standing at the last step's end.
int Standing = 0;

constexpr int kAcross = kPlayer + 1;
constexpr int kDown = kPlayer + 2;

// The first walker created makes the board. It goes 4 cells right on a free row, the second 2 cells down; both at
// the fastest class.
void WalkerCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjWalker_Create_0");
    const bool across = s.Var(builtin_var::id) == kAcross;
    if (across) {
        game_testing::DeclareFreeBoard(s, 32, 20);
        game_testing::SetSpiralCore(s.Global(var::SpiralArr));
        const std::pair<var::Slot, double> globals[] = {
            {var::SpiralMaxCore, 9}, {var::StageTop, 64},      {var::StageBottom, 576}, {var::Diagn, 0},
            {var::PlayerInst, kPlayer}, {var::SPEED_SLOW, 0.5},
            {var::SPEED_SLUG, 0.25}, {var::SPEED_WALK, 1},    {var::SPEED_RUN, 2},     {var::SPEED_FAST, kFast},
        };
        for (const auto& [slot, value] : globals) s.Global(slot) = value;
        kzl::SetMember(kPlayer, var::_PlayerIsDoomed, 0);
    }
    const std::pair<var::Slot, Value> values[] = {
        {var::_SignalTargX, s.Var(builtin_var::x) + (across ? 128 : 0)},
        {var::_SignalTargY, s.Var(builtin_var::y) + (across ? 0 : 64)},
        {var::_XSpeed, kFast}, {var::_YSpeed, kFast}, {var::_SignalMotionSlowDown, 0}, {var::_NPCEnableDiag, 1},
        {var::_Cat, 0}, {var::_ReserveSpace, 1}, {var::_UnitType, 16}, {var::_SynchCountMax, 30},
        {var::_VitalHealth, 100}, {var::_VitalFood, 100}, {var::_VitalHydration, 100},
    };
    for (const auto& [slot, value] : values) s.Self(slot) = value;
}

void WalkerStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjWalker_Step_0");
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    if (x.Int64() % 32 != 0 || y.Int64() % 32 != 0 || x != Value(static_cast<double>(x.Int64())) ||
        y != Value(static_cast<double>(y.Int64()))) {
        return;
    }
    const Value state = kzl::CallScript(s, kzl_Script_UnitStepNPCSpeed, s.Self(var::_SignalTargX),
                                        s.Self(var::_SignalTargY), 0);
    Calls.push_back({s.Var(builtin_var::id).Real(), x.Real(), y.Real(), state.Real()});
}

void ReserveCount(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjCounter_Step_2");
    Standing = 0;
    WithEach(s, kObjReserve, "kzl_Object_ObjCounter_Step_2", [](kzl::Scope& r) {
        Reservation& seen = Reserved[r.Var(builtin_var::id).Real()];
        seen.x = r.Var(builtin_var::x).Real();
        seen.y = r.Var(builtin_var::y).Real();
        ++seen.steps;
        ++Standing;
    });
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjWalker_Create_0", WalkerCreate, nullptr},
    {"kzl_Object_ObjWalker_Step_0", WalkerStep, nullptr},
    {"kzl_Object_ObjCounter_Step_2", ReserveCount, nullptr},
    {"kzl_Object_ObjInvisibleBlockReserve_Alarm_0", kzl_Object_ObjInvisibleBlockReserve_Alarm_0, nullptr},
};

TEST(NpcPathStepRun, AWalkerReachesAPointFourCellsRightInFourCellSteps) {
    TestGame game;
    datafile::ObjectDefinition reserve, player, walker, counter;
    reserve.name = "ObjInvisibleBlockReserve";
    reserve.events = {datafile::ObjectEvent{EVENT_ALARM, 0, 3}};
    player.name = "ObjPlayer";
    walker.name = "ObjWalker";
    walker.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 0, 1}};
    counter.name = "ObjCounter";
    counter.events = {datafile::ObjectEvent{EVENT_STEP, 2, 2}};
    game.objects = {reserve, player, walker, counter};
    game.rooms = {
        game_testing::ViewedRoom({1, 2, 2, 3}, kPlayer, 1024, 640, {{800, 500}, {64, 256}, {320, 384}, {0, 0}})};
    game.header.roomOrder = {0};
    Calls.clear();
    Reserved.clear();
    Standing = 0;
    {
        game_testing::RunFunctions = kFunctions;
        RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
        ASSERT_TRUE(harness.Started());
        harness.RunFrames(60);
        harness.End();
    }
    // Each cell step takes 8 frames at 4 px a frame; from the target on, the walker rests there.
    std::vector<Call> across, down;
    for (const Call& call : Calls) (call.id == kAcross ? across : down).push_back(call);
    ASSERT_GE(across.size(), 6u);
    const std::vector<Call> firstAcross(across.begin(), across.begin() + 6);
    constexpr double a = kAcross;
    EXPECT_EQ(firstAcross, (std::vector<Call>{{a, 64, 256, 4},
                                              {a, 96, 256, 4},
                                              {a, 128, 256, 4},
                                              {a, 160, 256, 4},
                                              {a, 192, 256, 1},
                                              {a, 192, 256, 1}}));
    ASSERT_GE(down.size(), 4u);
    const std::vector<Call> firstDown(down.begin(), down.begin() + 4);
    constexpr double d = kDown;
    EXPECT_EQ(firstDown,
              (std::vector<Call>{{d, 320, 384, 4}, {d, 320, 416, 4}, {d, 320, 448, 1}, {d, 320, 448, 1}}));
    // One reservation per horizontal step, on the cell entered, for the 8 steps the walker takes to cross it; none
    // for the vertical ones. The last was gone long before the run ended.
    std::vector<std::pair<double, double>> cells;
    for (const auto& [id, seen] : Reserved) {
        cells.emplace_back(seen.x, seen.y);
        EXPECT_EQ(seen.steps, 8) << seen.x << ", " << seen.y;
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<std::pair<double, double>>{{96, 256}, {128, 256}, {160, 256}, {192, 256}}));
    EXPECT_EQ(Standing, 0);
}

}  // namespace npc_path_step_run_test
