/*
 * Checks how the label builds its caption from the globals and how it draws it. The fixture stands
 * in for the camera and room-name builtins, sets up one label, one player and a playable level,
 * and each test changes a few globals before it runs the Draw event. Draw gives the recorded
 * drawing calls in order, while Caption runs the same event and reads the text it leaves in the
 * label. The expected strings and coordinates therefore all depend on the values set in SetUp.
 */
#include "game/widgets/title_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/game_code_fixture.h"
#include "game/testing/instance_builtin_variables.h"
#include "game/testing/replaced_builtins.h"
#include "game_asset_indices.h"

namespace title_label_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

using Calls = std::vector<std::string>;

// View 0's top-left corner.
constexpr double kViewX = 100;
// Differs from kViewX, so a mix-up of the two axes would show in the expected coordinates.
constexpr double kViewY = 50;

void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }
void NoCamera(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, 0); }
void CameraX(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, kViewX); }
void CameraY(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Answer(result, kViewY); }
// Room n is named "RoomChunk<n>".
void RoomName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The number in the name shows which array element the label looked up: RoomChunk12 can only
    // come from room 12.
    Value_MakeString(&result, ("RoomChunk" + std::to_string(Value_GetInt32(&args[0]))).c_str());
}

// A label as its Create leaves it, in a level: the player's animal "Otter" exists, the game is ready on the third
// level at the middle difficulty, the English texts are set, debug output is off and the board has chunk rooms 10,
// 11 and 12.
class TitleLabel : public game_testing::GameCodeTest {
protected:
    void SetUp() override {
        GameCodeTest::SetUp();
        replaced.Replace("view_get_camera", NoCamera);
        replaced.Replace("camera_get_view_x", CameraX);
        replaced.Replace("camera_get_view_y", CameraY);
        replaced.Replace("room_get_name", RoomName);
        // Adds objects until the index reaches the higher of the two screen objects, so that
        // either screen can be created by its real index later on.
        while (world.AddObject() < std::max(objects::ObjRoomFoodWeb, objects::ObjRoomPopupGameMenu)) {
        }
        label = world.Create(0);
        // The Create event is called by hand and fills the slots that the first test reads.
        kzl_Object_ObjLabelTitle_Create_0(label, label);
        player = world.Create(0);
        kzl::Slot(player, var::_Tag) = "Otter";
        // The global holds the player's id, not a pointer; the label finds the animal's name
        // through it.
        Global(var::PlayerInst) = player->id;
        Global(var::GState) = 1;
        // Levels count from zero here, so 2 is shown as "Level 3".
        Global(var::CfgLevel) = 2;
        Global(var::MaxLevels) = 20;
        Global(var::CfgMode) = 1;
        Global(var::Debug) = 0;
        Global(var::Diagn) = 0;
        Global(var::LevelSection) = 0;
        // Indexed by LevelSection: section 0 gives room 10 and section 2 gives room 12, while 3 is
        // already past the end.
        Global(var::LevelChunkNameArr) = game_testing::Array({10, 11, 12});
        Global(var::TextGameLabel) = "Thicket Saga ";
        Global(var::TextLevelLabel) = "Level";
        Global(var::TextGameDifficultyEasy) = "Easy";
        Global(var::TextGameDifficultyHard) = "Hard";
    }

    Calls Draw() {
        // Only the calls named here are recorded, and a new recorder for each Draw keeps an
        // earlier run out of the result.
        BuiltinRecorder recorder({"draw_set_font", "draw_set_halign", "draw_set_valign", "draw_set_alpha",
                                  "draw_set_colour", "draw_text_ext"});
        kzl_Object_ObjLabelTitle_Draw_0(label, label);
        return recorder.Take();
    }
    // The caption the Draw event builds.
    std::string Caption() {
        Draw();
        return game_testing::Text(Value(kzl::Slot(label, var::_text)));
    }

    game_testing::InstanceBuiltinVariables instanceVariables;
    InstanceWorld world{var::kSlotCount};
    game_testing::ReplacedBuiltins replaced;
    CInstance* label = nullptr;
    CInstance* player = nullptr;
};

TEST_F(TitleLabel, ItSitsOnItsLayerAtTheViewsCornerInYellowOverBlack) {
    const struct {
        var::Slot slot;
        double value;
    } defaults[] = {{var::_LayerId, -100000},   {var::_TextLabelXLoc, 16},   {var::_TextLabelYLoc, 32},
                    {var::_TextLabelColor, 0x00F0F0}, {var::_TextLabelShadow, 0}};
    for (const auto& d : defaults) EXPECT_EQ(Value(kzl::Slot(label, d.slot)).Real(), d.value) << d.slot;
    // The depth is a field of the instance, not a slot, so it is checked apart from the table.
    EXPECT_EQ(label->depth, -100000);
}

TEST_F(TitleLabel, InALevelTheCaptionNamesTheAnimalTheDifficultyAndTheLevel) {
    // Modes 0 and 2 add a difficulty word; 1 and the out-of-range 7 add none. Either debug flag
    // alone brings the section, and section 3 has no array element, so its room part drops out.
    const struct {
        double mode;
        bool debug, diagn;
        double section;
        const char* caption;
    } cases[] = {
        {0, false, false, 0, "Otter - Easy Level 3"},
        {1, false, false, 0, "Otter - Level 3"},
        {2, false, false, 0, "Otter - Hard Level 3"},
        {7, false, false, 0, "Otter - Level 3"},
        {1, true, false, 2, "Otter - Level 3 S:2 R: RoomChunk12"},
        {0, false, true, 0, "Otter - Easy Level 3 S:0 R: RoomChunk10"},
        {1, true, false, 3, "Otter - Level 3 S:3"},
    };
    for (const auto& c : cases) {
        // Each row sets all four globals, so nothing carries over from the row before.
        Global(var::CfgMode) = c.mode;
        Global(var::Debug) = c.debug;
        Global(var::Diagn) = c.diagn;
        Global(var::LevelSection) = c.section;
        EXPECT_EQ(Caption(), c.caption);
    }
    // The section past the array's end must also pass without raising an error.
    EXPECT_TRUE(errors.All().empty());
}

TEST_F(TitleLabel, OutsideAReadyLevelTheCaptionIsTheGamesTitle) {
    // State and player are broken one at a time; going back to state 1 in between shows that each
    // alone is enough to bring the title.
    Global(var::GState) = 2;
    EXPECT_EQ(Caption(), "Thicket Saga ");
    Global(var::GState) = 1;
    EXPECT_EQ(Caption(), "Otter - Level 3");
    Global(var::PlayerInst) = -4;
    EXPECT_EQ(Caption(), "Thicket Saga ");
}

// The shadow at 0.8 two pixels right, then the text at full alpha, at (16, 32) from the view's corner; then the
// default text state.
TEST_F(TitleLabel, TheCaptionIsDrawnInFont2OverItsShadow) {
    // The text lands at 100 + 16 = 116 and 50 + 32 = 82, the shadow at 118; 61680 is the label's
    // colour 0x00F0F0. Comparing the whole list also fixes the order of the calls.
    EXPECT_EQ(Draw(), (Calls{"draw_set_font(2)", "draw_set_halign(0)", "draw_set_valign(0)", "draw_set_colour(0)",
                             "draw_set_alpha(0.8)", "draw_text_ext(118, 82, \"Otter - Level 3\", -1, -1)",
                             "draw_set_colour(61680)", "draw_set_alpha(1)",
                             "draw_text_ext(116, 82, \"Otter - Level 3\", -1, -1)", "draw_set_alpha(1)",
                             "draw_set_font(1)", "draw_set_halign(0)", "draw_set_valign(0)"}));
}

// While the food-web screen or the in-game menu is open nothing is drawn, not even the title, and the caption
// is not rebuilt.
TEST_F(TitleLabel, AnOpenFoodWebOrGameMenuHidesIt) {
    for (int screen : {objects::ObjRoomFoodWeb, objects::ObjRoomPopupGameMenu}) {
        SCOPED_TRACE(screen);
        // A marker text that no rebuild would produce, so finding it unchanged proves the event
        // left early.
        kzl::Slot(label, var::_text) = "before";
        CInstance* open = world.Create(screen);
        EXPECT_EQ(Draw(), Calls{});
        EXPECT_EQ(game_testing::Text(Value(kzl::Slot(label, var::_text))), "before");
        // The screen has to go before the next round, or that round could pass because of the
        // wrong screen.
        core_testing::Call("instance_destroy", {open->id});
        EXPECT_EQ(Caption(), "Otter - Level 3");
    }
}

}  // namespace title_label_test
