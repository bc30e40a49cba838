// One level of each of the seven biomes, built and drawn headless on the game's own data file: each biome's ground
// and the view behind it must look its own. The frames are kept beside the test program (biome_shots/) for a
// person to look at.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "game/game_variables.h"
#include "game/testing/game_data_file.h"
#include "game/testing/level_entry.h"
#include "game/testing/saved_screen.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace biome_looks_run_test {

struct BiomeLevel {
    const char* biome;
    int level;
};

// A level of each biome from the level table.
constexpr BiomeLevel kBiomeLevels[] = {{"green_forest", 4}, {"arctic", 1},  {"farm", 2},   {"cave", 13},
                                       {"volcano", 19},      {"swamp", 16}, {"desert", 12}};

// The rows of the view that show the far backdrop above the board, and the rows of the board's ground.
constexpr int kSkyTop = 4, kSkyBottom = 90;
constexpr int kGroundTop = 200, kGroundBottom = 500;

using Colour = std::array<double, 3>;

Colour MeanColour(const game_testing::SavedScreen& screen, int top, int bottom) {
    Colour sum = {};
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            for (int c = 0; c < 3; ++c) sum[c] += screen.Channel(x, y, c);
        }
    }
    const double count = static_cast<double>(bottom - top) * screen.width;
    for (double& channel : sum) channel /= count;
    return sum;
}

double Distance(const Colour& a, const Colour& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

std::filesystem::path ShotsFolder() {
    // Beside the program, whose link stays readable even when a build has replaced the file since it started.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "biome_shots";
}

class BiomeLooksRun : public game_testing::ChosenLevelTest {};

TEST_F(BiomeLooksRun, EveryBiomeShowsAGroundAndABackdropOfItsOwn) {
    std::filesystem::create_directories(ShotsFolder());
    std::vector<Colour> skies, grounds;
    for (const BiomeLevel& level : kBiomeLevels) {
        // Each level in a game of its own, started as a player starts one: nothing of the level before stays.
        if (&level != &kBiomeLevels[0]) {
            EXPECT_EQ(harness->End(), 0);
            harness.emplace(game_testing::GameDataFile(), Code_GetCompiledLink);
            ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
            harness->RunFrames(3);
        }
        SetGlobal(var::CfgLevel, level.level);
        SetGlobal(var::CfgGameTrain, 0);
        game_testing::EnterChosenLevel(*harness);
        ASSERT_EQ(run::currentRoomIndex, rooms::RoomGame) << level.biome;
        harness->RunFrames(3);
        const std::string name = std::string("biome_") + level.biome + ".png";
        const game_testing::SavedScreen screen = game_testing::SaveScreen(home, name);
        ASSERT_GE(screen.height, kGroundBottom) << level.biome;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Folder())) {
            if (entry.path().filename() == name) {
                std::filesystem::copy_file(entry.path(), ShotsFolder() / name,
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
        skies.push_back(MeanColour(screen, kSkyTop, kSkyBottom));
        grounds.push_back(MeanColour(screen, kGroundTop, kGroundBottom));
    }
    // Two biomes look alike when both their skies and their grounds are near in colour.
    for (size_t a = 0; a < skies.size(); ++a) {
        for (size_t b = a + 1; b < skies.size(); ++b) {
            const double apart = Distance(skies[a], skies[b]) + Distance(grounds[a], grounds[b]);
            EXPECT_GT(apart, 40.0) << kBiomeLevels[a].biome << " and " << kBiomeLevels[b].biome << ": skies "
                                   << Distance(skies[a], skies[b]) << ", grounds " << Distance(grounds[a], grounds[b]);
        }
    }
}

}  // namespace biome_looks_run_test
