/*
 * Checks the meter and the flash message in a small built world instead of the real game data. The
 * fixture fixes what the meter's line depends on: room, game state, room speed, average, view
 * corner and character width. A test fills the room, runs the meter's Draw End through Draw, and
 * compares the recorded calls with those Line works out. The flash tests call the script directly
 * and read the alarms of the controllers they create.
 */
#include "game/hud/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "core/testing/instance_world.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/frame_rate_display.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_builtin_variables.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace diagnostics_test {

using kzl::Value;

// View 0's top left corner, and the width of every character of the current font.
constexpr int kViewX = 300;
constexpr int kViewY = 40;
constexpr int kCharWidth = 7;

void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }
// The view stubs ignore their arguments, so the camera id 0 given by Camera has no influence on
// the corner.
void ViewX(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, kViewX); }
void ViewY(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, kViewY); }
void Camera(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 0); }
// Counts characters of the whole string, line breaks included: "a\r\nb" is 4 characters and so 28
// wide. A real font would measure the longest line instead.
void StringWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Answer(result, kCharWidth * static_cast<double>(std::string(Value_GetStringText(&args[0])).size()));
}

// The game objects the meter counts at their own indices (a child of each board parent beside it), the main
// controller, and one ObjFps made as its Create makes it, in the game room at speed 50 with the game ready and the
// meter switched on. View 0 stands at (300, 40); the draw colour and text are written down, not drawn.
class Diagnostics : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        // Adds objects until the index handed out reaches ObjParentUnit; the work is in the
        // condition, so the body is empty. The children follow, so they take none of the indices
        // filled here.
        while (world.AddObject() < objects::ObjParentUnit) {
        }
        unitChild = world.AddObject(objects::ObjParentUnit);
        blockChild = world.AddObject(objects::ObjParentBlock);
        decoChild = world.AddObject(objects::ObjParentDeco);
        kzl::Scope s(Self(), Self(), "test");
        // The colour tests are built around this 50: an average below it is slow, and 50 itself is
        // not.
        s.SetVar(builtin_var::room_speed, 50);
        run::currentRoomIndex = rooms::RoomGame;
        Global(var::DebugFPS) = 1;
        Global(var::GState) = 1;
        Global(var::DebugMsg) = "";
        fps = Create(objects::ObjFps);
        kzl_Object_ObjFps_Create_0(fps, fps);
        // Set after the Create event has run, so that the event cannot replace it with a starting
        // value.
        kzl::Slot(fps, var::_FpsAverage) = 60;
        // Fixed answers for the view and the text width let Line compute the expected position
        // exactly.
        view.Replace("view_get_camera", Camera);
        view.Replace("camera_get_view_x", ViewX);
        view.Replace("camera_get_view_y", ViewY);
        view.Replace("string_width", StringWidth);
    }
    void TearDown() override {
        // The room index is a global outside the fixture's world, so it is put back to -1 for the
        // next test.
        run::currentRoomIndex = -1;
        GameCodeTest::TearDown();
    }

    CInstance* Create(int object) {
        kzl::Scope s(Self(), Self(), "test");
        // The built-in answers an instance id; the lookup turns it into the pointer that the tests
        // need to reach slots and alarms.
        return Instance_FindById(Value_GetInt32(fn::instance_create_depth(s, 0, 0, 0, object).Raw()));
    }
    // Board objects as counted: units, blocks and decorations (half of each of the parent itself), and plain
    // instances until the room holds the total.
    void Fill(int units, int blocks, int decorations, int total) {
        const struct {
            int count, parent, child;
        } board[] = {{units, objects::ObjParentUnit, unitChild},
                     {blocks, objects::ObjParentBlock, blockChild},
                     {decorations, objects::ObjParentDeco, decoChild}};
        // Starts at 1 because the total shown by the meter includes the meter itself. Fill(3, 10,
        // 2, 75) makes 15 board objects, reaches 16, and adds 59 plain ones.
        int made = 1;  // the meter
        for (const auto& kind : board) {
            // Starts with the child, so a count of 1 makes a child and 3 makes child, parent,
            // child. The counts come out right only if instances of child objects are counted
            // under their parent.
            for (int i = 0; i < kind.count; ++i) Create(i % 2 == 0 ? kind.child : kind.parent);
            made += kind.count;
        }
        for (; made < total; ++made) Create(0);
    }
    // What the meter's Draw End draws.
    std::vector<std::string> Draw() {
        // The other built-ins are not recorded, and the calls come back in order, so a comparison
        // also proves that the colour is set before the text is drawn.
        game_testing::BuiltinRecorder recorder({"draw_set_colour", "draw_text"});
        kzl_Object_ObjFps_Draw_73(fps, fps);
        return recorder.Take();
    }
    static std::vector<std::string> Line(int colour, const std::string& text) {
        // The line is centred 512 pixels right of the view's corner. A text of 36 characters is
        // 252 wide, so it is drawn at x 300 + 512 - 126 = 686 and y 42.
        const int width = kCharWidth * static_cast<int>(text.size());
        return {"draw_set_colour(" + std::to_string(colour) + ")",
                "draw_text(" + std::to_string(kViewX + 512 - width / 2) + ", " + std::to_string(kViewY + 2) + ", \"" +
                    text + "\")"};
    }

    InstanceWorld world{var::kSlotCount};
    game_testing::RoomBuiltinVariables roomVariables;
    game_testing::ReplacedBuiltins view;
    int unitChild = 0, blockChild = 0, decoChild = 0;
    CInstance* fps = nullptr;
};

TEST_F(Diagnostics, TheMeterShowsTheAverageTheCountsAndTheFlashMessageInTheFastColour) {
    Fill(3, 10, 2, 75);
    Global(var::DebugMsg) = "hello";
    EXPECT_EQ(Draw(), Line(65280, "Fps:60 Un:3 Blk:10 Dec:2 All:75hello"));
    // A "#" in the message breaks the line; the width is measured on the broken text.
    Global(var::DebugMsg) = " a#b";
    // The broken text has 36 characters, 252 wide, and lands at x 686. Measured with the "#" still
    // in place it would be 35 characters, 245 wide, and land at 690.
    EXPECT_EQ(Draw(), Line(65280, "Fps:60 Un:3 Blk:10 Dec:2 All:75 a\r\nb"));
}

TEST_F(Diagnostics, TheColourTellsASlowFrameRateThenACrowdedRoom) {
    // Each limit is tried from both sides: 50 is not below the room speed but 49 is, and 75
    // instances are not crowded but 76 are. The last case is slow and crowded at once, and slow
    // wins.
    const struct {
        int total;
        double average;
        int colour;
    } cases[] = {{75, 50, 65280}, {76, 50, 65535}, {76, 60, 65535}, {75, 49, 255}, {90, 49.5, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.average);
        Fill(0, 0, 0, c.total);
        kzl::Slot(fps, var::_FpsAverage) = c.average;
        const std::vector<std::string> calls = Draw();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], "draw_set_colour(" + std::to_string(c.colour) + ")");
        kzl::Scope s(Self(), Self(), "test");
        // Fill made nothing but instances of object 0 here, so this leaves the meter alone and the
        // next case counts from 1 again.
        fn::instance_destroy(s, 0);
    }
}

TEST_F(Diagnostics, TheMeterDrawsOnlyWhileOnInTheReadyGameRoomWithAnAverage) {
    Fill(1, 1, 1, 10);
    // Shows that the meter draws with everything in order, so each silence below comes from the
    // one condition changed.
    ASSERT_EQ(Draw().size(), 2u);
    const struct {
        const char* what;
        var::Slot global;
        double value;
    } globals[] = {{"switched off", var::DebugFPS, 0}, {"paused", var::GState, 2}, {"not ready", var::GState, 6}};
    for (const auto& c : globals) {
        // The old value is put back after each case, so that one condition at a time is off.
        const Value kept = Global(c.global);
        Global(c.global) = c.value;
        EXPECT_TRUE(Draw().empty()) << c.what;
        Global(c.global) = kept;
    }
    kzl::Slot(fps, var::_FpsAverage) = 0;
    EXPECT_TRUE(Draw().empty()) << "no average yet";
    kzl::Slot(fps, var::_FpsAverage) = 60;
    run::currentRoomIndex = rooms::RoomMainMenu;
    EXPECT_TRUE(Draw().empty()) << "menu room";
    run::currentRoomIndex = rooms::RoomGame;
    EXPECT_EQ(Draw().size(), 2u);
}

TEST_F(Diagnostics, TheFlashMessageArmsEveryMainControllersFirstAlarmForThreeSeconds) {
    Global(var::DebugMsg) = "";
    EXPECT_EQ(Run(kzl_Script_FlashDebugMessage, "nobody").Real(), 0);
    EXPECT_EQ(game_testing::Text(Global(var::DebugMsg)), "") << "no main controller";

    CInstance* mains[] = {Create(objects::ObjMain), Create(objects::ObjMain)};
    EXPECT_EQ(Run(kzl_Script_FlashDebugMessage, "saved").Real(), 0);
    EXPECT_EQ(game_testing::Text(Global(var::DebugMsg)), "saved");
    for (CInstance* main : mains) {
        EXPECT_EQ(main->alarms[0], 150);
        // Winds the alarms to a value partly run down, so the second call must replace it: 30 * 3
        // gives 90, where adding would give 110.
        main->alarms[0] = 20;
    }
    kzl::Scope s(Self(), Self(), "test");
    // The speed is read when the script is called, so the new 30 counts, not the 50 of the first
    // call.
    s.SetVar(builtin_var::room_speed, 30);
    Run(kzl_Script_FlashDebugMessage, "again");
    EXPECT_EQ(game_testing::Text(Global(var::DebugMsg)), "again");
    for (CInstance* main : mains) EXPECT_EQ(main->alarms[0], 90);
}

}  // namespace diagnostics_test
