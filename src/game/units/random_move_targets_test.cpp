#include "game/units/random_move_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/npc_board.h"
#include "game/testing/scripted_draws.h"

namespace random_move_targets_test {

using game_testing::Draws;
using Point = std::pair<double, double>;

// The board is free unless a test marks it. A deer at (512, 320) with a vision of 256 has the box x 256 to 768, y 96 to 576, centre (512, 336); choose answers
// its first argument unless a test picks another, so rx and ry are one cell.
class RandomMoveTargets : public game_testing::NpcBoardTest {
protected:
    void SetUp() override {
        NpcBoardTest::SetUp();
        draws.Install();
    }

    CInstance* Deer(double x = 512, double y = 320) { return Unit(kObjDeer, x, y); }
    Point Wander(CInstance* unit) {
        RunAs(unit, kzl_Script_UnitStepNPCMoveRandom);
        return Pair(unit, var::_SignalTargX, var::_SignalTargY);
    }
    // The arguments of the choose call that picked the pattern: the third, after rx and ry.
    static std::vector<double> PatternChoice() {
        return Draws().chooseCalls.size() > 2 ? Draws().chooseCalls[2] : std::vector<double>{};
    }

    game_testing::ScriptedDraws draws;
};

// Each pattern's point, held in the box and snapped to a cell.
TEST_F(RandomMoveTargets, EachPatternAimsAtItsPartOfTheBox) {
    CInstance* predator = Unit(kObjWolf, 300, 320);
    CInstance* prey = Unit(kObjWolf, 600, 400);
    const struct {
        const char* name;
        std::vector<double> irandoms;
        std::vector<int> picks;
        double predatorX;
        Point target;
    } cases[] = {
        {"0", {0}, {}, 300, {736, 128}},
        {"1", {1}, {}, 300, {288, 128}},
        {"2", {2}, {}, 300, {736, 544}},
        {"3", {3}, {}, 300, {288, 544}},
        {"4", {4}, {}, 300, {736, 288}},
        {"5", {5}, {}, 300, {288, 352}},
        {"6", {6}, {}, 300, {480, 320}},
        {"7", {7}, {}, 300, {704, 320}},
        {"8", {8}, {0, 0, 1}, 300, {512, 544}},
        {"9: the stage's top twice", {9, 400, 50}, {}, 300, {416, 160}},
        {"10", {10, 900, 700}, {}, 300, {768, 576}},
        {"12: predator left", {12}, {0, 0, 0, 1}, 300, {736, 288}},
        {"12: predator at the centre column", {12}, {0, 0, 0, 1}, 512, {288, 288}},
        {"13", {13}, {}, 300, {576, 384}},
    };
    for (const auto& c : cases) {
        Draws().irandoms.assign(c.irandoms.begin(), c.irandoms.end());
        Draws().picks.assign(c.picks.begin(), c.picks.end());
        predator->x = static_cast<float>(c.predatorX);
        CInstance* deer = Deer();
        Var(deer, var::_SignalNearPredInst) = predator->id;
        Var(deer, var::_SignalNearPreyInst) = prey->id;
        EXPECT_EQ(Wander(deer), c.target) << c.name;
    }
}

// Near a side of the view a unit only draws the patterns leading away from it, and no chance for a sensed unit.
TEST_F(RandomMoveTargets, NearAViewEdgeOnlyThePatternsAwayFromItAreDrawn) {
    const struct {
        double x;
        std::vector<double> choice;
        int randoms;
    } cases[] = {{64, {0, 4, 2, 6}, 0}, {960, {1, 5, 3, 6}, 0}, {65, {}, 1}, {959, {}, 1}};
    for (const auto& c : cases) {
        Draws().chooseCalls.clear();
        Draws().randomCalls = 0;
        Wander(Deer(c.x));
        EXPECT_EQ(PatternChoice(), c.choice) << c.x;
        EXPECT_EQ(Draws().randomCalls, c.randoms) << c.x;
    }
}

// The player's animal draws from its drift side only, and is never pulled back to its start column.
TEST_F(RandomMoveTargets, ThePlayersAnimalWandersToItsDriftSide) {
    const struct {
        double drift;
        std::vector<double> choice;
        Point target;
    } cases[] = {{1, {0, 4, 2}, {736, 128}}, {2, {1, 5, 3}, {288, 128}}};
    Global(var::LevelMaxSections) = 2;
    Global(var::LevelExitScoreRequired) = 1000;
    const std::pair<var::Slot, double> values[] = {
        {var::_PlayerExitX, 0}, {var::_PlayerExitCountDown, 1e12}, {var::_PlayerScore, 0}, {var::_NPCRadius, 200}};
    for (const auto& [slot, value] : values) Var(player, slot) = value;
    player->x = 512;
    player->y = 320;
    for (const auto& c : cases) {
        Var(player, var::_PlayerExitDir) = c.drift;
        Draws().chooseCalls.clear();
        Draws().randomCalls = 0;
        EXPECT_EQ(Wander(player), c.target) << c.drift;
        EXPECT_EQ(PatternChoice(), c.choice) << c.drift;
        EXPECT_EQ(Draws().randomCalls, 0) << c.drift;
    }
}

// Half of the time a unit away from the edges turns to the predator in sight (fleeing to the box's far half), else
// to the prey in sight, else keeps the pattern drawn.
TEST_F(RandomMoveTargets, APredatorOrPreyInSightPicksTheFleeOrChasePattern) {
    CInstance* predator = Unit(kObjWolf, 300, 320);
    CInstance* prey = Unit(kObjWolf, 600, 400);
    const struct {
        const char* name;
        bool predatorSeen, preySeen;
        Point target;
    } cases[] = {
        {"both", true, true, {736, 128}},
        {"prey", false, true, {576, 384}},
        {"neither", false, false, {288, 128}},
    };
    for (const auto& c : cases) {
        Draws().irandoms = {1};
        Draws().randoms = {0};
        CInstance* deer = Deer();
        Var(deer, var::_SignalNearPredInst) = c.predatorSeen ? predator->id : -4;
        Var(deer, var::_SignalNearPreyInst) = c.preySeen ? prey->id : -4;
        EXPECT_EQ(Wander(deer), c.target) << c.name;
    }
}

// Three failed attempts leave the unit's own position, between cells as it stands: flee and chase patterns with
// nothing in sight, and targets whose cell is not free.
TEST_F(RandomMoveTargets, WhenEveryAttemptFailsTheTargetIsTheUnitsOwnPosition) {
    const struct {
        const char* name;
        double pattern, cell;
    } cases[] = {{"flee, no predator", 12, 0}, {"chase, no prey", 13, 0}, {"wall", 0, 1}, {"predator mark", 5, -7}};
    for (const auto& c : cases) {
        core_testing::Call("ds_grid_clear", {core_testing::Arg(*kzl::Value(Global(var::BlockGrid)).Raw()), c.cell});
        Draws().irandoms = {c.pattern, c.pattern, c.pattern};
        EXPECT_EQ(Wander(Deer(515.5, 321)), Point(515.5, 321)) << c.name;
        EXPECT_TRUE(Draws().irandoms.empty()) << c.name;
    }
}

// A turn-about happens where the unit stands even when that attempt's cell is rejected.
TEST_F(RandomMoveTargets, ATurnAboutStaysWhenItsAttemptFails) {
    Block(16, 10);
    Draws().irandoms = {11, 11, 11};
    Draws().randoms = {99.99, 0, 99.99, 99.99, 99.99, 99.99};
    CInstance* deer = Deer();
    EXPECT_EQ(Wander(deer), Point(512, 320));
    EXPECT_EQ(Get(deer, var::_ImageXFlip), -1);
    EXPECT_EQ(Draws().randomCalls, 6);
}

// Far from its start column (more than its radius), a roaming unit is sent back nine times in ten, to the start
// column held 0 to 2 cells inside the view and then in the box, on its own row. View 0 at x 320 here, the deer at
// (832, 320) seeing 2000 px: its box is the view less a cell each side, x 352 to 1312, y 96 to 864.
TEST_F(RandomMoveTargets, ARoamingUnitIsPulledBackToItsStartColumn) {
    game_testing::NpcViewX = 320;
    const struct {
        const char* name;
        double radius, xstart, threatened, pullDraw;
        Point target;
    } cases[] = {
        {"pulled, 2 cells in", 200, 0, 0, 0, {384, 320}},
        {"pulled, inside the view", 200, 500, 0, 0, {480, 320}},
        {"not pulled this time", 200, 0, 0, 95, {1280, 128}},
        {"at the radius", 200, 632, 0, 0, {1280, 128}},
        {"free roamer", 2147000000, 0, 0, 0, {1280, 128}},
        {"threatened", 200, 0, 1, 0, {1280, 128}},
    };
    for (const auto& c : cases) {
        Draws().picks = {0, 0, 2};
        Draws().randoms = {99.99, c.pullDraw};
        CInstance* deer = Deer(832, 320);
        deer->xstart = static_cast<float>(c.xstart);
        Var(deer, var::_Vision) = 2000;
        Var(deer, var::_NPCRadius) = c.radius;
        Var(deer, var::_SignalThreatRecently) = c.threatened;
        EXPECT_EQ(Wander(deer), c.target) << c.name;
    }
}

TEST_F(RandomMoveTargets, AnUnknownPatternIsLoggedAndTheAttemptFails) {
    Draws().irandoms = {20, 0};
    CInstance* deer = Deer();
    Lines().clear();
    EXPECT_EQ(Wander(deer), Point(736, 128));
    ASSERT_EQ(Lines().size(), 1u);
    const std::string expected = "[@MoveRandom()  deer id:" + std::to_string(deer->id) +
                                 " State:M:?[0], @XY[512,320] DIAGN: Invalid Random case RND:] [20] ";
    EXPECT_EQ(Lines()[0].rfind("*ERR*", 0), 0u) << Lines()[0];
    EXPECT_NE(Lines()[0].find(expected), std::string::npos) << Lines()[0];
}

}  // namespace random_move_targets_test
