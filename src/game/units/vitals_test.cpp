/*
 * Checks the vitals scripts one call at a time on units built by the fixture, without running a
 * game loop. A test sets the fields that a script reads, calls it through RunAs as the acting
 * unit, then compares the vitals, the score, the returned bonus and the sounds heard. The expected
 * numbers are the contract for clamping, healing, damage caps and meal sizes, so a change to a
 * rule shows up here as a changed number. Sounds pile up within a test because nothing ends them,
 * which is why later checks count the earlier ones too.
 */
#include "game/units/vitals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/vitals_fixture.h"
#include "game/units/unit_codes.h"

namespace vitals_test {

using kzl::Value;

constexpr int kFoodSource = 0x40;
// Put on the player's category, this makes eaten animals sound as 18 or 19; without it the same
// meal has no sound.
constexpr int kCarnivore = 0x10000;

class Vitals : public game_testing::VitalsTest {
protected:
    // A food source of the family, worth the bite value.
    CInstance* Food(int family, double bite, int sprite = 0) {
        // Starts as an ordinary animal with attack 0; the fields below turn it into a food source.
        // The family picks the kind, such as 8 for the pond, 10 for a plant, 11 for fruit and 3
        // for a power-up, and the sprite matters for the power-ups.
        CInstance* food = Unit(animal, 0);
        Var(food, var::_Cat) = kFoodSource;
        Var(food, var::_Fam) = family;
        Var(food, var::_ScorePart) = bite;
        Var(food, var::_Spec) = sprite;
        return food;
    }
};

TEST_F(Vitals, TheSettersClampAndAGoodMealOrDrinkHeals) {
    CInstance* unit = Unit(animal, 0);
    const struct {
        CompiledScript setter;
        var::Slot vital;
        // The last column is the unit's health after the call, starting from 50. A gain of 12.5
        // heals 1 and a gain of 35 heals 3. Going from 95 to 150 heals nothing, because the gain
        // counts after the clamp: 5, not 55.
        double before, value, after, health;
    } cases[] = {
        {kzl_Script_SetUnitHealth, var::_VitalHealth, 50, -3, 0, 0},
        {kzl_Script_SetUnitHealth, var::_VitalHealth, 50, 250, 100, 100},
        {kzl_Script_SetUnitStamina, var::_VitalStamina, 50, -1, 0, 50},
        {kzl_Script_SetUnitStamina, var::_VitalStamina, 50, 101, 100, 50},
        // Food and hydration: a gain above 2 heals a point per whole 10; 2 and less, or a loss, never.
        {kzl_Script_SetUnitFood, var::_VitalFood, 40, 52.5, 52.5, 51},
        {kzl_Script_SetUnitFood, var::_VitalFood, 40, 42, 42, 50},
        {kzl_Script_SetUnitFood, var::_VitalFood, 95, 150, 100, 50},
        {kzl_Script_SetUnitFood, var::_VitalFood, 10, 45, 45, 53},
        {kzl_Script_SetUnitFood, var::_VitalFood, 60, -20, 0, 50},
        {kzl_Script_SetUnitHydration, var::_VitalHydration, 40, 52.5, 52.5, 51},
        {kzl_Script_SetUnitHydration, var::_VitalHydration, 40, 42, 42, 50},
        {kzl_Script_SetUnitHydration, var::_VitalHydration, 95, 150, 100, 50},
        {kzl_Script_SetUnitHydration, var::_VitalHydration, 60, 10, 10, 50},
    };
    for (const auto& c : cases) {
        // Both resets come before the row's own starting value, so that value wins when the row
        // tests health or stamina itself.
        Var(unit, var::_VitalHealth) = 50;
        Var(unit, var::_VitalStamina) = 50;
        Var(unit, c.vital) = c.before;
        RunAs(unit, c.setter, c.value);
        EXPECT_EQ(Get(unit, c.vital), c.after) << c.before << " to " << c.value;
        // In the health rows the vital under test is health itself, already compared above.
        if (c.vital != var::_VitalHealth) {
            EXPECT_EQ(Get(unit, var::_VitalHealth), c.health) << c.before;
        }
    }
    // Healing stops at 100 too.
    Var(unit, var::_VitalHealth) = 99;
    // A gain of 100 would heal 10 points, taking health from 99 to 109 without the clamp.
    Var(unit, var::_VitalFood) = 0;
    RunAs(unit, kzl_Script_SetUnitFood, 100);
    EXPECT_EQ(Get(unit, var::_VitalHealth), 100);
}

// Damage with no defence is the attacker's attack; the defence power-up multiplies the player's defence figure
// by 6, so an attack 6 times as high deals the same damage to a shielded player.
TEST_F(Vitals, AFightCapsThePlayersLossAndScoresTheExchange) {
    // The losses keep the ratio of the two attacks once the player's is capped at 10, or at 1 with
    // the shield: 50 against 25 costs the opponent 20 and the player 10, or 2 and 1 shielded. The
    // opponent's loss is a whole number, so 5 against 20 takes 2. From 100 the score gains 7 for a
    // won or even exchange and loses 5 for a lost one, 2 either way with a competitor, and a kill
    // adds 40.
    const struct {
        const char* name;
        bool playerAttacks, playerDefends, shield, competitor;
        double attackA, attackB, opponentHealth;
        double afterA, afterB, score;
    } cases[] = {
        {"computer units fight at a quarter", false, false, false, false, 8, 6, 100, 98.5, 98, 100},
        {"the player's loss is capped", true, false, false, false, 50, 25, 100, 90, 80, 107},
        {"the shield caps it at 1", true, false, true, false, 50, 150, 100, 99, 98, 107},
        {"a won exchange with a competitor", true, false, false, true, 50, 25, 100, 90, 80, 102},
        {"an even exchange counts as won", true, false, false, false, 10, 10, 100, 90, 90, 107},
        {"a lost exchange", true, false, false, false, 5, 20, 100, 90, 98, 95},
        {"a lost exchange with a competitor", true, false, false, true, 5, 20, 100, 90, 98, 98},
        {"the player kills", true, false, false, false, 50, 25, 15, 90, 0, 140},
        {"the player attacked", false, true, false, false, 25, 50, 100, 80, 90, 107},
        {"the player attacked evenly", false, true, false, false, 10, 10, 100, 90, 90, 107},
        {"the player attacked and losing", false, true, false, false, 30, 2, 100, 99, 90, 95},
        {"the player kills its attacker", false, true, false, false, 25, 50, 20, 0, 90, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the player of the row before, so a row that builds no player runs without one.
        Global(var::PlayerInst) = -4;
        CInstance* a = c.playerAttacks ? Player(c.attackA) : Unit(animal, c.attackA);
        CInstance* b = c.playerDefends ? Player(c.attackB) : Unit(rival, c.attackB);
        // With no player in the row these two are just the second and first unit; the score
        // written below is then not compared.
        CInstance* player = c.playerAttacks ? a : b;
        CInstance* opponent = c.playerAttacks ? b : a;
        Var(opponent, var::_VitalHealth) = c.opponentHealth;
        Var(player, var::_PlayerScore) = 100;
        // Element 4, counted from 0, is the defence power-up; one of it is enough to raise the
        // shield.
        if (c.shield) Var(player, var::_PlayerPowerupCountArr) = game_testing::Array({0, 0, 0, 0, 1, 0, 0, 0});
        // The value 8 here makes the opponent a competitor, which shrinks the score change.
        if (c.competitor) Var(opponent, var::_ThePlayerIsMy) = 8;
        EXPECT_EQ(RunAs(a, kzl_Script_UpdateUnitHealth, a->id, b->id, false, false).Real(), 0);
        EXPECT_DOUBLE_EQ(Get(a, var::_VitalHealth), c.afterA);
        EXPECT_DOUBLE_EQ(Get(b, var::_VitalHealth), c.afterB);
        if (c.playerAttacks || c.playerDefends) {
            EXPECT_EQ(Get(player, var::_PlayerScore), c.score);
        }
    }
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(Vitals, ASleepingSideDealsNothingAndAFoodSourceTakesNoBiteDamage) {
    CInstance* a = Unit(animal, 8);
    CInstance* b = Unit(rival, 6);
    // The first flag silences the attacker: it still loses a quarter of the other's attack, 6 / 4
    // = 1.5, but deals nothing.
    RunAs(a, kzl_Script_UpdateUnitHealth, a->id, b->id, true, false);
    EXPECT_EQ(Get(a, var::_VitalHealth), 98.5);
    EXPECT_EQ(Get(b, var::_VitalHealth), 100);
    // Now the victim is the harmless one. Health carries over from the call above, so the attacker
    // stays at 98.5 and the victim drops by 8 / 4 = 2.
    RunAs(a, kzl_Script_UpdateUnitHealth, a->id, b->id, false, true);
    EXPECT_EQ(Get(a, var::_VitalHealth), 98.5);
    EXPECT_EQ(Get(b, var::_VitalHealth), 98);
    // The player's bite of a plant scores its bite value and leaves the plant whole.
    CInstance* player = Player(50);
    CInstance* plant = Food(10, 7);
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitHealth, player->id, plant->id, false, false).Real(), 0);
    EXPECT_EQ(Get(plant, var::_VitalHealth), 100);
    EXPECT_EQ(Get(player, var::_PlayerScore), 7);
}

TEST_F(Vitals, WhenBothFallInAScoringExchangeThePlayerSurvives) {
    // The prey's worth decides the outcome: at 40 the exchange scores and the player is left with
    // 2.999, at 0 it does not and the player falls as well.
    for (double worth : {40, 0}) {
        CInstance* player = Player(50);
        CInstance* prey = Unit(rival, 25);
        // Both start at 5, below the losses of 10 and 20 that these attacks cause, so neither
        // would survive the plain damage.
        Var(player, var::_VitalHealth) = 5;
        Var(prey, var::_VitalHealth) = 5;
        Var(prey, var::_ScoreMax) = worth;
        RunAs(player, kzl_Script_UpdateUnitHealth, player->id, prey->id, false, false);
        EXPECT_EQ(Get(prey, var::_VitalHealth), 0);
        EXPECT_EQ(Get(player, var::_VitalHealth), worth != 0 ? 2.999 : 0) << worth;
    }
}

TEST_F(Vitals, OnlyTheHealthPowerupIsBittenAndTheBiteShortensThePlayersStun) {
    for (int sprite : {45, 46}) {
        CInstance* player = Player(50);
        Var(player, var::_VitalHealth) = 60;
        Var(player, var::_InactiveCount) = 50;
        // The bite cuts the remaining stun of 50 down to this value; a power-up that is not bitten
        // leaves it at 50.
        Var(player, var::_PreyInactiveMax) = 10;
        CInstance* powerup = Food(3, 20, sprite);
        const Value bonus = RunAs(player, kzl_Script_UpdateUnitHealth, player->id, powerup->id, false, false);
        const bool bitten = sprite == 46;
        EXPECT_EQ(bonus.Real(), bitten ? 5 : 0);
        EXPECT_EQ(Get(player, var::_InactiveCount), bitten ? 10 : 50);
        EXPECT_EQ(Get(player, var::_PlayerScore), bitten ? 20 : 0);
    }
}

// Each script answers to one sprite of its own: health to 46, food to 44, hydration to 47. Sprite
// 45 belongs to none of them, so it must give 0 everywhere.
TEST_F(Vitals, PowerupsOnlyReportTheirBonus) {
    const struct {
        CompiledScript script;
        int sprite;
    } reporters[] = {{kzl_Script_UpdateUnitHealth, 46}, {kzl_Script_UpdateUnitFood, 44},
                     {kzl_Script_UpdateUnitHydration, 47}};
    CInstance* player = Player(50);
    // Kept at half so that a power-up wrongly treated as a meal or drink would show as a gain.
    Var(player, var::_VitalFood) = 50;
    Var(player, var::_VitalHydration) = 50;
    for (const auto& r : reporters) {
        for (int sprite : {44, 46, 47, 45}) {
            CInstance* powerup = Food(3, 20, sprite);
            // The fight script takes two more arguments, the harmless flags, than the meal and
            // drink scripts.
            const Value bonus = r.script == kzl_Script_UpdateUnitHealth
                                    ? RunAs(player, r.script, player->id, powerup->id, false, false)
                                    : RunAs(player, r.script, player->id, powerup->id);
            EXPECT_EQ(bonus.Real(), sprite == r.sprite ? 5 : 0) << r.sprite << " " << sprite;
        }
    }
    EXPECT_EQ(Get(player, var::_VitalFood), 50);
    EXPECT_EQ(Get(player, var::_VitalHydration), 50);
    EXPECT_TRUE(Heard().empty());
}

// Half of the bite value 20 fills food from 90 to exactly 100, and that gain of 10 heals one
// point, from 50 to 51.
TEST_F(Vitals, APlantFeedsHalfItsBiteAndThePlayerHearsIt) {
    CInstance* player = Player(0);
    Var(player, var::_VitalHealth) = 50;
    Var(player, var::_VitalFood) = 90;
    CInstance* plant = Food(10, 20);
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitFood, player->id, plant->id).Real(), 10);
    EXPECT_EQ(Get(player, var::_VitalFood), 100);
    EXPECT_EQ(Get(player, var::_VitalHealth), 51);
    EXPECT_EQ(Heard(), std::vector<int>{21});
    // A food source gives its full bite value as water.
    Var(player, var::_VitalHydration) = 50;
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitHydration, player->id, plant->id).Real(), 20);
    EXPECT_EQ(Get(player, var::_VitalHydration), 70);
}

TEST_F(Vitals, TheSpentSideFeedsTheOther) {
    // Runs the same meal with the spent unit in either argument, since the scripts must find the
    // eater by state and not by position.
    for (bool attackerSpent : {false, true}) {
        CInstance* a = Unit(animal, 0);
        CInstance* b = Unit(rival, 0);
        CInstance* spent = attackerSpent ? a : b;
        CInstance* eater = attackerSpent ? b : a;
        // Health of 0.5 already counts as spent, though it is not yet 0.
        Var(spent, var::_VitalHealth) = 0.5;
        Var(spent, var::_ScoreMax) = 100;
        Var(eater, var::_VitalFood) = 20;
        Var(eater, var::_VitalHydration) = 20;
        // The answer is the player's gain, so it stays 0 here even though the eater's vitals rise
        // by 50 and 17.
        EXPECT_EQ(RunAs(a, kzl_Script_UpdateUnitFood, a->id, b->id).Real(), 0);
        EXPECT_EQ(RunAs(a, kzl_Script_UpdateUnitHydration, a->id, b->id).Real(), 0);
        EXPECT_EQ(Get(eater, var::_VitalFood), 70) << attackerSpent;
        EXPECT_EQ(Get(eater, var::_VitalHydration), 37) << attackerSpent;
        EXPECT_EQ(Get(spent, var::_VitalFood), 100);
    }
    EXPECT_TRUE(Heard().empty());  // no player, no sound
    // The player as the attacker of a spent animal: the gains are its own.
    CInstance* player = Player(0);
    CInstance* prey = Unit(rival, 0);
    // Here an empty food vital marks the prey as spent; its health is left at the fixture's 100.
    Var(prey, var::_VitalFood) = 0;
    Var(prey, var::_ScoreMax) = 100;
    Var(player, var::_VitalFood) = 20;
    Var(player, var::_VitalHydration) = 20;
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitFood, player->id, prey->id).Real(), 50);
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitHydration, player->id, prey->id).Real(), 17);
}

// Each meal adds its sound to those heard before (nothing mixes, so they all still play).
TEST_F(Vitals, ThePlayersMealIsHeardByWhatWasEaten) {
    const struct {
        const char* name;
        bool carnivore;
        // Family 0 stands for an animal instead of a food source. For a carnivore the bite value
        // then picks the sound: up to 5 is small prey, 6 is large.
        int family;
        double bite;
        int sound;  // -1: none
    } cases[] = {
        {"fruit", false, 11, 20, 17},   {"a plant", false, 10, 20, 21},        {"small prey", true, 0, 5, 18},
        {"large prey", true, 0, 6, 19}, {"a grazer's prey", false, 0, 6, -1},
    };
    std::vector<int> heard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* player = Player(0);
        Var(player, var::_VitalFood) = 50;
        if (c.carnivore) Var(player, var::_Cat) = kCarnivore;
        CInstance* eaten = c.family != 0 ? Food(c.family, c.bite) : Unit(rival, 0);
        Var(eaten, var::_ScorePart) = c.bite;
        // An animal must be spent to be eaten; the plant and fruit rows feed the player without
        // needing this.
        Var(eaten, var::_VitalHealth) = 0;
        // The gain must be above 0, as a meal without gain plays a chewing sound instead of the
        // one in the table.
        EXPECT_GT(RunAs(player, kzl_Script_UpdateUnitFood, player->id, eaten->id).Real(), 0);
        if (c.sound >= 0) heard.push_back(c.sound);
        // Sounds are added in row order, 21 before 18, while the comparison needs them ascending.
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(Heard(), heard);
    }
}

TEST_F(Vitals, AMealThatGainsNothingChewsAndAnUnknownMealIsReported) {
    CInstance* player = Player(0);
    // The player's food is left full, so this plant adds nothing and one of two chewing sounds, 13
    // or 14, is heard.
    CInstance* plant = Food(10, 20);
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitFood, player->id, plant->id).Real(), 0);
    const std::vector<int> heard = Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0] == 13 || heard[0] == 14) << heard[0];
    // A grazer's prey has no sound: reported only when diagnosing.
    CInstance* prey = Unit(rival, 0);
    Var(prey, var::_VitalHealth) = 0;
    Var(player, var::_VitalFood) = 50;
    const std::string report = "DIAGN: Snd for GetFood of deer not found";
    RunAs(player, kzl_Script_UpdateUnitFood, player->id, prey->id);
    EXPECT_FALSE(Printed(report));
    Global(var::Diagn) = 1;
    // The first meal raised food, so it goes back to 50 to give the second one the same gain and
    // the same path to the report.
    Var(player, var::_VitalFood) = 50;
    RunAs(player, kzl_Script_UpdateUnitFood, player->id, prey->id);
    EXPECT_TRUE(Printed(report));
    EXPECT_EQ(Heard().size(), 1u);
}

// A pond ignores its bite value, which is 0 here. From 10 the missing 90 gives 45, and from 55 the
// missing 45 gives 22.5.
TEST_F(Vitals, APondRestoresHalfOfWhatIsMissingAndOnlyThePlayersDrinkIsHeard) {
    CInstance* player = Player(0);
    CInstance* pond = Food(8, 0);
    Var(player, var::_VitalHydration) = 10;
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitHydration, player->id, pond->id).Real(), 45);
    EXPECT_EQ(Get(player, var::_VitalHydration), 55);
    EXPECT_EQ(Heard(), std::vector<int>{22});
    // Within the hold-off the drink is not heard again.
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitHydration, player->id, pond->id).Real(), 22.5);
    EXPECT_EQ(Heard(), std::vector<int>{22});
    // Topped up: at least 2 points, and no sound.
    game_testing::Clock += 5000;
    // Half of the missing point would be 0.5, the minimum makes it 2, and the clamp at 100 leaves
    // a gain of 1. The clock has moved past the hold-off, so the silence comes from the full
    // vital.
    Var(player, var::_VitalHydration) = 99;
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitHydration, player->id, pond->id).Real(), 1);
    EXPECT_EQ(Get(player, var::_VitalHydration), 100);
    EXPECT_EQ(Heard(), std::vector<int>{22});
    // Another unit drinks unheard, and the player gains nothing.
    CInstance* deer = Unit(animal, 0);
    // The deer drinks by the same rule, 10 to 55, but the answer reports the player's gain and is
    // therefore 0.
    Var(deer, var::_VitalHydration) = 10;
    EXPECT_EQ(RunAs(deer, kzl_Script_UpdateUnitHydration, deer->id, pond->id).Real(), 0);
    EXPECT_EQ(Get(deer, var::_VitalHydration), 55);
    EXPECT_EQ(Heard(), std::vector<int>{22});
}

// The id 123456 belongs to no unit. It is tried as the eaten side of a meal and as the drinking
// side of a drink, with the vitals low enough that a gain would show.
TEST_F(Vitals, AMealWithAUnitThatIsGoneChangesNothing) {
    CInstance* player = Player(0);
    Var(player, var::_VitalFood) = 10;
    Var(player, var::_VitalHydration) = 10;
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitFood, player->id, 123456).Real(), 0);
    EXPECT_EQ(RunAs(player, kzl_Script_UpdateUnitHydration, 123456, player->id).Real(), 0);
    EXPECT_EQ(Get(player, var::_VitalFood), 10);
    EXPECT_EQ(Get(player, var::_VitalHydration), 10);
    EXPECT_TRUE(Heard().empty());
}

}  // namespace vitals_test
