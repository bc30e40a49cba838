/*
 * Checks the player's scripts one behaviour at a time in a small built world, without a real room
 * or level. Each test gets a fresh fixture holding one rabbit as the player, runs a script through
 * Run or RunAs, and then reads the outcome back from instance variables, alarms, global maps or
 * the log. RunAs names the instance that acts as self, which matters for scripts that work on the
 * caller, such as a pond, the human or a token. The scripts find the player through the global
 * PlayerInst, so changing that global is enough to test play without one.
 */
#include "game/units/player_animal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game_asset_indices.h"
#include "shell/builtins_registration.h"

namespace player_animal_test {

using game_testing::Items;
using game_testing::List;
using game_testing::Text;
using kzl::Value;

constexpr int kObjHuman = 16;
constexpr int kObjPond = 40;
// Also serves as the object kind of the tokens that Token() makes, so it must stay within the
// range SetUp adds.
constexpr int kLastObject = 112;
// What a target or exit coordinate holds when there is none; 0 would not do, being a real position
// on the board.
constexpr double kNone = 999999999;

kzl::Builtin random_set_seed("random_set_seed");

// Objects 0 to 112 with no parents; the player a rabbit at (10, 20), snapped, at 30 steps a second, holding no
// tint and with input arrays whose state cell is set; the five avatar maps made, idle play on.
class PlayerAnimal : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();
        GameCodeTest::SetUp();
        // Objects are numbered in the order they are added, so the loop includes kLastObject and
        // must run before the first Create, which refers to them by number.
        for (int i = 0; i <= kLastObject; ++i) world.AddObject();
        player = world.Create(objects::ObjRabbit, 0, 10, 20);
        kzl::Scope s(player, player, "test");
        s.SetVar(builtin_var::room_speed, 30);
        // The global holds the instance's id, not a pointer; -4 in its place means there is no
        // player.
        Global(var::PlayerInst) = player->id;
        Global(var::Diagn) = 0;
        Global(var::CfgIdlePlay) = 1;
        for (var::Slot map : {var::SelectObj, var::SelectSpec, var::SelectTag, var::SelectPoints, var::SelectBButton}) {
            Global(map) = fn::ds_map_create(s);
        }
        Var(player, var::_SignalSnapped) = 1;
        Var(player, var::_PlayerIsDoomed) = 0;
        // -1 means that no token holds the tint, and -4 on the next line that there is no colour.
        // A release has to bring back exactly this pair.
        Var(player, var::_PlayerPowerupColorMutex) = -1;
        Var(player, var::_PlayerPowerupColor) = -4;
        Var(player, var::_PreyList) = List({});
        Var(player, var::_PredList) = List({});
        for (var::Slot input : {var::_PlayerKbArr, var::_PlayerMouseArr}) {
            // Three equal non-zero cells let a test see which one a script clears and that the
            // other two are left alone.
            Var(player, input) = game_testing::Array({7, 7, 7});
        }
    }

    // The slot stands for the variable itself, so assigning to the returned value writes to the
    // instance.
    static kzl::Slot Var(CInstance* instance, var::Slot slot) { return kzl::Slot(instance, slot); }
    static double Real(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }
    static int Alarm(CInstance* instance, int i) { return instance->alarms[i]; }

    Value Row(var::Slot map, int index) {
        kzl::Scope s(Self(), Self(), "test");
        return fn::ds_map_find_value(s, Global(map), index);
    }
    std::vector<double> Objects(CInstance* unit, var::Slot list) {
        std::vector<double> objects;
        for (const Value& item : Items(Var(unit, list))) objects.push_back(item.Real());
        return objects;
    }
    // The tint records its holder by this index, not by instance id, so tokens that compete in one
    // test need different indices.
    CInstance* Token(int index) {
        CInstance* token = world.Create(kLastObject);
        Var(token, var::_TokenIndex) = index;
        return token;
    }

    InstanceWorld world{var::kSlotCount};
    CInstance* player = nullptr;
};

TEST_F(PlayerAnimal, TheTableHoldsTheThirteenAnimals) {
    Run(kzl_Script_AssignAvatarProperties, 0);
    struct Expected {
        int object;
        int sprite;
        const char* name;
        double points;
        int frame;
    };
    const Expected rows[] = {
        {26, 0, "Rabbit", 100000, 0}, {7, 0, "Deer", 200000, 0},       {20, 182, "Moose", 300000, 0},
        {29, 204, "Snake", 400000, 2}, {22, 185, "Owl", 500000, 1},     {27, 192, "Raccoon", 600000, 5},
        {14, 171, "Fox", 0, 3},        {3, 151, "Bobcat", 700000, 3},   {8, 162, "Wild Dog", 800000, 6},
        {34, 212, "Wolf", 900000, 5},  {10, 163, "Eagle", 1000000, 1},  {25, 188, "Puma", 1200000, 4},
        {1, 147, "Bear", 1500000, 4},
    };
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(var::SelectObj, i).Real(), rows[i].object);
        // A sprite of 0 in the table above marks the rabbit and the deer, whose looks are drawn at
        // random; the seed test below covers them.
        if (rows[i].sprite != 0) {
            EXPECT_EQ(Row(var::SelectSpec, i).Real(), rows[i].sprite);
        }
        EXPECT_EQ(Text(Row(var::SelectTag, i)), rows[i].name);
        EXPECT_EQ(Row(var::SelectPoints, i).Real(), rows[i].points);
        EXPECT_EQ(Row(var::SelectBButton, i).Real(), rows[i].frame);
    }
    kzl::Scope s(Self(), Self(), "test");
    // The rows run from 0 to 12, so a full table leaves row 13 empty although SetPlayerProps
    // accepts that index.
    EXPECT_EQ(fn::ds_map_size(s, Global(var::SelectObj)).Real(), 13);
    EXPECT_TRUE(Logged().empty());
}

// Replaying the seed: the deer's coin is drawn first, then the rabbit's look; the deer is 158 on heads.
TEST_F(PlayerAnimal, TheRabbitAndDeerLooksComeFromTwoDrawsCoinFirst) {
    kzl::Scope s(Self(), Self(), "test");
    std::vector<bool> coins;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        random_set_seed(s, seed);
        Run(kzl_Script_AssignAvatarProperties, 0);
        // Seeding again with the same number makes the two draws below repeat those the script has
        // just made. They must stay in the script's order, or each would receive the other's
        // random number.
        random_set_seed(s, seed);
        const bool coin = static_cast<bool>(fn::choose(s, 1, 0));
        const Value rabbit = fn::choose(s, 189, 190);
        coins.push_back(coin);
        EXPECT_EQ(Row(var::SelectSpec, 1).Real(), coin ? 158 : 159);
        EXPECT_EQ(Row(var::SelectSpec, 0), rabbit);
    }
    // Both sides of the coin must turn up among the twelve seeds, otherwise one of the deer's two
    // looks would go untested.
    EXPECT_NE(std::count(coins.begin(), coins.end(), true), 0);
    EXPECT_NE(std::count(coins.begin(), coins.end(), false), 0);
}

// The index is kept to 0..13, so one out of range overwrites the row at that end.
TEST_F(PlayerAnimal, SetPlayerPropsKeepsTheIndexInRange) {
    // 20 is brought down to row 13, and -3 on the next line up to row 0.
    Run(kzl_Script_SetPlayerProps, 20, 1, 2, "High", 3, 4);
    Run(kzl_Script_SetPlayerProps, -3, 5, 6, "Low", 7, 8);
    EXPECT_EQ(Text(Row(var::SelectTag, 13)), "High");
    EXPECT_EQ(Row(var::SelectBButton, 13).Real(), 4);
    EXPECT_EQ(Text(Row(var::SelectTag, 0)), "Low");
    EXPECT_EQ(Row(var::SelectObj, 0).Real(), 5);
}

TEST_F(PlayerAnimal, ResetPlayerStopsItAndClearsItsTargetsAndInputStateEvenWhenNotSnapped) {
    // The second pass runs the same reset on an animal that is not snapped: it must still clear
    // everything, but it also logs an error.
    for (double snapped : {1.0, 0.0}) {
        Var(player, var::_SignalSnapped) = snapped;
        kzl::Scope(player, player, "test").SetVar(builtin_var::speed, 4);
        for (var::Slot target : {var::_LTargetX, var::_LTargetY, var::_STargetX, var::_STargetY}) {
            // Set again in each pass, so the second one has real targets to clear as well.
            Var(player, target) = 64;
        }
        RunAs(player, kzl_Script_ResetPlayer);
        EXPECT_EQ(kzl::Scope(player, player, "test").Var(builtin_var::speed).Real(), 0);
        for (var::Slot target : {var::_LTargetX, var::_LTargetY, var::_STargetX, var::_STargetY}) {
            EXPECT_EQ(Real(player, target), kNone);
        }
        for (var::Slot input : {var::_PlayerKbArr, var::_PlayerMouseArr}) {
            // Only the last cell, the input state, goes to 0; the first two keep their 7.
            EXPECT_EQ(game_testing::Numbers(Var(player, input)), (std::vector<double>{7, 7, 0}));
        }
    }
    // Two resets ran but only the unsnapped one may log, hence exactly one entry.
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_NE(Logged()[0].find("@ResetPlayer() Error _SignalSnapped != 0"), std::string::npos) << Logged()[0];
}

TEST_F(PlayerAnimal, PositionAndExitPortAreRecordedOnThePlayer) {
    Run(kzl_Script_SetPlayerPosition, 64, 96);
    EXPECT_EQ(player->x, 64);
    EXPECT_EQ(player->y, 96);
    // Run first with no port in the world, to get the "none" value, then again below with two
    // ports, where the one created first must win.
    Run(kzl_Script_SetPlayerExitXY);
    EXPECT_EQ(Real(player, var::_PlayerExitX), kNone);
    EXPECT_EQ(Real(player, var::_PlayerExitY), kNone);
    world.Create(objects::ObjExitPort, 0, 320, 480);
    world.Create(objects::ObjExitPort, 0, 32, 48);
    Run(kzl_Script_SetPlayerExitXY);
    EXPECT_EQ(Real(player, var::_PlayerExitX), 320);
    EXPECT_EQ(Real(player, var::_PlayerExitY), 480);
}

// A pond becomes the player's prey and the human its predator, each kind once however many instances ask.
TEST_F(PlayerAnimal, ExtraLinksJoinBothSidesOnceAndNeedAPlayer) {
    CInstance* pond = world.Create(kObjPond);
    CInstance* secondPond = world.Create(kObjPond);
    CInstance* human = world.Create(kObjHuman);
    for (CInstance* unit : {pond, secondPond, human}) {
        Var(unit, var::_PreyList) = List({});
        Var(unit, var::_PredList) = List({});
    }
    // With no player, both scripts must leave the callers' own lists empty too, not just skip the
    // player's side.
    Global(var::PlayerInst) = -4;
    RunAs(pond, kzl_Script_SetPlayerExtraPrey);
    RunAs(human, kzl_Script_SetPlayerExtraPred);
    EXPECT_TRUE(Objects(pond, var::_PredList).empty());
    EXPECT_TRUE(Objects(human, var::_PreyList).empty());
    Global(var::PlayerInst) = player->id;
    RunAs(pond, kzl_Script_SetPlayerExtraPrey);
    // Both ponds are of kind 40, and the lists hold kinds, not instances. The player's prey list
    // therefore stays at a single 40, while each pond still gets the rabbit in its own predator
    // list.
    RunAs(secondPond, kzl_Script_SetPlayerExtraPrey);
    RunAs(human, kzl_Script_SetPlayerExtraPred);
    EXPECT_EQ(Objects(pond, var::_PredList), (std::vector<double>{objects::ObjRabbit}));
    EXPECT_EQ(Objects(secondPond, var::_PredList), (std::vector<double>{objects::ObjRabbit}));
    EXPECT_EQ(Objects(human, var::_PreyList), (std::vector<double>{objects::ObjRabbit}));
    EXPECT_EQ(Objects(player, var::_PreyList), (std::vector<double>{kObjPond}));
    EXPECT_EQ(Objects(player, var::_PredList), (std::vector<double>{kObjHuman}));
}

TEST_F(PlayerAnimal, ResetIdlePlayRestartsTheTimerOnlyWithIdlePlayOn) {
    // 5 is neither the idle value -1 nor the restarted 450, so an untouched alarm can be told from
    // a stopped or restarted one.
    player->alarms[1] = 5;
    Global(var::CfgIdlePlay) = 0;
    RunAs(player, kzl_Script_ResetIdlePlay);
    EXPECT_EQ(Alarm(player, 1), 5);
    Global(var::CfgIdlePlay) = 1;
    RunAs(player, kzl_Script_ResetIdlePlay);
    // Alarms count steps: 30 steps a second for 15 seconds gives 450.
    EXPECT_EQ(Alarm(player, 1), 30 * 15);
}

// One token at a time tints the player; the others' asks and releases change nothing, not even their alarms.
TEST_F(PlayerAnimal, TheTintIsHeldByOneTokenAtATime) {
    CInstance* first = Token(3);
    CInstance* second = Token(5);
    for (CInstance* token : {first, second}) kzl::Scope(token, token, "test").SetVar(builtin_var::room_speed, 30);
    // Asking with -4, the "no colour" value, must not take the hold or start the token's alarm.
    RunAs(first, kzl_Script_GrabPlayerColorMutex, -4);
    EXPECT_EQ(Real(player, var::_PlayerPowerupColorMutex), -1);
    EXPECT_EQ(Alarm(first, 2), -1);
    RunAs(first, kzl_Script_GrabPlayerColorMutex, 255);
    // 1.5 seconds at 30 steps a second gives 45 steps, counted on the token's own alarm 2, not on
    // the player's.
    EXPECT_EQ(Alarm(first, 2), 45);
    EXPECT_EQ(Real(player, var::_PlayerPowerupColorMutex), 3);
    EXPECT_EQ(Real(player, var::_PlayerPowerupColor), 255);
    RunAs(second, kzl_Script_GrabPlayerColorMutex, 65280);
    // A release from a token that is not the holder is ignored; otherwise the second token could
    // end the first one's tint early.
    RunAs(second, kzl_Script_ReleasePlayerColorMutex);
    EXPECT_EQ(Alarm(second, 2), -1);
    EXPECT_EQ(Real(player, var::_PlayerPowerupColorMutex), 3);
    EXPECT_EQ(Real(player, var::_PlayerPowerupColor), 255);
    RunAs(first, kzl_Script_ReleasePlayerColorMutex);
    EXPECT_EQ(Real(player, var::_PlayerPowerupColorMutex), -1);
    EXPECT_EQ(Real(player, var::_PlayerPowerupColor), -4);
    // Once the holder has let go, the same request that was refused above succeeds.
    RunAs(second, kzl_Script_GrabPlayerColorMutex, 65280);
    EXPECT_EQ(Real(player, var::_PlayerPowerupColorMutex), 5);
}

}  // namespace player_animal_test
