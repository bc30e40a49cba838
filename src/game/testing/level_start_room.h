// For tests of a level's start in the game room of the game's own data file: a green-forest level on the game room's
// free board (stage from 64 to 512, sections of 1024 px, sixteen of them), the fox chosen as the player's animal, the
// player's animal placed as the level build places it, and instances put where a test wants them.
#pragma once

#include <utility>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/game_variables.h"
#include "game/levels/player_placement.h"
#include "game/testing/game_room.h"
#include "game/testing/species_room.h"

namespace game_testing {

// CfgDoruzuIndex of the fox.
constexpr double kFoxAnimal = 6;

class LevelStartRoomTest : public SpeciesRoomTest {
protected:
    void SetUp() override {
        SpeciesRoomTest::SetUp();
        if (HasFatalFailure()) return;
        SetLevel(biome::kGreenForest, 50);
        kzl::Scope s(controller, controller, "test");
        BuildGameRoomBoard(s);
        const std::pair<var::Slot, kzl::Value> level[] = {
            {var::ViewWidth, 1024}, {var::LevelMaxSections, 16}, {var::LevelShadowScale, 1},
            {var::LevelCatFilter, 0}, {var::IsGameTrainMode, 0},  {var::CfgDoruzuIndex, kFoxAnimal},
        };
        for (const auto& [slot, value] : level) SetGlobal(slot, value);
    }

    // AddLevelPlayer as the level build calls it; answers the unit PlayerInst names afterwards.
    CInstance* PlaceLevelPlayer(double section, double x, double y) {
        kzl::Scope s(controller, controller, "test");
        EXPECT_EQ(kzl::CallScript(s, kzl_Script_AddLevelPlayer, section, x, y, 0).Real(), 0);
        return Instance_FindById(Value_GetInt32(Global(var::PlayerInst).Raw()));
    }
    CInstance* Make(int object, double x, double y) { return CreateInstance(controller, object, x, y); }
};

}  // namespace game_testing
