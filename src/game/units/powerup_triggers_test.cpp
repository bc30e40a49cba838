/*
 * Checks which inventory tokens the power-up script uses, and how many per call. Each test sets
 * the animal's vitals and surroundings, lays out tokens, runs the script and compares the kinds
 * reported as used with those expected. One test walks a table of rule bounds with mostly single
 * tokens; the other follows several qualifying tokens through two calls.
 */
#include "game/units/powerup_triggers.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/held_tokens.h"
#include "game/testing/player_board.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

namespace powerup_triggers_test {

using game_testing::UsedTokenKinds;

// Tokens used show their cool-down started; a use makes a sparkle (object 129) and, with sound off, plays nothing.
class PowerupTriggers : public game_testing::PlayerBoardTest {
protected:
    void SetUp() override {
        PlayerBoardTest::SetUp();
        // The call in the condition does the work, so the body is empty: objects are added until
        // the answer reaches the sparkle's index, which a use needs.
        while (world.AddObject() < objects::ObjSparkle) {
        }
        Global(var::CfgSound) = 0;
    }

    void Tokens(const std::vector<double>& kinds) {
        for (double kind : kinds) game_testing::MakeUsableToken(Unit(objects::ObjInvToken, 0, 0), kind);
    }
    // The kinds of the tokens in the order the room's instances are visited.
    std::vector<double> KindsInOrder() {
        // Read through the same WithEach and object as the script under test, so this order is the
        // one in which the script meets the tokens.
        std::vector<double> kinds;
        kzl::Scope s(Self(), Self(), "test");
        WithEach(s, objects::ObjInvToken, "test",
                 [&](kzl::Scope& token) { kinds.push_back(kzl::Value(token.Self(var::_TokenIndex)).Real()); });
        return kinds;
    }
    void RemoveTokens() {
        kzl::Scope s(Self(), Self(), "test");
        WithEach(s, objects::ObjInvToken, "test", [](kzl::Scope& token) { fn::instance_destroy(token); });
    }
};

// The kinds' rules: the health, food and hydration tokens whatever auto says, the others only with it and only
// while their power-up is not running.
TEST_F(PowerupTriggers, TheFirstTokenWhoseRuleHoldsIsUsed) {
    // Rows sit on either side of a bound, and where a rule has two conditions the failing row just
    // misses both: kind 4 at health 31 among 3 predators, or kind 5 among 4 predators and 7 prey.
    // In the row with kind 3 still running, health 5 would satisfy both tokens, but the count of 2
    // at index 3 rules out the first, leaving kind 4.
    const struct {
        const char* name;
        double automatic;
        std::vector<double> tokens;
        double health, food, hydration, predators, prey;
        std::vector<double> counts;
        std::vector<double> used;
    } cases[] = {
        {"health 12", 0, {0}, 12, 100, 100, 0, 0, {}, {0}},
        {"health 13", 1, {0}, 13, 100, 100, 0, 0, {}, {}},
        {"food 12", 0, {1}, 100, 12, 100, 0, 0, {}, {1}},
        {"hydration 12", 0, {2}, 100, 100, 12, 0, 0, {}, {2}},
        {"no food token for thirst", 0, {1}, 100, 100, 12, 0, 0, {}, {}},
        {"not playing by itself", 0, {3, 4, 5, 6, 7}, 5, 5, 5, 9, 9, {}, {}},
        {"kind 3 at health 20", 1, {3}, 20, 100, 100, 0, 0, {}, {3}},
        {"kind 3 at health 21", 1, {3}, 21, 100, 100, 0, 0, {}, {}},
        {"kind 3 among 4 predators", 1, {3}, 100, 100, 100, 4, 0, {}, {3}},
        {"kind 4 at health 30", 1, {4}, 30, 100, 100, 0, 0, {}, {4}},
        {"kind 4 at health 31", 1, {4}, 31, 100, 100, 3, 0, {}, {}},
        {"kind 5 among 8 prey", 1, {5}, 100, 100, 100, 0, 8, {}, {5}},
        {"kind 5 among 7 prey", 1, {5}, 100, 100, 100, 4, 7, {}, {}},
        {"kind 5 with low food", 1, {5}, 100, 12, 100, 0, 0, {}, {5}},
        {"kind 6 among 5 predators", 1, {6}, 100, 100, 100, 5, 0, {}, {6}},
        {"kind 6 among 4 predators", 1, {6}, 100, 100, 100, 4, 0, {}, {}},
        {"kind 7 with low hydration", 1, {7}, 100, 100, 12, 0, 0, {}, {7}},
        {"kind 7 among 4 predators", 1, {7}, 100, 100, 100, 4, 0, {}, {7}},
        {"kind 3 still running", 1, {3, 4}, 5, 100, 100, 0, 0, {0, 0, 0, 2}, {4}},
        {"auto held to 1", 7, {6}, 100, 100, 100, 5, 0, {}, {6}},
        {"auto held to 0", -3, {6}, 100, 100, 100, 5, 0, {}, {}},
        {"no token", 1, {}, 5, 5, 5, 9, 9, {}, {}},
    };
    for (const auto& c : cases) {
        CInstance* animal = Animal(160, 320);
        Var(animal, var::_PlayerIsDoomed) = 0;
        Var(animal, var::_VitalHealth) = c.health;
        Var(animal, var::_VitalFood) = c.food;
        Var(animal, var::_VitalHydration) = c.hydration;
        Var(animal, var::_PlayerPredCount) = c.predators;
        Var(animal, var::_PlayerPreyCount) = c.prey;
        // The position in counts is the token kind, so a row must pad with zeros up to the kind it
        // means; an empty list sets nothing.
        for (size_t i = 0; i < c.counts.size(); ++i) SetCount(animal, static_cast<int>(i), c.counts[i]);
        Tokens(c.tokens);
        Run(kzl_Script_UnitStepPlayerPowerupTrig, c.automatic);
        EXPECT_EQ(UsedTokenKinds(), c.used) << c.name;
        // Tokens left behind would be visited in the next row too and could be used or reported
        // there.
        RemoveTokens();
    }
}

// Of several tokens that qualify only the first in instance order is used in one call; with it gone, the next.
TEST_F(PowerupTriggers, OneTokenIsUsedPerCallInInstanceOrder) {
    CInstance* animal = Animal(160, 320);
    Var(animal, var::_PlayerIsDoomed) = 0;
    // With health and food at 5 and auto at 1, tokens of kinds 0, 1 and 4 all qualify, so only the
    // visiting order decides which is used. It is run again before the second call so that this
    // holds whatever the first use did to the vitals.
    const auto lowVitals = [&] {
        Var(animal, var::_VitalHealth) = 5;
        Var(animal, var::_VitalFood) = 5;
    };
    lowVitals();
    Tokens({0, 1, 4});
    // The order is read from the room rather than taken from the order of creation, and the
    // expectations below are built on it.
    const std::vector<double> order = KindsInOrder();
    ASSERT_EQ(order.size(), 3u);
    Run(kzl_Script_UnitStepPlayerPowerupTrig, 1);
    EXPECT_EQ(UsedTokenKinds(), std::vector<double>{order[0]});

    kzl::Scope s(Self(), Self(), "test");
    bool first = true;
    // Removes just the first token visited, which is the one the first call used.
    WithEach(s, objects::ObjInvToken, "test", [&](kzl::Scope& token) {
        if (first) fn::instance_destroy(token);
        first = false;
    });
    // The second expectation is order[1], which is right only if the remaining tokens kept their
    // order, so the test stops here if they did not.
    ASSERT_EQ(KindsInOrder(), std::vector<double>(order.begin() + 1, order.end()));
    // Readied before the second call, so that a token reported as used afterwards was used by that
    // call.
    game_testing::ReadyAllTokens();
    lowVitals();
    Run(kzl_Script_UnitStepPlayerPowerupTrig, 1);
    EXPECT_EQ(UsedTokenKinds(), std::vector<double>{order[1]});
}

}  // namespace powerup_triggers_test
