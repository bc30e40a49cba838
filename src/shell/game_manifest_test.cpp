// The game's own assets manifest, built by the data-file writer and read back by the runner with the game's link:
// every chunk known, every code record bound, the global scripts run, the start screen entered with its
// controllers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/code_link.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/object_base.h"
#include "core/value_array.h"
#include "game/game_variables.h"
#include "manifest.h"
#include "shell/testing/runner_harness.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_list.h"
#include "world/run_state.h"

namespace game_manifest_test {

constexpr int32_t kObjMain = 45;

// The assets folder of the source tree: src/shell/../../assets.
const std::filesystem::path kAssets =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";

TEST(GameManifest, TheRunnerEntersTheFirstScreenAndRunsFrames) {
    const datafile::Manifest manifest = datafile::Manifest_Load(kAssets.string());
    RunnerHarness harness(datafile::Manifest_Build(manifest), Code_GetCompiledLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    // The global scripts ran before the first room: the legacy object depth table is filled.
    const TaggedValue* depths = ZARaziduRira_GetSlot(GlobalObject, var::objectDepths);
    ASSERT_EQ(depths->kind & VALUE_KIND_MASK, static_cast<uint32_t>(VALUE_ARRAY));
    EXPECT_EQ(depths->arr->rows[0].length, 168);
    ASSERT_NE(CurrentRoom, nullptr);
    EXPECT_STREQ(Room_Name(run::currentRoomIndex), "RoomStart");
    const datafile::RoomInfo& title = manifest.rooms[static_cast<size_t>(run::currentRoomIndex)];
    EXPECT_EQ(CurrentRoom->width, title.width);
    EXPECT_EQ(CurrentRoom->height, title.height);
    EXPECT_EQ(CurrentRoom->speed, title.speed);
    // The placed instances, and the tooltip the main controller makes at start-up.
    ASSERT_EQ(CurrentRoom->activeInstances.count, static_cast<int32_t>(title.instances.size()) + 1);
    for (const datafile::RoomInstanceInfo& placed : title.instances) {
        const CInstance* instance = Instance_FindById(placed.id);
        ASSERT_NE(instance, nullptr) << placed.id;
        // The main controller's start-up builds the unit catalogue, whose unit creation moves the creator off the
        // board.
        if (placed.object != kObjMain) {
            EXPECT_EQ(instance->x, static_cast<float>(placed.x));
            EXPECT_EQ(instance->y, static_cast<float>(placed.y));
        }
        EXPECT_STREQ(Object_Name(placed.object), manifest.objects[static_cast<size_t>(placed.object)]->name.c_str());
    }
    harness.RunFrames(30);
    EXPECT_EQ(run::stepCounter, 30);
    EXPECT_STREQ(Room_Name(run::currentRoomIndex), "RoomStart");
    const std::string log = harness.ConsoleLog();
    EXPECT_EQ(log.find("unknown Chunk"), std::string::npos) << log;
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace game_manifest_test
