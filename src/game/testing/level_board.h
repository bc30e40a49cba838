// For tests of the level build's placements in the game room of the game's own data file: a green-forest level at
// 50 % of 16 sections of 1024 px on the stage from 160 to 480 (each section's chunk room being the game room), with a
// fox as the player's animal whose food-web lists the tests set.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/testing/room_instances.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace game_testing {

constexpr double kBoardSections = 16;
constexpr double kBoardStageTop = 160;
constexpr double kBoardStageBottom = 480;

class LevelBoardTest : public SpeciesRoomTest {
protected:
    void SetUp() override {
        SpeciesRoomTest::SetUp();
        if (HasFatalFailure()) return;
        SetLevel(biome::kGreenForest, 50);
        const std::pair<var::Slot, kzl::Value> level[] = {
            {var::ViewWidth, 1024},
            {var::StageLeft, 0},
            {var::StageRight, kBoardSections * 1024 - 32},
            {var::StageTop, kBoardStageTop},
            {var::StageBottom, kBoardStageBottom},
            {var::LevelMaxSections, kBoardSections},
            {var::LevelShadowScale, 1},
            {var::LevelCatFilter, 0},
            {var::IsGameTrainMode, 0},
        };
        for (const auto& [slot, value] : level) SetGlobal(slot, value);
        kzl::Value chunkRooms;
        for (int section = 0; section < kBoardSections; ++section) {
            kzl::SetElement(chunkRooms, section, rooms::RoomGame);
        }
        SetGlobal(var::LevelChunkNameArr, chunkRooms);
        Seed(11);
        player = CreatePlayers(objects::ObjFox, unit::kAnyLook);
        ASSERT_NE(player, nullptr);
        MakePlayersAnimal(player);
        Kinds(var::_PredList, {objects::ObjWolf});
        Kinds(var::_EnemyList, {objects::ObjFox, objects::ObjBobcat});
        Kinds(var::_PreyList, {objects::ObjDeer});
        SpeciesRoomLines().clear();
    }

    // The player's food-web list holds these kinds.
    void Kinds(var::Slot list, const std::vector<int>& kinds) {
        kzl::Scope p(player, player, "test");
        const kzl::Value held = p.Self(list);
        fn::ds_list_clear(p, held);
        for (int kind : kinds) fn::ds_list_add(p, held, kind);
    }
    // The units of the kinds now on the board, the player's animal left out.
    std::vector<CInstance*> Units(std::initializer_list<int> kinds) const {
        std::vector<CInstance*> found;
        for (int kind : kinds) {
            for (CInstance* unit : InstancesOf(kind)) {
                if (unit != player) found.push_back(unit);
            }
        }
        return found;
    }

    CInstance* player = nullptr;  // the fox
};

}  // namespace game_testing
