// The dialog box in headless runs: a dialog made by a room's instance shows its frame, the typed text in the text
// area, the finished icon and the portrait; its tables, size and end; and what it gives back when it goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "core/instance_id_map.h"
#include "core/testing/builtin_calls.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/link_rows.h"
#include "game/testing/coloured_sprite_game.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/room_instances.h"
#include "game/units/unit_member.h"
#include "game/widgets/dialog_box.h"
#include "game/widgets/tagged_text_layout.h"
#include "game_asset_indices.h"
#include "graphics/device.h"
#include "shell/frame_loop.h"
#include "shell/testing/runner_harness.h"
#include "sprites/sprite_table.h"

namespace dialog_box_run_test {

using game_testing::PaintedFrame;
using game_testing::PixelAt;
using kzl::Value;

// RGBA bytes in memory; all dark, so that only the text is light.
constexpr uint32_t kCorner = 0xFF303030u;
constexpr uint32_t kEdge = 0xFF602020u;
constexpr uint32_t kCentre = 0xFF400000u;
constexpr uint32_t kTypingIcon = 0xFF008000u;
constexpr uint32_t kFinishedIcon = 0xFF800000u;
constexpr uint32_t kPortrait = 0xFF000080u;
constexpr int kBoxX = 40;
constexpr int kBoxY = 30;
constexpr int kRoomSpeed = 60;

// What a test asks the creator to do in its Create, and what it saw there.
struct Order {
    std::vector<const char*> texts;  // one dialog at the box's place for each
    bool selfDestruct = false;
    int createdAndDestroyed = 0;  // dialogs made and destroyed at once
};
Order Ordered;
std::vector<double> Dialogs;
int SpritesBefore = 0, SpritesWhileMade = 0, SpritesAfter = 0;
int CharRuns = 0;

void CreatorCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTest_Create_0");
    s.Global(var::ViewWidth) = 1024;
    Dialogs.clear();
    for (const char* text : Ordered.texts) {
        const Value dialog = fn::instance_create_depth(s, kBoxX, kBoxY, 0, objects::ObjDialog);
        kzl::SetMember(dialog, var::_text, text);
        kzl::SetMember(dialog, var::_SelfDestruct, Ordered.selfDestruct);
        Dialogs.push_back(dialog.Real());
    }
    SpritesBefore = Sprite_CountLoaded();
    std::vector<Value> made;
    for (int i = 0; i < Ordered.createdAndDestroyed; ++i) {
        made.push_back(fn::instance_create_depth(s, 0, 0, 0, objects::ObjDialog));
    }
    SpritesWhileMade = Sprite_CountLoaded();
    for (const Value& dialog : made) fn::instance_destroy(s, dialog);
    SpritesAfter = Sprite_CountLoaded();
}

// The script at the portrait's index: no command, so it must never run.
TaggedValue& PortraitPlace(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    ++CharRuns;
    return result;
}

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjTest_Create_0", CreatorCreate, nullptr},
    CODE_ROW(kzl_Object_ObjDialog_PreCreate_0),
    CODE_ROW(kzl_Object_ObjDialog_Create_0),
    CODE_ROW(kzl_Object_ObjDialog_Step_0),
    CODE_ROW(kzl_Object_ObjDialog_Draw_0),
    CODE_ROW(kzl_Object_ObjDialog_Alarm_0),
    CODE_ROW(kzl_Object_ObjDialog_Destroy_0),
    CODE_ROW(kzl_Object_ObjDialog_Other_5),
    CODE_ROW(kzl_Object_ObjDialog_Other_3),
    {"kzl_Script_PortraitPlace", nullptr, PortraitPlace},
};

PaintedFrame Solid(uint32_t colour) { return {16, 16, std::vector<uint32_t>(16 * 16, colour)}; }

// A room of the size (the box needs 1000 x 150 to be seen whole) with the creator at (0, 0); the dialog's frame sprite has dark corners, edges and centre, the
// icons and the portrait are squares of their own colours, and the script table holds a script at the portrait's
// index.
std::vector<uint8_t> DialogGame(int32_t width, int32_t height) {
    std::vector<std::vector<PaintedFrame>> sprites(sprites::spr_301_dialog_finished_icon + 1, {Solid(0)});
    sprites[sprites::spr_298_dialog_frame] = {Solid(kCorner), Solid(kEdge),   Solid(kCorner),
                                              Solid(kEdge),   Solid(kCentre), Solid(kEdge),
                                              Solid(kCorner), Solid(kEdge),   Solid(kCorner)};
    sprites[sprites::spr_299_dialog_typing_icon] = {Solid(kTypingIcon)};
    sprites[sprites::spr_300_dialog_portrait] = {Solid(kPortrait)};
    sprites[sprites::spr_301_dialog_finished_icon] = {Solid(kFinishedIcon)};
    std::vector<std::optional<datafile::ObjectDefinition>> objects(objects::ObjDialog + 1);
    objects[0] = game_testing::TestObject(-1);
    datafile::ObjectDefinition dialog;
    dialog.name = "ObjDialog";
    dialog.sprite = -1;
    dialog.events = {{EVENT_PRE_CREATE, 0, 1}, {EVENT_CREATE, 0, 2}, {EVENT_STEP, 0, 3}, {EVENT_DRAW, 0, 4},
                     {EVENT_ALARM, 0, 5},      {EVENT_DESTROY, 0, 6}, {EVENT_OTHER, 5, 7}, {EVENT_OTHER, 3, 8}};
    objects[objects::ObjDialog] = dialog;
    game_testing::ColouredGameSpace space{width, height, {}, {}};
    space.scripts.resize(sprites::spr_300_dialog_portrait + 1);
    space.scripts[sprites::spr_300_dialog_portrait] = datafile::ScriptDefinition{"PortraitPlace", 9};
    return game_testing::PaintedSpriteGame(sprites, objects, 0, 0, space);
}

// Whether any pixel of the rectangle is light grey to white, as the core of a white glyph is.
bool AnyLight(int x1, int y1, int x2, int y2) {
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            const uint32_t pixel = PixelAt(x, y);
            if ((pixel & 0xFFu) > 0xC0u && ((pixel >> 8) & 0xFFu) > 0xC0u && ((pixel >> 16) & 0xFFu) > 0xC0u) {
                return true;
            }
        }
    }
    return false;
}

Value Get(double instance, var::Slot slot) { return kzl::Member(instance, slot); }

class DialogBoxRun : public testing::Test {
protected:
    // Frames run without waiting for their time: the end of a dialog is ten seconds of steps away.
    void SetUp() override {
        game_testing::RunFunctions = kFunctions;
        CharRuns = 0;
        frameLimitEnabled = false;
    }
    // The room is small where the test reads no pixel.
    void Start(Order order, bool seen = false) {
        Ordered = std::move(order);
        harness.emplace(seen ? DialogGame(1000, 150) : DialogGame(64, 48), game_testing::RunLink, std::vector<std::string>{"-headless"});
        ASSERT_TRUE(harness->Started()) << harness->ConsoleLog();
    }
    void TearDown() override {
        if (harness) harness->End();
        frameLimitEnabled = true;
    }
    static bool Lives(double dialog) { return Instance_FindById(static_cast<int32_t>(dialog)) != nullptr; }

    std::optional<RunnerHarness> harness;
};

TEST_F(DialogBoxRun, ADialogShowsItsFrameTheTypedTextTheFinishedIconAndThePortrait) {
    Start({{"Hello"}}, true);
    harness->RunFrames(10);
    ASSERT_EQ(Dialogs.size(), 1u);
    const double dialog = Dialogs[0];
    CInstance* instance = Instance_FindById(static_cast<int32_t>(dialog));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Get(dialog, var::_BoxWidth).Real(), 924);
    EXPECT_EQ(Get(dialog, var::_BoxHeight).Real(), 100);
    EXPECT_EQ(Get(dialog, var::_timeout).Real(), kRoomSpeed * 10);
    EXPECT_EQ(instance->depth, -10000000);
    // The first dialog makes white the colour of text without a colour tag.
    const Value colours(kzl::Slot(GlobalObject, var::CTB_Colors));
    EXPECT_EQ(core_testing::Call("ds_map_find_value", {core_testing::Arg(*colours.Raw()), "default"}).v.real,
              0xFFFFFF);
    if (!GR_DeviceExists()) GTEST_SKIP() << "no OpenGL device";
    EXPECT_EQ(Sprite_GetWidth(instance->spriteIndex), 924);
    EXPECT_EQ(Sprite_GetHeight(instance->spriteIndex), 100);
    const struct {
        int x, y;
        uint32_t colour;
    } pixels[] = {
        {kBoxX + 2, kBoxY + 2, kCorner},         {kBoxX + 400, kBoxY + 2, kEdge},
        {kBoxX + 921, kBoxY + 97, kCorner},      {kBoxX + 600, kBoxY + 60, kCentre},
        {kBoxX + 8, kBoxY + 20, kPortrait},      {kBoxX + 905, kBoxY + 80, kFinishedIcon},
        {kBoxX + 924, kBoxY + 50, 0xFF000000u},  {kBoxX + 400, kBoxY + 100, 0xFF000000u},
    };
    for (const auto& p : pixels) EXPECT_EQ(PixelAt(p.x, p.y), p.colour) << p.x - kBoxX << ", " << p.y - kBoxY;
    // The text starts at the text area's corner, 70 pixels in and 10 down.
    EXPECT_TRUE(AnyLight(kBoxX + 70, kBoxY + 10, kBoxX + 110, kBoxY + 30));
    EXPECT_FALSE(AnyLight(kBoxX + 20, kBoxY + 10, kBoxX + 70, kBoxY + 30));
    EXPECT_FALSE(AnyLight(kBoxX + 70, kBoxY, kBoxX + 110, kBoxY + 10));
}

TEST_F(DialogBoxRun, ACharTagShowsNoTextAndRunsNothing) {
    Start({{"[char:2]Hi"}});
    harness->RunFrames(4);
    ASSERT_EQ(Dialogs.size(), 1u);
    const Value message = Get(Dialogs[0], var::current_message);
    ASSERT_EQ(core_testing::Call("ds_list_size", {core_testing::Arg(*message.Raw())}).v.real, 2);
    std::vector<std::string> records;
    for (int i = 0; i < 2; ++i) {
        const core_testing::Result record =
            core_testing::Call("ds_list_find_value", {core_testing::Arg(*message.Raw()), i});
        const Value entry(&record.v);
        records.push_back(game_testing::Text(kzl::Element(entry, tagged_text::kKind)) + ":" +
                          game_testing::Text(kzl::Element(entry, tagged_text::IsWord(entry)
                                                                     ? tagged_text::kWordText
                                                                     : tagged_text::kCommandValue)));
    }
    EXPECT_EQ(records, (std::vector<std::string>{"char:2", "word:Hi"}));
    EXPECT_EQ(Get(Dialogs[0], var::current_word).Real(), 2);
    EXPECT_EQ(CharRuns, 0);
}

TEST_F(DialogBoxRun, WithSelfDestructSetTheDialogGoesAfterTenSecondsOfSteps) {
    Start({{"Hello", "Hello"}, true});
    ASSERT_EQ(Dialogs.size(), 2u);
    kzl::SetMember(Dialogs[1], var::_SelfDestruct, false);
    harness->RunFrames(kRoomSpeed * 10 - 1);
    EXPECT_TRUE(Lives(Dialogs[0]));
    harness->RunFrames(1);
    EXPECT_FALSE(Lives(Dialogs[0]));
    harness->RunFrames(kRoomSpeed);
    EXPECT_TRUE(Lives(Dialogs[1]));
}

TEST_F(DialogBoxRun, DialogsDestroyedGiveTheirFrameSpritesBack) {
    Start({{}, false, 20});
    EXPECT_EQ(SpritesWhileMade, SpritesBefore + 20);
    EXPECT_EQ(SpritesAfter, SpritesBefore);
}

}  // namespace dialog_box_run_test
