#include "game/widgets/scroll_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/widget_world.h"
#include "game/widgets/testing/frame_sprites.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"
#include "sprites/testing/written_sprites.h"

namespace scroll_box_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

constexpr int kHandleWidth = 16;
constexpr int kHandleHeight = 32;
// The window stands at (100, 50) and the box 20 right and 30 below it: the box's corner is (120, 80), its bar from
// x 320 to 336.
constexpr double kBoxLeft = 120;
constexpr double kBoxTop = 80;
constexpr double kBoxWidth = 200;
constexpr double kBarLeft = kBoxLeft + kBoxWidth;

// The handle (16 x 32) and the track (16 x 64) at their places in the sprite table.
std::vector<std::optional<datafile::SpriteInfo>> ScrollBarSprites() {
    std::vector<std::optional<datafile::SpriteInfo>> table(sprites::spr_262_scroll_box_track + 1);
    datafile::SpriteInfo handle = WrittenSprites::Sheet("spr_261_scroll_box_handle", 1);
    handle.width = kHandleWidth;
    handle.height = kHandleHeight;
    datafile::SpriteInfo track = WrittenSprites::Sheet("spr_262_scroll_box_track", 1);
    track.width = kHandleWidth;
    track.height = 64;
    table[sprites::spr_261_scroll_box_handle] = handle;
    table[sprites::spr_262_scroll_box_track] = track;
    return table;
}

class ScrollBoxes : public game_testing::WidgetWorldTest {
protected:
    void SetUp() override {
        WidgetWorldTest::SetUp();
        Global(var::UnivPressed) = 0;
        Global(var::UnivReleased) = 0;
        window = Make(objects::obj_lightui_window);
        Var(window, var::_x) = 100;
        Var(window, var::_y) = 50;
    }

    // A box of this height and scroll step in the window, made as its creation script makes it.
    CInstance* Box(double height, double step) {
        CInstance* box = Make(objects::obj_lightui_scroll_box);
        kzl_Object_obj_lightui_scroll_box_Create_0(box, box);
        const std::pair<var::Slot, double> made[] = {{var::_parent, window->id}, {var::_x_offset, 20},
                                                     {var::_y_offset, 30},       {var::_w, kBoxWidth},
                                                     {var::_h, height},          {var::_scroll_step, step}};
        for (const auto& [slot, value] : made) Var(box, slot) = value;
        return box;
    }
    // A widget 50 wide at content height y, h high, added to the box (which wraps it in a wrapper of its own).
    CInstance* Hold(CInstance* box, double y, double h) {
        CInstance* widget = Make(objects::obj_lightui_label);
        const std::pair<var::Slot, double> place[] = {{var::_x, 0}, {var::_y, y}, {var::_w, 50}, {var::_h, h}};
        for (const auto& [slot, value] : place) Var(widget, slot) = value;
        RunAs(box, kzl_Script_lightui_add_child, Value(widget->id));
        // This world runs no Create handler as it makes an instance: the wrapper's runs now, and the tree's link,
        // which it resets, is put back.
        CInstance* wrapper = Of(Var(box, var::dummy));
        kzl_Object_obj_lightui_scroll_box_dummy_Create_0(wrapper, wrapper);
        Var(wrapper, var::_parent) = box->id;
        Var(wrapper, var::_children) = game_testing::Array({static_cast<double>(widget->id)});
        return widget;
    }
    // A box whose content is one widget `content` high.
    CInstance* FilledBox(double height, double step, double content) {
        CInstance* box = Box(height, step);
        Hold(box, 0, content);
        return box;
    }
    // The box's Step, then its wrappers' (which run after it), then the positioning of each widget they hold.
    void Step(CInstance* box) {
        kzl_Object_obj_lightui_scroll_box_Step_0(box, box);
        for (double wrapper : game_testing::Numbers(Var(box, var::_children))) {
            CInstance* held = Of(wrapper);
            kzl_Object_obj_lightui_scroll_box_dummy_Step_0(held, held);
            for (double widget : game_testing::Numbers(Var(held, var::_children))) {
                RunAs(Of(widget), kzl_Script_lightui_object_positioning);
            }
        }
    }
    // The box measures its content from what its wrappers measured in their last step: after two steps it knows it.
    void Settle(CInstance* box) {
        Step(box);
        Step(box);
    }
    void PointAt(double x, double y) {
        Global(var::UnivX) = x;
        Global(var::UnivY) = y;
    }
    // A wheel turn with the pointer inside the box, and the step that applies it.
    void Wheel(CInstance* box, bool down) {
        PointAt(kBoxLeft + 10, kBoxTop + 10);
        if (down) kzl_Object_obj_lightui_scroll_box_Mouse_61(box, box);
        else kzl_Object_obj_lightui_scroll_box_Mouse_60(box, box);
        Step(box);
    }
    // A step with the pointer at (x, y), pressed or released in it.
    void PointerStep(CInstance* box, double x, double y, bool pressed, bool released) {
        PointAt(x, y);
        Global(var::UnivPressed) = pressed ? 1 : 0;
        Global(var::UnivReleased) = released ? 1 : 0;
        Step(box);
        Global(var::UnivPressed) = 0;
        Global(var::UnivReleased) = 0;
    }
    static double Real(CInstance* instance, var::Slot slot) { return Value(Var(instance, slot)).Real(); }
    static double Position(CInstance* box) { return Real(box, var::_scroll_step_current); }
    // Where the handle stands at a scroll position of a box 300 high over content that takes 6 steps to scroll.
    static double HandleAt(double position) { return kBoxTop + position * ((300.0 - kHandleHeight) / 6); }

    WrittenSprites scrollBar{SpriteStrip{2, 2, {0xFF00FF00u}}, ScrollBarSprites()};
    CInstance* window = nullptr;
};

TEST_F(ScrollBoxes, TheBoxAndItsWrappersStartOnTheWidgetLayerAtTheTop) {
    CInstance* box = Make(objects::obj_lightui_scroll_box);
    kzl_Object_obj_lightui_scroll_box_Create_0(box, box);
    CInstance* wrapper = Make(objects::obj_lightui_scroll_box_dummy);
    kzl_Object_obj_lightui_scroll_box_dummy_Create_0(wrapper, wrapper);
    EXPECT_EQ(Builtin(box, builtin_var::depth).Real(), -100000);
    EXPECT_EQ(Builtin(wrapper, builtin_var::depth).Real(), -100000);
    const std::pair<var::Slot, double> boxValues[] = {
        {var::_scroll_step, 100}, {var::_scroll_step_current, 0}, {var::_pressed, 0}, {var::_scrolled, 0},
        {var::_parent, -4},       {var::_id, -4},                 {var::_children, 0}, {var::_w, 0}, {var::_h, 0}};
    for (const auto& [slot, value] : boxValues) EXPECT_EQ(Real(box, slot), value) << slot;
    const std::pair<var::Slot, double> wrapperValues[] = {
        {var::_parent, -4}, {var::_children, 0}, {var::_y_offset, 0}, {var::_h, 0}, {var::element_start_y, 0}};
    for (const auto& [slot, value] : wrapperValues) EXPECT_EQ(Real(wrapper, slot), value) << slot;
    // A wheel turn and both keys before the box's first step raise nothing and leave it at the top.
    PointAt(0, 0);
    kzl_Object_obj_lightui_scroll_box_Mouse_61(box, box);
    kzl_Object_obj_lightui_scroll_box_KeyRelease_40(box, box);
    kzl_Object_obj_lightui_scroll_box_KeyRelease_38(box, box);
    EXPECT_TRUE(errors.All().empty());
    EXPECT_EQ(Position(box), 0);
}

// With a step of 16, a box 300 high shows 19 steps and content 400 high needs 25: positions 0 to 6. The wheel walks
// them one at a time and stops at either end, the handle snapped to each position.
TEST_F(ScrollBoxes, TheWheelWalksThePositionsAndStopsAtEitherEnd) {
    CInstance* box = FilledBox(300, 16, 400);
    Settle(box);
    EXPECT_EQ(Real(box, var::_scroll_sections_visible), 19);
    EXPECT_EQ(Real(box, var::_scroll_sections), 25);
    EXPECT_EQ(Real(box, var::sections_scrollable), 6);
    EXPECT_EQ(Real(box, var::slider_y), kBoxTop);
    const struct {
        bool down;
        double position;
    } turns[] = {{true, 1},  {true, 2},  {true, 3},  {true, 4},  {true, 5},  {true, 6},  {true, 6},
                 {false, 5}, {false, 4}, {false, 3}, {false, 2}, {false, 1}, {false, 0}, {false, 0}};
    int turn = 0;
    for (const auto& [down, position] : turns) {
        Wheel(box, down);
        EXPECT_EQ(Position(box), position) << "turn " << turn;
        EXPECT_DOUBLE_EQ(Real(box, var::slider_y), HandleAt(position)) << "turn " << turn;
        ++turn;
    }
}

TEST_F(ScrollBoxes, TheContentMovesByTheStepTheBoxStartedWith) {
    CInstance* box = FilledBox(300, 16, 400);
    CInstance* widget = Hold(box, 20, 10);
    Settle(box);
    Wheel(box, true);
    Wheel(box, true);
    EXPECT_EQ(Position(box), 2);
    // The second turn's position reaches the wrappers at the next step.
    EXPECT_EQ(Real(widget, var::button_y), kBoxTop + 20 - 16);
    Step(box);
    EXPECT_EQ(Real(widget, var::button_y), kBoxTop + 20 - 32);
    EXPECT_EQ(Real(widget, var::button_x), kBoxLeft);
}

// Content 200 high in a box of 19 steps: nothing to scroll, no bar; the wheel, a drag and the down key keep the top.
TEST_F(ScrollBoxes, ContentThatFitsKeepsTheTopAndShowsNoBar) {
    CInstance* box = FilledBox(300, 16, 200);
    Settle(box);
    EXPECT_EQ(Real(box, var::sections_scrollable), -6);
    Wheel(box, true);
    EXPECT_EQ(Position(box), 0);
    kzl_Object_obj_lightui_scroll_box_KeyRelease_40(box, box);
    EXPECT_EQ(Position(box), 0);
    PointerStep(box, kBarLeft + 8, kBoxTop + 250, true, false);
    EXPECT_EQ(Real(box, var::_pressed), 1);
    PointerStep(box, kBarLeft + 8, kBoxTop + 250, false, false);
    EXPECT_EQ(Real(box, var::slider_y), kBoxTop) << "the held handle stays at the top";
    EXPECT_EQ(Position(box), 0);
    BuiltinRecorder recorder({"draw_sprite", "draw_sprite_part"});
    kzl_Object_obj_lightui_scroll_box_Draw_0(box, box);
    EXPECT_TRUE(recorder.Calls().empty());
}

// Content 360 high takes 4 steps to scroll, so the handle travels 67 pixels a step.
TEST_F(ScrollBoxes, TheBarDrawsTheTrackBesideTheBoxAndTheHandleAtItsPlace) {
    CInstance* box = FilledBox(300, 16, 360);
    Settle(box);
    Wheel(box, true);
    BuiltinRecorder recorder({"draw_sprite", "draw_sprite_part"});
    kzl_Object_obj_lightui_scroll_box_Draw_0(box, box);
    const std::vector<std::string> calls = recorder.Take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.back(), "draw_sprite(261, 0, 320, 147)");
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].rfind("draw_sprite_part(262, 0, ", 0), 0u) << calls[i];
    }
}

// The keys move the content a step and leave the handle; the next wheel turn takes the handle from the key's
// position.
TEST_F(ScrollBoxes, TheArrowKeysMoveTheContentAndLeaveTheHandle) {
    CInstance* box = FilledBox(300, 16, 400);
    Settle(box);
    kzl_Object_obj_lightui_scroll_box_KeyRelease_38(box, box);
    EXPECT_EQ(Position(box), 0) << "up at the top";
    for (int i = 0; i < 7; ++i) kzl_Object_obj_lightui_scroll_box_KeyRelease_40(box, box);
    EXPECT_EQ(Position(box), 6) << "down past the last position";
    Step(box);
    EXPECT_EQ(Real(box, var::slider_y), kBoxTop) << "the handle stays where it was";

    CInstance* other = FilledBox(300, 16, 400);
    CInstance* widget = Hold(other, 0, 10);
    Settle(other);
    Wheel(other, true);
    Wheel(other, true);
    ASSERT_EQ(Position(other), 2);
    kzl_Object_obj_lightui_scroll_box_KeyRelease_38(other, other);
    Step(other);
    Step(other);
    EXPECT_EQ(Position(other), 1);
    EXPECT_DOUBLE_EQ(Real(other, var::slider_y), HandleAt(2));
    EXPECT_EQ(Real(widget, var::button_y), kBoxTop - 16);
    Wheel(other, true);
    EXPECT_EQ(Position(other), 2);
    EXPECT_DOUBLE_EQ(Real(other, var::slider_y), HandleAt(2));
    kzl_Object_obj_lightui_scroll_box_KeyRelease_40(other, other);
    Wheel(other, true);
    EXPECT_EQ(Position(other), 4);
    EXPECT_DOUBLE_EQ(Real(other, var::slider_y), HandleAt(4));
}

// The press step only takes hold; the handle follows the pointer (centred on it, snapped to a position) from the next
// step on, and the release step still moves it.
TEST_F(ScrollBoxes, ADraggedHandleFollowsFromTheStepAfterThePressToTheRelease) {
    CInstance* box = FilledBox(300, 16, 400);
    Settle(box);
    PointerStep(box, kBarLeft + 8, kBoxTop + 170, true, false);
    EXPECT_EQ(Real(box, var::_pressed), 1);
    EXPECT_EQ(Real(box, var::slider_y), kBoxTop);
    EXPECT_EQ(Position(box), 0);
    PointerStep(box, kBarLeft + 8, kBoxTop + 170, false, false);
    EXPECT_EQ(Position(box), 3);  // the handle's top at 154 of 268
    EXPECT_DOUBLE_EQ(Real(box, var::slider_y), HandleAt(3));
    PointerStep(box, kBarLeft + 8, kBoxTop + 260, false, true);
    EXPECT_EQ(Position(box), 5);
    EXPECT_EQ(Real(box, var::_pressed), 0);
    PointerStep(box, kBarLeft + 8, kBoxTop + 20, false, false);
    EXPECT_EQ(Position(box), 5) << "let go";
    // Dragged past the bottom, the handle stops at the last position.
    PointerStep(box, kBarLeft, kBoxTop + 300, true, false);
    PointerStep(box, kBarLeft, kBoxTop + 900, false, true);
    EXPECT_EQ(Position(box), 6);
    EXPECT_DOUBLE_EQ(Real(box, var::slider_y), HandleAt(6));
}

// The wheel answers over the box and its bar, a press only over the bar; neither while the box is invisible.
TEST_F(ScrollBoxes, TheWheelAndThePressAnswerOnlyWhereTheyShould) {
    const struct {
        const char* what;
        double x, y;
        bool visible, turns, grabs;
    } cases[] = {
        {"box's top-left corner", kBoxLeft, kBoxTop, true, true, false},
        {"inside the box", kBoxLeft + 100, kBoxTop + 150, true, true, false},
        {"bar's left edge", kBarLeft, kBoxTop + 150, true, true, true},
        {"bar's bottom-right corner", kBarLeft + kHandleWidth, kBoxTop + 300, true, true, true},
        {"left of the box", kBoxLeft - 1, kBoxTop + 150, true, false, false},
        {"right of the bar", kBarLeft + kHandleWidth + 1, kBoxTop + 150, true, false, false},
        {"above the bar", kBarLeft + 8, kBoxTop - 1, true, false, false},
        {"below the bar", kBarLeft + 8, kBoxTop + 301, true, false, false},
        {"bar of an invisible box", kBarLeft + 8, kBoxTop + 150, false, false, false},
    };
    for (const auto& c : cases) {
        CInstance* box = FilledBox(300, 16, 400);
        SetBuiltin(box, builtin_var::visible, c.visible);
        Settle(box);
        PointAt(c.x, c.y);
        kzl_Object_obj_lightui_scroll_box_Mouse_61(box, box);
        EXPECT_EQ(Real(box, var::_scrolled), c.turns ? 1 : 0) << c.what;
        Global(var::UnivPressed) = 1;
        Step(box);
        Global(var::UnivPressed) = 0;
        EXPECT_EQ(Real(box, var::_pressed), c.grabs ? 1 : 0) << c.what;
    }
}

// Scrolled by two steps of 16, a widget is shown whole while any part of it lies within the box's 300 pixels, hidden
// whole otherwise, whether the window is visible or not.
TEST_F(ScrollBoxes, AWidgetIsShownWhileAnyPartOfItLiesWithinTheBox) {
    const struct {
        const char* what;
        double y, h;
        bool shown;
    } cases[] = {
        {"wholly above", 0, 32, false},      {"straddling the top edge", 0, 40, true},
        {"inside", 100, 20, true},           {"straddling the bottom edge", 320, 40, true},
        {"wholly below", 332, 20, false},
    };
    for (bool windowVisible : {true, false}) {
        SetBuiltin(window, builtin_var::visible, windowVisible);
        CInstance* box = FilledBox(300, 16, 400);
        std::vector<CInstance*> widgets;
        for (const auto& c : cases) widgets.push_back(Hold(box, c.y, c.h));
        Settle(box);
        kzl_Object_obj_lightui_scroll_box_KeyRelease_40(box, box);
        kzl_Object_obj_lightui_scroll_box_KeyRelease_40(box, box);
        Step(box);
        for (size_t i = 0; i < widgets.size(); ++i) {
            EXPECT_EQ(static_cast<bool>(Builtin(widgets[i], builtin_var::visible)), cases[i].shown)
                << cases[i].what << (windowVisible ? "" : " in an invisible window");
            EXPECT_EQ(Real(widgets[i], var::button_y), kBoxTop - 32 + cases[i].y) << cases[i].what;
        }
    }
}

// A box no taller than its handle leaves the handle no room: a press on the bar and a wheel turn keep position 0
// without a runtime error.
TEST_F(ScrollBoxes, ABoxNoTallerThanItsHandleStaysAtTheTop) {
    for (double height : {static_cast<double>(kHandleHeight), 20.0}) {
        CInstance* box = FilledBox(height, 16, 400);
        Settle(box);
        PointerStep(box, kBarLeft + 8, kBoxTop + 5, true, false);
        PointerStep(box, kBarLeft + 8, kBoxTop + 5, false, false);
        EXPECT_EQ(Position(box), 0) << height;
        PointerStep(box, kBarLeft + 8, kBoxTop + 5, false, true);
        Wheel(box, true);
        EXPECT_EQ(Position(box), 0) << height;
        EXPECT_EQ(Real(box, var::slider_y), kBoxTop) << height;
    }
    EXPECT_TRUE(errors.All().empty()) << errors.All().front();
}

}  // namespace scroll_box_test
