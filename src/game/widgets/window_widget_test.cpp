/*
 * Calls the window's Create and Draw handlers directly and checks the variables they leave and the
 * drawing builtins they call. The fixture prepares a room and replaces the interface width and the
 * text measures with fixed answers, so every expected coordinate can be worked out by hand. Window
 * makes an instance with given settings, and Drawn runs one Draw and returns its calls as text in
 * the order they were made. A test that varies the caption's width sets CaptionWidth before it
 * draws.
 */
#include "game/widgets/window_widget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/room_builtin_variables.h"
#include "game/testing/widget_world.h"
#include "game/widgets/testing/frame_sprites.h"
#include "game_asset_indices.h"

namespace window_widget_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

constexpr double kGuiWidth = 1024;
// With the bar, which is 40 high and starts 30 above the window, a window at y 200 gets its
// caption at 170 + (40 - 20) / 2 = 180.
constexpr double kCaptionHeight = 20;
// At namespace scope because the replacement lambdas capture nothing. It outlives each test, so
// SetUp puts it back to 100.
double CaptionWidth = 100;  // what string_width answers

void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }

// A room of 1024 x 600 shown on an interface as wide; captions measure CaptionWidth by 20 pixels in any font.
class WindowWidget : public game_testing::WidgetWorldTest {
protected:
    void SetUp() override {
        // The base class goes first, since the lines below change the room of its world.
        WidgetWorldTest::SetUp();
        Room().width = 1024;
        Room().height = 600;
        drawState.emplace();
        replaced.Replace("display_get_gui_width",
                         [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) { Answer(r, kGuiWidth); });
        replaced.Replace("string_width",
                         [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) { Answer(r, CaptionWidth); });
        replaced.Replace("string_height",
                         [](TaggedValue& r, CInstance*, CInstance*, int, TaggedValue*) { Answer(r, kCaptionHeight); });
        CaptionWidth = 100;
    }
    // The reverse of SetUp: the draw state ends while the base class's world is still there.
    void TearDown() override {
        drawState.reset();
        WidgetWorldTest::TearDown();
    }

    // A window made as lightui_create_window makes one: its Create, then its place, size, caption and options.
    CInstance* Window(double x, double y, double w, double h, const char* caption, double options) {
        // Create comes before the assignments because it writes the defaults, which would
        // overwrite them. It also destroys every other window, so a window from an earlier call
        // must not be used after this one.
        CInstance* window = Make(objects::obj_lightui_window);
        kzl_Object_obj_lightui_window_Create_0(window, window);
        const std::pair<var::Slot, Value> values[] = {{var::_x, x},       {var::_y, y},       {var::_w, w},
                                                      {var::_h, h},       {var::_t, caption}, {var::_o, options}};
        for (const auto& [slot, value] : values) Var(window, slot) = value;
        return window;
    }
    // The calls of one Draw.
    static std::vector<std::string> Drawn(CInstance* window) {
        // Tests that compare the whole list depend on these names: one more recorded builtin adds
        // lines to what they expect.
        BuiltinRecorder recorder({"draw_sprite_part", "draw_rectangle", "draw_set_colour", "draw_set_alpha",
                                  "draw_set_font", "draw_text"});
        kzl_Object_obj_lightui_window_Draw_0(window, window);
        return recorder.Take();
    }

    game_testing::RoomBuiltinVariables roomVariables;
    widgets_testing::FrameSprites frameSprites;
    // Optional so that it begins in SetUp and ends in TearDown instead of lasting as long as the
    // fixture object.
    std::optional<widgets_testing::KeptDrawState> drawState;
    game_testing::ReplacedBuiltins replaced;
};

TEST_F(WindowWidget, CreateSetsTheDefaultsBehindTheWidgets) {
    CInstance* window = Make(objects::obj_lightui_window);
    kzl_Object_obj_lightui_window_Create_0(window, window);
    // The shadow's red is in the lowest byte: 120 + 18 * 256 + 21 * 65536 = 1380984, the number
    // the draw_set_colour call shows in the last test.
    const std::pair<var::Slot, double> numbers[] = {
        {var::_LayerId, -99998}, {var::_x, 0},     {var::_y, 0},
        {var::_w, 200},          {var::_h, 200},   {var::_o, 1},
        {var::_color, 0xFFFFFF}, {var::_font, 0},  {var::_shadow_alpha, 0.45},
        {var::_color_shadow, 120 + 18 * 256 + 21 * 65536}, {var::_children, 0},
    };
    for (const auto& [slot, value] : numbers) EXPECT_EQ(Value(Var(window, slot)).Real(), value) << slot;
    EXPECT_EQ(game_testing::Text(Var(window, var::_t)), "");
    // The built-in depth has to agree with _LayerId, which is a variable of its own.
    EXPECT_EQ(Builtin(window, builtin_var::depth).Real(), -99998);
}

// The first window goes; the widgets made in it, and instances of other objects, stay.
TEST_F(WindowWidget, ASecondWindowDestroysTheFirstWindowOnly) {
    CInstance* first = Window(0, 0, 400, 300, "", 1);
    CInstance* label = Make(objects::obj_lightui_label);
    // Parent and child are linked both ways, as for a widget made inside the window, so destroying
    // the window could reach the label. The button has no link and stands for unrelated instances.
    Var(label, var::_parent) = first->id;
    Var(first, var::_children) = Value(label->id);
    CInstance* button = Make(objects::obj_lightui_menu_button);
    CInstance* second = Window(0, 0, 400, 300, "", 1);
    // Comparing the whole list shows both that the first window is gone and that the second did
    // not destroy itself.
    EXPECT_EQ(InstancesOf(objects::obj_lightui_window), std::vector<CInstance*>{second});
    EXPECT_EQ(InstancesOf(objects::obj_lightui_label), std::vector<CInstance*>{label});
    EXPECT_EQ(InstancesOf(objects::obj_lightui_menu_button), std::vector<CInstance*>{button});
    EXPECT_TRUE(errors.All().empty());
}

// -4 (within the epsilon) asks for centring across the interface at the first Draw; the half is kept.
TEST_F(WindowWidget, AWindowAtMinusFourIsCentredAtItsFirstDraw) {
    // The centred x is (1024 - w) / 2: 191.5 for 641, unrounded, and -38 for 1100, where the
    // window overhangs both sides. At 10 and -5 the window stays where it was put.
    const struct {
        double x, w, centred;
    } cases[] = {
        {-4, 641, 191.5},
        {-4, 640, 192},
        {-4.000001, 640, 192},
        {-4, 1100, -38},
        {10, 641, 10},
        {-5, 641, -5},
    };
    for (const auto& c : cases) {
        // Each pass replaces the window of the pass before.
        CInstance* window = Window(c.x, 40, c.w, 300, "", 0);
        // Create and the assignments leave x alone, so the move seen below is Draw's work.
        EXPECT_EQ(Value(Var(window, var::_x)).Real(), c.x) << "before the first Draw";
        Drawn(window);
        EXPECT_EQ(Value(Var(window, var::_x)).Real(), c.centred) << c.x << " " << c.w;
        // A second Draw must not move the window again.
        Drawn(window);
        EXPECT_EQ(Value(Var(window, var::_x)).Real(), c.centred) << c.x << " " << c.w << ", second Draw";
    }
}

// A window at (100, 200), 400 wide: bit value 1 draws the panel, bit value 2 the bar 30 pixels above the window (and
// without it the caption rises 30 more); the caption is centred on the bar's place, its shadow 2 pixels lower.
TEST_F(WindowWidget, TheOptionsChooseThePanelAndTheBarAndPlaceTheCaption) {
    // The text's left edge is 100 + (400 - captionWidth) / 2, which gives 250 for 100, 50 for 500
    // and 249.5 for 101. Its top is 180 with the bar and 150 without, and the shadow comes first
    // at 2 more. Options 31 is 1 + 2 + 4 + 8 + 16, so it must draw the same as 3.
    const struct {
        const char* what;
        double options;
        const char* caption;
        double captionWidth;
        bool panel, bar;
        std::vector<std::string> texts;
    } cases[] = {
        {"text only", 0, "Test", 100, false, false,
         {"draw_text(250, 152, \"Test\")", "draw_text(250, 150, \"Test\")"}},
        {"panel, bar and text", 3, "Test", 100, true, true,
         {"draw_text(250, 182, \"Test\")", "draw_text(250, 180, \"Test\")"}},
        {"other bits ignored", 31, "Test", 100, true, true,
         {"draw_text(250, 182, \"Test\")", "draw_text(250, 180, \"Test\")"}},
        {"panel without bar", 1, "Test", 100, true, false,
         {"draw_text(250, 152, \"Test\")", "draw_text(250, 150, \"Test\")"}},
        {"bar without panel", 2, "Test", 100, false, true,
         {"draw_text(250, 182, \"Test\")", "draw_text(250, 180, \"Test\")"}},
        {"no caption, no bar", 3, "", 100, true, false, {}},
        {"a caption wider than the window overhangs both sides", 3, "Test", 500, true, true,
         {"draw_text(50, 182, \"Test\")", "draw_text(50, 180, \"Test\")"}},
        {"an odd width is not rounded", 0, "Test", 101, false, false,
         {"draw_text(249.5, 152, \"Test\")", "draw_text(249.5, 150, \"Test\")"}},
    };
    for (const auto& c : cases) {
        // Set before Drawn, since Draw measures the caption.
        CaptionWidth = c.captionWidth;
        CInstance* window = Window(100, 200, 400, 300, c.caption, c.options);
        bool panel = false, bar = false;
        std::vector<std::string> texts;
        for (const std::string& call : Drawn(window)) {
            // The panel is made of parts of sprite 266, and one such call is enough to count it as
            // drawn.
            panel = panel || call.starts_with("draw_sprite_part(266, 0, ");
            // The bar is recognised by its left end: 100 x 40 pixels from the sprite's corner,
            // placed at the window's x and at 200 - 30 = 170.
            bar = bar || call == "draw_sprite_part(267, 0, 0, 0, 100, 40, 100, 170)";
            // Kept in call order, so the comparison also proves that the shadow goes under the
            // caption.
            if (call.starts_with("draw_text(")) texts.push_back(call);
        }
        EXPECT_EQ(panel, c.panel) << c.what;
        EXPECT_EQ(bar, c.bar) << c.what;
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

// The shadow in its colour at its alpha, then the caption in its colour at alpha 1, in the window's font; "#" breaks
// the line. Without a caption nothing follows the white.
TEST_F(WindowWidget, TheCaptionsShadowAndColourFollowTheWindowsVariables) {
    // Options 0 leaves out panel and bar, so the recorded list holds the text's calls and the
    // opening white alone.
    CInstance* window = Window(100, 200, 400, 300, "Game#over", 0);
    // Pure red, so the caption's colour cannot be mistaken for the white set at the start.
    Var(window, var::_color) = 255;
    Var(window, var::_font) = 2;
    Var(window, var::_shadow_alpha) = 0.3;
    // The alpha goes back to 1 between the two texts; otherwise the caption would be as faint as
    // its shadow. The line break does not move the text, because the replaced measures answer 100
    // by 20 for any string.
    EXPECT_EQ(Drawn(window), (std::vector<std::string>{
                                 "draw_set_colour(16777215)",
                                 "draw_set_font(2)",
                                 "draw_set_alpha(0.3)",
                                 "draw_set_colour(1380984)",
                                 "draw_text(250, 152, \"Game\r\nover\")",
                                 "draw_set_alpha(1)",
                                 "draw_set_colour(255)",
                                 "draw_text(250, 150, \"Game\r\nover\")",
                             }));
    Var(window, var::_t) = "";
    // The bar's bit is set on purpose: without a caption it must have no effect.
    Var(window, var::_o) = 2;
    EXPECT_EQ(Drawn(window), std::vector<std::string>{"draw_set_colour(16777215)"});
}

}  // namespace window_widget_test
