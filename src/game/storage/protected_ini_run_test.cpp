#include <gtest/gtest.h>

#include <string>

#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "game/storage/protected_ini.h"
#include "game/testing/game_code_fixture.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"

namespace protected_ini_run_test {

// A Create event that opens an ini and writes a key under a section whose name holds the separator.
void WriterCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjWriter_Create_0");
    kzl::CallScript(s, kzl_Script__safe_ini_init);
    kzl::CallScript(s, kzl_Script_safe_ini_open, "run.ini", "key");
    kzl::CallScript(s, kzl_Script_safe_ini_write_string, "a_b", "k", "v");
}

constexpr CompiledFunction kWriterFunctions[] = {{"kzl_Object_ObjWriter_Create_0", WriterCreate, nullptr}};

// With no display the error form's text goes to stderr and the form answers Abort, ending the run (here while the
// first room starts).
TEST(ProtectedIniRun, ASeparatorInASectionNameEndsTheRunWithExitCodeOne) {
    TestGame game;
    datafile::ObjectDefinition writer;
    writer.name = "ObjWriter";
    writer.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}};
    game.objects = {writer};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};
    game_testing::RunFunctions = kWriterFunctions;
    testing::internal::CaptureStderr();
    int exitCode = 0;
    {
        RunnerHarness harness(game.Build(), game_testing::RunLink);
        harness.RunFrames(3);
        exitCode = harness.End();
    }
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(stderrText.find("Safe Save INI: This character is not allowed in Section or Key names: _"),
              std::string::npos)
        << stderrText;
    // What the run's error left behind is no concern of later tests.
    SharedString_Unref(Error_LastText);
    Error_LastText = nullptr;
    Error_Shown = false;
    Error_EndedByError = false;
}

}  // namespace protected_ini_run_test
