// The scroll box in a headless run: a window holding a box 300 high at (100, 100) with a scroll step of 60. Ten
// labels 60 apart (each also 20 further right than the one above it, drawn in a font whose one glyph is a solid
// block) scroll three steps under three wheel turns; icon buttons, one inside the box and one wholly below it, answer
// a click only where they show.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/link_rows.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/pushed_input.h"
#include "game/testing/room_and_objects.h"
#include "game/testing/room_instances.h"
#include "game/testing/unpaced_frames.h"
#include "game/utility/with_each.h"
#include "game/widgets/icon_button.h"
#include "game/widgets/labels.h"
#include "game/widgets/scroll_box.h"
#include "game/widgets/testing/widget_run_game.h"
#include "game/widgets/widget_creation.h"
#include "game/widgets/window_widget.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "shell/testing/runner_harness.h"

namespace scroll_box_run_test {

using game_testing::PixelAt;
using widgets_testing::Occurrences;
using kzl::Value;

// RGBA bytes in memory.
constexpr uint32_t kBlackPixel = 0xFF000000u;
constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;
// Read as a little-endian word, the highest byte is alpha and the lowest red: this one is stored
// as 00 00 FF FF, blue.
constexpr uint32_t kIconBlue = 0xFFFF0000u;
constexpr uint32_t kHandleGreen = 0xFF00FF00u;
constexpr uint32_t kTrackGrey = 0xFF808080u;

constexpr int32_t kRoomWidth = 640, kRoomHeight = 600;
constexpr int32_t kBoxX = 100, kBoxY = 100, kBoxWidth = 300, kBoxHeight = 300, kScrollStep = 60;
// Icon, handle and track take 32 + 16 + 16 = 64 pixels side by side, the whole width of the page.
constexpr int32_t kIconSize = 32, kHandleWidth = 16, kHandleHeight = 32, kTrackHeight = 64, kPageSize = 64;
constexpr int kLabels = 10;
// The rise equals the scroll step, so one step moves the content by exactly one label.
constexpr int32_t kLabelRise = 60, kLabelShift = 20;
constexpr int kCallbackScript = 0;
// Relative to the box: 400 lies beyond its height of 300, yet 100 + 400 is still inside the room's
// 600, so a click can land there.
constexpr int32_t kShownButtonY = 40, kHiddenButtonY = 400, kButtonX = 20;

// What the room's creation code puts in the box.
enum class BoxContent { kLabels, kButtons };
// Each test sets this before it starts the harness, since the room's creation code reads it
// through FillBox.
BoxContent Content = BoxContent::kLabels;

// Called with the box as self, so the widgets go into the box and their coordinates count from its
// corner.
void FillBox(kzl::Scope& box) {
    if (Content == BoxContent::kLabels) {
        for (int i = 0; i < kLabels; ++i) {
            kzl::CallScript(box, kzl_Script_lightui_create_label, kLabelShift * i, kLabelRise * i, "A", 1);
        }
        return;
    }
    // The numbers 1 and 2 tell the buttons apart in the log: a click on this one is logged as
    // "clicked 1".
    kzl::CallScript(box, kzl_Script_lightui_create_icon_button, kButtonX, kShownButtonY, 0, 0, 1, kCallbackScript);
    kzl::CallScript(box, kzl_Script_lightui_create_icon_button, kButtonX, kHiddenButtonY, 0, 0, 2, kCallbackScript);
}

// Each container is created before its content, which is then made in a scope run as that
// container: window, box, widgets. Object 0 is the input object, whose begin step supplies the
// pointer state that the widgets' steps read.
void RoomCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Room_room0_Create");
    s.Global(var::CfgSound) = 0;
    kzl::CallScript(s, kzl_Script_instance_create, 0, 0, 0);
    const Value window = kzl::CallScript(s, kzl_Script_lightui_create_window, 0, 0, kRoomWidth, kRoomHeight, "", 0);
    WithEach(s, window, "kzl_Room_room0_Create", [](kzl::Scope& w) {
        const Value box = kzl::CallScript(w, kzl_Script_lightui_create_scroll_box, kBoxX, kBoxY, kBoxWidth,
                                          kBoxHeight, kScrollStep);
        WithEach(w, box, "kzl_Room_room0_Create", FillBox);
    });
}

// Row order matters, as the data file names code by its row: 0 is the room's creation code, 1 the
// input step, 2 ClickLog, 3 and 4 the window, 5 to 9 the icon button, 10 to 12 the label, 13 to 19
// the scroll box, 20 and 21 its wrapper. A row inserted in between shifts the ones after it, and
// the numbers in ScrollBoxGame must follow.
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
    CODE_ROW(kzl_Object_obj_lightui_label_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_label_Step_0),
    CODE_ROW(kzl_Object_obj_lightui_label_Draw_0),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_Step_0),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_Draw_0),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_Mouse_60),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_Mouse_61),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_KeyRelease_38),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_KeyRelease_40),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_dummy_Create_0),
    CODE_ROW(kzl_Object_obj_lightui_scroll_box_dummy_Step_0),
};

// Page 0: the icon (blue), the handle (green) and the track (grey) side by side; page 1: the glyph, a white block.
std::vector<uint8_t> ScrollBoxPage() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kPageSize * kPageSize), 0u);
    for (int32_t y = 0; y < kPageSize; ++y) {
        for (int32_t x = 0; x < kPageSize; ++x) {
            uint32_t& pixel = pixels[static_cast<size_t>(y * kPageSize + x)];
            // The branches depend on their order: the track takes the columns from 48 on for the
            // full height, the handle columns 32 to 47 of the top 32 rows, and so the icon's test
            // needs no column. What is left below them stays transparent.
            if (x >= kIconSize + kHandleWidth) pixel = kTrackGrey;
            else if (y < kHandleHeight && x >= kIconSize) pixel = kHandleGreen;
            else if (y < kIconSize) pixel = kIconBlue;
        }
    }
    uint32_t size = 0;
    // The encoder's block has to be freed here, so its bytes are copied into the vector first.
    uint8_t* block = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), kPageSize, kPageSize, size);
    const std::vector<uint8_t> png(block, block + size);
    MemoryManager::Free(block);
    return png;
}

datafile::SpriteInfo PageSprite(const char* name, int32_t width, int32_t height, datafile::Mark entry) {
    datafile::SpriteInfo sprite;
    sprite.name = name;
    sprite.width = width;
    sprite.height = height;
    sprite.frames = {entry};
    return sprite;
}

// Gives the events consecutive code rows from first on, so the kinds must be listed in the order
// of their rows: three kinds from 10 take rows 10, 11 and 12.
std::vector<datafile::ObjectEvent> Events(std::initializer_list<std::pair<int32_t, int32_t>> kinds, int32_t first) {
    std::vector<datafile::ObjectEvent> events;
    for (const auto& [type, subtype] : kinds) events.push_back(datafile::ObjectEvent{type, subtype, first++});
    return events;
}

std::vector<uint8_t> ScrollBoxGame() {
    TestGame game;
    game.header.roomOrder = {0};
    game.header.windowWidth = kRoomWidth;
    game.header.windowHeight = kRoomHeight;
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, game.header);
    // These marks tie the sprites and the font to their page regions, so the entries are written
    // before both: 0 is the icon, 1 the handle, 2 the track, 3 the glyph.
    const std::vector<datafile::Mark> entries = datafile::WriteTexturePageEntries(
        writer,
        {{0, 0, kIconSize, kIconSize, 0, 0, kIconSize, kIconSize, kIconSize, kIconSize, 0},
         {kIconSize, 0, kHandleWidth, kHandleHeight, 0, 0, kHandleWidth, kHandleHeight, kHandleWidth, kHandleHeight, 0},
         {kIconSize + kHandleWidth, 0, kHandleWidth, kTrackHeight, 0, 0, kHandleWidth, kTrackHeight, kHandleWidth,
          kTrackHeight, 0},
         widgets_testing::BlockGlyphEntry(1)});
    datafile::WriteTexturePages(
        writer, true,
        {{true, 0, ScrollBoxPage()}, {false, 0, widgets_testing::BlockGlyphPage()}});
    // The scroll box asks for its handle and track by fixed index, so the table reaches up to the
    // track and the slots not filled below stay empty.
    std::vector<std::optional<datafile::SpriteInfo>> sprites(sprites::spr_262_scroll_box_track + 1);
    sprites[0] = PageSprite("spr_icon", kIconSize, kIconSize, entries[0]);
    sprites[sprites::spr_261_scroll_box_handle] =
        PageSprite("spr_261_scroll_box_handle", kHandleWidth, kHandleHeight, entries[1]);
    sprites[sprites::spr_262_scroll_box_track] =
        PageSprite("spr_262_scroll_box_track", kHandleWidth, kTrackHeight, entries[2]);
    datafile::WriteSprites(writer, true, sprites);
    // Font 1, the labels' font, has one character: "A".
    widgets_testing::WriteBlockFonts(writer, game.header.formatVersion, entries[3]);

    game.objects.resize(objects::obj_lightui_window + 1);
    game.objects[0] = game_testing::TestObject("ObjInput", -1, -1, {datafile::ObjectEvent{EVENT_STEP, 1, 1}});
    game.objects[objects::obj_lightui_window] =
        game_testing::TestObject("obj_lightui_window", -1, -1, Events({{EVENT_CREATE, 0}, {EVENT_DRAW, 0}}, 3));
    game.objects[objects::obj_lightui_icon_button] = game_testing::TestObject(
        "obj_lightui_icon_button", -1, -1,
        Events({{EVENT_CREATE, 0}, {EVENT_STEP, 0}, {EVENT_ALARM, 0}, {EVENT_DRAW, 0}, {EVENT_DRAW, 73}}, 5));
    game.objects[objects::obj_lightui_label] = game_testing::TestObject(
        "obj_lightui_label", -1, -1, Events({{EVENT_CREATE, 0}, {EVENT_STEP, 0}, {EVENT_DRAW, 0}}, 10));
    // Mouse subtypes 60 and 61 are the wheel turned up and down; key codes 38 and 40 are the up
    // and down arrows.
    game.objects[objects::obj_lightui_scroll_box] =
        game_testing::TestObject("obj_lightui_scroll_box", -1, -1,
                                 Events({{EVENT_CREATE, 0},
                                         {EVENT_STEP, 0},
                                         {EVENT_DRAW, 0},
                                         {EVENT_MOUSE, 60},
                                         {EVENT_MOUSE, 61},
                                         {EVENT_KEY_RELEASE, 38},
                                         {EVENT_KEY_RELEASE, 40}},
                                        13));
    game.objects[objects::obj_lightui_scroll_box_dummy] = game_testing::TestObject(
        "obj_lightui_scroll_box_dummy", -1, -1, Events({{EVENT_CREATE, 0}, {EVENT_STEP, 0}}, 20));
    datafile::WriteObjectChunk(writer, game.header.formatVersion, game.objects);
    datafile::WriteScriptChunk(writer, {datafile::ScriptDefinition{"ClickLog", 2}});
    datafile::RoomInfo room = TestRoom("room0", {}, 100001);
    room.width = kRoomWidth;
    room.height = kRoomHeight;
    // A black room, so that a hidden widget's place reads as kBlackPixel.
    room.colour = 0;
    room.creationCode = 0;
    datafile::WriteRooms(writer, {room});
    return writer.Build();
}

void PushWheelDown() {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // In SDL a negative y is a turn towards the user, which reaches the box as Mouse_61.
    event.wheel.y = -1;
    game_testing::PushEvent(event);
}

// A press and release of the left button at (x, y), a few steps each.
void Click(RunnerHarness& harness, int x, int y) {
    game_testing::PushPointerTo(x, y);
    game_testing::PushButton(true, x, y);
    // The frames in between keep press and release in separate steps, so that a widget can see the
    // one before the other.
    harness.RunFrames(3);
    game_testing::PushButton(false, x, y);
    harness.RunFrames(3);
}

bool Visible(CInstance* instance) {
    kzl::Scope s(instance, instance, "test");
    return static_cast<bool>(s.Var(builtin_var::visible));
}

double Real(CInstance* instance, var::Slot slot) { return Value(kzl::Slot(instance, slot)).Real(); }

// Runs steps one at a time until done() holds, at most ten: input sent to the window reaches the game one step or a
// few after it arrives, as the window's events are taken.
template <typename Done>
bool StepUntil(RunnerHarness& harness, Done done) {
    for (int step = 0; step < 10 && !done(); ++step) harness.RunFrames(1);
    return done();
}

// Three wheel turns over the box, each taken in a step of its own, scroll it three steps; two steps after the third,
// label 3, once at 180, stands at the box's top edge and the labels above it are hidden. Releasing the up arrow then takes the content a step
// back and leaves the handle.
TEST(ScrollBoxRun, WheelTurnsScrollTheLabelsAndHideThoseAboveTheBox) {
    Content = BoxContent::kLabels;
    game_testing::RunFunctions = kFunctions;
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(ScrollBoxGame(), game_testing::RunLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(3);
    const std::vector<CInstance*> boxes = game_testing::InstancesOf(objects::obj_lightui_scroll_box);
    ASSERT_EQ(boxes.size(), 1u);
    CInstance* box = boxes[0];
    game_testing::PushPointerTo(kBoxX + 150, kBoxY + 150);
    // The wheel events test the pointer against UnivX and UnivY, so a turn taken before the move
    // has arrived would be ignored.
    ASSERT_TRUE(StepUntil(harness, [] { return Value(kzl::Slot(GlobalObject, var::UnivY)).Real() == kBoxY + 150; }));
    // A turn aims one step past the current position, which changes only in the box's step. Two
    // turns taken before the same step would therefore aim at the same place and count as one.
    for (int turn = 1; turn <= 3; ++turn) {
        PushWheelDown();
        ASSERT_TRUE(StepUntil(harness, [box, turn] { return Real(box, var::_scroll_step_current) == turn; })) << turn;
    }
    // The box hands its wrappers the position a step began with, so the labels trail the position
    // by a step or more.
    harness.RunFrames(2);
    const std::vector<CInstance*> labels = game_testing::InstancesOf(objects::obj_lightui_label);
    ASSERT_EQ(labels.size(), static_cast<size_t>(kLabels));
    for (int i = 0; i < kLabels; ++i) {
        // At position 3 the offset is -180. Label 7's top comes to 420 - 180 = 240, less than the
        // box's 300, while label 8's comes to exactly 300 and is out. Label 2 would have to be
        // taller than 60 to reach below the top edge.
        EXPECT_EQ(Visible(labels[static_cast<size_t>(i)]), i >= 3 && i <= 7) << "label at " << kLabelRise * i;
        // Hidden labels are still moved: label 0 stands at 100 - 180 = -80.
        EXPECT_EQ(Real(labels[static_cast<size_t>(i)], var::button_y), kBoxY + kLabelRise * (i - 3))
            << "label at " << kLabelRise * i;
    }
    // Ten sections with five in view leave five steps over 300 - 32 = 268 pixels, 53.6 each, which
    // puts the handle at about 100 + 3 * 53.6 = 260.8.
    const double handleTop = Real(box, var::slider_y);
    EXPECT_GT(handleTop, kBoxY);
    if (GR_DeviceExists()) {
        // A label's block where each would stand: label i at (100 + 20 i, 100 + 60 (i - 3)).
        const auto block = [](int i) { return PixelAt(kBoxX + kLabelShift * i + 5, kBoxY + kLabelRise * (i - 3) + 5); };
        EXPECT_EQ(block(3), kWhitePixel) << "label 3 at the box's top edge";
        EXPECT_EQ(block(7), kWhitePixel) << "label 7, the lowest shown";
        EXPECT_EQ(block(2), kBlackPixel) << "label 2, above the box";
        EXPECT_EQ(block(8), kBlackPixel) << "label 8, below the box";
        EXPECT_EQ(PixelAt(kBoxX + kBoxWidth + 8, static_cast<int32_t>(handleTop) + kHandleHeight / 2), kHandleGreen);
        // The track begins 5 pixels right of the handle's left edge and spans x 405 to 420, so 418
        // shows it clear of the handle's 400 to 415.
        EXPECT_EQ(PixelAt(kBoxX + kBoxWidth + 18, kBoxY + kBoxHeight - 8), kTrackGrey);
    }

    game_testing::PushKey(true, SDLK_UP);
    harness.RunFrames(1);
    // The scroll box answers the release and not the press, so the position changes only after
    // this event.
    game_testing::PushKey(false, SDLK_UP);
    ASSERT_TRUE(StepUntil(harness, [box] { return Real(box, var::_scroll_step_current) == 2; }));
    harness.RunFrames(2);
    // The key handler changes the position without setting _scrolled, so the box's step neither
    // derives a position from the handle nor snaps the handle to the new one.
    EXPECT_EQ(Real(box, var::slider_y), handleTop);
    EXPECT_TRUE(Visible(labels[2]));
    EXPECT_EQ(harness.ConsoleLog().find("ERROR"), std::string::npos) << harness.ConsoleLog();
    EXPECT_EQ(harness.End(), 0);
}

// The button inside the box calls back on a click; the one wholly below the box is hidden, and a click at its place
// does nothing.
TEST(ScrollBoxRun, OnlyTheButtonWithinTheBoxAnswersAClick) {
    Content = BoxContent::kButtons;
    game_testing::RunFunctions = kFunctions;
    const game_testing::UnpacedFrames unpaced;
    RunnerHarness harness(ScrollBoxGame(), game_testing::RunLink);
    ASSERT_TRUE(harness.Started()) << harness.ConsoleLog();
    harness.RunFrames(3);
    const int centre = kIconSize / 2;
    Click(harness, kBoxX + kButtonX + centre, kBoxY + kHiddenButtonY + centre);
    Click(harness, kBoxX + kButtonX + centre, kBoxY + kShownButtonY + centre);
    const std::string log = harness.ConsoleLog();
    // One line in all rules out an answer to the first click; the next check tells which button
    // gave it.
    EXPECT_EQ(Occurrences(log, "clicked "), 1u) << log;
    EXPECT_EQ(Occurrences(log, "clicked 1"), 1u) << log;
    const std::vector<CInstance*> buttons = game_testing::InstancesOf(objects::obj_lightui_icon_button);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(Visible(buttons[0]));
    EXPECT_FALSE(Visible(buttons[1]));
    if (GR_DeviceExists()) {
        EXPECT_EQ(PixelAt(kBoxX + kButtonX + centre, kBoxY + kShownButtonY + centre), kIconBlue);
        EXPECT_EQ(PixelAt(kBoxX + kButtonX + centre, kBoxY + kHiddenButtonY + centre), kBlackPixel);
    }
    EXPECT_EQ(harness.End(), 0);
}

}  // namespace scroll_box_run_test
