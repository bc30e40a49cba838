// The game as a player starts it: its own data file, run headless with the game's code, reaches the first room with
// the main controller and the start screen's controller, runs 600 frames without a runtime error, and a frame read
// back from the screen is saved as a picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/code_link.h"
#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "game/testing/game_data_file.h"
#include "game/testing/room_instances.h"
#include "game/testing/scoped_data_home.h"
#include "game_asset_indices.h"
#include "graphics/image_decode.h"
#include "shell/testing/runner_harness.h"
#include "world/room.h"
#include "world/run_state.h"

namespace game_run_test {

size_t InstanceCount(int object) { return game_testing::InstancesOf(object).size(); }

// screen_save, called as game code would call it.
void SaveScreen(const char* name) {
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("screen_save", index));
    TaggedValue argument;
    Value_InitUndefined(&argument);
    Value_SetString(&argument, name);
    TaggedValue* arguments[] = {&argument};
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(nullptr, nullptr, result, 1, index, arguments);
    Value_Release(&result);
    Value_Release(&argument);
}

std::filesystem::path FindFile(const std::string& folder, const std::string& name) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().filename() == name) return entry.path();
    }
    return {};
}

TEST(GameRun, TheFirstRoomRunsSixHundredFramesAndAFrameIsSavedAsAPicture) {
    game_testing::ScopedDataHome home;
    RunnerHarness harness(game_testing::GameDataFile(), Code_GetCompiledLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(1);
    EXPECT_EQ(run::currentRoomIndex, 211);
    EXPECT_EQ(InstanceCount(objects::ObjMain), 1u);
    EXPECT_EQ(InstanceCount(objects::ObjRoomStart), 1u);

    harness.RunFrames(599);
    EXPECT_TRUE(run::gameRunning);
    EXPECT_EQ(runner::ExitCode, 0) << harness.ConsoleLog();
    EXPECT_EQ(harness.ConsoleLog().find("ERROR"), std::string::npos) << harness.ConsoleLog();
    EXPECT_EQ(InstanceCount(objects::ObjMain), 1u);

    SaveScreen("first_room.png");
    const std::filesystem::path picture = FindFile(home.Folder(), "first_room.png");
    ASSERT_FALSE(picture.empty());
    std::ifstream file(picture, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = PNG_DecodeFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), width, height, false);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 600);
    MemoryManager::Free(pixels);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace game_run_test
