// The buttons in a headless run: a window holding an icon button, whose callback writes its id to the log, and a
// menu button captioned in a font whose one glyph is a solid block. A click at the icon button's centre, sent to the
// window as the platform would, calls back once; the frame shown holds the menu button's caption over its shadow,
// two pixels lower, on the green of its bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/link_rows.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/room_instances.h"
#include "game/testing/unpaced_frames.h"
#include "game/utility/with_each.h"
#include "game/widgets/icon_button.h"
#include "game/widgets/menu_button.h"
#include "game/widgets/testing/widget_run_game.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/window_widget.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace widget_buttons_run_test {

using game_testing::PixelAt;
using widgets_testing::Occurrences;
using kzl::Value;

// RGBA bytes in memory.
constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;
// With the lowest byte first, these are 00 FF 00 FF: opaque green.
constexpr uint32_t kBarGreen = 0xFF00FF00u;
// Blue, although it looks like red at first sight: the bytes in memory are 00 00 FF FF.
constexpr uint32_t kIconBlue = 0xFFFF0000u;

constexpr int32_t kRoomWidth = 320, kRoomHeight = 240;
// The places of the two sprites in the list ButtonsGame writes; a change of order there must be
// made here too.
constexpr int32_t kIconSprite = 0, kBarSprite = 1;
constexpr int32_t kIconSize = 32;
constexpr int32_t kBarWidth = 240, kBarHeight = 48;
constexpr int16_t kGlyphWidth = widgets_testing::kBlockGlyphWidth;
// The place of ClickLog in the script chunk, not its row in kFunctions, which is 2. Zero is a real
// callback: the button's check turns away negative numbers alone.
constexpr int kCallbackScript = 0;
constexpr double kIconId = 7;
constexpr int32_t kIconX = 40, kIconY = 40;  // in the window, which stands at (0, 0)
constexpr int32_t kMenuX = 40, kMenuY = 120, kMenuWidth = 200;

// The room's creation code, code record 0. It builds the scene at run time, so the creation
// scripts are tested along with the button handlers.
void RoomCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_room0_Create");
    s.Global(var::CfgSound) = 0;
    // Object 0 is ObjInput, whose begin step must run in the room for the pushed pointer to reach
    // the globals the button step reads.
    kzl::CallScript(s, kzl_Script_instance_create, 0, 0, 0);
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, 0, 0, kRoomWidth, kRoomHeight, "", 0);
    // Run as the window, so that the creation scripts take the window as their caller and link
    // both buttons to it as children.
    WithEach(s, window, "kzl_Room_room0_Create", [](kzl::Scope& w) {
        kzl::CallScript(w, kzl_Script_lightui_create_icon_button, kIconX, kIconY, kIconSprite, 0, kIconId,
                        kCallbackScript);
        // The callback -4 is negative, so a release over this button would run nothing; the log
        // can hold clicks of the icon button alone.
        kzl::CallScript(w, kzl_Script_lightui_create_menu_button, kMenuX, kMenuY, kMenuWidth, "A", 8, -4);
    });
}

// A row's place is its code record, the number the game data refers to: 0 is the room's creation
// code, 1 the input step, 2 the script, 3 and 4 the window, 5 to 9 the icon button, 10 to 14 the
// menu button. A row put in the middle shifts every number after it.
constexpr CompiledFunction kFunctions[] = {
    {"kzl_Room_room0_Create", RoomCreate, nullptr},
    {"kzl_Object_ObjInput_Step_1", widgets_testing::UniversalInputBeginStep, nullptr},
    {"kzl_Script_ClickLog", nullptr, widgets_testing::ClickLog},
    CODE_ROW(kzl_Object_obj_lightui_window_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_window_Draw_0),
    CODE_ROW(kzl_Object_obj_lightui_icon_button_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_icon_button_Step_0),
    CODE_ROW(kzl_Object_obj_lightui_icon_button_Alarm_0),
    CODE_ROW(kzl_Object_obj_lightui_icon_button_Draw_0),
    CODE_ROW(kzl_Object_obj_lightui_icon_button_Draw_73),
    CODE_ROW(kzl_Object_obj_lightui_menu_button_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_menu_button_Step_0),
    CODE_ROW(kzl_Object_obj_lightui_menu_button_Alarm_0),
    CODE_ROW(kzl_Object_obj_lightui_menu_button_Draw_0),
    CODE_ROW(kzl_Object_obj_lightui_menu_button_Draw_73),
};

// The events of a button object, its handlers from code record first on.
std::vector<datafile::ObjectEvent> ButtonEvents(int32_t first) {
    // The order must match a button's rows in kFunctions: Create, Step, Alarm, Draw, Draw 73. With
    // first = 5 the last of them is record 9, with first = 10 it is record 14.
    return {datafile::ObjectEvent{EVENT_CREATE, 0, first}, datafile::ObjectEvent{EVENT_STEP, 0, first + 1},
            datafile::ObjectEvent{EVENT_ALARM, 0, first + 2}, datafile::ObjectEvent{EVENT_DRAW, 0, first + 3},
            datafile::ObjectEvent{EVENT_DRAW, 73, first + 4}};
}

// Page 0: the icon (blue) above the bar (green); page 1: the glyph, a solid white block.
std::vector<uint8_t> ButtonsGame() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kBarWidth * (kIconSize + kBarHeight)), 0u);
    for (int32_t y = 0; y < kIconSize + kBarHeight; ++y) {
        for (int32_t x = 0; x < kBarWidth; ++x) {
            uint32_t& pixel = pixels[static_cast<size_t>(y * kBarWidth + x)];
            if (y >= kIconSize)
                pixel = kBarGreen;
            else if (x < kIconSize)
                pixel = kIconBlue;
        }
    }
    uint32_t size = 0;
    uint8_t* block =
        PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), kBarWidth, kIconSize + kBarHeight, size);
    const std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);

    TestGame game;
    game.header.roomOrder = {0};
    game.header.windowWidth = kRoomWidth;
    game.header.windowHeight = kRoomHeight;
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    // The marks come back in the order of the entries: 0 the icon, 1 the bar, 2 the glyph. The
    // bar's entry starts at row 32, right below the icon.
    const std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(
        writer, {{0, 0, kIconSize, kIconSize, 0, 0, kIconSize, kIconSize, kIconSize, kIconSize, 0},
                 {0, kIconSize, kBarWidth, kBarHeight, 0, 0, kBarWidth, kBarHeight, kBarWidth, kBarHeight, 0},
                 widgets_testing::BlockGlyphEntry(1)});
    datafile::WriteTexturePages(
        writer, true,
        {{true, 0, png}, {false, 0, widgets_testing::BlockGlyphPage()}});
    datafile::SpriteInfo icon;
    icon.name = "spr_icon";
    icon.width = icon.height = kIconSize;
    icon.frames = {entries[0]};
    datafile::SpriteInfo bar;
    bar.name = "spr_bar";
    bar.width = kBarWidth;
    bar.height = kBarHeight;
    bar.frames = {entries[1]};
    datafile::WriteSprites(writer, true, {icon, bar});
    // Font 1, the captions' font, has one character: "A".
    widgets_testing::WriteBlockFonts(writer, game.header.formatVersion, entries[2]);

    // The creation scripts use the object indices of the game's own tables, so the list reaches up
    // to the window's index, and both buttons must have lower ones. The places not filled below
    // stay default objects.
    game.objects.resize(objects::obj_lightui_window + 1);
    game.objects[0] = game_testing::TestObject("ObjInput", -1, -1, {datafile::ObjectEvent{EVENT_STEP, 1, 1}});
    game.objects[objects::obj_lightui_window] =
        game_testing::TestObject("obj_lightui_window", -1, -1,
                                 {datafile::ObjectEvent{EVENT_CREATE, 0, 3}, datafile::ObjectEvent{EVENT_DRAW, 0, 4}});
    game.objects[objects::obj_lightui_icon_button] =
        game_testing::TestObject("obj_lightui_icon_button", -1, -1, ButtonEvents(5));
    game.objects[objects::obj_lightui_menu_button] =
        game_testing::TestObject("obj_lightui_menu_button", -1, kBarSprite, ButtonEvents(10));
    datafile::WriteObjectChunk(writer, game.header.formatVersion, game.objects);
    datafile::WriteScriptChunk(writer, {datafile::ScriptDefinition{"ClickLog", 2}});
    datafile::RoomInfo room = TestRoom("room0", {}, 100001);
    room.width = kRoomWidth;
    room.height = kRoomHeight;
    room.colour = 0;
    room.creationCode = 0;
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

// The rows of one column from top to bottom, by colour.
std::vector<uint32_t> Column(int32_t x, int32_t top, int32_t bottom) {
    std::vector<uint32_t> rows;
    for (int32_t y = top; y < bottom; ++y) rows.push_back(PixelAt(x, y));
    return rows;
}

TEST(WidgetButtonsRun, AClickCallsBackOnceAndTheCaptionSitsOverItsShadow) {
    game_testing::RunFunctions = kFunctions;
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(ButtonsGame(), game_testing::RunLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    // A child widget is hidden until its first step places it, so the buttons need some frames
    // before a click can land.
    harness.RunFrames(2);
    const int centreX = kIconX + kIconSize / 2, centreY = kIconY + kIconSize / 2;
    game_testing::PushPointerTo(centreX, centreY);
    game_testing::PushButton(true, centreX, centreY);
    harness.RunFrames(3);
    game_testing::PushButton(false, centreX, centreY);
    harness.RunFrames(3);
    const std::string log = harness.ConsoleLog();
    // The first count rules out a second call with whatever id; the next one shows that the call
    // carried `_id` 7.
    EXPECT_EQ(Occurrences(log, "clicked "), 1u) << log;
    EXPECT_EQ(Occurrences(log, "clicked 7"), 1u) << log;

    const std::vector<CInstance*> menus = game_testing::InstancesOf(objects::obj_lightui_menu_button);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(Value(kzl::Slot(menus[0], var::press_offset)).Real(), 0);
    if (!GR_DeviceExists()) {
        EXPECT_EQ(harness.End(), 0);
        GTEST_SKIP() << "no OpenGL device";
    }
    // Down the middle of the caption: green bar, the white block, two rows of shadow, green again.
    const int32_t captionX = kMenuX + (kMenuWidth - kGlyphWidth) / 2 + kGlyphWidth / 2;
    // With an even glyph width the column is x = 40 + 100 = 140, the middle of the button; its
    // rows are 120 to 167.
    const std::vector<uint32_t> column = Column(captionX, kMenuY, kMenuY + kBarHeight);
    // firstWhite starts past the end, so a column without white leaves it at 48 and fails the
    // check for a caption.
    size_t firstWhite = column.size(), lastWhite = 0;
    for (size_t y = 0; y < column.size(); ++y) {
        if (column[y] != kWhitePixel) continue;
        firstWhite = std::min(firstWhite, y);
        lastWhite = y;
    }
    ASSERT_LT(firstWhite, column.size()) << "no caption";
    for (size_t y = firstWhite; y <= lastWhite; ++y) EXPECT_EQ(column[y], kWhitePixel) << "caption row " << y;
    // These two stop the test before an index leaves the column: firstWhite - 1 would wrap round
    // at 0, and lastWhite + 3 is the lowest row read.
    ASSERT_GT(firstWhite, 0u);
    ASSERT_LT(lastWhite + 3, column.size());
    EXPECT_EQ(column[firstWhite - 1], kBarGreen) << "above the caption";
    // The shadow's exact colour is left open: it must differ from both the bar and the caption.
    // Two of its rows show, as the caption covers the rest.
    for (size_t y : {lastWhite + 1, lastWhite + 2}) {
        EXPECT_NE(column[y], kBarGreen) << "shadow row " << y - lastWhite;
        EXPECT_NE(column[y], kWhitePixel) << "shadow row " << y - lastWhite;
    }
    EXPECT_EQ(column[lastWhite + 3], kBarGreen) << "below the shadow";
    EXPECT_EQ(PixelAt(centreX, kIconY + 2), kIconBlue) << "the icon button at rest";
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace widget_buttons_run_test
