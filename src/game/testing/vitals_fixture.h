// For tests of the vitals and the player's score: the game-sound fixture with a world of objects 0 to 112 (48 the
// parent of units; the animal, the rival and the player's animal its children; 112 the bonus pop-up), units made
// with fixed fighting figures, and a fresh player profile: level 0 of animal 0 reached with 0, the required score
// 1000 and no points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "core/instance_id_map.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/game_sounds.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace game_testing {

class VitalsTest : public GameSoundTest {
protected:
    static constexpr int kAnimals = 13;

    void SetUp() override {
        GameSoundTest::SetUp();
        for (int i = 0; i <= objects::ObjParentUnit; ++i) world.AddObject();
        animal = world.AddObject(objects::ObjParentUnit);
        rival = world.AddObject(objects::ObjParentUnit);
        playerObject = world.AddObject(objects::ObjParentUnit);
        while (world.AddObject() < objects::ObjBonus) {
        }
        Global(var::Diagn) = 0;
        Global(var::CfgMode) = 1;
        Global(var::LevelExitScoreRequired) = 1000;
        Global(var::TotPointsTemp) = 0;
        Global(var::CfgTotPoints) = 0;
        Global(var::MaxLevels) = 50;
        Global(var::CfgDoruzuIndex) = 0;
        Global(var::CfgLevel) = 0;
        kzl::Value lists;
        for (int i = 0; i < kAnimals; ++i) kzl::SetElement(lists, i, List({0}));
        Global(var::CfgAccScr) = lists;
        Global(var::CfgHighScr) = Array(std::vector<double>(kAnimals, 0));
    }

    // A unit at full vitals whose damage to any unit without the defence power-up is its attack: no defence, an
    // experience factor of 1. Not a food source, nobody's competitor, worth 7 a bite and 40 whole.
    // It is made as the scripts make theirs, so that its id comes from the same count as a pop-up's.
    CInstance* Unit(int32_t object, double attack) {
        kzl::Scope s(Self(), Self(), "test");
        CInstance* unit = Instance_FindById(Value_GetInt32(fn::instance_create_depth(s, 0, 0, 0, object).Raw()));
        const struct {
            var::Slot slot;
            double value;
        } values[] = {
            {var::_HPAttack, attack},       {var::_HPDefense, 0},   {var::_HPXpFactor, 1},
            {var::_AggressivePerc, 0},      {var::_Cat, 0},         {var::_UnitType, unit::kUnitKind},
            {var::_VitalHealth, 100},       {var::_VitalFood, 100}, {var::_VitalHydration, 100},
            {var::_ScorePart, 7},           {var::_ScoreMax, 40},   {var::_ThePlayerIsMy, 0},
            {var::_Fam, 0},                 {var::_Spec, 0},        {var::_InactiveCount, 0},
            {var::_PreyInactiveMax, 0},     {var::_PlayerScore, 0},
        };
        for (const auto& v : values) Var(unit, v.slot) = v.value;
        Var(unit, var::_Tag) = "deer";
        Var(unit, var::_PlayerPowerupCountArr) = Array(std::vector<double>(8, 0));
        return unit;
    }
    // The player's animal, PlayerInst naming it.
    CInstance* Player(double attack) {
        CInstance* player = Unit(playerObject, attack);
        Var(player, var::_UnitType) = unit::kPlayerKind;
        Global(var::PlayerInst) = player->id;
        return player;
    }
    static kzl::Slot Var(CInstance* unit, var::Slot slot) { return kzl::Slot(unit, slot); }
    static double Get(CInstance* unit, var::Slot slot) { return kzl::Value(Var(unit, slot)).Real(); }

    // The bonus pop-ups made so far.
    static double PopUps() { return core_testing::Call("instance_number", {objects::ObjBonus}).v.real; }
    // The sounds heard so far (nothing mixes, so each still plays), one entry per voice in the order of the
    // sounds.
    static std::vector<int> Heard() {
        std::vector<int> heard;
        for (int sound = 0; sound < kSounds; ++sound) heard.insert(heard.end(), Playing(sound), sound);
        return heard;
    }

    InstanceWorld world{var::kSlotCount};
    int32_t animal = 0, rival = 0, playerObject = 0;
};

}  // namespace game_testing
