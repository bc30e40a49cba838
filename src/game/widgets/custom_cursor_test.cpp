// The custom cursor in a room 2048 x 1200 whose view 0 shows 1024 x 600 from (512, 40), in a 1024 x 600 window at
// the display's corner; the window, the system pointer and the drawing are answered or written down by the test.
#include "game/widgets/custom_cursor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "game/game_variables.h"
#include "game/shell/cursor_quality_colours.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/layer_game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_builtin_variables.h"
#include "game/widgets/virtual_joystick.h"
#include "game_asset_indices.h"
#include "world/run_state.h"

namespace custom_cursor_test {

using game_testing::BuiltinRecorder;
using kzl::Value;
using Calls = std::vector<std::string>;

bool Fullscreen = false;
double Pointer[2];  // on the display
double ViewCamera = -1;

template <double* Number>
void Answer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, *Number);
}
void AnswerZero(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 0); }
void AnswerWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 1024); }
void AnswerHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 600); }
// Full screen, the picture fills the 1024 x 600 display.
void AnswerPicture(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    const Value picture = game_testing::Array({0, 0, 1024, 600});
    Value_Copy(&result, picture.Raw());
}

class CustomCursor : public game_testing::LayerGameCodeTest {
protected:
    void SetUp() override {
        LayerGameCodeTest::SetUp();
        for (int32_t i = 0; i <= objects::ObjCursorGui; ++i) world.AddObject();
        machine.Replace("window_get_fullscreen", [](TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
            Value_InitBool(&result, Fullscreen);
        });
        machine.Replace("window_get_x", AnswerZero);
        machine.Replace("window_get_y", AnswerZero);
        machine.Replace("window_get_width", AnswerWidth);
        machine.Replace("window_get_height", AnswerHeight);
        machine.Replace("application_get_position", AnswerPicture);
        machine.Replace("display_mouse_get_x", Answer<&Pointer[0]>);
        machine.Replace("display_mouse_get_y", Answer<&Pointer[1]>);
        machine.Replace("window_get_cursor", AnswerZero);
        machine.Replace("view_get_camera", Answer<&ViewCamera>);
        ViewCamera = core_testing::Call("camera_create_view", {512, 40, 1024, 600}).v.real;
        Room().width = 2048;
        Room().height = 1200;
        Fullscreen = false;
        Pointer[0] = 500, Pointer[1] = 300;
        cursor = world.Create(objects::ObjCursorGui);
        kzl_Object_ObjCursorGui_Create_0(cursor, cursor);
        drawn.emplace(std::initializer_list<const char*>{"draw_sprite", "draw_circle", "window_set_cursor"});
    }
    void TearDown() override {
        drawn.reset();
        run::currentRoomIndex = -1;
        LayerGameCodeTest::TearDown();
    }

    // The draw-end event with the unified pointer at (x, y): the calls it made.
    Calls DrawEnd(double x, double y) {
        Global(var::UnivX) = x;
        Global(var::UnivY) = y;
        kzl_Object_ObjCursorGui_Draw_73(cursor, cursor);
        return drawn->Take();
    }
    double Number(var::Slot slot) { return Value(Global(slot)).Real(); }

    game_testing::RoomBuiltinVariables roomVariables;
    game_testing::ReplacedBuiltins machine;
    std::optional<BuiltinRecorder> drawn;
    CInstance* cursor = nullptr;
};

TEST_F(CustomCursor, ThePointerIsMadeOverEveryLayerOffTheRoom) {
    EXPECT_EQ(Value(kzl::Slot(cursor, var::_SprIx)).Real(), sprites::spr_033_custom_pointer_menus);
    EXPECT_EQ(Value(kzl::Slot(cursor, var::_LayerId)).Real(), -100000000);
    EXPECT_EQ(cursor->depth, -100000000);
    EXPECT_EQ(cursor->x, -100);
    EXPECT_EQ(cursor->y, -100);
}

// Full screen the pointer itself is held within view 0 across (512 to 1520) and the room down (0 to 1184), so
// whatever draws later in the step sees the held position; windowed it is drawn where it is.
TEST_F(CustomCursor, FullScreenThePointerIsHeldWithinTheViewAcrossAndTheRoomDown) {
    const struct {
        bool fullscreen;
        double x, y, heldX, heldY;
    } cases[] = {
        {true, 1531, 300, 1520, 300}, {true, 400, 300, 512, 300}, {true, 800, 1190, 800, 1184},
        {true, 800, -30, 800, 0},     {true, 800, 20, 800, 20},   {false, 1531, 1190, 1531, 1190},
        {false, 400, -30, 400, -30},
    };
    for (const auto& c : cases) {
        Fullscreen = c.fullscreen;
        const Calls calls = DrawEnd(c.x, c.y);
        const std::string label = std::to_string(c.x) + ", " + std::to_string(c.y);
        EXPECT_EQ(Number(var::UnivX), c.heldX) << label;
        EXPECT_EQ(Number(var::UnivY), c.heldY) << label;
        EXPECT_EQ(calls, Calls{"draw_sprite(33, 0, " + std::to_string(static_cast<int>(c.heldX)) + ", " +
                               std::to_string(static_cast<int>(c.heldY)) + ")"})
            << label;
    }
    // A level's pointer sprite.
    kzl::Slot(cursor, var::_SprIx) = sprites::spr_034_custom_pointer_in_a_level;
    EXPECT_EQ(DrawEnd(600, 200), Calls{"draw_sprite(34, 0, 600, 200)"});
}

// Switched on with the pointer outside the window: the system cursor goes, and no pointer is drawn or held.
TEST_F(CustomCursor, OutsideTheWindowNothingIsDrawnAndThePointerIsLeftAlone) {
    Pointer[0] = 1030;
    Run(kzl_Script_MainCreateCustomCursor, 1);
    EXPECT_EQ(drawn->Take(), Calls{"window_set_cursor(-1)"});
    for (bool fullscreen : {false, true}) {
        Fullscreen = fullscreen;
        EXPECT_TRUE(DrawEnd(5000, -300).empty()) << fullscreen;
        EXPECT_EQ(Number(var::UnivX), 5000);
        EXPECT_EQ(Number(var::UnivY), -300);
    }
}

// The joystick is drawn under the pointer only while it is switched on, the game is ready in the play room and the
// player's animal exists; the pointer is drawn in every case.
TEST_F(CustomCursor, TheJoystickIsDrawnOnlyDuringPlay) {
    Run(kzl_Script_vstick_init, 0, 412, 556, 40, 0, -4, -4);
    const CInstance* animal = world.Create(0);
    const struct {
        double enabled, gState;
        int room;
        bool player, drawn;
    } cases[] = {
        {1, 1, rooms::RoomGame, true, true},   {0, 1, rooms::RoomGame, true, false},
        {1, 2, rooms::RoomGame, true, false},  {1, 1, rooms::RoomMainMenu, true, false},
        {1, 1, rooms::RoomGame, false, false}, {0.4, 1, rooms::RoomGame, true, false},
    };
    for (const auto& c : cases) {
        Global(var::CfgVStickEnable) = c.enabled;
        Global(var::GState) = c.gState;
        Global(var::PlayerInst) = c.player ? animal->id : -4;
        run::currentRoomIndex = c.room;
        const Calls calls = DrawEnd(600, 200);
        const Calls expected = c.drawn ? Calls{"draw_circle(924, 596, 40, 0)", "draw_circle(924, 596, 13.332, 0)",
                                               "draw_sprite(33, 0, 600, 200)"}
                                       : Calls{"draw_sprite(33, 0, 600, 200)"};
        EXPECT_EQ(calls, expected) << c.enabled << " " << c.gState << " " << c.room << " " << c.player;
    }
}

}  // namespace custom_cursor_test
