// A game whose data file lists the legacy layer's global scripts: they run before the first room, and the
// instances its first object creates through the legacy call stand at their objects' table depths.
#include "game/legacy/legacy_startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/alc.h"
#include "audio/null/null_device.h"
#include "audio/testing/tone.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_gpu_sound.h"
#include "game/legacy/object_depths.h"
#include "game/testing/game_code_fixture.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/layer.h"
#include "world/object.h"

namespace legacy_startup_test {

using game_testing::Numbers;
using kzl::Value;

// The object list: table objects at chosen places, with objects the table does not name between them and last.
// The highest index the table resolves is 7.
const std::vector<std::string> kObjectNames = {
    "ObjMain",          "obj_lightui_window", "obj_lightui_label",  "ObjRoomUsersVkb",
    "ObjStartUpCheck",  "obj_lightui_slider", "ObjNotInTheTable",   "obj_lightui_toggle",
    "ObjLastNotInTable",
};
// Both constants are positions in kObjectNames, so a name put in or taken out before them shifts
// them, along with the bare indices used in the probes and the expected depths.
constexpr int kObjCheck = 4;
constexpr int kObjSlider = 5;  // depth -1

std::vector<double> Depths;  // object_get_depth of each probe
std::vector<int32_t> Made;   // the ids instance_create answered
std::vector<double> Sounds;  // sound_exists of sound 0 and of -1

// Runs as the create event of the room's one placed object, after the global scripts. It has no
// way to reach the test's fixture, so it records its answers in the vectors above for the test to
// compare once the game has started.
void CheckCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjStartUpCheck_Create_0");
    for (const Value& object : {Value(1), Value(2), Value(3), Value(0), Value(-1), Value(5.9), Value(8)}) {
        Depths.push_back(kzl::CallScript(s, kzl_Script_object_get_depth, object).Real());
    }
    // None of these three objects has events, so creating them does not enter this function again.
    // The order fixes what Made holds: slider, window, keyboard.
    for (int object : {kObjSlider, 1, 3}) {
        Made.push_back(static_cast<int32_t>(kzl::CallScript(s, kzl_Script_instance_create, 64, 128, object).Real()));
    }
    Sounds.push_back(kzl::CallScript(s, kzl_Script_sound_exists, 0).Real());
    Sounds.push_back(kzl::CallScript(s, kzl_Script_sound_exists, -1).Real());
}

// Each function here takes only self and other, which leaves the third member null. The scripts
// they call need no rows, being passed to kzl::CallScript directly.
constexpr CompiledFunction kFunctions[] = {
    {"kzl_GlobalScript_0", kzl_GlobalScript_0, nullptr},
    {"kzl_GlobalScript_1", kzl_GlobalScript_1, nullptr},
    {"kzl_GlobalScript_2", kzl_GlobalScript_2, nullptr},
    {"kzl_Object_ObjStartUpCheck_Create_0", CheckCreate, nullptr},
};

// Builds a game with one sound, the objects of kObjectNames and a single room holding the check
// object. The argument chooses which global scripts run, which lets a test leave the depth table
// unbuilt.
TestGame StartUpGame(std::vector<uint32_t> globalScripts) {
    TestGame game;
    game.options = datafile::OptionsInfo{};  // the audio engine is switched on
    datafile::SoundInfo sound;
    sound.name = "snd_click";
    sound.fileName = "click.wav";
    game.sounds = {sound};
    game.audio = {ToneWav(440.0f, 44100, 441, 12000)};
    for (const std::string& name : kObjectNames) {
        datafile::ObjectDefinition object;
        object.name = name;
        game.objects.push_back(object);
    }
    // The 3 follows the global scripts' 0, 1 and 2 and matches the place of the create function in
    // kFunctions, so the two must change together.
    game.objects[kObjCheck]->events = {datafile::ObjectEvent{EVENT_CREATE, 0, 3}};
    game.rooms = {TestRoom("room0", {kObjCheck}, 100001)};
    game.header.roomOrder = {0};
    game.globalScripts = std::move(globalScripts);
    return game;
}

class LegacyStartUp : public testing::Test {
protected:
    void SetUp() override {
        game_testing::RunFunctions = kFunctions;
        // The game has its audio engine switched on, so a null device takes the place of real
        // sound output; TearDown takes the maker away again.
        QBOpenAL_SetOutputMaker([]() -> ALCdevice_struct* { return new ALCdevice_null; });
        // These vectors outlive a test; without clearing, the second test to run would find 14
        // depths instead of 7.
        Depths.clear();
        Made.clear();
        Sounds.clear();
    }
    void TearDown() override { QBOpenAL_SetOutputMaker(nullptr); }

    static Value Global(var::Slot slot) { return kzl::Slot(GlobalObject, slot); }
    // Anything that is not an array, or is an array without rows, counts as length 0; otherwise
    // the length is that of row 0, where a one-dimensional array keeps its elements.
    static size_t Length(const Value& array) {
        const TaggedValue* v = array.Raw();
        return v->kind == VALUE_ARRAY && v->arr != nullptr && v->arr->rowCount > 0
                   ? static_cast<size_t>(v->arr->rows[0].length)
                   : 0;
    }
    // 12345 is a depth no test expects, so a missing instance fails the comparison instead of
    // being read through a null pointer.
    static double Depth(int32_t id) {
        const CInstance* instance = Instance_FindById(id);
        return instance != nullptr ? instance->depth : 12345;
    }
};

TEST_F(LegacyStartUp, TheGlobalScriptsPrepareTheLayerBeforeTheFirstRoom) {
    RunnerHarness harness(StartUpGame({0, 1, 2}).Build(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started());
    EXPECT_EQ(Length(Global(var::objectNames)), 168u);
    EXPECT_EQ(Length(Global(var::objectDepths)), 168u);
    // Indexed by object: 5 and 7, the slider and the toggle, hold -1, and the unnamed object at 6
    // holds 0. The array ends at 7, so object 8 has no element and its probe answers 0.
    EXPECT_EQ(Numbers(Global(var::objectID2Depth)), (std::vector<double>{0, 1, -999, -100, 0, -1, 0, -1}));
    EXPECT_EQ(core_testing::CallByName<core_testing::Result>("draw_get_colour", {}).v.real, 0);
    EXPECT_TRUE(ForcedDrawDepth.forced);
    EXPECT_EQ(ForcedDrawDepth.depth, 0);
    EXPECT_EQ(Numbers(Global(var::d3dDeprecatedMessage)), std::vector<double>{0});
    EXPECT_EQ(Length(Global(var::d3dDeprecatedMessage)), 1u);
    for (var::Slot slot : {var::d3dPrimKind, var::d3dPrimTex}) EXPECT_EQ(Global(slot).Real(), -1);
    for (var::Slot slot : {var::d3d, var::d3dDepth}) EXPECT_EQ(Global(slot).Real(), 0);
    for (var::Slot slot : {var::d3dCamera, var::d3dPrimBuffer, var::d3dPrimVF}) EXPECT_GE(Global(slot).Real(), 0);

    // Window 1, label -999, on-screen keyboard -100, main controller 0; -1 and the array's length miss; 5.9 reads
    // element 5.
    EXPECT_EQ(Depths, (std::vector<double>{1, -999, -100, 0, 0, -1, 0}));
    ASSERT_EQ(Made.size(), 3u);
    const CInstance* slider = Instance_FindById(Made[0]);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->x, 64);
    EXPECT_EQ(slider->y, 128);
    // The depth comes from the table: the slider is object 5, and element 5 is -1.
    EXPECT_EQ(Depth(Made[0]), -1);
    EXPECT_EQ(Depth(Made[1]), 1);
    EXPECT_EQ(Depth(Made[2]), -100);
    EXPECT_EQ(Sounds, (std::vector<double>{1, 0}));
    harness.End();
}

// Global script 2 is left out, so kzl_Script___global_object_depths does not run, yet the lookups
// must still answer and the instances must still be made.
TEST_F(LegacyStartUp, BeforeTheDepthTableIsBuiltInstancesAreCreatedAtDepthZero) {
    RunnerHarness harness(StartUpGame({0, 1}).Build(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started());
    // The parentheses make seven zeros, one for each probe in CheckCreate; braces would make the
    // two elements 7 and 0.
    EXPECT_EQ(Depths, std::vector<double>(7, 0));
    ASSERT_EQ(Made.size(), 3u);
    for (int32_t id : Made) EXPECT_EQ(Depth(id), 0) << id;
    harness.End();
}

}  // namespace legacy_startup_test
