/*
 * Runs the unit statistics scripts against a small hand-built world and compares their answers
 * with figures worked out by hand. The fixture registers objects whose parent decides what counts
 * as a unit, and sets the globals the scripts read. Each test then creates instances, writes their
 * variables through slots and runs a script as a chosen instance. That running instance matters:
 * several scripts take health, category or aggressiveness from it and not from their arguments.
 * Globals and instances persist within a test, so later expectations build on earlier assignments.
 */
#include "game/units/unit_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "shell/builtins_registration.h"
#include "sprites/testing/written_sprites.h"

namespace unit_stats_test {

using kzl::Value;

// Has to equal objects::ObjParentUnit, which the damage script compares with each fighter's
// parent; with another index every fight here would yield 0.
constexpr int kParentUnit = 48;

// Sprites 0 to 2 exist; 3 to 9 are holes.
std::vector<std::optional<datafile::SpriteInfo>> Sprites() {
    // Ten empty entries, of which the loop fills the first three. Index 7 therefore lies within
    // the table but has no sprite, which the test of the standard look relies on.
    std::vector<std::optional<datafile::SpriteInfo>> sprites(10);
    for (int i = 0; i < 3; ++i) {
        datafile::SpriteInfo sprite;
        sprite.name = "spr_look" + std::to_string(i);
        sprite.width = sprite.height = 2;
        sprite.frames.push_back(WrittenSprites::Frame(0));
        sprites[static_cast<size_t>(i)] = sprite;
    }
    return sprites;
}

// Objects 0 to 48 (48 the parent of units), then the wolf and the fox (units) and a block (not a unit).
class UnitStats : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        // Fills the indices up to and including 48, so that the parent exists before the wolf and
        // the fox name it.
        for (int i = 0; i <= kParentUnit; ++i) world.AddObject();
        wolf = world.AddObject(kParentUnit);
        fox = world.AddObject(kParentUnit);
        block = world.AddObject();
        // In GameMaker -4 is noone, so no unit passes for the player, and damage ignores power-ups
        // until MakePlayer is called.
        Global(var::PlayerInst) = -4;
        Global(var::Diagn) = 0;
        // At 0 the pack script returns the clamped count before it reaches its table.
        Global(var::CfgMode) = 1;
    }

    // A unit with attack, defence and experience factor, healthy and fearless.
    CInstance* Unit(int32_t object, double attack = 10, double defense = 10, double xp = 1) {
        CInstance* unit = world.Create(object);
        Var(unit, var::_HPAttack) = attack;
        Var(unit, var::_HPDefense) = defense;
        Var(unit, var::_HPXpFactor) = xp;
        Var(unit, var::_AggressivePerc) = 0;
        Var(unit, var::_Cat) = 0;
        Var(unit, var::_VitalHealth) = 100;
        // Only the wolf object gets its own name; a unit made from the block is tagged "fox" as
        // well.
        Var(unit, var::_Tag) = object == wolf ? "wolf" : "fox";
        return unit;
    }
    // The player's animal with the power-up counts by type.
    void MakePlayer(CInstance* unit, const std::vector<double>& powerups) {
        // Health, power-ups and the player check all go through this global, so a later call moves
        // the role to another unit. The array is indexed by power-up type: it needs eight entries
        // for a fight, since type 7 is read too, but may be empty where only health is asked for.
        Global(var::PlayerInst) = unit->id;
        Var(unit, var::_PlayerPowerupCountArr) = game_testing::Array(powerups);
    }
    static kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }
    // The running unit is passed apart from the attacker because the script takes the
    // aggressiveness from whoever runs it.
    double Damage(CInstance* self, CInstance* attacker, CInstance* defender) {
        return RunAs(self, kzl_Script_GetUnitDamage, attacker->id, defender->id).Real();
    }

    WrittenSprites sprites{SpriteStrip{2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu)}, Sprites()};
    InstanceWorld world{var::kSlotCount};
    int32_t wolf = 0, fox = 0, block = 0;
};

// With the default figures the attack side is 1 x 10 x 10 = 100 and the defence side 1 x (10 + 10)
// = 20, which gives 5. The species differ, so the aggressiveness of 0 that Unit sets plays no
// part.
TEST_F(UnitStats, DamageIsTheAttackSquaredOverTheSumRoundedHalfToEven) {
    CInstance* attacker = Unit(wolf);
    CInstance* defender = Unit(fox);
    EXPECT_EQ(Damage(attacker, attacker, defender), 5);
    // 25 / 10 = 2.5 rounds to 2; 40 x 40 / 50 = 32.
    EXPECT_EQ(Damage(attacker, Unit(wolf, 5), Unit(fox, 0, 5)), 2);
    EXPECT_EQ(Damage(attacker, Unit(wolf, 40), defender), 32);
}

TEST_F(UnitStats, TwoOfOneSpeciesFightAtATwentiethScaledByTheRunningUnitsAggressiveness) {
    CInstance* attacker = Unit(wolf, 40);
    CInstance* defender = Unit(wolf);
    Var(attacker, var::_AggressivePerc) = 100;
    EXPECT_EQ(Damage(attacker, attacker, defender), 2);  // 1600 x 0.05 / 50 = 1.6
    // The running unit's aggressiveness counts, not the attacker's.
    EXPECT_EQ(Damage(defender, attacker, defender), 0);
    // The attacker still has 100. Only the running defender's 50 enters: 1600 x 0.05 x 0.5 = 40,
    // and 40 / 50 = 0.8.
    Var(defender, var::_AggressivePerc) = 50;
    EXPECT_EQ(Damage(defender, attacker, defender), 1);  // 0.8
}

TEST_F(UnitStats, ThePlayersPowerupsStrengthenItsAttackAndDefence) {
    const struct {
        bool playerAttacks;
        std::vector<double> powerups;
        double damage;
    } cases[] = {
        // Attack 50 against defence 0: A = xa x 2500, D = xd x 50.
        {true, {0, 0, 0, 1, 0, 0, 0, 0}, 300},   // xa 6
        {true, {0, 0, 0, 1, 0, 0, 0, 1}, 1300},  // xa 26
        {true, {0, 0, 0, 0, 1, 0, 0, 0}, 50},    // the defence power-up does not help an attack
        {false, {0, 0, 0, 0, 1, 0, 0, 0}, 8},    // xd 6: 8.33
        {false, {0, 0, 0, 0, 1, 0, 0, 1}, 2},    // xd 26: 1.92
        {false, {0, 0, 0, 1, 0, 0, 0, 0}, 50},
    };
    // Fresh units in each round keep the figures independent, and MakePlayer hands the role to the
    // new attacker or defender. The last case gives the defending player only the attack power-up,
    // so xd stays 1 and the damage is 2500 / 50 = 50.
    for (const auto& c : cases) {
        CInstance* attacker = Unit(wolf, 50, 0);
        CInstance* defender = Unit(fox, 0, 0);
        MakePlayer(c.playerAttacks ? attacker : defender, c.powerups);
        EXPECT_EQ(Damage(attacker, attacker, defender), c.damage) << c.playerAttacks << " " << c.damage;
    }
}

TEST_F(UnitStats, DamageThatCannotBeWorkedOutIsZeroAndLoggedOnlyWithDiagnostics) {
    CInstance* attacker = Unit(wolf);
    // An experience factor of 0 makes the defence side 0 x (10 + 10) = 0, the divisor the script
    // has to catch before it divides.
    CInstance* weightless = Unit(fox, 10, 10, 0);
    CInstance* wall = Unit(block);
    for (double diagn : {0, 1}) {
        Global(var::Diagn) = diagn;
        // Drops the lines of the round before, so that the count below covers this round's three
        // calls alone.
        Lines().clear();
        EXPECT_EQ(Damage(attacker, attacker, weightless), 0);
        EXPECT_EQ(Damage(attacker, attacker, wall), 0);
        // No instance has this id. The script tests for existence before it reads any variable, so
        // the answer is 0 and no runtime error is recorded.
        EXPECT_EQ(RunAs(attacker, kzl_Script_GetUnitDamage, attacker->id, 123456).Real(), 0);
        const std::vector<std::string> logged = Logged();
        if (diagn == 0) {
            EXPECT_TRUE(logged.empty());
            continue;
        }
        // An assertion and not an expectation, because the lines below index into the list. Their
        // order is that of the three calls above.
        ASSERT_EQ(logged.size(), 3u);
        EXPECT_NE(logged[0].find("@GetUnitDamage() DIAGN: DIAGN: Attack and Defense yielded 0 between Attacker: wolf "
                                 "And Defender: fox"),
                  std::string::npos);
        EXPECT_NE(logged[1].find("unit instance is not a valid NPC, attackerInst:"), std::string::npos);
        EXPECT_NE(logged[2].find("instance does not exist: attackerInst:"), std::string::npos);
    }
    EXPECT_TRUE(errors.All().empty());
}

// Counts are clamped to 1 to 10 before the table is searched: 25 becomes 10, which gives the wolf
// 18, while the fox without the category bit gets the plain 10. A count of 2.5 matches no row and
// comes back unchanged, and 0 is raised to 1.
TEST_F(UnitStats, APackAnimalsStrengthFollowsTheTableFromDifficultyOne) {
    CInstance* pack = Unit(wolf);
    CInstance* loner = Unit(fox);
    Var(pack, var::_Cat) = 0x200;
    const struct {
        CInstance* self;
        double mode, count, strength;
    } cases[] = {
        {pack, 1, 25, 18}, {loner, 1, 25, 10}, {pack, 1, 2.5, 2.5}, {pack, 0, 5, 5},  {pack, 1, 0, 1},
        {pack, 1, 1, 1},   {pack, 1, 2, 3},    {pack, 1, 3, 5},     {pack, 1, 4, 8},  {pack, 1, 5, 11},
        {pack, 1, 6, 14},  {pack, 2, 7, 18},   {pack, 2, 8, 18},    {pack, 2, 9, 18}, {pack, 2, 10, 18},
    };
    for (const auto& c : cases) {
        Global(var::CfgMode) = c.mode;
        EXPECT_EQ(RunAs(c.self, kzl_Script_GetPackStrength, c.count).Real(), c.strength) << c.mode << " " << c.count;
    }
}

// The cases sit on both limits, health 15 and attack times experience factor 10. Comparisons allow
// a tiny tolerance: health 14.999995 counts as 15 and is not weak, and attack 9.999995 counts as
// 10 and is still a threat. With attack 5 and factor 2 the product is 10, so neither number
// decides alone. Category 0x40 marks a food source, which is no threat whatever its attack.
TEST_F(UnitStats, AWeakUnitKeepsAwayFromAThreatButNotFromFood) {
    CInstance* self = Unit(wolf);
    CInstance* threat = Unit(fox);
    const struct {
        double health, attack, xp, cat, tooWeak;
    } cases[] = {
        {14.9, 10, 1, 0, 1}, {15, 10, 1, 0, 0},        {14.999995, 10, 1, 0, 0}, {14, 9.999995, 1, 0, 1},
        {14, 9.9, 1, 0, 0},  {14, 5, 2, 0, 1},         {14, 10, 1, 0x40, 0},
    };
    for (const auto& c : cases) {
        Var(self, var::_VitalHealth) = c.health;
        Var(threat, var::_HPAttack) = c.attack;
        Var(threat, var::_HPXpFactor) = c.xp;
        Var(threat, var::_Cat) = c.cat;
        EXPECT_EQ(RunAs(self, kzl_Script_GetTooWeakToFight, threat->id).Real(), c.tooWeak)
            << c.health << " " << c.attack << " " << c.cat;
    }
    EXPECT_EQ(RunAs(self, kzl_Script_GetTooWeakToFight, 123456).Real(), 0);
}

TEST_F(UnitStats, SpeedStepsStopAtSlowGoingDownAndAtFastGoingUp) {
    const var::Slot classes[] = {var::SPEED_ZERO, var::SPEED_MOLASS, var::SPEED_SLUG, var::SPEED_SLOW,
                                 var::SPEED_WALK, var::SPEED_RUN,    var::SPEED_FAST};
    const double values[] = {0, 0.125, 0.25, 0.5, 1, 2, 4};
    for (size_t i = 0; i < 7; ++i) Global(classes[i]) = values[i];
    const struct {
        double speed, up, down;
    } cases[] = {{0, 0, 0}, {0.125, 0.25, 0.125}, {0.25, 0.5, 0.25}, {0.5, 1, 0.5},
                 {1, 2, 0.5}, {2, 4, 1}, {4, 4, 2}, {3, 3, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(kzl_Script_GetUnitSpeedUpgrade, c.speed).Real(), c.up) << c.speed;
        EXPECT_EQ(Run(kzl_Script_GetUnitSpeedDowngrade, c.speed).Real(), c.down) << c.speed;
    }
}

// Acuity is 100 x vision / 576, rounded and then clamped: 352 gives 61.1 and so 61, 1000 gives
// 173.6 and so 100, and a negative vision ends at 0. An argument of 1 asks for the percent text in
// place of the number.
TEST_F(UnitStats, StatisticsArePercentsWithinZeroToHundred) {
    CInstance* unit = Unit(wolf);
    const struct {
        double vision, acuity;
    } acuities[] = {{352, 61}, {448, 78}, {576, 100}, {1000, 100}, {-10, 0}};
    for (const auto& c : acuities) {
        Var(unit, var::_Vision) = c.vision;
        EXPECT_EQ(RunAs(unit, kzl_Script_GetStatAcuity, 0).Real(), c.acuity) << c.vision;
    }
    Var(unit, var::_Vision) = 352;
    EXPECT_EQ(game_testing::Text(RunAs(unit, kzl_Script_GetStatAcuity, 1)), "  61%");
    Var(unit, var::_XSpeed) = Var(unit, var::_YSpeed) = 1;
    // The mean of both speeds as a percentage of 3: (1 + 1) x 100 / 2 / 3 = 33.3. Speeds of 4
    // would give 133 and are held at 100.
    EXPECT_EQ(RunAs(unit, kzl_Script_GetStatSpeed, 0).Real(), 33);
    Var(unit, var::_XSpeed) = Var(unit, var::_YSpeed) = 4;
    EXPECT_EQ(RunAs(unit, kzl_Script_GetStatSpeed, 0).Real(), 100);
    EXPECT_EQ(RunAs(unit, kzl_Script_GetStatStrength).Real(), 0);
    // Health is the player's, whoever asks.
    CInstance* player = Unit(fox);
    MakePlayer(player, {});
    Var(player, var::_VitalHealth) = 42.4;
    EXPECT_EQ(RunAs(unit, kzl_Script_GetStatHealth, 0).Real(), 42);
    EXPECT_EQ(game_testing::Text(RunAs(unit, kzl_Script_GetStatHealth, 1)), "  42%");
}

TEST_F(UnitStats, EnergyWeighsHealthFoodAndWaterOfTheFirstSelectedInstance) {
    CInstance* unit = Unit(wolf);
    Var(unit, var::_VitalHealth) = 50;
    Var(unit, var::_VitalFood) = 20;
    Var(unit, var::_VitalHydration) = 11;
    // The unit is passed as the argument and its vitals are read inside a with block, so the
    // script does not depend on who runs it. The sum of 40.1 rounds to 40.
    EXPECT_EQ(Run(kzl_Script_GetUnitEnergy, unit->id).Real(), 40);  // 35 + 4 + 1.1
    EXPECT_EQ(Run(kzl_Script_GetUnitEnergy, 123456).Real(), 0);
}

TEST_F(UnitStats, TheStandardLookComesFromTheObjectsList) {
    CInstance* unit = Unit(wolf);
    Var(unit, var::_SpecList) = game_testing::List({});
    Global(var::PreseteSpec) = 1;
    // An empty list gives the default look before the wished one is even read, although sprite 1
    // exists.
    EXPECT_EQ(RunAs(unit, kzl_Script_GetStandardSpec).Real(), 242);
    Var(unit, var::_SpecList) = game_testing::List({0, 1, 2, 7});
    const std::vector<double> listed{0, 1, 2, 7};
    // Accepts 7 too, although it has no sprite: a random pick is returned without the check that a
    // wished look goes through.
    auto listedLook = [&](double look) { return std::find(listed.begin(), listed.end(), look) != listed.end(); };
    // The pick is random, so several rounds are run, and each checks only that the look is in the
    // list.
    for (int round = 0; round < 10; ++round) {
        Global(var::PreseteSpec) = 242;
        EXPECT_TRUE(listedLook(RunAs(unit, kzl_Script_GetStandardSpec).Real()));
        Global(var::PreseteSpec) = 5;  // not in the list
        EXPECT_TRUE(listedLook(RunAs(unit, kzl_Script_GetStandardSpec).Real()));
    }
    // The same step gives the same look.
    Global(var::PreseteSpec) = 225;
    Global(var::HeartBeat) = 6;
    EXPECT_EQ(RunAs(unit, kzl_Script_GetStandardSpec).Real(), 2);
    EXPECT_EQ(RunAs(unit, kzl_Script_GetStandardSpec).Real(), 2);
    // A wished look that is both listed and present as a sprite is returned as it is, with no
    // random choice.
    Global(var::PreseteSpec) = 1;
    EXPECT_EQ(RunAs(unit, kzl_Script_GetStandardSpec).Real(), 1);
    // Listed but missing: the default look, logged with diagnostics.
    Global(var::PreseteSpec) = 7;
    Global(var::Diagn) = 1;
    Lines().clear();
    EXPECT_EQ(RunAs(unit, kzl_Script_GetStandardSpec).Real(), 242);
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_NE(Logged()[0].find("@GetStandardSpec() DIAGN: Sprite Not Found for wolf Sprite: 7"), std::string::npos);
}

}  // namespace unit_stats_test
