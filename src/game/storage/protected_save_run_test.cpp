#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>

#include "game/game_builtins.h"
#include "game/storage/protected_save.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/scoped_data_home.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace protected_save_run_test {

using kzl::Value;

// Saves a map in the save area.
void SaverCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjSaver_Create_0");
    const Value map = fn::ds_map_create(s);
    fn::ds_map_set(s, map, "greeting", "hello");
    fn::show_debug_message(s, Value("saved ") + fn::string(s, kzl::CallScript(s, kzl_Script_safe_save, "run.dat", map,
                                                                              "secret")));
}

// Loads it back and prints what it holds.
void LoaderCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjLoader_Create_0");
    const Value map = kzl::CallScript(s, kzl_Script_safe_load, "run.dat", "secret");
    fn::show_debug_message(s, Value("loaded ") + fn::string(s, fn::ds_map_find_value(s, map, "greeting")));
}

constexpr CompiledFunction kSaverFunctions[] = {{"kzl_Object_ObjSaver_Create_0", SaverCreate, nullptr}};
constexpr CompiledFunction kLoaderFunctions[] = {{"kzl_Object_ObjLoader_Create_0", LoaderCreate, nullptr}};

// One run of a game whose only object has the Create event; answers the console's text.
std::string RunOnce(const char* object, std::span<const CompiledFunction> functions) {
    TestGame game;
    datafile::ObjectDefinition definition;
    definition.name = object;
    definition.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    game.objects = {definition};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};
    game_testing::RunFunctions = functions;
    RunnerHarness harness(game.Build(), game_testing::RunLink, {"-headless"});
    EXPECT_TRUE(harness.Started());
    harness.RunFrames(1);
    EXPECT_EQ(harness.End(), 0);
    return harness.ConsoleLog();
}

// The device identity is built from the machine's answers, the same in every run on it.
TEST(ProtectedSaveRun, AFileSavedInOneRunLoadsInTheNext) {
    const game_testing::ScopedDataHome dataHome;
    const std::string& home = dataHome.Folder();

    EXPECT_NE(RunOnce("ObjSaver", kSaverFunctions).find("saved 1\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(home + "/test_game/run.dat"));
    EXPECT_NE(RunOnce("ObjLoader", kLoaderFunctions).find("loaded hello\n"), std::string::npos);

}

}  // namespace protected_save_run_test
