// For tests of the movement scripts of the player's animal without a running room: the NPC board (npc_board.h)
// with a player's animal made on demand. The animal is under the player's control (idle play off) unless a test
// lets it play by itself, has no power-up running, no input waiting, no marked unit, no blocked calls behind it,
// no threat or chase running and a turn period of 8 steps. Objects up to the inventory token (127) exist, without
// events.
#pragma once

#include <cstdint>
#include <utility>

#include "game/game_variables.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/npc_board.h"
#include "game_asset_indices.h"

namespace game_testing {

class PlayerBoardTest : public NpcBoardTest {
protected:

    void SetUp() override {
        NpcBoardTest::SetUp();
        Var(player, var::_AggressivePerc) = 0;
        while (world.AddObject() < objects::ObjInvToken) {
        }
        Global(var::IsGameTrainMode) = 0;
        Global(var::CfgIdlePlay) = 0;
        Global(var::GState) = 1;
    }

    // A unit that takes part in the food web: empty prey, predator and enemy lists, a family of its own, not
    // related to the player's animal, and weak.
    CInstance* Creature(int object, double x, double y) {
        CInstance* unit = Unit(object, x, y);
        const std::pair<var::Slot, double> values[] = {
            {var::_Fam, 1},          {var::_HPAttack, 1},       {var::_HPXpFactor, 1},
            {var::_ThePlayerIsMy, 0}, {var::_AggressivePerc, 0},
        };
        for (const auto& [slot, value] : values) Var(unit, slot) = value;
        for (var::Slot list : {var::_PreyList, var::_PredList, var::_EnemyList}) Var(unit, list) = List({});
        return unit;
    }

    // A new player's animal at (x, y), standing on its cell, which PlayerInst names from now on.
    CInstance* Animal(double x, double y) {
        CInstance* animal = Unit(kObjPlayer, x, y);
        const std::pair<var::Slot, double> values[] = {
            {var::_UnitType, 1},       {var::_TargInst, -4},        {var::_PlayerBlockedBailoutCount, 0},
            {var::_VitalStamina, 50},  {var::_SynchCountMax, 8},    {var::_OscillationCountdown, 0},
            {var::_PlayerPredCount, 0}, {var::_PlayerEnemyCount, 0}, {var::_SignalNewTurn, 0},
            {var::_InactiveCount, 0},  {var::_InactiveType, 0},     {var::_PlayerPreyCount, 0},
            {var::_NPCThreatMax, 2},   {var::_NPCChaseMax, 5},      {var::_NPCThreatCountDown, 0},
            {var::_NPCChaseCountDown, 0}, {var::_SignalThreatNow, 0}, {var::_HPAttack, 5},
            {var::_HPXpFactor, 1},     {var::_AggressivePerc, 0},
        };
        for (const auto& [slot, value] : values) Var(animal, slot) = value;
        Var(animal, var::_PlayerPowerupCountArr) = Array({0, 0, 0, 0, 0, 0, 0, 0});
        Var(animal, var::_PlayerKbArr) = Array({0, 0, 0});
        Var(animal, var::_PlayerMouseArr) = Array({0, 0, 0});
        for (var::Slot list : {var::_PreyList, var::_PredList, var::_EnemyList}) Var(animal, list) = List({});
        Var(animal, var::_SurvGrid) = Grid(7, 7, 0);
        Global(var::PlayerInst) = animal->id;
        return animal;
    }

    // Idle play on with the animal's idle alarm run out: it plays by itself.
    void PlaysByItself(CInstance* animal) {
        Global(var::CfgIdlePlay) = 1;
        animal->alarms[1] = -1;
    }

    static void SetCount(CInstance* animal, int powerup, double count) {
        Var(animal, var::_PlayerPowerupCountArr).SetElement(powerup, count);
    }
};

}  // namespace game_testing
