// The setting widgets in a headless run: a window at (0, 0) holding a check box and a 500-pixel slider at value 50,
// both reporting to a script that writes what it gets to the log. Mouse input is sent to the window as the platform
// would. A press on the check box released off it, or a press off it released on it, leaves it alone; a click flips
// it. The slider's handle dragged past the track's right end and let go reports 100 once, and the frame shown has the
// track filled up to the handle.
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <optional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/link_rows.h"
#include "game/shell/universal_input.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/room_instances.h"
#include "game/testing/unpaced_frames.h"
#include "game/utility/with_each.h"
#include "game/widgets/slider.h"
#include "game/widgets/state_widgets.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/window_widget.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace setting_widgets_run_test {

using game_testing::PaintedFrame;
using game_testing::PixelAt;
using kzl::Value;

// RGBA bytes in memory.
constexpr uint32_t kTrackGrey = 0xFF808080u;
constexpr uint32_t kFillBlue = 0xFFFF0000u;
constexpr uint32_t kHandleRed = 0xFF0000FFu;
constexpr uint32_t kHandleAtZeroYellow = 0xFF00FFFFu;
// The handle at rest takes the highlight's light grey (200, 200, 200) as its blend.
constexpr uint32_t kHandleRestingRed = 0xFF0000C8u;
constexpr uint32_t kBoxOffBlack = 0xFF101010u;
constexpr uint32_t kBoxOnWhite = 0xFFFFFFFFu;

constexpr int32_t kRoomWidth = 800, kRoomHeight = 400;
constexpr int32_t kTrackSpriteWidth = 600, kTrackHeight = 40;
constexpr int32_t kHandleWidth = 40, kHandleHeight = 24;
constexpr int32_t kBoxSize = 32;
constexpr int kLogScript = 0;
constexpr int32_t kSliderX = 100, kSliderY = 200, kSliderWidth = 500;
constexpr int32_t kBoxX = 100, kBoxY = 80;
constexpr double kSliderId = 9, kBoxId = 4;

TaggedValue& SettingLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SettingLog");
    fn::show_debug_message(s, Value("setting ") + fn::string(s, kzl::Argument(argc, args, 0)) + " " +
                                  fn::string(s, kzl::Argument(argc, args, 1)));
    return result;
}

void InputCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInput_Create_0");
    s.Global(var::CfgSound) = 0;
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, 0, 0, kRoomWidth, kRoomHeight, "", 0);
    WithEach(s, window, "kzl_Object_ObjInput_Create_0", [](kzl::Scope& w) {
        kzl::CallScript(w, kzl_Script_lightui_create_checkbox, kBoxX, kBoxY, 1, "", kBoxId, kLogScript);
        kzl::CallScript(w, kzl_Script_lightui_create_slider, kSliderX, kSliderY, kSliderWidth, 50, kSliderId,
                        kLogScript);
    });
}

void InputBeginStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInput_Step_1");
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjInput_Create_0", InputCreate, nullptr}, {"kzl_Object_ObjInput_Step_1", InputBeginStep, nullptr},
    {"kzl_Script_SettingLog", nullptr, SettingLog},         CODE_ROW(kzl_Object_obj_lightui_window_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_window_Draw_0),         CODE_ROW(kzl_Object_obj_lightui_checkbox_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_checkbox_Step_0),       CODE_ROW(kzl_Object_obj_lightui_checkbox_Draw_0),
    CODE_ROW(kzl_Object_obj_lightui_slider_Create_0),       CODE_ROW(kzl_Object_obj_lightui_slider_Step_0),
    CODE_ROW(kzl_Object_obj_lightui_slider_Draw_0),
};

// A widget object whose Create, Step and Draw run the code records from first on.
datafile::ObjectDefinition SettingObject(const char* name, int32_t first) {
    return game_testing::TestObject(
        name, -1, -1,
        {datafile::ObjectEvent{EVENT_CREATE, 0, first}, datafile::ObjectEvent{EVENT_STEP, 0, first + 1},
         datafile::ObjectEvent{EVENT_DRAW, 0, first + 2}});
}

PaintedFrame Solid(int32_t width, int32_t height, uint32_t colour) {
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), colour)};
}

// The sprites at their places (the ones before them empty), the input object first in the object table.
std::vector<uint8_t> SettingWidgetsGame() {
    std::vector<std::vector<PaintedFrame>> sprites(sprites::spr_264_slider_handle + 1);
    sprites[sprites::spr_254_check_box_radio] = {Solid(kBoxSize, kBoxSize, kBoxOffBlack),
                                                 Solid(kBoxSize, kBoxSize, kBoxOnWhite)};
    sprites[sprites::spr_263_slider_track] = {Solid(kTrackSpriteWidth, kTrackHeight, kTrackGrey),
                                              Solid(kTrackSpriteWidth, kTrackHeight, kFillBlue)};
    sprites[sprites::spr_264_slider_handle] = {Solid(kHandleWidth, kHandleHeight, kHandleRed),
                                               Solid(kHandleWidth, kHandleHeight, kHandleAtZeroYellow)};
    std::vector<std::optional<datafile::ObjectDefinition>> objects(objects::obj_lightui_window + 1);
    objects[0] = game_testing::TestObject(
        "ObjInput", -1, -1, {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 1, 1}});
    objects[objects::obj_lightui_window] =
        game_testing::TestObject("obj_lightui_window", -1, -1,
                                 {datafile::ObjectEvent{EVENT_CREATE, 0, 3}, datafile::ObjectEvent{EVENT_DRAW, 0, 4}});
    objects[objects::obj_lightui_checkbox] = SettingObject("obj_lightui_checkbox", 5);
    objects[objects::obj_lightui_slider] = SettingObject("obj_lightui_slider", 8);
    game_testing::ColouredGameSpace space;
    space.width = kRoomWidth;
    space.height = kRoomHeight;
    space.scripts = {datafile::ScriptDefinition{"SettingLog", 2}};
    return game_testing::PaintedSpriteGame(sprites, objects, 0, 0, space);
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Whether two colours differ by at most 1 in each channel, as blending may round either way.
bool NearColour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference = static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu);
        if (difference > 1 || difference < -1) return false;
    }
    return true;
}

// The pointer moves to (x, y) and the frames run; with a button change, the left button goes down or up there.
void PointerTo(RunnerHarness& harness, int x, int y, std::optional<bool> down = std::nullopt) {
    game_testing::PushPointerTo(x, y);
    if (down) game_testing::PushButton(*down, x, y);
    harness.RunFrames(2);
}

TEST(SettingWidgetsRun, TheCheckBoxFlipsOnAClickAndTheDraggedSliderReportsOnce) {
    game_testing::RunFunctions = kFunctions;
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(SettingWidgetsGame(), game_testing::RunLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(2);
    const std::vector<CInstance*> boxes = game_testing::InstancesOf(objects::obj_lightui_checkbox);
    const std::vector<CInstance*> sliders = game_testing::InstancesOf(objects::obj_lightui_slider);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(sliders.size(), 1u);

    const int boxX = kBoxX + kBoxSize / 2, boxY = kBoxY + kBoxSize / 2;
    PointerTo(harness, boxX, boxY, true);
    PointerTo(harness, boxX + 200, boxY);
    PointerTo(harness, boxX + 200, boxY, false);
    PointerTo(harness, boxX + 200, boxY, true);
    PointerTo(harness, boxX, boxY);
    PointerTo(harness, boxX, boxY, false);
    EXPECT_EQ(Value(kzl::Slot(boxes[0], var::_state)).Real(), 1) << "released off it, pressed off it";
    PointerTo(harness, boxX, boxY, true);
    PointerTo(harness, boxX, boxY, false);
    EXPECT_EQ(Value(kzl::Slot(boxes[0], var::_state)).Real(), 0) << "a click";

    // The handle lies at 100 + 230 = 330 for value 50; the pointer keeps to its band while dragging.
    const int handleY = kSliderY + kHandleHeight / 2 - 2;
    PointerTo(harness, 350, handleY, true);
    PointerTo(harness, 450, handleY);
    PointerTo(harness, 600, handleY);
    EXPECT_EQ(Value(kzl::Slot(sliders[0], var::_value)).Real(), 50) << "not before the release";
    PointerTo(harness, 600, handleY, false);
    PointerTo(harness, 700, 380, true);
    PointerTo(harness, 700, 380, false);
    EXPECT_EQ(Value(kzl::Slot(sliders[0], var::_value)).Real(), 100);
    const std::string log = harness.ConsoleLog();
    EXPECT_EQ(Occurrences(log, "setting "), 2u) << log;
    EXPECT_EQ(Occurrences(log, "setting 4 0"), 1u) << log;
    EXPECT_EQ(Occurrences(log, "setting 9 100"), 1u) << log;
    if (!GR_DeviceExists()) {
        EXPECT_EQ(harness.End(), 0);
        GTEST_SKIP() << "no OpenGL device";
    }
    // The handle's left edge at 560, the fill from 105 to 565.
    const struct {
        const char* what;
        int32_t x, y;
        uint32_t colour;
    } pixels[] = {
        {"the track left of the fill", kSliderX + 2, kSliderY + 30, kTrackGrey},
        {"the fill, where the handle was", 340, kSliderY + 30, kFillBlue},
        {"the fill near the track's end", 560, kSliderY + 30, kFillBlue},
        {"the track past the fill", 580, kSliderY + 30, kTrackGrey},
        {"the handle", 580, kSliderY + 10, kHandleRestingRed},
        {"the handle's top, above the track", 580, kSliderY - 4, kHandleRestingRed},
    };
    for (const auto& p : pixels)
        EXPECT_TRUE(NearColour(PixelAt(p.x, p.y), p.colour)) << p.what << ": " << std::hex << PixelAt(p.x, p.y);
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace setting_widgets_run_test
