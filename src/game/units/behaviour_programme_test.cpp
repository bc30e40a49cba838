/*
 * Runs the behaviour programme scripts on one unit in a small instance world and checks what they
 * leave in its variables. Most tests build the same four-row programme, put the cursor on a chosen
 * row with a part-used count, call one script and compare the cursor, state, full length and count
 * together. The last test seeds the random generator, lets the script draw, then seeds it again
 * and repeats the draws by hand to work out the expected result.
 */
#include "game/units/behaviour_programme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "core/random_builtins.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "shell/builtins_registration.h"

namespace behaviour_programme_test {

using kzl::Value;
using Rows = std::vector<std::pair<double, double>>;

// No programme here has a kFly row, so it serves as the state that a forced search cannot find.
constexpr int kRest = 1, kSleep = 2, kMove = 4, kFly = 16;

class BehaviourProgramme : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        unit = world.Create(world.AddObject());
        kzl::Scope s(unit, unit, "test");
        // Fifty steps make a second, so 4 s is stored as 200; the expected lengths and counts
        // below all rest on this.
        s.SetVar(builtin_var::room_speed, 50);
        // Zero diversity keeps lengths exact and the start row at 0, with no random draws in
        // between.
        Global(var::AIDiversity) = 0;
        // With diagnostics on, a call with a single pair would be turned away.
        Global(var::Diagn) = 0;
    }

    kzl::Slot Var(var::Slot slot) { return kzl::Slot(unit, slot); }
    double Get(var::Slot slot) { return Value(Var(slot)).Real(); }
    template <typename... A>
    Value Call(CompiledScript script, const A&... args) {
        return RunAs(unit, script, args...);
    }
    // Rest 4 s, move 20 s, rest 6 s, sleep 6 s.
    void Standard() { Call(kzl_Script_SetUnitBehavior, kRest, 4, kMove, 20, kRest, 6, kSleep, 6); }
    Rows Programme() {
        Rows rows;
        const Value programme = Var(var::_BhvArr);
        const TaggedValue* v = programme.Raw();
        // A programme that was never filled is a plain number, and is given back as no rows.
        if (v->kind != VALUE_ARRAY) return rows;
        for (int32_t r = 0; r < v->arr->rowCount; ++r) {
            EXPECT_EQ(v->arr->rows[r].length, 2) << r;
            rows.emplace_back(Value_GetReal(&v->arr->rows[r].cells[0]), Value_GetReal(&v->arr->rows[r].cells[1]));
        }
        return rows;
    }
    // The current row, its state, its length and the steps left.
    std::vector<double> Current() {
        return {Get(var::_BhvPos), Get(var::_BhvState), Get(var::_BhvCountMax), Get(var::_BhvCount)};
    }
    // Leaves the running state and full length alone, so a script that reloads the row can be told
    // from one that only moves the cursor.
    void PutOn(double row, double count) {
        Var(var::_BhvPos) = row;
        Var(var::_BhvCount) = count;
    }

    InstanceWorld world{var::kSlotCount};
    CInstance* unit = nullptr;
};

TEST_F(BehaviourProgramme, SecondsBecomeStepsAndTheSecondPairRunsFirst) {
    Standard();
    EXPECT_EQ(Programme(), (Rows{{kRest, 200}, {kMove, 1000}, {kRest, 300}, {kSleep, 300}}));
    // Building puts the cursor on row 0 and then steps to the next row before loading, so row 1
    // runs first.
    EXPECT_EQ(Current(), (std::vector<double>{1, kMove, 1000, 1000}));
    EXPECT_TRUE(Logged().empty());
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(BehaviourProgramme, TheCursorMovesOnWrapsAndRestarts) {
    Standard();
    const struct {
        double row;
        CompiledScript script;
        std::vector<double> current;
    } cases[] = {
        {3, kzl_Script_SetNextUnitBehavior, {0, kRest, 200, 200}},
        {1, kzl_Script_SetNextUnitBehavior, {2, kRest, 300, 300}},
        {0, kzl_Script_RestartUnitBehavior, {0, kRest, 200, 200}},
        {2, kzl_Script_RestartUnitBehavior, {0, kRest, 200, 200}},
        {3, kzl_Script_RestartUnitBehavior, {0, kRest, 200, 200}},
        // Only the cursor moves: the running step keeps its state and count.
        {3, kzl_Script_SetUnitBehaviorNextPos, {0, kMove, 1000, 17}},
        {1, kzl_Script_SetUnitBehaviorNextPos, {2, kMove, 1000, 17}},
    };
    for (const auto& c : cases) {
        // Rebuilding leaves the move step running with length 1000, which is what the cursor-only
        // cases expect to find kept.
        Standard();
        PutOn(c.row, 17);
        Call(c.script);
        EXPECT_EQ(Current(), c.current) << c.row;
    }
    // From row 3 of four the next is 4, which is past the end and wraps to 0.
    PutOn(3, 17);
    EXPECT_EQ(Call(kzl_Script_GetUnitBehaviorNextPos).Real(), 0);
    EXPECT_EQ(Call(kzl_Script_GetUnitBehaviorNextType).Real(), kRest);
    PutOn(0, 17);
    EXPECT_EQ(Call(kzl_Script_GetUnitBehaviorNextPos).Real(), 1);
    EXPECT_EQ(Call(kzl_Script_GetUnitBehaviorNextType).Real(), kMove);
    Call(kzl_Script_ForceSynchCount, 1);
    EXPECT_EQ(Get(var::_SynchCount), 1);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(BehaviourProgramme, ForcingAStateTakesItsFirstRowAndReloadsIt) {
    const struct {
        double row;
        int wanted;
        std::vector<double> current;
    } cases[] = {
        {2, kRest, {0, kRest, 200, 200}},
        {0, kRest, {0, kRest, 200, 200}},  // already there: the count is full again
        {1, kSleep, {3, kSleep, 300, 300}},
        {3, kMove, {1, kMove, 1000, 1000}},
        {2, kFly, {2, kMove, 1000, 17}},  // no row flies: nothing changes
    };
    for (const auto& c : cases) {
        Standard();
        // No row is 17 steps long, so a count of 17 afterwards means nothing was loaded.
        PutOn(c.row, 17);
        Call(kzl_Script_ForceUnitBehavior, c.wanted);
        EXPECT_EQ(Current(), c.current) << c.row << " " << c.wanted;
    }
}

TEST_F(BehaviourProgramme, TooFewArgumentsKeepTheProgrammeOnlyWithDiagnostics) {
    Standard();
    Global(var::Diagn) = 1;
    Call(kzl_Script_SetUnitBehavior, kMove, 10);
    EXPECT_EQ(Logged(), std::vector<std::string>{"[DIAGN: SetUnitBehavior() Not enough info] \n"});
    // The early return comes before the old array is cleared, so all four rows survive.
    EXPECT_EQ(Programme().size(), 4u);
    EXPECT_EQ(Current(), (std::vector<double>{1, kMove, 1000, 1000}));
    Global(var::Diagn) = 0;
    Call(kzl_Script_SetUnitBehavior, kSleep, 10);
    EXPECT_EQ(Programme(), (Rows{{kSleep, 500}}));
    // With one row the step after row 0 wraps back to row 0, so the only pair runs: 10 s at 50
    // steps is 500.
    EXPECT_EQ(Current(), (std::vector<double>{0, kSleep, 500, 500}));
    EXPECT_EQ(Logged().size(), 1u);
}

TEST_F(BehaviourProgramme, ABlankProgrammeIsReportedAndAnswersRest) {
    Var(var::_BhvArr) = 0;
    Var(var::_BhvPos) = 0;
    EXPECT_EQ(Call(kzl_Script_GetUnitBehaviorNextType).Real(), kRest);
    EXPECT_EQ(Call(kzl_Script_GetUnitBehaviorNextPos).Real(), 0);
    const std::vector<std::string> logged = Logged();
    // Stops the test here if a line is missing, as the checks below index both.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "[@GetUnitBehaviorNextType() _BhvArr is blank] \n");
    EXPECT_EQ(logged[1], "[@GetUnitBehaviorNextPos() _BhvArr is blank] \n");
    EXPECT_EQ(Lines()[0].rfind("*ERR* F:", 0), 0u);
}

// With diversity 0.25 every ratio is 0.75. The draws, replayed on the raw generator: one irandom(0) for each step
// longer than a second in row order, one irandom for the start row, one random(0.15) for the first count.
TEST_F(BehaviourProgramme, DiversityVariesLongStepsTheStartRowAndTheFirstCount) {
    Global(var::AIDiversity) = 0.25;
    // The ratio 0.75 turns 200 into 150, 1000 into 750 and 300 into 225. The one-second step is
    // exactly 50, not longer than a second, so it stays whole.
    const Rows expected{{kRest, 150}, {kMove, 750}, {kRest, 50}, {kSleep, 225}};
    std::vector<double> starts;
    for (int32_t seed = 1; seed <= 24; ++seed) {
        Random_SetSeed(seed);
        Call(kzl_Script_SetUnitBehavior, kRest, 4, kMove, 20, kRest, 1, kSleep, 6);
        // Taken straight after the script, to be matched with the draw that follows the replay;
        // equal values show that both used up the generator alike.
        const uint32_t after = Random_Next();
        EXPECT_EQ(Programme(), expected) << seed;

        Random_SetSeed(seed);
        for (int longStep = 0; longStep < 3; ++longStep) Math_IRandomInt64(0);
        const auto start = static_cast<size_t>(Math_IRandomInt64(3));
        const double cut = Math_Random(0.15);
        // The drawn row is only where the cursor starts; the script then steps on, so a draw of 3
        // runs row 0.
        const size_t first = (start + 1) % expected.size();
        const double length = expected[first].second;
        // A cut of 0.1 on the 750-step move would leave 1 + 75 = 76 steps.
        EXPECT_EQ(Current(), (std::vector<double>{static_cast<double>(first), expected[first].first, length,
                                                  1 + std::round(cut * length)}))
            << seed;
        EXPECT_EQ(after, Random_Next()) << seed;
        starts.push_back(static_cast<double>(first));
    }
    // Every row can come first.
    for (double row : {0, 1, 2, 3}) EXPECT_NE(std::find(starts.begin(), starts.end(), row), starts.end()) << row;
}

}  // namespace behaviour_programme_test
