#include "game/shell/canvas_window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_variables.h"
#include "game/testing/layer_game_code_fixture.h"
#include "game/testing/replaced_builtins.h"
#include "shell/builtins_registration.h"
#include "world/game_speed.h"

namespace canvas_window_test {

using kzl::Value;

// The machine the fitting sees: the display, the window's client size, the sizes the window was asked for and
// the full-screen switch.
double Display[2];
double Window[2];
std::vector<std::pair<double, double>> SizesAsked;
std::vector<double> FullScreenAsked;

template <const double* Field>
void Answer(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, *Field);
}
void SetSize(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SizesAsked.emplace_back(Value_GetReal(&args[0]), Value_GetReal(&args[1]));
    Window[0] = Value_GetReal(&args[0]);
    Window[1] = Value_GetReal(&args[1]);
}
void SetFullScreen(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    FullScreenAsked.push_back(Value_GetReal(&args[0]));
}

class CanvasWindow : public game_testing::LayerGameCodeTest {
protected:
    void SetUp() override {
        BuiltinVariables_RegisterGroups();  // room_speed among them
        LayerGameCodeTest::SetUp();
        SizesAsked.clear();
        FullScreenAsked.clear();
        Display[0] = 1920, Display[1] = 1080;
        Window[0] = 640, Window[1] = 480;
        Global(var::CurrentDisplayWidth) = 0;
        Global(var::CurrentDisplayHeight) = 0;
        Global(var::ViewWidth) = 0;
        Global(var::ViewHeight) = 0;
        m_savedSpeed = GameSpeed;
        machine.Replace("display_get_width", Answer<&Display[0]>);
        machine.Replace("display_get_height", Answer<&Display[1]>);
        machine.Replace("window_get_width", Answer<&Window[0]>);
        machine.Replace("window_get_height", Answer<&Window[1]>);
        machine.Replace("window_set_size", SetSize);
        machine.Replace("window_set_fullscreen", SetFullScreen);
    }
    void TearDown() override {
        GameSpeed = m_savedSpeed;
        LayerGameCodeTest::TearDown();
        BuiltinVariables_SetGroups({});
    }

    void View(double width, double height) { Run(kzl_Script_MainSetDimensionsView, 0, 0, width, height); }
    double Number(var::Slot slot) { return Value(Global(slot)).Real(); }

    game_testing::ReplacedBuiltins machine;

private:
    GameSpeedRecord m_savedSpeed;
};

// The window keeps the view's ratio and is never larger than the view or the display; a display below 200 pixels
// counts as 200, the ratio is held between 0.1 and 5, and the window keeps at least an eighth of the view.
TEST_F(CanvasWindow, AForcedFittingSizesTheWindowToTheViewWithinTheDisplay) {
    const struct {
        double viewWidth, viewHeight, displayWidth, displayHeight, width, height;
    } cases[] = {
        {1024, 600, 1920, 1080, 1024, 600},  // the view fits
        {1024, 600, 800, 600, 800, 469},     // the width is the limit: 800 / (1024 / 600) = 468.75
        {1024, 600, 1024, 500, 853, 500},    // the height is the limit: 500 * 1024 / 600 = 853.3
        {1024, 600, 150, 100, 200, 117},     // a display of 200 by 200
        {4000, 600, 150, 150, 500, 75},      // ratio 5, and an eighth of the view in each direction
    };
    for (const auto& c : cases) {
        View(c.viewWidth, c.viewHeight);
        Display[0] = c.displayWidth, Display[1] = c.displayHeight;
        EXPECT_EQ(Run(kzl_Script_MainScaleCanvas, 1).Real(), 0);
        EXPECT_EQ(Window[0], c.width) << c.viewWidth << " on " << c.displayWidth << " x " << c.displayHeight;
        EXPECT_EQ(Window[1], c.height) << c.viewWidth << " on " << c.displayWidth << " x " << c.displayHeight;
        EXPECT_EQ(Number(var::CurrentDisplayWidth), c.displayWidth);
        EXPECT_EQ(Number(var::CurrentDisplayHeight), c.displayHeight);
    }
}

// The first room start comes before the start screen has given the view a size.
TEST_F(CanvasWindow, WhileTheViewHasNoSizeTheFittingWaits) {
    for (const auto& view : {std::pair{0.0, 0.0}, std::pair{1024.0, 0.0}, std::pair{0.0, 600.0}}) {
        View(view.first, view.second);
        Run(kzl_Script_MainScaleCanvas, 1);
        EXPECT_TRUE(SizesAsked.empty()) << view.first << " x " << view.second;
        EXPECT_EQ(Number(var::CurrentDisplayWidth), 0);
        EXPECT_EQ(Number(var::CurrentDisplayHeight), 0);
    }
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(Window[0], 640);
    EXPECT_EQ(Window[1], 480);
    // The forced fitting of the next room start fits it.
    View(1024, 600);
    Run(kzl_Script_MainScaleCanvas, 1);
    EXPECT_EQ(Window[0], 1024);
    EXPECT_EQ(Window[1], 600);
}

TEST_F(CanvasWindow, AnUnforcedCallRefitsOnlyWhenTheDisplayChanged) {
    View(1024, 600);
    Run(kzl_Script_MainScaleCanvas, 1);
    ASSERT_EQ(Logged().size(), 1u);
    EXPECT_EQ(Logged()[0], "[Canvas r: ] [1.71] [Scr W,H: ] [1920] [1080] [ New W,H: ] [1024] [600] \n");
    SizesAsked.clear();
    Run(kzl_Script_MainScaleCanvas, 0);
    EXPECT_TRUE(SizesAsked.empty());
    EXPECT_EQ(Logged().size(), 1u);
    Display[0] = 800, Display[1] = 600;
    Run(kzl_Script_MainScaleCanvas, 0);
    ASSERT_EQ(SizesAsked.size(), 1u);
    EXPECT_EQ(SizesAsked[0], std::pair(800.0, 469.0));
    EXPECT_EQ(Logged().size(), 2u);
}

// A forced call asks for the size again but logs only a change from the window's size before the call.
TEST_F(CanvasWindow, AForcedCallAtTheSameSizeResizesWithoutALogLine) {
    View(1024, 600);
    Window[0] = 1024, Window[1] = 600;
    Run(kzl_Script_MainScaleCanvas, 1);
    Run(kzl_Script_MainScaleCanvas, 1);
    EXPECT_EQ(SizesAsked.size(), 2u);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(CanvasWindow, TheAreasKeepTheirRectanglesAndTheEdgesOfTheirLastCells) {
    Run(kzl_Script_MainSetDimensionsStage, 0, 160, 2048, 352);
    EXPECT_EQ(Number(var::StageLeft), 0);
    EXPECT_EQ(Number(var::StageTop), 160);
    EXPECT_EQ(Number(var::StageWidth), 2048);
    EXPECT_EQ(Number(var::StageHeight), 352);
    EXPECT_EQ(Number(var::StageRight), 2016);
    EXPECT_EQ(Number(var::StageBottom), 480);
    Run(kzl_Script_MainSetDimensionsRoom, 1024, 0, 1024, 600);
    EXPECT_EQ(Number(var::RoomLeft), 1024);
    EXPECT_EQ(Number(var::RoomTop), 0);
    EXPECT_EQ(Number(var::RoomViewWidth), 1024);
    EXPECT_EQ(Number(var::RoomViewHeight), 600);
    EXPECT_EQ(Number(var::RoomRight), 2016);
    Run(kzl_Script_MainSetDimensionsView, 8, 16, 1024, 600);
    EXPECT_EQ(Number(var::ViewLeft), 8);
    EXPECT_EQ(Number(var::ViewTop), 16);
    EXPECT_EQ(Number(var::ViewWidth), 1024);
    EXPECT_EQ(Number(var::ViewHeight), 600);
}

TEST_F(CanvasWindow, FullScreenIsStoredAsZeroOrOneAndMarksTheHeaderForWriting) {
    const struct {
        double on, stored;
    } cases[] = {{2, 1}, {-1, 0}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        Global(var::CfgUpdateHdr) = 0;
        EXPECT_EQ(Run(kzl_Script_MainSetFullScreen, c.on).Real(), 0);
        EXPECT_EQ(Number(var::CfgFullScreen), c.stored) << c.on;
        ASSERT_FALSE(FullScreenAsked.empty());
        EXPECT_EQ(FullScreenAsked.back(), c.stored) << c.on;
        EXPECT_EQ(Number(var::CfgUpdateHdr), 1);
    }
}

TEST_F(CanvasWindow, TheRoomSpeedIsAtLeastThirteen) {
    for (const auto& [speed, stored] : {std::pair{5.0, 13.0}, std::pair{60.0, 60.0}, std::pair{13.0, 13.0}}) {
        EXPECT_EQ(Run(kzl_Script_MainSetRoomSpeed, speed).Real(), 0);
        EXPECT_EQ(Number(var::RoomSpeed), stored) << speed;
        kzl::Scope s(Self(), Self(), "test");
        EXPECT_EQ(s.Var(builtin_var::room_speed).Real(), stored) << speed;
    }
}

}  // namespace canvas_window_test
