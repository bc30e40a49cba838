// Whole levels written by the units writers, section by section as the level build calls them, on the game room's
// free board of the game's own data file run headless: the player's animal stands in the first section and the one
// exit port in the last.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/farm_units_writer.h"
#include "game/levels/forest_units_writer.h"
#include "game/testing/level_start_room.h"
#include "game/testing/room_instances.h"
#include "game/testing/species_room.h"
#include "game_asset_indices.h"

namespace units_writers_level_run_test {

using game_testing::InstancesOf;
using kzl::Value;

constexpr int kSections = 16;
constexpr double kSectionWidth = 1024;

class UnitsWriterLevelRun : public game_testing::LevelStartRoomTest {
protected:
    // The writer called for every section in turn, as the level build calls it.
    void WriteLevel(CompiledScript writer) {
        Value chunkRooms;
        for (int section = 0; section < kSections; ++section) kzl::SetElement(chunkRooms, section, rooms::RoomGame);
        SetGlobal(var::LevelChunkNameArr, chunkRooms);
        const std::pair<var::Slot, Value> level[] = {
            {var::CfgLevel, 1}, {var::LevelMaxPrey, 6}, {var::LevelMaxComp, 3}, {var::LevelMaxPred, 3},
            {var::LevelPondArray, 0},
        };
        for (const auto& [slot, value] : level) SetGlobal(slot, value);
        Seed(7);
        for (int section = 0; section < kSections; ++section) {
            SetGlobal(var::LevelSection, section);
            kzl::Scope s(controller, controller, "test");
            kzl::CallScript(s, writer, section);
        }
    }
    static int SectionOf(CInstance* unit) { return static_cast<int>(unit->x / kSectionWidth); }
};

TEST_F(UnitsWriterLevelRun, AForestLevelHasItsPlayerInTheFirstSectionAndOneExitInTheLast) {
    WriteLevel(kzl_Script_Lev_Forest_Units);
    CInstance* player = Instance_FindById(Value_GetInt32(Global(var::PlayerInst).Raw()));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(SectionOf(player), 0);
    const std::vector<CInstance*> exits = InstancesOf(objects::ObjExitPort);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(SectionOf(exits[0]), kSections - 1);
    const double den = Global(var::LevelEnemyDenSection).Real();
    EXPECT_TRUE(den >= 1 && den <= kSections - 2) << den;
}

TEST_F(UnitsWriterLevelRun, AHardFarmLevelHasItsPlayerFirstOneExitLastAndNoFilterLeft) {
    SetLevel(game_testing::biome::kFarm, 50);
    SetGlobal(var::LevelSubBiom, 4);
    SetGlobal(var::CfgMode, 2);
    WriteLevel(kzl_Script_Lev_ForestFarm_Units);
    CInstance* player = Instance_FindById(Value_GetInt32(Global(var::PlayerInst).Raw()));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(SectionOf(player), 0);
    const std::vector<CInstance*> exits = InstancesOf(objects::ObjExitPort);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(SectionOf(exits[0]), kSections - 1);
    EXPECT_EQ(Global(var::LevelCatFilter).Int64(), 0);
}

}  // namespace units_writers_level_run_test
