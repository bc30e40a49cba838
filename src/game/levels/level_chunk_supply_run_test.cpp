// Every section of the 50 levels finds a chunk room in the game's own data file, whatever type its spec may draw:
// the level table's rows (level 0's tutorial list too) against the chunk rooms named under each biome's prefix, the
// prefix read from the biome as the level sets it. A level number past the table's last row is not one the game
// plays: the player's level 50 is row 49, and a number above it is brought back to it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/biome_settings.h"
#include "game/levels/level_table.h"
#include "game/shell/player_settings.h"
#include "game/testing/game_data_file.h"
#include "game/testing/level_entry.h"

namespace level_chunk_supply_run_test {

using kzl::Value;

// The types a spec can ask for: a whole number, a range a.b from a to b, or either number of a pick.
std::vector<int> TypesOf(const SectionSpec& section) {
    if (section.isPick) return {static_cast<int>(section.spec), static_cast<int>(section.pickHigh)};
    const int low = static_cast<int>(std::floor(section.spec));
    const int high = static_cast<int>(std::lround((section.spec - low) * 10));
    std::vector<int> types = {low};
    for (int type = low + 1; type <= high; ++type) types.push_back(type);
    return types;
}

class LevelChunkSupplyRun : public game_testing::ChosenLevelTest {
protected:
    // The chunk-room prefix of the level's biome.
    std::string PrefixOf(const LevelRow& row) {
        kzl::Scope s(nullptr, nullptr, "test");
        kzl::CallScript(s, kzl_Script_SetLevelBiom, row.biome, row.subBiome, 0xFFFFFF);
        return Value(Global(var::LevelBiomPrefix)).Text();
    }
};

TEST_F(LevelChunkSupplyRun, EverySectionOfTheFiftyLevelsHasAChunkRoomOfEachTypeItMayDraw) {
    std::set<std::string> roomNames;
    for (const datafile::RoomInfo& room : game_testing::GameManifest().rooms) {
        if (room.present) roomNames.insert(room.name);
    }
    for (int level = 0; level < kLevelCount; ++level) {
        const std::optional<LevelRow> row = FindLevelRow(level);
        ASSERT_TRUE(row.has_value()) << level;
        const std::string prefix = PrefixOf(*row);
        std::vector<std::array<SectionSpec, kLevelSections>> lists = {row->sections};
        if (level == 0) lists.push_back(TrainingSections());
        for (const auto& sections : lists) {
            for (int i = 0; i < kLevelSections; ++i) {
                for (int type : TypesOf(sections[i])) {
                    // The search for a type's rooms starts at serial 00.
                    EXPECT_EQ(roomNames.count(prefix + std::to_string(type) + "_00"), 1u)
                        << "level " << level << " section " << i << " type " << type << " prefix " << prefix;
                }
            }
        }
    }
    // Past the last row no chunk room would be chosen, and the game never asks for such a level.
    EXPECT_FALSE(FindLevelRow(kLevelCount).has_value());
    kzl::Scope s(nullptr, nullptr, "test");
    EXPECT_EQ(kzl::CallScript(s, kzl_Script_MainSetGameLevel, kLevelCount).Real(), kLevelCount - 1);
    EXPECT_EQ(Global(var::CfgLevel).Real(), kLevelCount - 1);
}

}  // namespace level_chunk_supply_run_test
