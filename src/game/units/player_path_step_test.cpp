#include "game/units/player_path_step.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/player_board.h"
#include "game/units/board_view.h"
#include "game_asset_indices.h"

namespace player_path_step_test {

using Point = std::pair<double, double>;

// The player's animal on cell (5, 10), pixel (160, 320), under view 0 at the room's top left, walking.
class PlayerPathStep : public game_testing::PlayerBoardTest {
protected:
    CInstance* Walker(double x = 160, double y = 320) {
        CInstance* animal = Animal(x, y);
        Var(animal, var::_PlayerMouseArr).SetElement(2, 1);
        return animal;
    }
    double Step(CInstance* animal, double x, double y, double keyboard = 0) {
        kzl::Scope(animal, animal, "test").SetVar(builtin_var::hspeed, 1);
        return RunAs(animal, kzl_Script_UnitStepPlayerSpeed, x, y, keyboard).Real();
    }
    CInstance* Deer() { return Unit(kObjDeer, 640, 640); }
    static Point LongTarget(CInstance* unit) { return Pair(unit, var::_LTargetX, var::_LTargetY); }
    static Point ShortTarget(CInstance* unit) { return Pair(unit, var::_STargetX, var::_STargetY); }
    static Point Velocity(CInstance* unit) {
        return {Builtin(unit, builtin_var::hspeed), Builtin(unit, builtin_var::vspeed)};
    }
    // ResetPlayer leaves both targets unset and the pointer's request taken back.
    static bool WasReset(CInstance* animal) {
        return ShortTarget(animal) == Point(kNotSet, kNotSet) &&
               game_testing::Numbers(Var(animal, var::_PlayerMouseArr))[2] == 0;
    }
    void Surround(int cx, int cy, bool centreToo) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (centreToo || dx != 0 || dy != 0) Block(cx + dx, cy + dy);
            }
        }
    }
};

// GetFreeGridCelXY tries south, north, east and west of the blocked cell; the animal heads for the first free one,
// which becomes its long target, and the count of blocked calls starts again.
TEST_F(PlayerPathStep, ABlockedTargetGivesWayToAFreeNeighbour) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> blocked;
        Point target, next;
    } cases[] = {
        {"south", {{15, 10}}, {480, 352}, {192, 352}},
        {"north", {{15, 10}, {15, 11}}, {480, 288}, {192, 288}},
        {"east", {{15, 10}, {15, 11}, {15, 9}}, {512, 320}, {192, 320}},
        {"west", {{15, 10}, {15, 11}, {15, 9}, {16, 10}}, {448, 320}, {192, 320}},
    };
    for (const auto& c : cases) {
        for (const auto& [x, y] : c.blocked) Block(x, y);
        CInstance* animal = Walker();
        Var(animal, var::_PlayerBlockedBailoutCount) = 3;
        EXPECT_EQ(Step(animal, 490, 330), 1) << c.name;
        EXPECT_EQ(LongTarget(animal), c.target) << c.name;
        EXPECT_EQ(Get(animal, var::_PlayerBlockedBailoutCount), 0) << c.name;
        EXPECT_EQ(ShortTarget(animal), c.next) << c.name;
        for (const auto& [x, y] : c.blocked) Block(x, y, 0);
    }
}

// With nothing free around the wanted cell the first six calls in a row stop the animal where it stands, the
// seventh resets the player's input, and a call that reaches a path starts the count again.
TEST_F(PlayerPathStep, SevenBlockedCallsInARowResetThePlayer) {
    Global(var::Diagn) = 1;
    Surround(15, 10, true);
    CInstance* animal = Walker();
    for (int call = 1; call <= 7; ++call) {
        Var(animal, var::_PlayerMouseArr).SetElement(2, 1);
        Var(animal, var::_LTargetX) = 480;
        Lines().clear();
        EXPECT_EQ(Step(animal, 480, 320), 0) << call;
        EXPECT_EQ(Get(animal, var::_PlayerBlockedBailoutCount), call);
        EXPECT_EQ(Builtin(animal, builtin_var::speed), 0) << call;
        EXPECT_EQ(LongTarget(animal), Point(kNotSet, kNotSet)) << call;
        EXPECT_EQ(WasReset(animal), call == 7) << call;
        if (call < 7) {
            EXPECT_EQ(ShortTarget(animal), Point(160, 320)) << call;
        }
        ASSERT_FALSE(Lines().empty()) << call;
        EXPECT_EQ(Lines()[0].rfind("!WRN!", 0), 0u) << Lines()[0];
        const std::string expected = "[@UnitStepPlayerSpeed() ObjPlayer @XY[160,320] Player has no target path @ XY] "
                                     "[480] [320] [Path-Block=1Try: ] [" +
                                     std::to_string(call) + "] ";
        EXPECT_NE(Lines()[0].find(expected), std::string::npos) << Lines()[0];
    }
    EXPECT_EQ(Step(animal, 160, 640), 1);
    EXPECT_EQ(Get(animal, var::_PlayerBlockedBailoutCount), 0);
    EXPECT_EQ(Step(animal, 480, 320), 0);
    EXPECT_EQ(Get(animal, var::_PlayerBlockedBailoutCount), 1);
}

TEST_F(PlayerPathStep, APointOffTheBoardResetsThePlayerAtOnce) {
    const Point offBoard[] = {{-40, 320}, {480, 2000}, {1600, 320}, {kNotSet, kNotSet}};
    for (const Point& wanted : offBoard) {
        CInstance* animal = Walker();
        Lines().clear();
        EXPECT_EQ(Step(animal, wanted.first, wanted.second), 0) << wanted.first;
        EXPECT_TRUE(WasReset(animal)) << wanted.first;
        EXPECT_EQ(Builtin(animal, builtin_var::speed), 0) << wanted.first;
        EXPECT_TRUE(Printed("[@UnitStepPlayerSpeed() ObjPlayer @XY[160,320]  Player next Location if Off Grid XY] "))
            << wanted.first;
        EXPECT_EQ(Count(kObjReserve), 0);
    }
}

// The goal cell is free but walled in: the long target and the marker on the chased unit go, the animal stops, and
// when it plays by itself its next turn is a whole period away.
TEST_F(PlayerPathStep, AnUnreachableGoalIsDroppedWithItsMarker) {
    Surround(15, 10, false);
    for (bool automatic : {false, true}) {
        CInstance* animal = Walker();
        if (automatic) PlaysByItself(animal);
        CInstance* deer = Deer();
        RunAs(animal, kzl_Script_SetAnimatedUnitTarget, 1, deer->id);
        ASSERT_EQ(Count(objects::ObjAnimatedUnitTarget), 1);
        Lines().clear();
        EXPECT_EQ(Step(animal, 480, 320), 1) << automatic;
        EXPECT_EQ(LongTarget(animal), Point(kNotSet, kNotSet)) << automatic;
        EXPECT_EQ(Count(objects::ObjAnimatedUnitTarget), 0) << automatic;
        EXPECT_EQ(Get(animal, var::_TargInst), -4) << automatic;
        EXPECT_EQ(Builtin(animal, builtin_var::speed), 0) << automatic;
        EXPECT_EQ(ShortTarget(animal), Point(160, 320)) << automatic;
        EXPECT_EQ(Get(animal, var::_SynchCount), automatic ? 8 : 0) << automatic;
        EXPECT_TRUE(Printed("[<-- PLR Move: NON Reachable Goal: From: ] [160] [320] [ TO ] [480] [320] "))
            << automatic;
        Global(var::CfgIdlePlay) = 0;
    }
}

// A step east toward (800, 320), far enough off for the self-moving animal's lowered pace; its long target before
// the call decides how far off it is. Stamina shows the pace, or 50 when the power-up or the slow-down ends now.
TEST_F(PlayerPathStep, ThePaceFollowsPowerUpHealthSlowDownAndDistance) {
    const struct {
        const char* name;
        double powerup, health, slowDown;
        bool automatic;
        double longTargetX, chase;
        double hspeed, stamina;
    } cases[] = {
        {"speed power-up", 3, 100, 0, false, kNotSet, 0, kRun, 100},
        {"power-up ending", 1, 100, 0, false, kNotSet, 0, kRun, 50},
        {"power-up, low health", 3, 5, 2, false, kNotSet, 0, kRun, 100},
        {"health 10", 0, 10, 0, false, kNotSet, 0, kSlow, 15},
        {"health 11", 0, 11, 0, false, kNotSet, 0, kWalk, 50},
        {"slowed", 0, 100, 2, false, kNotSet, 0, kSlow, 15},
        {"slow-down ending", 0, 100, 1, false, kNotSet, 0, kSlow, 50},
        {"self-moving, far off", 0, 100, 0, true, 800, 0, kSlow, 15},
        {"self-moving, near", 0, 100, 0, true, 480, 0, kWalk, 50},
        {"self-moving, far off, chasing", 0, 100, 0, true, 800, 1, kWalk, 50},
        {"player's control, far off", 0, 100, 0, false, 800, 0, kWalk, 50},
    };
    for (const auto& c : cases) {
        CInstance* animal = Walker();
        if (c.automatic) PlaysByItself(animal);
        SetCount(animal, 5, c.powerup);
        Var(animal, var::_VitalHealth) = c.health;
        Var(animal, var::_SignalMotionSlowDown) = c.slowDown;
        Var(animal, var::_SignalChaseRecently) = c.chase;
        Var(animal, var::_LTargetX) = c.longTargetX;
        Var(animal, var::_LTargetY) = 320;
        EXPECT_EQ(Step(animal, 800, 320), 1) << c.name;
        EXPECT_EQ(Velocity(animal), Point(c.hspeed, 0)) << c.name;
        EXPECT_EQ(Get(animal, var::_VitalStamina), c.stamina) << c.name;
        Global(var::CfgIdlePlay) = 0;
    }
}

// The long target is the wanted point, or with the keyboard the cell entered; the cell is reserved for a
// horizontal or diagonal step of an animal that does not fly.
TEST_F(PlayerPathStep, AMovingStepSetsTheTargetsAndReservesTheCell) {
    const struct {
        const char* name;
        Point wanted;
        double keyboard, cat;
        Point velocity, next, longTarget;
        double reservations;
    } cases[] = {
        {"east", {480, 320}, 0, 0, {1, 0}, {192, 320}, {480, 320}, 1},
        {"east by key", {480, 320}, 1, 0, {1, 0}, {192, 320}, {192, 320}, 1},
        {"south", {160, 640}, 0, 0, {0, 1}, {160, 352}, {160, 640}, 0},
        {"north-west by key", {96, 256}, 1, 0, {-1, -1}, {128, 288}, {128, 288}, 1},
        {"flying east", {480, 320}, 0, 0x4, {1, 0}, {192, 320}, {480, 320}, 0},
    };
    for (const auto& c : cases) {
        const double before = Count(kObjReserve);
        CInstance* animal = Walker();
        Var(animal, var::_Cat) = c.cat;
        EXPECT_EQ(Step(animal, c.wanted.first, c.wanted.second, c.keyboard), 1) << c.name;
        EXPECT_EQ(Velocity(animal), c.velocity) << c.name;
        EXPECT_EQ(ShortTarget(animal), c.next) << c.name;
        EXPECT_EQ(LongTarget(animal), c.longTarget) << c.name;
        EXPECT_EQ(Count(kObjReserve) - before, c.reservations) << c.name;
    }
}

// A step past the view's side is held at the side with no horizontal motion; with no vertical motion either the
// animal stays, its own cell the short target, as it does when it already stands in the wanted cell.
TEST_F(PlayerPathStep, TheViewsSidesAndTheTargetCellHoldTheAnimal) {
    const struct {
        const char* name;
        double viewX;
        Point from, wanted;
        Point velocity, shortTarget;
    } cases[] = {
        {"past the right side", 0, {1024, 320}, {1184, 320}, {0, 0}, {1024, 320}},
        {"past the right side, going down", 0, {1024, 320}, {1184, 480}, {0, 1}, {1024, 352}},
        {"past the left side", 320, {320, 320}, {96, 320}, {0, 0}, {320, 320}},
        {"in the wanted cell", 0, {160, 320}, {170, 340}, {0, 0}, {160, 320}},
    };
    for (const auto& c : cases) {
        game_testing::NpcViewX = c.viewX;
        CInstance* animal = Walker(c.from.first, c.from.second);
        EXPECT_EQ(Step(animal, c.wanted.first, c.wanted.second), 1) << c.name;
        EXPECT_EQ(Velocity(animal), c.velocity) << c.name;
        EXPECT_EQ(ShortTarget(animal), c.shortTarget) << c.name;
    }
}

}  // namespace player_path_step_test
