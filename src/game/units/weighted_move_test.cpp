#include "game/units/weighted_move.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/search_maps.h"
#include "shell/builtins_registration.h"

namespace weighted_move_test {

using core_testing::Arg;
using core_testing::Call;
using kzl::Value;

constexpr double kPrey = 4;
constexpr double kFree = 4096;
constexpr double kPredator = 16777216;
constexpr double kWall = 1073741824;

// The search spiral as the main controller's set-up leaves it: the cell, its ring from the east, the next ring.
constexpr std::array<std::pair<int, int>, 25> kSpiral = {{
    {0, 0},   {1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},  {-1, -1}, {0, -1},  {1, -1},
    {2, 0},   {-2, 0},  {0, -2}, {0, 2},
    {2, -1},  {-2, -1}, {2, 1},  {-2, 1}, {-1, 2}, {-1, -2}, {1, 2},   {1, -2},
    {-2, -2}, {2, -2},  {2, 2},  {-2, 2},
}};

// What the replaced choose and random answer, in turn, and how often random was asked.
std::deque<double> Chosen;
std::deque<double> Drawn;
int Draws = 0;

void ChooseNext(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    ASSERT_FALSE(Chosen.empty()) << "choose asked once too often";
    Value_InitReal(&result, Chosen.front());
    Chosen.pop_front();
}

void RandomNext(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    ++Draws;
    ASSERT_FALSE(Drawn.empty()) << "random asked once too often";
    Value_InitReal(&result, Drawn.front());
    Drawn.pop_front();
}

// A unit of object 0 on a board of 10 x 8 cells, with no predator or prey in sight, no process running and a
// threat of 4 x 4 s and a chase of 6 s at 50 steps a second. Its survival grid is made for the sense a test gives.
class WeightedMove : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        world.AddObject();
        Chosen.clear();
        Drawn.clear();
        Draws = 0;
        random.Replace("choose", ChooseNext);
        random.Replace("random", RandomNext);
        Value spiral;
        for (size_t k = 0; k < kSpiral.size(); ++k) {
            kzl::SetElement(spiral, static_cast<int32_t>(k * ARRAY_INDEX_STRIDE), kSpiral[k].first);
            kzl::SetElement(spiral, static_cast<int32_t>(k * ARRAY_INDEX_STRIDE + 1), kSpiral[k].second);
        }
        Global(var::SpiralArr) = spiral;
        Global(var::SpiralMax) = 25;
        Global(var::SpiralMaxCore) = 9;
        Global(var::DebugObj) = -4;
        Global(var::WeightGrid) = game_testing::Grid(10, 8, kFree);
    }

    // The unit at the middle of board cell (cx, cy), sensing sense cells around.
    CInstance* Unit(int cx, int cy, int sense) {
        CInstance* unit = world.Create(0, 0, cx * 32.0f + 16, cy * 32.0f + 16);
        kzl::Scope(unit, unit, "test").SetVar(builtin_var::room_speed, 50);
        Var(unit, var::_SurvGrid) = game_testing::Grid(2 * sense + 1, 2 * sense + 1, 0);
        Var(unit, var::_UnitDbgGrid) = -4;
        const std::pair<var::Slot, double> values[] = {
            {var::_NPCChaseMax, 6},      {var::_NPCThreatMax, 4},        {var::_NPCChaseCountDown, 0},
            {var::_SignalChaseRecently, 0}, {var::_NPCThreatCountDown, 0}, {var::_SignalThreatRecently, 0},
            {var::_SignalNPCAtNest, 0},  {var::_NPCIdleCount, 0},        {var::_SignalBestX, 9},
            {var::_SignalBestY, 9},      {var::_SignalThreatNow, 9},     {var::_SignalChaseNow, 9},
        };
        for (const auto& [slot, value] : values) Var(unit, slot) = value;
        return unit;
    }

    void SetWeight(int x, int y, double weight) {
        Call("ds_grid_set", {Arg(*Value(Global(var::WeightGrid)).Raw()), x, y, weight});
    }
    static kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }
    static double Get(CInstance* unit, var::Slot slot) { return Value(Var(unit, slot)).Real(); }
    static std::pair<double, double> Direction(CInstance* unit) {
        return {Get(unit, var::_SignalBestX), Get(unit, var::_SignalBestY)};
    }
    // The survival grid's rows, top first.
    static std::vector<std::vector<double>> Survival(CInstance* unit, var::Slot grid = var::_SurvGrid) {
        const Value handle = Var(unit, grid);
        const int n = static_cast<int>(Call("ds_grid_width", {Arg(*handle.Raw())}).v.real);
        std::vector<std::vector<double>> rows(static_cast<size_t>(n));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const core_testing::Result cell = Call("ds_grid_get", {Arg(*handle.Raw()), x, y});
                rows[y].push_back(Value_GetReal(&cell.v));
            }
        }
        return rows;
    }

    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins random;
};

TEST_F(WeightedMove, NothingInSenseLeavesTheUnitWhereItIsAndStartsNoProcess) {
    CInstance* unit = Unit(4, 4, 2);
    Var(unit, var::_SignalChaseRecently) = 1;
    Var(unit, var::_NPCChaseCountDown) = 77;
    SetWeight(7, 4, kPredator);  // one cell beyond the sense square
    RunAs(unit, kzl_Script_SetUnitWeightedMove);
    EXPECT_EQ(Direction(unit), std::make_pair(0.0, 0.0));
    EXPECT_EQ(Get(unit, var::_SignalThreatNow), 0);
    EXPECT_EQ(Get(unit, var::_SignalChaseNow), 0);
    EXPECT_EQ(Get(unit, var::_NPCChaseCountDown), 77);
    EXPECT_EQ(Get(unit, var::_SignalChaseRecently), 1);
    EXPECT_EQ(Survival(unit), std::vector<std::vector<double>>(5, std::vector<double>(5, kFree)));
}

// Danger halves with each ring from the predator; of the three western neighbours the north-western one is taken
// first and the others are no farther from the predator.
TEST_F(WeightedMove, APredatorTwoCellsEastSendsTheUnitNorthWest) {
    CInstance* unit = Unit(4, 4, 2);
    Var(unit, var::_SignalChaseRecently) = 1;
    SetWeight(6, 4, kPredator);
    RunAs(unit, kzl_Script_SetUnitWeightedMove);
    constexpr double k23 = kPredator / 2, k22 = kPredator / 4;
    EXPECT_EQ(Survival(unit), (std::vector<std::vector<double>>{
                                  {kFree, kFree, k22, k22, k22},
                                  {kFree, kFree, k22, k23, k23},
                                  {kFree, kFree, k22, k23, kPredator},
                                  {kFree, kFree, k22, k23, k23},
                                  {kFree, kFree, k22, k22, k22},
                              }));
    EXPECT_EQ(Direction(unit), std::make_pair(-1.0, -1.0));
    EXPECT_EQ(Get(unit, var::_SignalThreatNow), 1);
    EXPECT_EQ(Get(unit, var::_SignalChaseNow), 0);
    EXPECT_EQ(Get(unit, var::_NPCThreatCountDown), 800);
    EXPECT_EQ(Get(unit, var::_SignalChaseRecently), 0);
    EXPECT_EQ(Draws, 0);
}

// Under a threat, or with a threat still running, a prey is an obstacle; a running threat alone chases nothing.
TEST_F(WeightedMove, UnderThreatAPreyIsAWall) {
    CInstance* unit = Unit(4, 4, 2);
    SetWeight(6, 4, kPredator);
    SetWeight(3, 4, kPrey);
    RunAs(unit, kzl_Script_SetUnitWeightedMove);
    EXPECT_EQ(Survival(unit)[2][1], kWall);
    EXPECT_EQ(Direction(unit), std::make_pair(-1.0, -1.0));
    EXPECT_EQ(Get(unit, var::_SignalThreatNow), 1);
    EXPECT_EQ(Get(unit, var::_SignalChaseNow), 0);

    CInstance* wary = Unit(4, 4, 2);
    Var(wary, var::_SignalThreatRecently) = 1;
    SetWeight(6, 4, kFree);
    RunAs(wary, kzl_Script_SetUnitWeightedMove);
    EXPECT_EQ(Survival(wary)[2][1], kWall);
    EXPECT_EQ(Direction(wary), std::make_pair(0.0, 0.0));
    EXPECT_EQ(Get(wary, var::_SignalChaseNow), 0);
    EXPECT_EQ(Get(wary, var::_NPCChaseCountDown), 0);
}

// Two prey on neighbours: attraction doubles with each ring, and of the two cells of weight 4 the second is taken
// only when the coin says not to keep the first. The chase starts.
TEST_F(WeightedMove, OfTwoEqualPreyCellsACoinDecides) {
    for (const auto& [draw, expected] : {std::make_pair(0.0, std::make_pair(-1.0, -1.0)),
                                         std::make_pair(99.0, std::make_pair(1.0, 1.0))}) {
        CInstance* unit = Unit(4, 4, 2);
        SetWeight(3, 3, kPrey);
        SetWeight(5, 5, kPrey);
        Drawn = {draw};
        Draws = 0;
        RunAs(unit, kzl_Script_SetUnitWeightedMove);
        EXPECT_EQ(Survival(unit), (std::vector<std::vector<double>>{
                                      {8, 8, 8, 16, kFree},
                                      {8, kPrey, 8, 16, 16},
                                      {8, 8, 8, 8, 8},
                                      {16, 16, 8, kPrey, 8},
                                      {kFree, 16, 8, 8, 8},
                                  }))
            << draw;
        EXPECT_EQ(Direction(unit), expected) << draw;
        EXPECT_EQ(Draws, 1) << draw;
        EXPECT_EQ(Get(unit, var::_SignalChaseNow), 1);
        EXPECT_EQ(Get(unit, var::_SignalThreatNow), 0);
        EXPECT_EQ(Get(unit, var::_NPCChaseCountDown), 300);
    }
}

// With a sense of 1 only the core of the spiral is used: the far column stays free and is where the unit goes.
TEST_F(WeightedMove, ASmallSenseSpreadsOnlyToTheNeighbours) {
    CInstance* unit = Unit(4, 4, 1);
    SetWeight(3, 4, kPredator);
    RunAs(unit, kzl_Script_SetUnitWeightedMove);
    constexpr double k23 = kPredator / 2;
    EXPECT_EQ(Survival(unit), (std::vector<std::vector<double>>{
                                  {k23, k23, kFree},
                                  {kPredator, k23, kFree},
                                  {k23, k23, kFree},
                              }));
    EXPECT_EQ(Direction(unit), std::make_pair(1.0, -1.0));
}

// A predator on the unit's own cell, the unit in the board's corner (cells off the board are walls): from each
// open neighbour up to 12 random directions are tried, (0, 0) and those leading off the grid or into a wall
// failing. The first neighbour, (2, 1), fails 12 times; from (1, 2), (0, 1) leaves the grid and (1, 0) lands.
TEST_F(WeightedMove, APredatorOnTheUnitSendsItOutARandomWay) {
    CInstance* unit = Unit(0, 0, 1);
    SetWeight(0, 0, kPredator);
    Chosen.assign(24, 0);
    for (size_t t = 0; t < 12; ++t) Chosen[2 * t] = 1;
    Chosen.insert(Chosen.end(), {0, 1, 1, 0, -1, -1});
    RunAs(unit, kzl_Script_SetUnitWeightedMove);
    EXPECT_EQ(Survival(unit)[0], (std::vector<double>{kWall, kWall, kWall}));
    EXPECT_EQ(Direction(unit), std::make_pair(1.0, 0.0));
    EXPECT_EQ(Get(unit, var::jX), 1);
    EXPECT_EQ(Get(unit, var::jY), 0);
    EXPECT_EQ(Get(unit, var::_NPCIdleCount), 16);
    EXPECT_EQ(Get(unit, var::_SignalThreatNow), 1);
    EXPECT_EQ(Chosen.size(), 2u);
}

TEST_F(WeightedMove, APredatorOnAWalledInUnitLeavesItStanding) {
    Global(var::WeightGrid) = game_testing::Grid(3, 3, kWall, {{1, 1, kPredator}});
    CInstance* unit = Unit(1, 1, 1);
    RunAs(unit, kzl_Script_SetUnitWeightedMove);
    EXPECT_EQ(Direction(unit), std::make_pair(0.0, 0.0));
    EXPECT_EQ(Get(unit, var::_SignalThreatNow), 1);
    EXPECT_EQ(Get(unit, var::_NPCIdleCount), 0);

    // At its nest the unit does not flee its own cell: it chooses, and every other cell is a wall.
    CInstance* nesting = Unit(1, 1, 1);
    Var(nesting, var::_SignalNPCAtNest) = 1;
    RunAs(nesting, kzl_Script_SetUnitWeightedMove);
    EXPECT_EQ(Direction(nesting), std::make_pair(0.0, 0.0));
}

TEST_F(WeightedMove, TheDebuggedUnitKeepsACopyOfItsSurvivalGrid) {
    CInstance* unit = Unit(4, 4, 1);
    Global(var::DebugObj) = 0;
    SetWeight(5, 4, kPredator);
    RunAs(unit, kzl_Script_SetUnitWeightedMove);
    EXPECT_EQ(Survival(unit, var::_UnitDbgGrid), Survival(unit));
    EXPECT_EQ(Get(unit, var::_UnitDbgX), kzl::Scope(unit, unit, "test").Var(builtin_var::bbox_left).Real());
}

}  // namespace weighted_move_test
