/*
 * Runs each predicate script against instances built in a small in-memory world and compares the
 * returned 0 or 1 with tables of cases. The fixture supplies units whose vitals and speeds are
 * neutral, so each test sets just the fields its question depends on. Several tables hold values a
 * tiny step off a limit, which pins the tolerance of the runtime's number comparisons. The
 * oscillation tests also read back the position history, since that script changes its unit
 * between calls and its answer depends on the calls before.
 */
#include "game/units/unit_predicates.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "shell/builtins_registration.h"

namespace unit_predicates_test {

using kzl::Value;

// Has to equal the value the scripts take for an empty slot. Otherwise a fresh history would look
// like eight equal positions, and the first call would already find the pairs (1, 3) and (2, 4)
// and answer 1.
constexpr double kNotSet = 999999999;

class UnitPredicates : public game_testing::GameCodeTest {
protected:
    // PlayerInst starts at -4, which selects no instance, so a test that needs the player's animal
    // has to store a unit's id there itself.
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        world.AddObject();
        Global(var::PlayerInst) = -4;
    }

    // Vitals of 100 and speeds of 1 make a unit that is neither low at level 15 nor immovable
    // until a test changes it.
    CInstance* Unit(double x = 0, double y = 0) {
        CInstance* unit = world.Create(0, 0, static_cast<float>(x), static_cast<float>(y));
        for (var::Slot vital : {var::_VitalHealth, var::_VitalFood, var::_VitalHydration}) Var(unit, vital) = 100;
        Var(unit, var::_XSpeed) = Var(unit, var::_YSpeed) = 1;
        return unit;
    }
    // A unit with an empty position history.
    CInstance* Walker() {
        CInstance* unit = Unit();
        Value history;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 8; ++column) {
                kzl::SetElement(history, row * ARRAY_INDEX_STRIDE + column, kNotSet);
            }
        }
        Var(unit, var::_PathArr) = history;
        Var(unit, var::_PathIndex) = 0;
        return unit;
    }
    // Row 0 holds x and row 1 holds y; the flat index is built the same way as PathCell builds it
    // in the scripts.
    static double Slot(CInstance* unit, int row, int column) {
        return kzl::Element(Value(kzl::Slot(unit, var::_PathArr)), row * ARRAY_INDEX_STRIDE + column).Real();
    }
    static kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }

    InstanceWorld world{var::kSlotCount};
};

TEST_F(UnitPredicates, OnlyTheThreeAbstractObjectsAreAbstractUnits) {
    // 36.000001 still counts as object 36 because the scripts compare numbers with a small
    // tolerance.
    const std::pair<double, double> cases[] = {{35, 1}, {36, 1}, {37, 1}, {36.000001, 1}, {1, 0}, {34, 0}, {38, 0}};
    for (const auto& [object, abstract] : cases) {
        EXPECT_EQ(Run(kzl_Script_IsAbstractUnit, object).Real(), abstract) << object;
    }
}

TEST_F(UnitPredicates, ThePlayerPlaysByItselfWhenIdleOutsideTheTutorial) {
    CInstance* player = Unit();
    const struct {
        double training, idlePlay;
        int32_t idleAlarm;
        double autoPlay;
    } cases[] = {{0, 1, -1, 1}, {1, 1, -1, 0}, {0, 0, -1, 0}, {0, 1, 30, 0}, {0, 1, 0, 0}};
    for (const auto& c : cases) {
        Global(var::IsGameTrainMode) = c.training;
        Global(var::CfgIdlePlay) = c.idlePlay;
        player->alarms[1] = c.idleAlarm;
        EXPECT_EQ(RunAs(player, kzl_Script_IsAutoPlayer).Real(), c.autoPlay)
            << c.training << " " << c.idlePlay << " " << c.idleAlarm;
    }
}

TEST_F(UnitPredicates, LowVitalsHaveOneVitalAtOrBelowTheLevelAndHighVitalsAreTheOpposite) {
    CInstance* unit = Unit();
    // The tolerance shows in two rows: 15.000005 counts as equal to 15 and so is low, while
    // 15.00002 is above it.
    const struct {
        double health, food, hydration, low;
    } cases[] = {
        {15, 100, 100, 1},  {15.5, 100, 100, 0}, {100, 15, 100, 1}, {100, 100, 15, 1},
        {15.000005, 100, 100, 1}, {15.00002, 16, 16, 0}, {0, 0, 0, 1},
    };
    // The last case leaves all three vitals at 0, and the query by object index after the loop
    // relies on that.
    for (const auto& c : cases) {
        Var(unit, var::_VitalHealth) = c.health;
        Var(unit, var::_VitalFood) = c.food;
        Var(unit, var::_VitalHydration) = c.hydration;
        EXPECT_EQ(Run(kzl_Script_IsLowVitals, unit->id, 15).Real(), c.low) << c.health << " " << c.food;
        EXPECT_EQ(Run(kzl_Script_IsHighVitals, unit->id, 15).Real(), 1 - c.low) << c.health << " " << c.food;
    }
    // By object: its first instance answers.
    EXPECT_EQ(Run(kzl_Script_IsLowVitals, 0, 15).Real(), 1);
    // A unit that is not there has neither; it cannot move either.
    for (double missing : {123456.0, -4.0}) {
        EXPECT_EQ(Run(kzl_Script_IsLowVitals, missing, 15).Real(), 0);
        EXPECT_EQ(Run(kzl_Script_IsHighVitals, missing, 15).Real(), 0);
        EXPECT_EQ(Run(kzl_Script_IsImmovable, missing).Real(), 1);
    }
    // Asking about a missing instance has to stay silent as well as give an answer.
    EXPECT_FALSE(Printed("ERROR"));
}

TEST_F(UnitPredicates, AUnitIsImmovableWhenBothSpeedsAreZero) {
    CInstance* unit = Unit();
    // A speed of 0.000001 is within the tolerance of zero, so that unit counts as immovable.
    const struct {
        double xSpeed, ySpeed, immovable;
    } cases[] = {{0, 0, 1}, {0.000001, 0, 1}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}};
    for (const auto& c : cases) {
        Var(unit, var::_XSpeed) = c.xSpeed;
        Var(unit, var::_YSpeed) = c.ySpeed;
        EXPECT_EQ(Run(kzl_Script_IsImmovable, unit->id).Real(), c.immovable) << c.xSpeed << " " << c.ySpeed;
    }
}

TEST_F(UnitPredicates, ThePortalOpensAtTheRequiredScoreWithAllKeys) {
    EXPECT_EQ(Run(kzl_Script_IsPortalOpen).Real(), 0);  // no player's animal
    CInstance* player = Unit();
    Global(var::PlayerInst) = player->id;
    Global(var::LevelExitScoreRequired) = 500;
    Global(var::LevelExitKeysRequired) = 3;
    // Score and keys must both suffice, and a surplus does no harm; 499.999995 passes as 500 by
    // the tolerance.
    const struct {
        double score, keys, open;
    } cases[] = {{500, 3, 1}, {800, 4, 1}, {499, 3, 0}, {500, 2, 0}, {499.999995, 3, 1}};
    for (const auto& c : cases) {
        Var(player, var::_PlayerScore) = c.score;
        Global(var::LevelExitKeysCount) = c.keys;
        EXPECT_EQ(Run(kzl_Script_IsPortalOpen).Real(), c.open) << c.score << " " << c.keys;
    }
}

TEST_F(UnitPredicates, AnotherUnitIsCloseByInsideTheBoxEdgesIncluded) {
    // With the unit at 100, 100 and a box of 32 by 16, x 132 and x 68 both lie exactly 32 away and
    // count, while 132.1 does not. Unit narrows positions to float, so 100.000001 is stored as
    // plain 100.
    CInstance* self = Unit(100, 100);
    const struct {
        double x, y, dx, dy, close;
    } cases[] = {
        {132, 116, 32, 16, 1}, {68, 84, 32, 16, 1}, {132.1, 100, 32, 16, 0}, {100, 116.1, 32, 16, 0},
        {100, 100, 0, 0, 1},   {100.000001, 100, 0, 0, 1}, {100.01, 100, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CInstance* other = Unit(c.x, c.y);
        EXPECT_EQ(RunAs(self, kzl_Script_IsUnitCloseby, other->id, c.dx, c.dy).Real(), c.close) << c.x << " " << c.y;
    }
    // The box of 1000 would take in the unit itself, so the 0 comes from the id check that
    // precedes the distances.
    EXPECT_EQ(RunAs(self, kzl_Script_IsUnitCloseby, self->id, 1000, 1000).Real(), 0);
    EXPECT_EQ(RunAs(self, kzl_Script_IsUnitCloseby, 123456, 1000, 1000).Real(), 0);
}

TEST_F(UnitPredicates, AUnitSteppingBackAndForthOscillatesOnTheFourthStep) {
    const std::vector<std::pair<double, double>> walks[] = {
        {{10, 20}, {42, 20}, {10, 20}, {42, 20}},  // P, Q, P, Q
        {{10, 20}, {10, 20}, {10, 20}, {10, 20}},  // standing still
    };
    for (const auto& walk : walks) {
        CInstance* unit = Walker();
        std::vector<double> answers;
        // The third call finds one pair, columns 0 and 2; the fourth adds columns 1 and 3, and
        // that second match gives the 1.
        for (const auto& [x, y] : walk) answers.push_back(RunAs(unit, kzl_Script_IsUnitOscillating, x, y).Real());
        EXPECT_EQ(answers, (std::vector<double>{0, 0, 0, 1}));
        // Slots 1 and 2 are emptied; 0 and 3 keep their positions.
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(Slot(unit, row, 1), kNotSet);
            EXPECT_EQ(Slot(unit, row, 2), kNotSet);
        }
        EXPECT_EQ(Slot(unit, 0, 0), 10);
        EXPECT_EQ(Slot(unit, 0, 3), walk[3].first);
        // Emptying slots does not move the write position. The fifth position lands in column 4,
        // whose partner, column 2, is now empty, so no pair is left to match.
        EXPECT_EQ(Value(Var(unit, var::_PathIndex)).Real(), 4);
        // The broken pattern is not reported again at once.
        EXPECT_EQ(RunAs(unit, kzl_Script_IsUnitOscillating, walk[0].first, walk[0].second).Real(), 0);
    }
}

TEST_F(UnitPredicates, OscillationIsSoughtByColumnNotAcrossTheRingsEnd) {
    CInstance* unit = Walker();
    std::vector<double> answers;
    // Six distinct cells fill columns 0 to 5; then P, Q, P, Q land in columns 6, 7, 0 and 1.
    for (int i = 0; i < 6; ++i) answers.push_back(RunAs(unit, kzl_Script_IsUnitOscillating, 32 * i, 500).Real());
    // The repeats sit in columns 6 and 0 and in 7 and 1, which the scan never pairs, as its last
    // pair is columns 5 and 7. After ten writes the index is 10 - 8 = 2.
    for (int i = 0; i < 4; ++i) {
        answers.push_back(RunAs(unit, kzl_Script_IsUnitOscillating, i % 2 == 0 ? 10 : 42, 20).Real());
    }
    EXPECT_EQ(answers, std::vector<double>(10, 0));
    EXPECT_EQ(Value(Var(unit, var::_PathIndex)).Real(), 2);
    EXPECT_EQ(Slot(unit, 0, 0), 10);
    EXPECT_EQ(Slot(unit, 0, 1), 42);
    // A pair matching only in x is no match.
    CInstance* climber = Walker();
    // Columns 0 and 2 share x 10 but have y 0 and 64; columns 1 and 3 have 32 and 96.
    for (double y : {0, 32, 64, 96}) EXPECT_EQ(RunAs(climber, kzl_Script_IsUnitOscillating, 10, y).Real(), 0);
}

}  // namespace unit_predicates_test
