// What the levels hold, on the game's own data file run headless: levels chosen, loaded through their chunk rooms
// and built as a player starts them. The chunk rooms' content must reach play: every object a regular chunk room
// places, and the special units and scenery that only chunk rooms bring, stand on some level's board once it is
// built, while the placeholders and corrals that the build consumes stand on none. The test command builds each
// level once, the difficulties taking turns; the whole sweep, every level at every difficulty, takes three times as
// long and is run by hand (its CTest test is labelled `suite`), printing how often each object stood on a board.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "core/game_code.h"
#include "core/instance.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/level_cleanup.h"
#include "game/levels/level_table.h"
#include "game/testing/game_data_file.h"
#include "game/testing/level_entry.h"
#include "game_asset_indices.h"
#include "world/object.h"
#include "world/room.h"

namespace level_census_run_test {

constexpr int kDifficulties = 3;

// How often each object stood on the built boards, deactivated instances included, by name.
using Census = std::map<std::string, int>;

class LevelCensusRun : public game_testing::ChosenLevelTest {
protected:
    // Builds the level at the difficulty from a seed of its own, so that the same levels are sampled in every
    // run, and counts its board.
    void BuildAndCount(int level, int difficulty, Census& census) {
        SetGlobal(var::CfgLevel, level);
        SetGlobal(var::CfgMode, difficulty);
        SetGlobal(var::CfgGameTrain, 0);
        {
            kzl::Scope s(nullptr, nullptr, "test");
            fn::random_set_seed(s, level * kDifficulties + difficulty);
        }
        game_testing::EnterChosenLevel(*harness);
        ASSERT_EQ(run::currentRoomIndex, rooms::RoomGame) << "level " << level << " difficulty " << difficulty;
        // The board builds the level in its first begin step, or in a later one while the game is not ready.
        for (int frame = 0; frame < 30 && Global(var::NewLevelInit).Real() != 1; ++frame) harness->RunFrames(1);
        ASSERT_EQ(Global(var::NewLevelInit).Real(), 1) << "level " << level << " difficulty " << difficulty;
        // Every section found its chunk room.
        ASSERT_EQ(harness->ConsoleLog().find("No Room was found"), std::string::npos)
            << "level " << level << " difficulty " << difficulty;
        for (const InstanceList* list : {&CurrentRoom->activeInstances, &CurrentRoom->deactivatedInstances}) {
            for (CInstance* i = list->first; i != nullptr; i = i->next) {
                if ((i->flags & INSTANCE_MARKED) == 0) ++census[Object_Find(i->objectIndex)->name];
            }
        }
        kzl::Scope s(nullptr, nullptr, "test");
        kzl::CallScript(s, kzl_Script_CleanupLevel);
    }

    static void ExpectTheChunksContentReachesPlay(Census& census) {
        const std::regex regular("Room(Green|Farm|Arctic)_[0-9]_[0-9][0-9]");
        const datafile::Manifest& game = game_testing::GameManifest();
        std::set<int> chunkObjects;
        for (const datafile::RoomInfo& room : game.rooms) {
            if (!std::regex_match(room.name, regular)) continue;
            for (const datafile::RoomInstanceInfo& instance : room.instances) chunkObjects.insert(instance.object);
        }
        // What the build consumes stands on no board; everything else a chunk room places stands on some board.
        const std::set<int> consumed = {objects::ObjAbstractComp, objects::ObjAbstractPred, objects::ObjAbstractPrey,
                                        objects::ObjInvisibleCorral};
        for (int object : chunkObjects) {
            if (consumed.count(object) != 0) continue;
            EXPECT_GT(census[game.objects[object]->name], 0) << game.objects[object]->name;
        }
        for (int object : consumed) EXPECT_EQ(census[game.objects[object]->name], 0) << game.objects[object]->name;
    }
};

TEST_F(LevelCensusRun, EveryLevelBuildsAndTheChunksContentReachesPlay) {
    Census census;
    for (int level = 0; level < kLevelCount; ++level) {
        ASSERT_NO_FATAL_FAILURE(BuildAndCount(level, level % kDifficulties, census));
    }
    ExpectTheChunksContentReachesPlay(census);
}

// By hand: game_levels_tests --gtest_also_run_disabled_tests --gtest_filter='LevelCensusRun.DISABLED_*'
TEST_F(LevelCensusRun, DISABLED_EveryLevelAtEveryDifficultyBuildsAndTheChunksContentReachesPlay) {
    Census census;
    for (int difficulty = 0; difficulty < kDifficulties; ++difficulty) {
        for (int level = 0; level < kLevelCount; ++level) {
            ASSERT_NO_FATAL_FAILURE(BuildAndCount(level, difficulty, census));
        }
    }
    ExpectTheChunksContentReachesPlay(census);
    std::printf("%-28s %8s\n", "object", "built");
    for (const auto& [name, built] : census) std::printf("%-28s %8d\n", name.c_str(), built);
}

}  // namespace level_census_run_test
