#include "game/pathfinding/grid_occupancy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/search_maps.h"
#include "shell/builtins_registration.h"

namespace grid_occupancy_test {

using game_testing::Grid;
using kzl::Value;

// Object 0 is the reservation block and 1 a block, both children of the block parent 2; 3 to 6 are species.
constexpr int kObjReserve = 0;
constexpr int kObjBlock = 1;
constexpr int kObjBlockParent = 2;
constexpr int kObjHare = 3;
constexpr int kObjFox = 4;
constexpr int kObjMouse = 5;
constexpr int kObjCrow = 6;

constexpr int kWalls = 1;
constexpr int kDangers = -7;
constexpr int kPrey = -1;
constexpr int kByRelation = -4;

constexpr int kPlayer = 1;
constexpr int kOtherUnit = 16;
constexpr int kSleep = 2;
constexpr int kFlyer = 0x4;

kzl::Builtin random_set_seed("random_set_seed");

// A hare at (0, 0) with a sense of 3 cells (a window of 224 pixels each way), eating mice, on an empty 8 × 4 grid of
// 32-pixel cells. Every instance stands awake, away from its nest, in a family of 5, with no food-web lists.
class GridOccupancy : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        world.AddObject();
        world.AddObject();
        world.AddObject();
        for (int i = kObjHare; i <= kObjCrow; ++i) world.AddObject();
        Object_Find(kObjReserve)->parentIndex = kObjBlockParent;
        Object_Find(kObjReserve)->parent = Object_Find(kObjBlockParent);
        Object_Find(kObjBlock)->parentIndex = kObjBlockParent;
        Object_Find(kObjBlock)->parent = Object_Find(kObjBlockParent);
        Global(var::Debug) = 0;
        Global(var::Diagn) = 0;
        unit = Place(kObjHare, 0, 0, 0, 0);
        Var(unit, var::_UnitType) = kOtherUnit;
        Var(unit, var::_Sense) = 3;
        Var(unit, var::_PreyList) = game_testing::List({kObjMouse});
        grid = Grid(8, 4);
    }

    // An instance of the object whose box runs from (left, top) to (right, bottom), standing at its top-left corner.
    CInstance* Place(int object, double left, double top, double right, double bottom) {
        CInstance* instance = world.Create(object, 0, static_cast<float>(left), static_cast<float>(top));
        instance->bboxLeft = static_cast<int32_t>(left);
        instance->bboxTop = static_cast<int32_t>(top);
        instance->bboxRight = static_cast<int32_t>(right);
        instance->bboxBottom = static_cast<int32_t>(bottom);
        instance->flags &= ~INSTANCE_BBOX_STALE;
        const var::Slot none[] = {var::_PreyList, var::_PredList, var::_EnemyList};
        for (var::Slot slot : none) Var(instance, slot) = -4;
        Var(instance, var::_Fam) = 5;
        Var(instance, var::_Cat) = 0;
        Var(instance, var::_SignalNPCAtNest) = 0;
        Var(instance, var::_UState) = 1;
        Var(instance, var::_InactiveCount) = 0;
        Var(instance, var::_InactiveType) = 0;
        return instance;
    }
    // A one-cell instance on cell (column, row).
    CInstance* OnCell(int object, int column, int row) {
        return Place(object, column * 32, row * 32, column * 32 + 31, row * 32 + 31);
    }

    static kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }

    // The hare marks the target's instances.
    double Mark(int target, int mode) {
        return RunAs(unit, kzl_Script_path_finder_grid_instance_set_as_index, grid, 32, 0, 0, target, mode).Real();
    }
    double Cell(int column, int row) {
        kzl::Scope s(Self(), Self(), "test");
        return fn::ds_grid_get(s, grid, column, row).Real();
    }
    // The cells not 0, as {column, row, value}.
    std::set<std::vector<double>> Marked() {
        std::set<std::vector<double>> marked;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (Cell(column, row) != 0) marked.insert({double(column), double(row), Cell(column, row)});
            }
        }
        return marked;
    }
    void Clear() { grid = Grid(8, 4); }
    // The messages of the warning lines written so far, without the line end.
    static std::vector<std::string> Warnings() {
        std::vector<std::string> warnings;
        for (const std::string& line : Lines()) {
            const std::string message = line.substr(line.find(" - ") + 3);
            if (line.rfind("!WRN!", 0) == 0) warnings.push_back(message.substr(0, message.find_last_not_of(" \n") + 1));
        }
        return warnings;
    }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
    Value grid;
};

// Sampled from the box's top-left corner every 32 pixels: a box from x 20 to 70 covers three columns of cells but
// writes only those of x 20 and 52. Samples off the grid are dropped.
TEST_F(GridOccupancy, TheCellsOfTheBoxSampledEveryCellSizeAreWritten) {
    Place(kObjFox, 20, 0, 70, 40);
    EXPECT_EQ(Mark(kObjFox, 3), 0);
    EXPECT_EQ(Marked(), (std::set<std::vector<double>>{{0, 0, 3}, {1, 0, 3}, {0, 1, 3}, {1, 1, 3}}));

    Clear();
    Place(kObjMouse, 224, 64, 300, 127);  // its second column of samples, x 256, is off the grid
    EXPECT_EQ(Mark(kObjMouse, 9), 0);
    EXPECT_EQ(Marked(), (std::set<std::vector<double>>{{7, 2, 9}, {7, 3, 9}}));
    EXPECT_TRUE(errors.All().empty());
}

// Walls are written at any distance and answer 1; a wall is never overwritten; the unit is never written, not even
// when its own object is the target.
TEST_F(GridOccupancy, AWallStaysAndTheUnitItselfIsNeverWritten) {
    OnCell(kObjBlock, 7, 3);
    OnCell(kObjBlock, 2, 0);
    Place(kObjBlock, 2000, 2000, 2000, 2000);  // off the grid and far outside the window
    EXPECT_EQ(Mark(kObjBlockParent, kWalls), kWalls);
    OnCell(kObjFox, 2, 0);
    Var(OnCell(kObjFox, 3, 0), var::_PreyList) = game_testing::List({kObjHare});
    EXPECT_EQ(Mark(kObjFox, kDangers), kDangers);
    EXPECT_EQ(Mark(kObjFox, kByRelation), kDangers);
    EXPECT_EQ(Mark(kObjHare, kDangers), 0);
    EXPECT_EQ(Mark(kObjHare, kWalls), 0);
    EXPECT_EQ(Marked(), (std::set<std::vector<double>>{{7, 3, 1}, {2, 0, 1}, {3, 0, -7}}));
    EXPECT_EQ(Mark(kObjMouse, kWalls), 0);  // nothing to write
    EXPECT_TRUE(errors.All().empty());
}

// A reserved cell records the species that reserved it: it stays open for the player's animal and for a hunter of
// that species, and blocks everyone else, the species itself included. One reserved by no species blocks everyone.
TEST_F(GridOccupancy, AReservedCellBlocksAllButThePlayerAndTheReserversHunters) {
    const struct {
        int unitType;
        int reserver;  // -4: none
        bool blocked;
    } cases[] = {
        {kPlayer, kObjFox, false}, {kOtherUnit, kObjMouse, false}, {kOtherUnit, kObjHare, true},
        {kOtherUnit, kObjFox, true}, {kPlayer, -4, true},          {kOtherUnit, -4, true},
    };
    CInstance* reserved = OnCell(kObjReserve, 1, 1);
    for (const auto& c : cases) {
        Clear();
        Var(unit, var::_UnitType) = c.unitType;
        Var(reserved, var::_MyMomyInst) = c.reserver;
        EXPECT_EQ(Mark(kObjBlockParent, kWalls), c.blocked ? 1 : 0) << c.unitType << " " << c.reserver;
        EXPECT_EQ(Cell(1, 1), c.blocked ? 1 : 0) << c.unitType << " " << c.reserver;
    }
    // An ordinary unit that eats nothing is blocked by every reservation.
    Clear();
    Var(unit, var::_UnitType) = kOtherUnit;
    Var(unit, var::_PreyList) = game_testing::List({});
    Var(reserved, var::_MyMomyInst) = kObjMouse;
    EXPECT_EQ(Mark(kObjReserve, kWalls), 1);
    EXPECT_TRUE(errors.All().empty());
}

// The window reaches 224 pixels each way, compared with the runtime's epsilon: 224.0000153 is still inside,
// 224.0000305 outside. An ordinary unit skips what lies outside; the player's animal writes it, but only a danger
// inside its window makes the answer -7.
TEST_F(GridOccupancy, AnOrdinaryUnitSkipsWhatLiesOutsideItsSenseWindow) {
    const struct {
        double x, y;
        bool inside;
    } cases[] = {{224, 0, true},           {224.0000153, 0, true}, {224.0000305, 0, false},
                 {0, 224.0000305, false}, {-224.0000305, 0, false}, {100, -224, true}};
    CInstance* fox = OnCell(kObjFox, 0, 3);
    for (const auto& c : cases) {
        fox->x = static_cast<float>(c.x);
        fox->y = static_cast<float>(c.y);
        Clear();
        Var(unit, var::_UnitType) = kOtherUnit;
        EXPECT_EQ(Mark(kObjFox, kDangers), c.inside ? kDangers : 0) << c.x << ", " << c.y;
        EXPECT_EQ(Cell(0, 3), c.inside ? kDangers : 0) << c.x << ", " << c.y;
        Clear();
        Var(unit, var::_UnitType) = kPlayer;
        EXPECT_EQ(Mark(kObjFox, kDangers), c.inside ? kDangers : 0) << c.x << ", " << c.y;
        EXPECT_EQ(Cell(0, 3), kDangers) << c.x << ", " << c.y;
    }
    EXPECT_TRUE(errors.All().empty());
}

// For a hare of family 5 and id 100001: its hunter (of family 4) is a danger unless the hare flies, when the family
// rule makes it an obstacle; its prey is prey; a higher family, or the same family with a higher id, is a danger,
// a lower family an obstacle. The player's animal sees only its hunters and its prey.
TEST_F(GridOccupancy, EachInstanceIsWeighedByItsRelationToTheUnit) {
    CInstance* hunter = OnCell(kObjFox, 0, 0);
    Var(hunter, var::_PreyList) = game_testing::List({kObjHare});
    Var(hunter, var::_Fam) = 4;
    Var(OnCell(kObjFox, 1, 0), var::_PredList) = game_testing::List({kObjHare});
    Var(OnCell(kObjFox, 2, 0), var::_Fam) = 6;
    Var(OnCell(kObjFox, 3, 0), var::_Fam) = 4;
    OnCell(kObjFox, 4, 0);
    const struct {
        int unitType;
        int cat;
        std::set<std::vector<double>> marked;
    } cases[] = {
        {kOtherUnit, 0, {{0, 0, -7}, {1, 0, -1}, {2, 0, -7}, {3, 0, 1}, {4, 0, -7}}},
        {kOtherUnit, kFlyer, {{0, 0, 1}, {1, 0, -1}, {2, 0, -7}, {3, 0, 1}, {4, 0, -7}}},
        {kPlayer, 0, {{0, 0, -7}, {1, 0, -1}}},
    };
    for (const auto& c : cases) {
        Clear();
        Var(unit, var::_UnitType) = c.unitType;
        Var(unit, var::_Cat) = c.cat;
        EXPECT_EQ(Mark(kObjFox, kByRelation), kDangers) << c.unitType << " " << c.cat;
        EXPECT_EQ(Marked(), c.marked) << c.unitType << " " << c.cat;
    }
    EXPECT_TRUE(errors.All().empty());
}

// Among its own species a hare gives way to the older (lower id) and, on an even chance drawn at every call, fears
// the younger.
TEST_F(GridOccupancy, AFellowOfTheSpeciesIsAnObstacleOrByChanceADanger) {
    CInstance* younger = OnCell(kObjHare, 1, 1);
    Var(younger, var::_UnitType) = kOtherUnit;
    Var(younger, var::_Sense) = 3;
    Var(younger, var::_PreyList) = game_testing::List({});
    kzl::Scope s(Self(), Self(), "test");
    random_set_seed(s, 7);
    std::set<double> answers;
    for (int call = 0; call < 20; ++call) {
        Clear();
        const double answer = Mark(kObjHare, kByRelation);
        answers.insert(answer);
        EXPECT_EQ(Cell(1, 1), answer == kDangers ? kDangers : 1);
    }
    EXPECT_EQ(answers, (std::set<double>{0, kDangers}));
    for (int call = 0; call < 5; ++call) {
        Clear();
        EXPECT_EQ(RunAs(younger, kzl_Script_path_finder_grid_instance_set_as_index, grid, 32, 0, 0, kObjHare,
                        kByRelation)
                      .Real(),
                  0);
        EXPECT_EQ(Cell(0, 0), 1);
    }
    EXPECT_TRUE(errors.All().empty());
}

// What one instance stands for after the nest, sleep and idleness rules, and what the call answers.
TEST_F(GridOccupancy, NestSleepAndIdlenessChangeWhatAnInstanceStandsFor) {
    const struct {
        const char* what;
        int mode;
        bool atNest;
        int state, inactiveCount, inactiveType, cat;
        double cell, answer;
    } cases[] = {
        {"danger", kDangers, false, 1, 0, 0, 0, -7, -7},
        {"danger at its nest", kDangers, true, 1, 0, 0, 0, 0, 0},
        {"danger asleep", kDangers, false, kSleep, 0, 0, 0, 1, 0},
        {"danger asleep with inactive steps left", kDangers, false, kSleep, 3, 0, 0, -7, -7},
        {"prey", kPrey, false, 1, 0, 0, 0, -1, -1},
        {"prey at its nest", kPrey, true, 1, 0, 0, 0, 0, 0},
        {"prey out of play", kPrey, false, 1, 3, 2, 0, 0, 0},
        {"prey inactive otherwise", kPrey, false, 1, 3, 1, 0, -1, -1},
        {"flying prey awake", kPrey, false, 1, 0, 0, kFlyer, 0, 0},
        {"flying prey asleep", kPrey, false, kSleep, 0, 0, kFlyer, -1, -1},
        {"another value", 5, false, 1, 0, 0, 0, 5, 0},
    };
    CInstance* crow = OnCell(kObjCrow, 2, 2);
    for (const auto& c : cases) {
        Clear();
        Var(crow, var::_SignalNPCAtNest) = c.atNest ? 1 : 0;
        Var(crow, var::_UState) = c.state;
        Var(crow, var::_InactiveCount) = c.inactiveCount;
        Var(crow, var::_InactiveType) = c.inactiveType;
        Var(crow, var::_Cat) = c.cat;
        EXPECT_EQ(Mark(kObjCrow, c.mode), c.answer) << c.what;
        EXPECT_EQ(Cell(2, 2), c.cell) << c.what;
    }
    // A flying unit does not ignore flying prey.
    Clear();
    Var(crow, var::_Cat) = kFlyer;
    Var(unit, var::_Cat) = kFlyer;
    EXPECT_EQ(Mark(kObjCrow, kPrey), kPrey);
    EXPECT_TRUE(errors.All().empty());
}

// Once a danger is seen the answer stays -7, whatever prey comes after; prey seen first gives way to a danger.
TEST_F(GridOccupancy, ADangerOutweighsPreyInTheAnswer) {
    Var(OnCell(kObjFox, 0, 0), var::_PreyList) = game_testing::List({kObjHare});
    Var(OnCell(kObjFox, 1, 0), var::_PredList) = game_testing::List({kObjHare});
    Var(OnCell(kObjFox, 2, 0), var::_PreyList) = game_testing::List({kObjHare});
    Var(OnCell(kObjFox, 3, 0), var::_PredList) = game_testing::List({kObjHare});
    EXPECT_EQ(Mark(kObjFox, kByRelation), kDangers);
    EXPECT_EQ(Marked(), (std::set<std::vector<double>>{{0, 0, -7}, {1, 0, -1}, {2, 0, -7}, {3, 0, -1}}));
    EXPECT_TRUE(errors.All().empty());
}

// While debugging, a scale that is not whole is reported (with Diagn) and rounded for good before the box is read;
// without Debug it is used as it is.
TEST_F(GridOccupancy, WhileDebuggingAFractionalScaleIsRoundedOnTheInstance) {
    CInstance* block = Place(kObjBlock, 40, 40, 100, 70);
    block->imageXscale = 1.5f;
    block->imageYscale = 2;
    EXPECT_EQ(Mark(kObjBlock, kWalls), 1);
    EXPECT_EQ(block->imageXscale, 1.5f);
    EXPECT_EQ(Marked(), (std::set<std::vector<double>>{{1, 1, 1}, {2, 1, 1}}));

    Clear();
    Global(var::Debug) = 1;
    Global(var::Diagn) = 1;
    EXPECT_EQ(Mark(kObjBlock, kWalls), 1);
    EXPECT_EQ(block->imageXscale, 2.0f);
    EXPECT_EQ(block->imageYscale, 2.0f);
    // Without a sprite, the box read afterwards is the instance's position.
    EXPECT_EQ(Marked(), (std::set<std::vector<double>>{{1, 1, 1}}));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"[Tile Diagn:  @XY[40,40]X/Y Scale Not Whole  @XY[1.50,2]]"}));
    // Whole scales: no report.
    EXPECT_EQ(Mark(kObjBlock, kWalls), 1);
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_TRUE(errors.All().empty());
}

// The cell size divides every sample position: below 1 it is reported and nothing is written.
TEST_F(GridOccupancy, ACellSizeBelowOneIsAnError) {
    OnCell(kObjBlock, 0, 0);
    for (const double size : {0.0, 0.5, -32.0}) {
        EXPECT_EQ(RunAs(unit, kzl_Script_path_finder_grid_instance_set_as_index, grid, size, 0, 0, kObjBlock, kWalls)
                      .Real(),
                  0);
    }
    EXPECT_EQ(errors.All().size(), 3u);
    EXPECT_TRUE(Marked().empty());
}

}  // namespace grid_occupancy_test
