// For tests of the scripts that put units on the board through the unit placer, in the game room of the game's own
// data file: a green-forest level of 16 sections of 1024 px on the stage from 160 to 480, each section's chunk room
// being the game room, no category filter, and a fox made the player's animal.
#pragma once

#include <utility>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_variables.h"
#include "game/testing/game_room.h"
#include "game/testing/species_room.h"
#include "game/units/unit_codes.h"
#include "game_asset_indices.h"

namespace game_testing {

constexpr double kPlacerLevelSections = 16;
constexpr double kPlacerLevelStageTop = 160;
constexpr double kPlacerLevelStageBottom = 480;

class PlacerLevelTest : public SpeciesRoomTest {
protected:
    void SetUp() override {
        SpeciesRoomTest::SetUp();
        if (HasFatalFailure()) return;
        SetLevel(biome::kGreenForest, 50);
        const std::pair<var::Slot, kzl::Value> level[] = {
            {var::ViewWidth, 1024},
            {var::StageTop, kPlacerLevelStageTop},
            {var::StageBottom, kPlacerLevelStageBottom},
            {var::LevelMaxSections, kPlacerLevelSections},
            {var::LevelShadowScale, 1},
            {var::LevelCatFilter, 0},
            {var::IsGameTrainMode, 0},
        };
        for (const auto& [slot, value] : level) SetGlobal(slot, value);
        kzl::Value chunkRooms;
        for (int section = 0; section < kPlacerLevelSections; ++section) {
            kzl::SetElement(chunkRooms, section, rooms::RoomGame);
        }
        SetGlobal(var::LevelChunkNameArr, chunkRooms);
        Seed(11);
        player = CreatePlayers(objects::ObjFox, unit::kAnyLook);
        ASSERT_NE(player, nullptr);
        MakePlayersAnimal(player);
    }

    CInstance* player = nullptr;
};

}  // namespace game_testing
