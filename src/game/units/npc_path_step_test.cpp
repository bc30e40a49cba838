#include "game/units/npc_path_step.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/npc_board.h"

namespace npc_path_step_test {

using Point = std::pair<double, double>;

constexpr double kRest = 1;
constexpr double kMove = 4;

// A deer on cell (5, 10), pixel (160, 320), under view 0 at the room's top left.
class NpcPathStep : public game_testing::NpcBoardTest {
protected:
    CInstance* Deer(double x = 160, double y = 320) { return Unit(kObjDeer, x, y); }
    double Step(CInstance* unit, double x, double y) {
        return RunAs(unit, kzl_Script_UnitStepNPCSpeed, x, y, 0).Real();
    }
    static Point LongTarget(CInstance* unit) { return Pair(unit, var::_LTargetX, var::_LTargetY); }
    static Point ShortTarget(CInstance* unit) { return Pair(unit, var::_STargetX, var::_STargetY); }
    static Point Velocity(CInstance* unit) {
        return {Builtin(unit, builtin_var::hspeed), Builtin(unit, builtin_var::vspeed)};
    }
};

TEST_F(NpcPathStep, WithoutATargetTheUnitSnapsAndRestsOnItsOwnCell) {
    CInstance* deer = Deer(170.5, 333);
    kzl::Scope(deer, deer, "test").SetVar(builtin_var::hspeed, 3);
    EXPECT_EQ(Step(deer, kNotSet, 500), kRest);
    EXPECT_EQ(deer->x, 160);
    EXPECT_EQ(deer->y, 320);
    EXPECT_EQ(LongTarget(deer), Point(160, 320));
    EXPECT_EQ(Builtin(deer, builtin_var::speed), 0);
    EXPECT_EQ(Step(deer, 500, kNotSet), kRest);
    EXPECT_EQ(Count(kObjReserve), 0);
}

// The wanted point's cell first, then its ring clockwise from the east; each candidate offset from the point as
// given, held within the view's columns and the stage's rows before its cell is tested.
TEST_F(NpcPathStep, TheLongTargetSettlesOnTheFirstFreeCellAroundTheWantedPoint) {
    const struct {
        Point wanted;
        std::vector<std::pair<int, int>> blocked;
        Point settled;
    } cases[] = {
        {{480, 320}, {}, {480, 320}},
        {{490, 330}, {}, {480, 320}},
        {{480, 320}, {{15, 10}}, {512, 320}},
        {{480, 320}, {{15, 10}, {16, 10}}, {512, 352}},
        {{480, 320}, {{15, 10}, {16, 10}, {16, 11}, {15, 11}, {14, 11}}, {448, 320}},
        {{-200, 320}, {}, {0, 320}},
        {{1500, 320}, {}, {992, 320}},
        {{480, 2000}, {}, {480, 896}},
        {{480, -90}, {}, {480, 64}},
    };
    for (const auto& c : cases) {
        for (const auto& [x, y] : c.blocked) Block(x, y);
        // Two cells from the settled cell, so that the search reaches it at once.
        CInstance* deer = Deer(c.settled.first < 64 ? c.settled.first + 64 : c.settled.first - 64, c.settled.second);
        EXPECT_EQ(Step(deer, c.wanted.first, c.wanted.second), kMove) << c.wanted.first;
        EXPECT_EQ(LongTarget(deer), c.settled) << c.wanted.first << "," << c.wanted.second;
        for (const auto& [x, y] : c.blocked) Block(x, y, 0);
    }
}

// Nothing free around the wanted point leaves the unit's own cell as the long target; when that is blocked too the
// target is dropped, the turn pushed back a whole period, and with Diagn a warning names the unit and the cell.
TEST_F(NpcPathStep, AStillBlockedTargetIsDroppedAndTheTurnPushedBack) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) Block(15 + dx, 10 + dy);
    }
    CInstance* free = Deer();
    EXPECT_EQ(Step(free, 480, 320), kRest);
    EXPECT_EQ(LongTarget(free), Point(160, 320));
    EXPECT_EQ(ShortTarget(free), Point(160, 320));

    Block(5, 10);
    for (bool diagnosing : {false, true}) {
        Global(var::Diagn) = diagnosing;
        Lines().clear();
        CInstance* walled = Deer();
        kzl::Scope(walled, walled, "test").SetVar(builtin_var::hspeed, 1);
        EXPECT_EQ(Step(walled, 480, 320), kRest);
        EXPECT_EQ(LongTarget(walled), Point(kNotSet, kNotSet));
        EXPECT_EQ(Get(walled, var::_SynchCount), 30);
        EXPECT_EQ(Builtin(walled, builtin_var::speed), 0);
        EXPECT_EQ(ShortTarget(walled), Point(160, 320));
        const std::string expected =
            "[@UnitStepNPCSpeed() ObjDeer @XY[160,320]DIAGN: Target still blocked, skipping at:] [160] [320] ";
        if (diagnosing) {
            ASSERT_EQ(Lines().size(), 1u);
            EXPECT_EQ(Lines()[0].rfind("!WRN!", 0), 0u) << Lines()[0];
            EXPECT_NE(Lines()[0].find(expected), std::string::npos) << Lines()[0];
        } else {
            EXPECT_TRUE(Lines().empty());
        }
    }
    EXPECT_EQ(Count(kObjReserve), 0);
}

TEST_F(NpcPathStep, AUnitInItsTargetCellStopsThere) {
    CInstance* deer = Deer(480, 320);
    kzl::Scope(deer, deer, "test").SetVar(builtin_var::hspeed, 1);
    EXPECT_EQ(Step(deer, 490, 340), kRest);
    EXPECT_EQ(Builtin(deer, builtin_var::speed), 0);
    EXPECT_EQ(ShortTarget(deer), Point(480, 320));
    EXPECT_EQ(LongTarget(deer), Point(480, 320));
    EXPECT_EQ(Count(kObjReserve), 0);
}

TEST_F(NpcPathStep, AnUnreachableTargetIsDroppedWithoutALine) {
    Global(var::Diagn) = 1;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0) Block(15 + dx, 10 + dy);
        }
    }
    Lines().clear();
    CInstance* deer = Deer();
    EXPECT_EQ(Step(deer, 480, 320), kRest);
    EXPECT_EQ(LongTarget(deer), Point(kNotSet, kNotSet));
    EXPECT_EQ(Get(deer, var::_SynchCount), 30);
    EXPECT_EQ(ShortTarget(deer), Point(160, 320));
    for (const std::string& line : Lines()) EXPECT_EQ(line.find("@UnitStepNPCSpeed()"), std::string::npos) << line;
}

// One cell along the searched way: the short target is that cell, and it is reserved unless the step is straight
// up or down or the unit is a bird.
TEST_F(NpcPathStep, TheUnitStepsOneCellAndReservesItUnlessVerticalOrABird) {
    const struct {
        const char* name;
        Point wanted;
        double cat;
        Point velocity;
        Point next;
        double reservations;
    } cases[] = {
        {"east", {480, 320}, 0, {1, 0}, {192, 320}, 1},
        {"west", {0, 320}, 0, {-1, 0}, {128, 320}, 1},
        {"south", {160, 640}, 0, {0, 1}, {160, 352}, 0},
        {"north", {160, 96}, 0, {0, -1}, {160, 288}, 0},
        {"south-east", {480, 640}, 0, {1, 1}, {192, 352}, 1},
        {"bird east", {480, 320}, 0x4 | 0x200, {1, 0}, {192, 320}, 0},
    };
    for (const auto& c : cases) {
        const double before = Count(kObjReserve);
        CInstance* deer = Deer();
        Var(deer, var::_Cat) = c.cat;
        EXPECT_EQ(Step(deer, c.wanted.first, c.wanted.second), kMove) << c.name;
        EXPECT_EQ(Velocity(deer), c.velocity) << c.name;
        EXPECT_EQ(ShortTarget(deer), c.next) << c.name;
        EXPECT_EQ(Count(kObjReserve) - before, c.reservations) << c.name;
    }
}

// Diagonal steps cost 4 with the orthogonal step weights, so the first step toward the next diagonal cell is a
// straight one; with the diagonal weights it is the diagonal itself.
TEST_F(NpcPathStep, TheStepWeightsFollowTheUnitsDiagonalSetting) {
    CInstance* diagonal = Deer();
    EXPECT_EQ(Step(diagonal, 192, 352), kMove);
    EXPECT_EQ(Velocity(diagonal), Point(1, 1));

    CInstance* orthogonal = Deer();
    Var(orthogonal, var::_NPCEnableDiag) = 0;
    EXPECT_EQ(Step(orthogonal, 192, 352), kMove);
    const Point v = Velocity(orthogonal);
    EXPECT_EQ(v.first * v.second, 0);
    EXPECT_EQ(v.first + v.second, 1);
}

// The class each axis moves at, diagonally so both axes show.
TEST_F(NpcPathStep, TheSpeedClassFollowsSlowDownVitalsAndThePlayersDoom) {
    const struct {
        const char* name;
        double slowDown, speedClass, food;
        bool doomed;
        double moved;
    } cases[] = {
        {"walk", 0, kWalk, 100, false, kWalk},
        {"slowed long", 3, kWalk, 100, false, kSlug},
        {"slowed short", 1, kWalk, 100, false, kSlow},
        {"slowed 2 s", 2, kRun, 100, false, kWalk},
        {"slowed long, still", 3, 0, 100, false, 0},
        {"low vitals walk", 0, kWalk, 20, false, kSlow},
        {"low vitals slow", 0, kSlow, 10, false, kSlow},
        {"vitals above the mark", 0, kRun, 21, false, kRun},
        {"doomed", 0, kRun, 100, true, kRun / 4},
        {"doomed and slowed", 3, kWalk, 10, true, kWalk / 4},
    };
    for (const auto& c : cases) {
        Var(player, var::_PlayerIsDoomed) = c.doomed;
        CInstance* deer = Deer();
        Var(deer, var::_SignalMotionSlowDown) = c.slowDown;
        Var(deer, var::_XSpeed) = c.speedClass;
        Var(deer, var::_YSpeed) = c.speedClass;
        Var(deer, var::_VitalFood) = c.food;
        EXPECT_EQ(Step(deer, 480, 640), kMove) << c.name;
        EXPECT_EQ(Velocity(deer), Point(c.moved, c.moved)) << c.name;
        EXPECT_EQ(ShortTarget(deer), Point(192, 352)) << c.name;
    }
}

}  // namespace npc_path_step_test
