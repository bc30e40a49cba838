// What the levels hold, on the game's own data file run headless: all 50 levels at each difficulty, each chosen,
// loaded through its chunk rooms and built as a player starts it. The chunk rooms' content must reach play: every
// object a regular chunk room places, and the special units and scenery that only chunk rooms bring, stand on some
// level's board once it is built, while the placeholders and corrals that the build consumes stand on none.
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
#include "game/testing/game_data_file.h"
#include "game/testing/level_entry.h"
#include "game_asset_indices.h"
#include "world/object.h"
#include "world/room.h"

namespace level_census_run_test {

using kzl::Value;

constexpr int kLevels = 50;
constexpr int kDifficulties = 3;

// How often an object shows on the built boards, deactivated instances included.
struct Count {
    int built = 0;
};

class LevelCensusRun : public game_testing::ChosenLevelTest {
protected:
    static void CountBoard(std::map<std::string, Count>& census) {
        for (const InstanceList* list : {&CurrentRoom->activeInstances, &CurrentRoom->deactivatedInstances}) {
            for (CInstance* i = list->first; i != nullptr; i = i->next) {
                if ((i->flags & INSTANCE_MARKED) == 0) ++census[Object_Find(i->objectIndex)->name].built;
            }
        }
    }
};

TEST_F(LevelCensusRun, EveryLevelAtEveryDifficultyBuildsAndTheChunksContentReachesPlay) {
    std::map<std::string, Count> census;
    for (int difficulty = 0; difficulty < kDifficulties; ++difficulty) {
        for (int level = 1; level <= kLevels; ++level) {
            SetGlobal(var::CfgLevel, level);
            SetGlobal(var::CfgMode, difficulty);
            SetGlobal(var::CfgGameTrain, 0);
            game_testing::EnterChosenLevel(*harness);
            ASSERT_EQ(run::currentRoomIndex, rooms::RoomGame) << "level " << level << " difficulty " << difficulty;
            // The board builds the level in its first begin step, or in a later one while the game is not ready.
            for (int frame = 0; frame < 30 && Global(var::NewLevelInit).Real() != 1; ++frame) harness->RunFrames(1);
            ASSERT_EQ(Global(var::NewLevelInit).Real(), 1) << "level " << level << " difficulty " << difficulty;
            CountBoard(census);
            kzl::Scope s(nullptr, nullptr, "test");
            kzl::CallScript(s, kzl_Script_CleanupLevel);
        }
    }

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
        EXPECT_GT(census[game.objects[object]->name].built, 0) << game.objects[object]->name;
    }
    for (int object : consumed) {
        EXPECT_EQ(census[game.objects[object]->name].built, 0) << game.objects[object]->name;
    }

    std::printf("%-28s %8s\n", "object", "built");
    for (const auto& [name, count] : census) std::printf("%-28s %8d\n", name.c_str(), count.built);
}

}  // namespace level_census_run_test
