#include "game/units/weighted_grid.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/search_maps.h"
#include "game_asset_indices.h"
#include "shell/builtins_registration.h"

namespace weighted_grid_test {

using core_testing::Arg;
using core_testing::Call;
using kzl::Value;

constexpr double kPrey = 4;
constexpr double kFree = 4096;
constexpr double kPredator = 16777216;
constexpr double kWall = 1073741824;

// Board objects: the parent of blocks and of units at their game indices, a block kind and four unit kinds.
constexpr int kObjBlock = 49;
constexpr int kObjUnit = 50;
constexpr int kObjPredator = 51;
constexpr int kObjPrey = 52;
constexpr int kObjEnemy = 53;

// View 0 as the replaced camera built-ins report it.
double ViewX = 0;
double ViewY = 0;

template <double* Source>
void Answer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, *Source);
}
double ViewWidth = 1024;
double ViewHeight = 600;
double NoCamera = 0;

// A board of 48 x 30 cells (BlockGrid all free, WeightGrid all 4096) under a 1024 x 600 view at the room's top
// left, the stage starting at 64; no debugging, no automatic play.
class WeightedGrid : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        while (world.AddObject() < objects::ObjParentUnit) {
        }
        world.AddObject(objects::ObjParentBlock);
        for (int kind = kObjUnit; kind <= kObjEnemy; ++kind) world.AddObject(objects::ObjParentUnit);
        ViewX = ViewY = 0;
        view.Replace("view_get_camera", Answer<&NoCamera>);
        view.Replace("camera_get_view_x", Answer<&ViewX>);
        view.Replace("camera_get_view_y", Answer<&ViewY>);
        view.Replace("camera_get_view_width", Answer<&ViewWidth>);
        view.Replace("camera_get_view_height", Answer<&ViewHeight>);
        Global(var::BlockGrid) = game_testing::Grid(kWidth, kHeight, 0);
        Global(var::WeightGrid) = game_testing::Grid(kWidth, kHeight, kFree);
        Global(var::StageTop) = 64;
        Global(var::Debug) = 0;
        Global(var::IsGameTrainMode) = 0;
        Global(var::CfgIdlePlay) = 0;
    }

    // An instance of the kind in the middle of board cell (cx, cy): awake, not at its nest, of family 5, eating
    // nothing, hunted by nothing and never aggressive.
    CInstance* Put(int kind, int cx, int cy) {
        CInstance* instance = world.Create(kind, 0, cx * 32.0f + 16, cy * 32.0f + 16);
        const std::pair<var::Slot, double> values[] = {
            {var::_UnitType, 16},      {var::_Cat, 0},           {var::_Fam, 5},      {var::_Sense, 3},
            {var::_UState, 1},         {var::_InactiveCount, 0}, {var::_InactiveType, 0},
            {var::_SignalNPCAtNest, 0}, {var::_SignalThreatRecently, 0}, {var::_AggressivePerc, 0},
            {var::_VitalHealth, 100},
        };
        for (const auto& [slot, value] : values) Var(instance, slot) = value;
        for (var::Slot list : {var::_PreyList, var::_PredList, var::_EnemyList}) Var(instance, list) = List({});
        return instance;
    }
    // The unit that builds its grid, with its predators, enemies and prey.
    CInstance* Unit(int cx, int cy) {
        CInstance* unit = Put(kObjUnit, cx, cy);
        Var(unit, var::_PredList) = List({kObjPredator});
        Var(unit, var::_EnemyList) = List({});
        Var(unit, var::_PreyList) = List({kObjPrey});
        return unit;
    }
    // An enemy that the unit hunts (its own predators list names the unit's kind), or that hunts the unit.
    CInstance* Enemy(int kind, int cx, int cy, bool hunted) {
        CInstance* enemy = Put(kind, cx, cy);
        Var(enemy, hunted ? var::_PredList : var::_PreyList) = List({kObjUnit});
        return enemy;
    }

    static kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }
    static kzl::Value List(std::initializer_list<Arg> items) { return game_testing::List(items); }
    double Cell(var::Slot grid, int x, int y) {
        const core_testing::Result cell = Call("ds_grid_get", {Arg(*Value(Global(grid)).Raw()), x, y});
        return Value_GetReal(&cell.v);
    }
    void SetCell(var::Slot grid, int x, int y, double value) {
        Call("ds_grid_set", {Arg(*Value(Global(grid)).Raw()), x, y, value});
    }
    // The distinct values of a grid's rectangle (ends excluded).
    std::set<double> Values(var::Slot grid, int x0, int y0, int x1, int y1) {
        std::set<double> values;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) values.insert(Cell(grid, x, y));
        }
        return values;
    }
    double Window(var::Slot slot) { return Value(Global(slot)).Real(); }

    static constexpr int kWidth = 48;
    static constexpr int kHeight = 30;
    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins view;
};

// The view's columns and two more each side, all rows: free below the stage's top, walls above it. Cells outside
// keep what earlier units wrote; at the board's edges the window is cut.
TEST_F(WeightedGrid, TheBlockWindowIsTheViewWidenedByTwoColumns) {
    ViewX = 330;
    for (int x : {7, 8, 44, 45}) SetCell(var::BlockGrid, x, 20, -7);
    CInstance* unit = Unit(24, 15);
    RunAs(unit, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Window(var::BlockGridVX0), 8);
    EXPECT_EQ(Window(var::BlockGridVX1), 44);
    EXPECT_EQ(Window(var::BlockGridVY0), 0);
    EXPECT_EQ(Window(var::BlockGridVY1), 29);
    EXPECT_EQ(Cell(var::BlockGrid, 7, 20), -7);
    EXPECT_EQ(Cell(var::BlockGrid, 45, 20), -7);
    EXPECT_EQ(Values(var::BlockGrid, 8, 0, 45, 2), std::set<double>{1});
    EXPECT_EQ(Values(var::BlockGrid, 8, 2, 45, 30), std::set<double>{0});

    ViewX = 1000;
    RunAs(unit, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Window(var::BlockGridVX0), 29);
    EXPECT_EQ(Window(var::BlockGridVX1), 47);
    ViewX = 0;
    RunAs(unit, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Window(var::BlockGridVX0), 0);
}

// The window's first row is the cell row of the view's top edge, not its pixel row; the band above the stage is
// then empty and writes nothing.
TEST_F(WeightedGrid, AViewTopBelowTheRoomTopStartsTheWindowAtItsCellRow) {
    ViewY = 64;
    for (int y : {0, 1, 2}) SetCell(var::BlockGrid, 10, y, -1);
    CInstance* unit = Unit(24, 15);
    RunAs(unit, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Window(var::BlockGridVY0), 2);
    EXPECT_EQ(Cell(var::BlockGrid, 10, 0), -1);
    EXPECT_EQ(Cell(var::BlockGrid, 10, 1), -1);
    EXPECT_EQ(Values(var::BlockGrid, 0, 2, 34, 30), std::set<double>{0});
}

// With a predator in sense, the prey marks the enemy pass leaves take the weight of the cell scanned before them;
// the prey list is not marked at all.
TEST_F(WeightedGrid, WithAPredatorAPreyCellWeighsAsTheCellBeforeIt) {
    CInstance* unit = Unit(10, 10);
    Var(unit, var::_EnemyList) = List({kObjEnemy});
    Put(kObjPredator, 12, 10);
    Put(kObjBlock, 12, 11);
    for (const auto& [x, y] : {std::make_pair(13, 10), std::make_pair(13, 11), std::make_pair(11, 12)}) {
        Enemy(kObjEnemy, x, y, true);
    }
    Put(kObjPrey, 9, 10);
    RunAs(unit, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Cell(var::BlockGrid, 12, 10), -7);
    EXPECT_EQ(Cell(var::BlockGrid, 12, 11), 1);
    EXPECT_EQ(Cell(var::BlockGrid, 13, 10), -1);
    EXPECT_EQ(Cell(var::BlockGrid, 9, 10), 0);
    EXPECT_EQ(Cell(var::WeightGrid, 12, 10), kPredator);
    EXPECT_EQ(Cell(var::WeightGrid, 13, 10), kPredator);
    EXPECT_EQ(Cell(var::WeightGrid, 12, 11), kWall);
    EXPECT_EQ(Cell(var::WeightGrid, 13, 11), kWall);
    EXPECT_EQ(Cell(var::WeightGrid, 11, 12), kFree);
    EXPECT_EQ(Cell(var::WeightGrid, 9, 10), kFree);
}

TEST_F(WeightedGrid, WithoutAPredatorAPreyCellWeighsFour) {
    CInstance* unit = Unit(10, 10);
    Put(kObjPrey, 12, 10);
    Put(kObjPredator, 20, 10);  // out of sense: not marked
    RunAs(unit, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Cell(var::BlockGrid, 20, 10), 0);
    EXPECT_EQ(Cell(var::WeightGrid, 12, 10), kPrey);
    EXPECT_EQ(Cell(var::WeightGrid, 13, 10), kFree);
}

// An enemy that hunts the unit cancels the prey an earlier enemy gave and keeps the prey list unmarked; with a
// threat still running only the prey of the enemy pass counts.
TEST_F(WeightedGrid, EnemiesAndARunningThreatDecideWhichPreyCounts) {
    CInstance* unit = Unit(10, 10);
    Var(unit, var::_EnemyList) = List({kObjEnemy, kObjPredator});
    Var(unit, var::_PredList) = List({});
    Enemy(kObjEnemy, 11, 10, true);
    Enemy(kObjPredator, 13, 10, false);
    Put(kObjPrey, 10, 12);
    RunAs(unit, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Cell(var::BlockGrid, 10, 12), 0);
    EXPECT_EQ(Cell(var::WeightGrid, 11, 10), kFree);
    EXPECT_EQ(Cell(var::WeightGrid, 13, 10), kPredator);

    Var(unit, var::_EnemyList) = List({kObjEnemy});
    Var(unit, var::_SignalThreatRecently) = 1;
    RunAs(unit, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Cell(var::BlockGrid, 10, 12), 0);
    EXPECT_EQ(Cell(var::WeightGrid, 11, 10), kPrey);
}

// A flier is not stopped by blocks; the player's animal under the player's control sees only walls, with the stage
// band among them.
TEST_F(WeightedGrid, FliersIgnoreBlocksAndThePlayerSeesOnlyWalls) {
    CInstance* bird = Unit(10, 10);
    Var(bird, var::_Cat) = 4;
    Put(kObjBlock, 11, 10);
    Put(kObjPredator, 12, 10);
    Put(kObjPrey, 10, 12);
    RunAs(bird, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Cell(var::WeightGrid, 11, 10), kFree);
    EXPECT_EQ(Cell(var::WeightGrid, 12, 10), kPredator);

    CInstance* player = Unit(10, 10);
    Var(player, var::_UnitType) = 1;
    RunAs(player, kzl_Script_SetUnitWeightedGrid);
    EXPECT_EQ(Cell(var::WeightGrid, 11, 10), kWall);
    EXPECT_EQ(Values(var::WeightGrid, 0, 0, 28, 21), (std::set<double>{kFree, kWall}));
}

// With a 1024 x 600 view the weight window is 36 x 22 cells around the unit, cut at the board's edges.
TEST_F(WeightedGrid, TheWeightWindowSurroundsTheUnit) {
    const struct {
        int cx, cy;
        int x0, y0, x1, y1;
    } cases[] = {
        {24, 15, 6, 4, 42, 26},
        {1, 1, 0, 0, 19, 12},
        {47, 29, 29, 18, 48, 30},
    };
    for (const auto& c : cases) {
        Global(var::WeightGrid) = game_testing::Grid(kWidth, kHeight, 7);
        CInstance* unit = Unit(c.cx, c.cy);
        RunAs(unit, kzl_Script_SetUnitWeightedGrid);
        int written = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                if (Cell(var::WeightGrid, x, y) != 7) ++written;
                EXPECT_EQ(Cell(var::WeightGrid, x, y) != 7, inside) << c.cx << "," << c.cy << ": " << x << "," << y;
            }
        }
        EXPECT_EQ(written, (c.x1 - c.x0) * (c.y1 - c.y0));
    }
}

}  // namespace weighted_grid_test
