/*
 * Runs the food web's scripts as one unit against another in a small world of three species and
 * compares each answer with a fixed expectation. The fixture gives units equal figures, and a test
 * then overwrites only the variables that decide its case: the lists, aggression, health, attack,
 * category or step number. State lies in instance variables and globals that the scripts read at
 * the moment of the call, so changes must be made before it and carry over to the checks after it
 * within the same test. Instance counts matter too, since the fight multiplies damage by the
 * number of units of a species.
 */
#include "game/units/food_web.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "shell/builtins_registration.h"

namespace food_web_test {

using game_testing::Items;
using game_testing::List;
using kzl::Value;

// Has to equal the index of objects::ObjParentUnit, because the pruning script walks the instances
// below that object; with another value it would not reach the wolf, fox and hare units.
constexpr int kParentUnit = 48;

// Objects 0 to 48 (48 the parent of units), then the wolf, the fox and the hare, all units. Everybody starts
// fearless, at half health, on no list, with equal combat figures, so only what a test changes decides.
class FoodWeb : public game_testing::GameCodeTest {
protected:
    // The loop adds 49 objects so that the last gets index 48 and can serve as the parent; the
    // three species must come after it. HeartBeat starts at 1, which gives the aggression roll 0
    // (1 / 10 in whole numbers) without the warning that step 0 brings. PlayerInst -4 names no
    // instance, so no unit is the player until a test says so.
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        for (int i = 0; i <= kParentUnit; ++i) world.AddObject();
        wolf = world.AddObject(kParentUnit);
        fox = world.AddObject(kParentUnit);
        hare = world.AddObject(kParentUnit);
        Global(var::PlayerInst) = -4;
        Global(var::Diagn) = 0;
        Global(var::CfgMode) = 0;
        Global(var::HeartBeat) = 1;
    }

    // Gives each unit three lists of its own, real ones even when empty, because IsMyPrey reads
    // the enemy list without testing that it exists. Each call also raises the count of its
    // species, and with it that side's weight in a fight: a second wolf doubles what the wolves
    // bring.
    CInstance* Unit(int32_t object) {
        CInstance* unit = world.Create(object);
        Var(unit, var::_PreyList) = List({});
        Var(unit, var::_PredList) = List({});
        Var(unit, var::_EnemyList) = List({});
        Var(unit, var::_Cat) = 0;
        Var(unit, var::_AggressivePerc) = 0;
        Var(unit, var::_VitalHealth) = 50;
        Var(unit, var::_HPAttack) = 10;
        Var(unit, var::_HPDefense) = 10;
        Var(unit, var::_HPXpFactor) = 1;
        Var(unit, var::_Tag) = "unit";
        return unit;
    }
    // Two enemies of different species that always pass the aggression roll.
    void Enemies(CInstance* a, CInstance* b) {
        // Aggression 100 on both gives a mean of 100, above the highest roll of 99, so the roll
        // passes at any step. Both lists name both species, which replaces whatever enemies a unit
        // had and lets the same helper set up two units of one species.
        for (CInstance* unit : {a, b}) {
            Var(unit, var::_AggressivePerc) = 100;
            Var(unit, var::_EnemyList) = List({a->objectIndex, b->objectIndex});
        }
    }
    static kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }

    // Asks whether other is a predator of self: self runs the script and other is only its first
    // argument. With fight 0 the script stops after the lists.
    double Pred(CInstance* self, CInstance* other, double fight = 1) {
        return RunAs(self, kzl_Script_IsMyPred, other->id, fight).Real();
    }
    // The same direction as Pred: 1 means that self may eat other, not the reverse.
    double Prey(CInstance* self, CInstance* other, double fight = 1) {
        return RunAs(self, kzl_Script_IsMyPrey, other->id, fight).Real();
    }
    std::vector<double> Objects(CInstance* unit, var::Slot list) {
        std::vector<double> objects;
        for (const Value& item : Items(Var(unit, list))) objects.push_back(item.Real());
        return objects;
    }

    InstanceWorld world{var::kSlotCount};
    int32_t wolf = 0, fox = 0, hare = 0;
};

TEST_F(FoodWeb, TheListsAnswerFirstAndAloneWithoutTheFight) {
    // The fox stands second in the wolf's prey list and the wolf alone in the fox's predator list.
    // Neither entry implies the other relation, so the two opposite questions answer 0.
    CInstance* w = Unit(wolf);
    CInstance* f = Unit(fox);
    Var(w, var::_PreyList) = List({hare, fox});
    Var(f, var::_PredList) = List({wolf});
    EXPECT_EQ(Prey(w, f, 0), 1);
    EXPECT_EQ(Pred(w, f, 0), 0);
    EXPECT_EQ(Pred(f, w, 0), 1);
    EXPECT_EQ(Prey(f, w, 0), 0);
    // Enemies that would fight: with argument 1 false the lists alone answer.
    CInstance* h = Unit(hare);
    Enemies(w, h);
    // Attack 40 makes the hare's blow outweigh the wolf's, so one fight is seen from both ends:
    // the hare is the wolf's predator, and the wolf is the hare's prey.
    Var(h, var::_HPAttack) = 40;
    EXPECT_EQ(Pred(w, h, 1), 1);
    EXPECT_EQ(Pred(w, h, 0), 0);
    EXPECT_EQ(Prey(h, w, 1), 1);
    EXPECT_EQ(Prey(h, w, 0), 0);
    EXPECT_EQ(RunAs(w, kzl_Script_IsMyEnemy, h->id).Real(), 1);
    EXPECT_EQ(RunAs(w, kzl_Script_IsMyEnemy, f->id).Real(), 0);
    // A unit that is not there, and lists that are not there.
    for (auto script : {kzl_Script_IsMyPred, kzl_Script_IsMyPrey}) EXPECT_EQ(RunAs(w, script, 123456, 1).Real(), 0);
    EXPECT_EQ(RunAs(w, kzl_Script_IsMyEnemy, 123456).Real(), 0);
    for (var::Slot list : {var::_PreyList, var::_PredList, var::_EnemyList}) Var(w, list) = 9999;
    // This same question answered 1 above, while the wolf's prey list was real. Index 9999 names
    // no list, and the scripts return 0 before reading it.
    EXPECT_EQ(Prey(w, f, 0), 0);
    EXPECT_EQ(Pred(w, h, 0), 0);
    EXPECT_EQ(RunAs(w, kzl_Script_IsMyEnemy, h->id).Real(), 0);
    EXPECT_FALSE(Printed("ERROR"));
}

TEST_F(FoodWeb, TheFightWeighsHealthStrictlyForPredatorsAndInclusivelyForPrey) {
    CInstance* self = Unit(wolf);
    CInstance* other = Unit(fox);
    Enemies(self, other);
    // One blow of mine does 5; theirs 2 at attack 5, 5 at 10, 13 at 20.
    const struct {
        // Each row holds both healths, the other's attack and the two expected answers. With one
        // unit on each side the fight compares single blows: at attack 20 it is 13 against 5, so
        // the other is a predator; at attack 5 it is 2 against 5, so it is prey.
        double myHealth, theirHealth, theirAttack, pred, prey;
    } cases[] = {
        {50, 50, 10, 0, 1},    // equal sides: their prey, not their predator
        {50, 50, 20, 1, 0},    {50, 50, 5, 0, 1},
        {20, 65, 20, 1, 0},    // no early answer for the predator; the prey test gives up at once
        {20, 65, 5, 0, 0},
        {19.9, 65.1, 5, 1, 0}, // weak against healthy: the predator whatever the sides
        {65.1, 19.9, 20, 0, 1},
        {65, 20, 5, 0, 1},
    };
    // Both answers can be 0. At health 20 against 65 with attack 5, the predator test finds 20 not
    // below 20, goes on to the sides and gets 2 > 5, false; the prey test accepts the bounds
    // themselves and gives up. The row 65 against 20 meets the prey test's early yes in the same
    // way.
    for (const auto& c : cases) {
        Var(self, var::_VitalHealth) = c.myHealth;
        Var(other, var::_VitalHealth) = c.theirHealth;
        Var(other, var::_HPAttack) = c.theirAttack;
        EXPECT_EQ(Pred(self, other), c.pred) << c.myHealth << " " << c.theirHealth << " " << c.theirAttack;
        EXPECT_EQ(Prey(self, other), c.prey) << c.myHealth << " " << c.theirHealth << " " << c.theirAttack;
    }
}

TEST_F(FoodWeb, OnlyAnAggressiveEnemyOfAnotherSpeciesBecomesPredatorOrPrey) {
    CInstance* self = Unit(wolf);
    CInstance* other = Unit(fox);
    Enemies(self, other);
    // The sum shows that exactly one relation holds: equal sides of 5 fail the predator test's
    // "greater than" and meet the prey test's "at most".
    EXPECT_EQ(Pred(self, other) + Prey(self, other), 1);
    // An empty enemy list fails the fight.
    Var(self, var::_EnemyList) = List({});
    EXPECT_EQ(Pred(self, other), 0);
    EXPECT_EQ(Prey(self, other), 0);
    // No aggression, no fight.
    Enemies(self, other);
    Var(self, var::_AggressivePerc) = Var(other, var::_AggressivePerc) = 0;
    EXPECT_EQ(Pred(self, other), 0);
    EXPECT_EQ(Prey(self, other), 0);
    // One's own species, even on the enemy list.
    CInstance* kin = Unit(wolf);
    Enemies(self, kin);
    // The wolf's own object is on the enemy list and the roll passes, so these zeros come from the
    // comparison of the two object indices.
    EXPECT_EQ(Pred(self, kin), 0);
    EXPECT_EQ(Prey(self, kin), 0);
    // Checked here because the next step provokes an error message on purpose.
    EXPECT_FALSE(Printed("ERROR"));
    // The prey test reads the enemy list without asking whether it exists.
    Enemies(self, other);
    // The Enemies call before this also restores the fox's aggression, set to 0 further up.
    // Without it the roll would fail and the script would return before it reached the enemy list.
    // IsMyPred would stay silent here, since it goes through IsMyEnemy, which tests that the list
    // exists.
    Var(self, var::_EnemyList) = 9999;
    Prey(self, other);
    EXPECT_TRUE(Printed("Data structure with index does not exist."));
}

TEST_F(FoodWeb, AFoodSourceHasNoPredatorsButItsListsYetMayFightForPrey) {
    CInstance* plant = Unit(wolf);
    CInstance* grazer = Unit(fox);
    Enemies(plant, grazer);
    Var(plant, var::_Cat) = 0x40;
    Var(grazer, var::_HPAttack) = 40;
    // Attack 40 would win the fight, but category bit 0x40 ends the predator test before it. The
    // predator list is read ahead of that bit, so naming the fox there turns the answer to 1.
    EXPECT_EQ(Pred(plant, grazer), 0);
    Var(plant, var::_PredList) = List({fox});
    EXPECT_EQ(Pred(plant, grazer), 1);
    // The grazer's attack is lowered so that the plant's side is at least as strong. IsMyPrey
    // looks at neither the category nor the predator list, so the grazer is now predator and prey
    // of the plant at once.
    Var(grazer, var::_HPAttack) = 1;
    EXPECT_EQ(Prey(plant, grazer), 1);
}

TEST_F(FoodWeb, TheirPackBonusFollowsMyOwnCategory) {
    CInstance* self = Unit(wolf);
    Unit(wolf);
    CInstance* other = Unit(fox);
    Unit(fox);
    Enemies(self, other);
    Global(var::CfgMode) = 1;
    // Two on each side: 2 x 5 against 2 x 5; as a pack animal their two count 3.
    EXPECT_EQ(Pred(self, other), 0);
    EXPECT_EQ(Prey(self, other), 1);
    // Only self gets the bit; the fox's category stays 0, which shows whose category is judged.
    // Their side becomes 3 x 5 = 15 while mine stays a plain count, 2 x 5 = 10, so the answers
    // swap.
    Var(self, var::_Cat) = 0x200;
    EXPECT_EQ(Pred(self, other), 1);
    EXPECT_EQ(Prey(self, other), 0);
}

TEST_F(FoodWeb, CombinedAggressionPassesInItsShareOfEveryThousandSteps) {
    CInstance* a = Unit(wolf);
    CInstance* b = Unit(fox);
    const struct {
        // The sum is cut to a whole number and halved without remainder: 25 + 76 = 101 gives 50,
        // so rolls 0 to 49 pass, which is 500 steps. 1 + 0 gives 0, and no roll is below 0.
        double a, b;
        int passes;
    } cases[] = {{30, 70, 500}, {70, 30, 500}, {25, 76, 500}, {49.9, 50.9, 500}, {0, 0, 0}, {100, 100, 1000},
                 {1, 0, 0},     {100, 0, 500}};
    for (const auto& c : cases) {
        Var(a, var::_AggressivePerc) = c.a;
        Var(b, var::_AggressivePerc) = c.b;
        int passes = 0;
        // A thousand consecutive steps meet each remainder once, so the count of passes is the
        // exact share.
        for (int step = 1000; step < 2000; ++step) {
            Global(var::HeartBeat) = step;
            passes += static_cast<int>(Run(kzl_Script_IsCombinedAggression, a->id, b->id).Real());
        }
        EXPECT_EQ(passes, c.passes) << c.a << " " << c.b;
    }
    // The roll holds for ten steps: at 50 steps 0 to 499 of each thousand pass.
    Var(a, var::_AggressivePerc) = Var(b, var::_AggressivePerc) = 50;
    // 1499 leaves 499 and the roll 49, below 50; 1500 gives 50 and fails; 2001 starts the cycle
    // again with 0. The two units are passed in the opposite order to the loop above, which must
    // not change the sum.
    for (const auto& [step, passes] : {std::pair{1499, 1}, {1500, 0}, {2001, 1}}) {
        Global(var::HeartBeat) = step;
        EXPECT_EQ(Run(kzl_Script_IsCombinedAggression, b->id, a->id).Real(), passes) << step;
    }
    // Step 0: the remainder's warning, and the roll 0.
    Global(var::MsgLog) = 1;
    Global(var::HeartBeat) = 0;
    EXPECT_EQ(Run(kzl_Script_IsCombinedAggression, a->id, b->id).Real(), 1);
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_NE(Logged()[0].find("WRN @GetMod() Numerator is 0"), std::string::npos);
}

TEST_F(FoodWeb, SameSpeciesAggressionIsTheLastHundredAndFiftyOfEveryThousandSteps) {
    // The script asks for more than 850, so 850 itself fails and 851 passes. 2000 failing right
    // after 1999 passes shows that the number starts over with each thousand.
    for (const auto& [step, aggressive] : {std::pair{851, 1}, {850, 0}, {1999, 1}, {2000, 0}, {100, 0}}) {
        Global(var::HeartBeat) = step;
        EXPECT_EQ(Run(kzl_Script_IsSameSpeciesAggressive).Real(), aggressive) << step;
    }
}

TEST_F(FoodWeb, TheCarnivoreBitIsAnsweredAsItselfOfAUnitOrItsObject) {
    CInstance* w = Unit(wolf);
    // A second bit, 0x40, is set beside the carnivore bit to show that it is masked out of the
    // answer.
    Var(w, var::_Cat) = 0x10040;
    const Value bit = Run(kzl_Script_IsCarnivore, w->id);
    EXPECT_EQ(bit.Raw()->kind, VALUE_INT64);
    EXPECT_EQ(bit.Int64(), 65536);
    // An object index in place of an instance reads the wolf that exists. The hare has no instance
    // yet, so the same question about it ends in 0 at the existence test.
    EXPECT_EQ(Run(kzl_Script_IsCarnivore, wolf).Int64(), 65536);
    EXPECT_EQ(Run(kzl_Script_IsCarnivore, Unit(fox)->id).Int64(), 0);
    EXPECT_EQ(Run(kzl_Script_IsCarnivore, hare).Real(), 0);
    EXPECT_EQ(Run(kzl_Script_IsCarnivore, -4).Real(), 0);
}

TEST_F(FoodWeb, ThePlayersRelationIsRewrittenFromNothingEachStep) {
    CInstance* self = Unit(wolf);
    CInstance* player = Unit(fox);
    Var(player, var::_PlayerPowerupCountArr) = game_testing::Array({0, 0, 0, 0, 0, 0, 0, 0});
    // Whether the player's species is on my prey list, on my predator list, on my enemy list (then we fight).
    const struct {
        // The expected mask adds 8 for an enemy to 2 for prey or 4 for a predator. Prey is asked
        // first and ends the choice, so a player on both lists gives 2. An enemy at attack 10 has
        // equal sides and counts as prey, 8 + 2 = 10; at attack 40 it is a predator, 8 + 4 = 12.
        bool prey, pred, enemies;
        double playerAttack;
        int64_t mask;
    } cases[] = {
        {false, false, false, 10, 0}, {true, false, false, 10, 2}, {false, true, false, 10, 4},
        {true, true, false, 10, 2},   {false, false, true, 10, 10}, {false, false, true, 40, 12},
    };
    for (const auto& c : cases) {
        // Aggression and enemies are cleared for each row, as Enemies sets both and they would
        // otherwise carry over and start a fight in a row meant for the lists alone.
        Var(self, var::_AggressivePerc) = Var(player, var::_AggressivePerc) = 0;
        Var(self, var::_EnemyList) = List({});
        if (c.enemies) Enemies(self, player);
        Var(self, var::_PreyList) = c.prey ? List({fox}) : List({});
        Var(self, var::_PredList) = c.pred ? List({fox}) : List({});
        Var(player, var::_HPAttack) = c.playerAttack;
        Global(var::PlayerInst) = player->id;
        // 99 has bits set that no answer contains, so a script that only added its flags to the
        // old mask would be caught.
        Var(self, var::_ThePlayerIsMy) = Value::Int64(99);
        EXPECT_EQ(RunAs(self, kzl_Script_SetMyRelationToPlayer).Real(), 0);
        const Value mask = Var(self, var::_ThePlayerIsMy);
        EXPECT_EQ(mask.Raw()->kind, VALUE_INT64);
        EXPECT_EQ(mask.Int64(), c.mask) << c.prey << " " << c.pred << " " << c.enemies;
    }
    // An enemy that does not pass the aggression roll stays only an enemy.
    Var(self, var::_AggressivePerc) = Var(player, var::_AggressivePerc) = 0;
    RunAs(self, kzl_Script_SetMyRelationToPlayer);
    EXPECT_EQ(Value(Var(self, var::_ThePlayerIsMy)).Int64(), 8);
    Global(var::PlayerInst) = -4;
    RunAs(self, kzl_Script_SetMyRelationToPlayer);
    EXPECT_EQ(Value(Var(self, var::_ThePlayerIsMy)).Int64(), 0);
}

TEST_F(FoodWeb, PruningDropsEverySpeciesWithoutAnInstanceFromEveryUnitsLists) {
    CInstance* w = Unit(wolf);
    CInstance* f = Unit(fox);
    const int32_t absent = world.AddObject(kParentUnit);
    // The entries cover a lost species at the start and in the middle, and the kept -1. In the
    // next list two lost entries stand side by side: a walk from the front would step over the
    // second once the first was deleted.
    Var(w, var::_PreyList) = List({absent, fox, absent, -1, wolf});
    Var(w, var::_PredList) = List({absent, absent});
    Var(w, var::_EnemyList) = List({fox, absent});
    Var(f, var::_PreyList) = List({hare, wolf});
    Var(f, var::_PredList) = 9999;  // no list: left alone
    // An instance outside the unit tree keeps its lists.
    CInstance* outsider = world.Create(0);
    Var(outsider, var::_PreyList) = List({absent});
    // Has to exist before the pruning runs, or the hare entry in the fox's prey list would be
    // dropped as well.
    Unit(hare);
    Var(f, var::_EnemyList) = List({absent});
    EXPECT_EQ(Run(kzl_Script_OptimizeDoruzuLists).Real(), 0);
    using Entries = std::vector<double>;
    EXPECT_EQ(Objects(w, var::_PreyList), (Entries{1.0 * fox, -1, 1.0 * wolf}));
    EXPECT_TRUE(Objects(w, var::_PredList).empty());
    EXPECT_EQ(Objects(w, var::_EnemyList), Entries{1.0 * fox});
    EXPECT_EQ(Objects(f, var::_PreyList), (Entries{1.0 * hare, 1.0 * wolf}));
    EXPECT_TRUE(Objects(f, var::_EnemyList).empty());
    EXPECT_EQ(Objects(outsider, var::_PreyList), Entries{1.0 * absent});
    EXPECT_FALSE(Printed("ERROR"));
}

}  // namespace food_web_test
