// The tooltip in a headless run: a widget that asks for it while the pointer is over its mask gets the box drawn
// above and right of the pointer in the same frame, and the frame after the pointer leaves shows none.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/link_rows.h"
#include "game/shell/universal_input.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/pushed_input.h"
#include "game/testing/unpaced_frames.h"
#include "game/widgets/tooltip.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"

namespace tooltip_run_test {

using game_testing::PixelAt;
using kzl::Value;

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr int32_t kTooltipObject = 1;
constexpr int32_t kTooltipId = 100001;  // the room's first instance

// The widget: a 64 x 64 mask (the 16 x 16 block scaled by 4) at (100, 120). It takes the pointer in its Begin Step
// and asks for the tooltip in its Draw while the pointer is over it; it draws nothing of its own.
void WidgetCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Create_0");
    s.Global(var::ToolTipInst) = kTooltipId;
}

void WidgetBeginStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Step_1");
    kzl::CallScript(s, kzl_Script_MainSetUnivInput);
}

void WidgetDraw(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Draw_0");
    if (fn::position_meeting(s, s.Global(var::UnivX), s.Global(var::UnivY), s.Var(builtin_var::id))) {
        kzl::CallScript(s, kzl_Script_ShowTooltip, s.Global(var::UnivX), s.Global(var::UnivY), " Options ");
    }
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjTest_Create_0", WidgetCreate, nullptr},
    {"kzl_Object_ObjTest_Step_1", WidgetBeginStep, nullptr},
    {"kzl_Object_ObjTest_Draw_0", WidgetDraw, nullptr},
    CODE_ROW(kzl_Object_ObjToolTip_Create_0),
    CODE_ROW(kzl_Object_ObjToolTip_Step_1),
    CODE_ROW(kzl_Object_ObjToolTip_Draw_73),
};

// A black room shown 1:1 through view 0, the tooltip placed first and the widget after it.
std::vector<uint8_t> TooltipGame() {
    TestGame game;
    game.header.roomOrder = {0};
    game.header.windowWidth = kWidth;
    game.header.windowHeight = kHeight;
    datafile::ObjectDefinition widget;
    widget.name = "ObjTest";
    widget.sprite = 0;
    widget.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 0}, datafile::ObjectEvent{EVENT_STEP, 1, 1},
                     datafile::ObjectEvent{EVENT_DRAW, 0, 2}};
    datafile::ObjectDefinition tooltip;
    tooltip.name = "ObjToolTip";
    tooltip.events = {datafile::ObjectEvent{EVENT_CREATE, 0, 3}, datafile::ObjectEvent{EVENT_STEP, 1, 4},
                      datafile::ObjectEvent{EVENT_DRAW, 73, 5}};
    game.objects = {widget, tooltip};
    datafile::RoomInfo room = TestRoom("room0", {kTooltipObject, 0}, kTooltipId);
    room.width = kWidth;
    room.height = kHeight;
    room.colour = 0;
    room.viewsEnabled = true;
    datafile::RoomViewInfo view;
    view.visible = true;
    view.width = view.portWidth = kWidth;
    view.height = view.portHeight = kHeight;
    room.views = {view};
    room.instances[1].x = 100;
    room.instances[1].y = 120;
    room.instances[1].xscale = room.instances[1].yscale = 4;
    return TestGame_BuildWithBlockSprite(game, room);
}

// The colour of a pixel without its alpha byte, as 0xBBGGRR.
uint32_t Rgb(uint32_t pixel) { return pixel & 0x00FFFFFFu; }

// The box at alpha 0.8 over black: the outline silver, the fill shaded from silver at the edge to yellow inside.
constexpr uint32_t kShownSilver = 0x9A9A9Au;

TEST(TooltipRun, TheBoxShowsAboveAndRightOfThePointerOnlyWhileAWidgetAsks) {
    game_testing::RunFunctions = kFunctions;
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(TooltipGame(), game_testing::RunLink, {"-headless"});
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    const int px = 130, py = 150;  // over the widget, away from the view's edges
    // The outline one pixel outside the box's left edge (2 right of the pointer), the fill just above its bottom
    // edge (5 above the pointer) and well inside it, and the black just outside the outline on both sides.
    const struct {
        int x, y;
    } probes[] = {{px + 1, py - 15}, {px + 20, py - 6}, {px + 60, py - 10}, {px, py - 15}, {px + 20, py - 2}};
    const auto read = [&] {
        std::vector<uint32_t> colours;
        for (const auto& p : probes) colours.push_back(Rgb(PixelAt(p.x, p.y)));
        return colours;
    };
    game_testing::PushPointerTo(px, py);
    harness.RunFrames(3);
    const bool drawn = GR_DeviceExists();
    const std::vector<uint32_t> shown = drawn ? read() : std::vector<uint32_t>{};
    game_testing::PushPointerTo(px, 30);  // off the widget
    harness.RunFrames(2);
    const std::vector<uint32_t> after = drawn ? read() : std::vector<uint32_t>{};
    EXPECT_EQ(harness.End(), 0);
    if (!drawn) GTEST_SKIP() << "no OpenGL device";
    EXPECT_EQ(shown[0], kShownSilver);
    const auto red = [](uint32_t c) { return c & 0xFFu; };
    const auto blue = [](uint32_t c) { return c >> 16; };
    EXPECT_GT(red(shown[1]), 0x70u) << std::hex << shown[1];  // greyish near the edge
    EXPECT_GT(blue(shown[1]), 0x70u) << std::hex << shown[1];
    EXPECT_GT(red(shown[2]), blue(shown[2]) + 0x30u) << std::hex << shown[2];  // yellow further in
    EXPECT_EQ(shown[3], 0u);
    EXPECT_EQ(shown[4], 0u);
    EXPECT_EQ(after, std::vector<uint32_t>(std::size(probes), 0u));
}

}  // namespace tooltip_run_test
