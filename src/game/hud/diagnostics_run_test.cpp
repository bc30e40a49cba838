// The game's own data file run headless: the flash message lasts three seconds at the room speed from the last
// call, the species report names the object and the preset sprite once per new preset, and the frame-rate meter
// draws its line in the game room while debugging.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/object_base.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/diagnostics.h"
#include "game/testing/game_data_file.h"
#include "game/testing/game_room.h"
#include "game/testing/room_instances.h"
#include "game/testing/scoped_data_home.h"
#include "game/testing/tapped_builtin.h"
#include "game_asset_indices.h"
#include "shell/frame_loop.h"
#include "shell/testing/runner_harness.h"
#include "world/room.h"

namespace diagnostics_run_test {

using kzl::Value;

// These two reach the slots of GlobalObject directly, so a test can set up and check what the
// scripts see without running a script of its own.
Value Global(var::Slot slot) { return Value(ZARaziduRira_GetSlot(GlobalObject, slot)); }
void SetGlobal(var::Slot slot, const Value& v) { Value_Assign(ZARaziduRira_GetSlot(GlobalObject, slot), v.Raw()); }
// A value without text gives an empty string, since a std::string must not be built from a null
// pointer.
std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : ""; }

// The game started, past its first frames, with its main controller. Frames run unpaced.
class DiagnosticsRun : public testing::Test {
protected:
    // The frame limit goes off before the harness starts, so no frame waits for real time. Exactly
    // one ObjMain is required, because it serves as self for the scripts and its alarm times the
    // message.
    void SetUp() override {
        frameLimitEnabled = false;
        harness.emplace(game_testing::GameDataFile(), Code_GetCompiledLink);
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
        harness->RunFrames(5);
        const std::vector<CInstance*> controllers = game_testing::InstancesOf(objects::ObjMain);
        ASSERT_EQ(controllers.size(), 1u);
        controller = controllers[0];
    }
    // The harness is empty if its construction threw, hence the check. The frame limit is a global
    // that outlives the fixture, so it is switched back on for whatever runs next in the process.
    void TearDown() override {
        if (harness) {
            EXPECT_EQ(harness->End(), 0);
        }
        frameLimitEnabled = true;
    }

    // The controller is both self and other, which is why the species report names ObjMain as the
    // object being created.
    template <typename... A>
    void RunScript(CompiledScript script, const A&... args) {
        kzl::Scope s(controller, controller, "test");
        kzl::CallScript(s, script, args...);
    }
    // Frames run until the flash message is gone, at most the limit; answers how many ran.
    int FramesUntilTheMessageGoes(int limit) {
        // The message is checked after each single frame, so the answer is the exact frame in
        // which it went, counted from 1. A message that outlasts the limit gives -1, which no
        // expected count can equal.
        for (int frames = 1; frames <= limit; ++frames) {
            harness->RunFrames(1);
            if (Text(Global(var::DebugMsg)).empty()) return frames;
        }
        return -1;
    }

    game_testing::ScopedDataHome home;
    std::optional<RunnerHarness> harness;
    CInstance* controller = nullptr;
};

TEST_F(DiagnosticsRun, TheFlashMessageGoesThreeSecondsAfterTheLastCall) {
    // Taken from the running room, so the test holds at whatever speed the data file sets: a speed
    // of 50 would give 150 steps.
    const int steps = CurrentRoom->speed * 3;
    // At speed 0 the expected count would be 0, which the frame counter can never answer.
    ASSERT_GT(steps, 0);
    RunScript(kzl_Script_FlashDebugMessage, "hello");
    EXPECT_EQ(Text(Global(var::DebugMsg)), "hello");
    // The ten spare frames let an alarm that fires slightly late show its real count in the
    // failure instead of -1.
    EXPECT_EQ(FramesUntilTheMessageGoes(steps + 10), steps);

    RunScript(kzl_Script_FlashDebugMessage, "first");
    // Leaves ten frames on the first alarm. If the second call did not restart it, the message
    // would go after 10 frames instead of the full count.
    harness->RunFrames(steps - 10);
    RunScript(kzl_Script_FlashDebugMessage, "second");
    EXPECT_EQ(Text(Global(var::DebugMsg)), "second");
    EXPECT_EQ(FramesUntilTheMessageGoes(steps + 10), steps);
}

TEST_F(DiagnosticsRun, ASpeciesPresetIsReportedOnceWhileDiagnosing) {
    const std::string warning = "!WRN!";
    const std::string text = "[Diagn: _Spec not found when Creating inst: ObjMain Preset sprite:";
    // Collects what follows the fixed wording in each warning, so a result is the sprite name plus
    // the log's closing "] ". A warning with other wording fails the inner check. The whole
    // console log is read each time, so results add up over the test.
    const auto reports = [&] {
        const std::string log = harness->ConsoleLog();
        std::vector<std::string> found;
        for (size_t at = log.find(warning); at != std::string::npos; at = log.find(warning, at + 1)) {
            const std::string line = log.substr(at, log.find('\n', at) - at);
            const size_t message = line.find(" - ");
            EXPECT_EQ(line.substr(message + 3, text.size()), text) << line;
            found.push_back(line.substr(message + 3 + text.size()));
        }
        return found;
    };
    SetGlobal(var::MsgLog, 3);
    SetGlobal(var::Diagn, 1);
    SetGlobal(var::PreseteSpec, sprites::spr_147_black_bear);
    RunScript(kzl_Script_LogSpecError);
    // The same preset again: it now equals SavedPresetSpec, so the script returns before logging.
    RunScript(kzl_Script_LogSpecError);
    SetGlobal(var::PreseteSpec, sprites::spr_151_bobcat);
    RunScript(kzl_Script_LogSpecError);
    EXPECT_EQ(reports(), (std::vector<std::string>{"spr_147_black_bear] ", "spr_151_bobcat] "}));
    EXPECT_EQ(Global(var::SavedPresetSpec).Real(), sprites::spr_151_bobcat);

    // Above the warning level nothing is written, but the preset is kept.
    SetGlobal(var::MsgLog, 4);
    SetGlobal(var::PreseteSpec, sprites::spr_147_black_bear);
    RunScript(kzl_Script_LogSpecError);
    EXPECT_EQ(Global(var::SavedPresetSpec).Real(), sprites::spr_147_black_bear);
    // A preset seen while not diagnosing is not reported when diagnosing starts, until another preset comes.
    SetGlobal(var::MsgLog, 3);
    SetGlobal(var::Diagn, 0);
    SetGlobal(var::PreseteSpec, sprites::spr_162_wild_dog);
    // With Diagn off the script skips the log but still stores the wild dog, so the next call
    // finds both globals equal and the count stays at two.
    RunScript(kzl_Script_LogSpecError);
    SetGlobal(var::Diagn, 1);
    RunScript(kzl_Script_LogSpecError);
    EXPECT_EQ(reports().size(), 2u);
    // The black bear was reported before, yet it is reported again: just the last preset is
    // remembered, and that is now the wild dog.
    SetGlobal(var::PreseteSpec, sprites::spr_147_black_bear);
    RunScript(kzl_Script_LogSpecError);
    EXPECT_EQ(reports(),
              (std::vector<std::string>{"spr_147_black_bear] ", "spr_151_bobcat] ", "spr_147_black_bear] "}));
    EXPECT_EQ(harness->ConsoleLog().find("ERROR"), std::string::npos);
}

TEST_F(DiagnosticsRun, TheMeterDrawsItsLineInTheGameRoomWhileDebugging) {
    ASSERT_NE(game_testing::EnterGameRoom(*harness), nullptr);
    const std::vector<CInstance*> meters = game_testing::InstancesOf(objects::ObjFps);
    ASSERT_EQ(meters.size(), 1u);
    // Static because the tap's callback captures nothing and so could not reach an ordinary local.
    // It is cleared since a static keeps its contents if the test is repeated in one process.
    static std::vector<std::string> lines;
    lines.clear();
    game_testing::TappedBuiltin tap("draw_text", [](CInstance*, int argc, TaggedValue* args) {
        const char* text = argc == 3 ? Value_GetStringText(&args[2]) : nullptr;
        // Other objects may draw text in the same frame, so lines that do not begin with the
        // meter's prefix are ignored.
        if (text != nullptr && std::string(text).rfind("Fps:", 0) == 0) lines.emplace_back(text);
    });
    harness->RunFrames(1);
    EXPECT_TRUE(lines.empty()) << "switched off";

    SetGlobal(var::DebugFPS, 1);
    // Set by hand, because the meter stays silent while its average is below 1 and the expected
    // line needs a known number.
    kzl::Slot(meters[0], var::_FpsAverage) = 60;
    SetGlobal(var::DebugMsg, "!");
    harness->RunFrames(1);
    ASSERT_EQ(lines.size(), 1u);
    kzl::Scope s(controller, controller, "test");
    // The counts are read after the frame with the same built-in the meter uses, so the test does
    // not depend on what the level holds. It does rely on no instance coming or going between the
    // draw and these calls.
    const std::string counts =
        " Un:" + Text(fn::string(s, fn::instance_number(s, objects::ObjParentUnit))) +
        " Blk:" + Text(fn::string(s, fn::instance_number(s, objects::ObjParentBlock))) +
        " Dec:" + Text(fn::string(s, fn::instance_number(s, objects::ObjParentDeco))) +
        " All:" + Text(fn::string(s, fn::instance_number(s, -3)));
    EXPECT_EQ(lines[0], "Fps:60" + counts + "!");
    SetGlobal(var::DebugFPS, 0);
}

}  // namespace diagnostics_run_test
