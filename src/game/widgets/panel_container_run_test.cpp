// The paged panel container in a headless run: a window at (0, 0) holds a panel container of two pages with a level
// tile on each, at different places, each reporting its _id to a script that writes it to the log. Mouse input is
// sent to the window as the platform would: a click on the next arrow (the pointer there a step before the press, as
// the global mouse events see the hover of the step before), then a click on the second page's tile. The log holds
// that tile's id alone, and the frame shown has the second page's tile and not the first's.
#include <gtest/gtest.h>

#include <cstdint>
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
#include "game/widgets/level_button.h"
#include "game/widgets/panel_container.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/window_widget.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace panel_container_run_test {

using game_testing::PaintedFrame;
using game_testing::PixelAt;
using kzl::Value;

// RGBA bytes in memory.
constexpr uint32_t kTileGreen = 0xFF00FF00u;
constexpr uint32_t kArrowRed = 0xFF0000FFu;
constexpr uint32_t kRoomBlack = 0xFF000000u;

constexpr int32_t kRoomWidth = 640, kRoomHeight = 480;
constexpr int32_t kTileSize = 96, kArrowSize = 32;
constexpr int kLogScript = 0;
// The pages cover (30, 50), 578 x 330; the next arrow stands at (617, 199).
constexpr int32_t kPagesX = 30, kPagesY = 50;
constexpr int32_t kNextArrowX = 617, kNextArrowY = 199;
// Each page's tile, placed in its page.
constexpr int32_t kFirstTileX = 10, kSecondTileX = 200, kTileY = 10;

TaggedValue& TileLog(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_TileLog");
    fn::show_debug_message(s, Value("tile ") + fn::string(s, kzl::Argument(argc, args, 0)));
    return result;
}

void InputCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInput_Create_0");
    s.Global(var::CfgSound) = 0;
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, 0, 0, kRoomWidth, kRoomHeight, "", 0);
    WithEach(s, window, "kzl_Object_ObjInput_Create_0", [](kzl::Scope& w) {
        const Value pages = kzl::CallScript(w, kzl_Script_lightui_create_panel_container);
        WithEach(w, pages, "kzl_Object_ObjInput_Create_0", [](kzl::Scope& p) {
            const int32_t tileX[] = {kFirstTileX, kSecondTileX};
            for (int page = 0; page < 2; ++page) {
                const Value panel = kzl::CallScript(p, kzl_Script_lightui_create_panel, 0);
                WithEach(p, panel, "kzl_Object_ObjInput_Create_0", [&](kzl::Scope& q) {
                    kzl::CallScript(q, kzl_Script_lightui_create_level_button, tileX[page], kTileY, 0, false, "",
                                    100 + page, kLogScript);
                });
            }
        });
    });
}

void InputBeginStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjInput_Step_1");
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjInput_Create_0", InputCreate, nullptr},
    {"kzl_Object_ObjInput_Step_1", InputBeginStep, nullptr},
    {"kzl_Script_TileLog", nullptr, TileLog},
    CODE_ROW(kzl_Object_obj_lightui_window_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_window_Draw_0),
    CODE_ROW(kzl_Object_obj_lightui_panel_container_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_panel_container_Step_0),
    CODE_ROW(kzl_Object_obj_lightui_panel_container_Mouse_53),
    CODE_ROW(kzl_Object_obj_lightui_panel_container_Mouse_56),
    CODE_ROW(kzl_Object_obj_lightui_panel_container_Draw_0),
    CODE_ROW(kzl_Object_obj_lightui_panel_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_panel_Step_0),
    CODE_ROW(kzl_Object_obj_lightui_level_button_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_level_button_Step_0),
    CODE_ROW(kzl_Object_obj_lightui_level_button_Draw_0),
};

PaintedFrame Solid(int32_t size, uint32_t colour) {
    return {size, size, std::vector<uint32_t>(static_cast<size_t>(size * size), colour)};
}

std::vector<uint8_t> PagedGame() {
    std::vector<std::vector<PaintedFrame>> sprites(sprites::spr_260_panel_container_navigation_a + 1);
    sprites[sprites::spr_256_level_tile] = {Solid(kTileSize, kTileGreen)};
    sprites[sprites::spr_260_panel_container_navigation_a] = {Solid(kArrowSize, kArrowRed),
                                                              Solid(kArrowSize, kArrowRed)};
    std::vector<std::optional<datafile::ObjectDefinition>> objects(objects::obj_lightui_window + 1);
    objects[0] = game_testing::TestObject(
        "ObjInput", -1, -1, {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 1, 1}});
    objects[objects::obj_lightui_window] =
        game_testing::TestObject("obj_lightui_window", -1, -1,
                                 {datafile::ObjectEvent{EVENT_CREATE, 0, 3}, datafile::ObjectEvent{EVENT_DRAW, 0, 4}});
    objects[objects::obj_lightui_panel_container] =
        game_testing::TestObject("obj_lightui_panel_container", -1, -1,
                                 {datafile::ObjectEvent{EVENT_CREATE, 0, 5}, datafile::ObjectEvent{EVENT_STEP, 0, 6},
                                  datafile::ObjectEvent{EVENT_MOUSE, 53, 7}, datafile::ObjectEvent{EVENT_MOUSE, 56, 8},
                                  datafile::ObjectEvent{EVENT_DRAW, 0, 9}});
    objects[objects::obj_lightui_panel] = game_testing::TestObject(
        "obj_lightui_panel", -1, -1,
        {datafile::ObjectEvent{EVENT_CREATE, 0, 10}, datafile::ObjectEvent{EVENT_STEP, 0, 11}});
    objects[objects::obj_lightui_level_button] =
        game_testing::TestObject("obj_lightui_level_button", -1, -1,
                                 {datafile::ObjectEvent{EVENT_CREATE, 0, 12}, datafile::ObjectEvent{EVENT_STEP, 0, 13},
                                  datafile::ObjectEvent{EVENT_DRAW, 0, 14}});
    game_testing::ColouredGameSpace space;
    space.width = kRoomWidth;
    space.height = kRoomHeight;
    space.scripts = {datafile::ScriptDefinition{"TileLog", 2}};
    return game_testing::PaintedSpriteGame(sprites, objects, 0, 0, space);
}

// A left click at (x, y): the pointer there first, then the button down and up, each followed by two frames.
void ClickAt(RunnerHarness& harness, int x, int y) {
    game_testing::PushPointerTo(x, y);
    harness.RunFrames(2);
    game_testing::PushButton(true, x, y);
    harness.RunFrames(2);
    game_testing::PushButton(false, x, y);
    harness.RunFrames(2);
}

TEST(PanelContainerRun, TheNextArrowShowsTheSecondPageWhoseTileAloneAnswers) {
    game_testing::RunFunctions = kFunctions;
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(PagedGame(), game_testing::RunLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(2);
    const std::vector<CInstance*> containers = game_testing::InstancesOf(objects::obj_lightui_panel_container);
    ASSERT_EQ(containers.size(), 1u);
    ClickAt(harness, kNextArrowX + kArrowSize / 2, kNextArrowY + kArrowSize / 2);
    EXPECT_EQ(Value(kzl::Slot(containers[0], var::_current_panel)).Real(), 1);
    const int firstTileMiddle = kPagesX + kFirstTileX + kTileSize / 2;
    const int secondTileMiddle = kPagesX + kSecondTileX + kTileSize / 2;
    const int tileMiddleY = kPagesY + kTileY + kTileSize / 2;
    ClickAt(harness, firstTileMiddle, tileMiddleY);
    ClickAt(harness, secondTileMiddle, tileMiddleY);
    const std::string log = harness.ConsoleLog();
    EXPECT_EQ(log.find("tile 100"), std::string::npos) << log;
    EXPECT_NE(log.find("tile 101"), std::string::npos) << log;
    EXPECT_EQ(log.find("tile 101"), log.rfind("tile 101")) << log;
    if (!GR_DeviceExists()) {
        EXPECT_EQ(harness.End(), 0);
        GTEST_SKIP() << "no OpenGL device";
    }
    // The tile's tint is drawn over it at alpha 0.65, which leaves its colour but blends the frame's alpha.
    EXPECT_EQ(PixelAt(secondTileMiddle, tileMiddleY - 30) & 0x00FFFFFFu, kTileGreen & 0x00FFFFFFu)
        << "the second page's tile";
    EXPECT_EQ(PixelAt(firstTileMiddle, tileMiddleY - 30), kRoomBlack) << "where the first page's tile would be";
    EXPECT_EQ(PixelAt(kNextArrowX + 4, kNextArrowY + 8), kArrowRed) << "the next arrow";
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace panel_container_run_test
