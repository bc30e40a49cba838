/*
 * These tests call the Create, Step and Draw handlers of both labels directly and compare the
 * recorded drawing calls with positions worked out by hand. The fixture replaces text measuring
 * with fixed sizes and puts the labels in a container of known place and size, so each expected
 * coordinate is plain arithmetic. A test makes a label, steps it to give it a place, then draws
 * it; leaving out the step or repeating the pair is how the first-frame cases are made.
 */
#include "game/widgets/labels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/testing/replaced_builtins.h"
#include "game/testing/widget_world.h"
#include "game/widgets/testing/frame_sprites.h"
#include "game_asset_indices.h"

namespace labels_test {

using game_testing::BuiltinRecorder;
using kzl::Value;

// Texts measure 10 pixels a character and 20 pixels high.
void TextWidth(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // A value without string text counts as width 0, which keeps strlen from being called on null.
    const char* text = Value_GetStringText(&args[0]);
    Value_InitReal(&result, text != nullptr ? 10.0 * static_cast<double>(std::strlen(text)) : 0);
}
void TextHeight(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, 20); }

// Labels in a container at (100, 50), 400 x 300.
class Labels : public game_testing::WidgetWorldTest {
protected:
    void SetUp() override {
        WidgetWorldTest::SetUp();
        // The optional lets the kept draw state begin after the base SetUp and end before the base
        // TearDown; a plain member would be built earlier and destroyed later than both.
        drawState.emplace();
        measures.Replace("string_width", TextWidth);
        measures.Replace("string_height", TextHeight);
        parent = Make(objects::obj_lightui_container);
        const std::pair<var::Slot, double> place[] = {{var::_x, 100}, {var::_y, 50}, {var::_w, 400}, {var::_h, 300}};
        for (const auto& [slot, value] : place) Var(parent, slot) = value;
    }
    void TearDown() override {
        drawState.reset();
        WidgetWorldTest::TearDown();
    }

    using Handler = void (*)(CInstance*, CInstance*);
    // Bundling an object with its three handlers lets one test body run either label.
    struct LabelKind {
        int32_t object;
        Handler create, step, draw;
    };
    static constexpr LabelKind kLabel = {objects::obj_lightui_label, kzl_Object_obj_lightui_label_Create_0,
                                         kzl_Object_obj_lightui_label_Step_0, kzl_Object_obj_lightui_label_Draw_0};
    static constexpr LabelKind kRightAligned = {
        objects::obj_lightui_label_right_align, kzl_Object_obj_lightui_label_right_align_Create_0,
        kzl_Object_obj_lightui_label_right_align_Step_0, kzl_Object_obj_lightui_label_right_align_Draw_0};

    CInstance* Label(const LabelKind& kind, const Value& x, const Value& y, const Value& text) {
        CInstance* label = Make(kind.object);
        // Create has to run before the assignments below, since it would overwrite them with its
        // defaults.
        kind.create(label, label);
        Var(label, var::_parent) = parent->id;
        Var(label, var::_x) = x;
        Var(label, var::_y) = y;
        Var(label, var::_t) = text;
        return label;
    }
    // The calls of one Draw.
    static std::vector<std::string> Drawn(const LabelKind& kind, CInstance* label) {
        // Only these calls are recorded, so measuring leaves no entry and the last entry of a
        // label that has a place is its draw_text.
        BuiltinRecorder recorder({"draw_set_font", "draw_set_alpha", "draw_set_colour", "draw_text"});
        kind.draw(label, label);
        return recorder.Take();
    }

    std::optional<widgets_testing::KeptDrawState> drawState;
    game_testing::ReplacedBuiltins measures;
    CInstance* parent = nullptr;
};

TEST_F(Labels, OnlyThePlainLabelTakesTheWidgetLayer) {
    CInstance* label = Make(objects::obj_lightui_label);
    kzl_Object_obj_lightui_label_Create_0(label, label);
    CInstance* right = Make(objects::obj_lightui_label_right_align);
    // The depth is read before Create runs, to show that Create leaves it alone.
    const double madeAt = Builtin(right, builtin_var::depth).Real();
    kzl_Object_obj_lightui_label_right_align_Create_0(right, right);
    EXPECT_EQ(Builtin(label, builtin_var::depth).Real(), -100000);
    EXPECT_EQ(Builtin(right, builtin_var::depth).Real(), madeAt);
    // Without this check the previous one would also pass if the object had been made on the
    // widget layer anyway.
    EXPECT_NE(madeAt, -100000);
    EXPECT_EQ(game_testing::Text(Var(label, var::_id)), "");
    // The shared defaults do not write _id, so only the plain label has one after Create.
    EXPECT_EQ(Value(Var(right, var::_id)).Raw()->kind, VALUE_UNSET);
    for (CInstance* made : {label, right}) {
        const std::pair<var::Slot, double> numbers[] = {{var::_x, 0},   {var::_y, 0},       {var::_w, 0},
                                                        {var::_h, 0},   {var::_parent, -4}, {var::_color, 0xFFFFFF},
                                                        {var::_font, 1}};
        for (const auto& [slot, value] : numbers) EXPECT_EQ(Value(Var(made, slot)).Real(), value) << slot;
        EXPECT_EQ(game_testing::Text(Var(made, var::_t)), "");
    }
    EXPECT_EQ(Value(Var(label, var::button_x)).Real(), 0);
}

// A centred label is placed on the size its last Draw measured: before its first Draw that size is 0.
TEST_F(Labels, ACentredLabelIsPlacedOnLastFramesSize) {
    // An offset of -4 asks for centring on that axis. With size 0 the label lands on the
    // container's middle, 100 + 400 / 2 = 300 and 50 + 300 / 2 = 200. The 16 characters then
    // measure 160 x 20, so the second step moves it by half of that, to 220 and 190.
    CInstance* label = Label(kLabel, -4, -4, "Sixteen letters!");
    kLabel.step(label, label);
    EXPECT_EQ(Drawn(kLabel, label).back(), "draw_text(300, 200, \"Sixteen letters!\")") << "first frame";
    kLabel.step(label, label);
    EXPECT_EQ(Drawn(kLabel, label).back(), "draw_text(220, 190, \"Sixteen letters!\")") << "second frame";
    EXPECT_EQ(Value(Var(label, var::_w)).Real(), 160);
    EXPECT_EQ(Value(Var(label, var::_h)).Real(), 20);
}

// The right-aligned label ends at its place whatever the length of its text; the label starts there. Any value is
// drawn as its text, and # breaks the line.
TEST_F(Labels, TheTextStartsOrEndsAtTheLabelsPlace) {
    // The offset (30, 40) in the container gives the place (130, 90). A right-aligned text starts
    // its width to the left of that: "Score" is 50 wide and starts at 80, the 13 characters of "A
    // longer line" start at 0, and 1250 becomes four characters and starts at 90.
    const struct {
        const LabelKind* kind;
        Value text;
        std::string drawn;
    } cases[] = {
        {&kLabel, "Score", "draw_text(130, 90, \"Score\")"},
        {&kRightAligned, "Score", "draw_text(80, 90, \"Score\")"},
        {&kRightAligned, "A longer line", "draw_text(0, 90, \"A longer line\")"},
        {&kRightAligned, 1250, "draw_text(90, 90, \"1250\")"},
        {&kLabel, 7, "draw_text(130, 90, \"7\")"},
        {&kLabel, "Two#lines", "draw_text(130, 90, \"Two\r\nlines\")"},
    };
    for (const auto& c : cases) {
        CInstance* label = Label(*c.kind, 30, 40, c.text);
        c.kind->step(label, label);
        EXPECT_EQ(Drawn(*c.kind, label).back(), c.drawn);
        // This ties the drawn x to the stored variables: the place less the kept width must equal
        // the first argument of draw_text.
        if (c.kind == &kRightAligned) {
            EXPECT_EQ(Value(Var(label, var::button_x)).Real() - Value(Var(label, var::_w)).Real(),
                      game_testing::Arguments(c.drawn)[0]);
        }
    }
}

// The label sets its font, then alpha 1 and its colour, and leaves them so.
TEST_F(Labels, ALabelDrawsInItsFontAndColourAtFullAlpha) {
    CInstance* label = Label(kLabel, 0, 0, "Hi");
    Var(label, var::_font) = 3;
    Var(label, var::_color) = 255;
    kLabel.step(label, label);
    // Comparing the whole list also fixes the order of the calls and rules out extra ones among
    // those recorded.
    EXPECT_EQ(Drawn(kLabel, label), (std::vector<std::string>{"draw_set_font(3)", "draw_set_alpha(1)",
                                                              "draw_set_colour(255)", "draw_text(100, 50, \"Hi\")"}));
}

// Made after this frame's step, a right-aligned label has no place yet: it is measured, and drawn from the next
// frame on.
TEST_F(Labels, ARightAlignedLabelDrawsNothingBeforeItsFirstStep) {
    CInstance* label = Label(kRightAligned, 30, 40, "Score");
    std::vector<std::string> texts;
    // The list is filtered because the font is still set for measuring, so it is not empty even
    // when nothing is drawn.
    for (const std::string& call : Drawn(kRightAligned, label)) {
        if (call.starts_with("draw_text(")) texts.push_back(call);
    }
    EXPECT_TRUE(texts.empty());
    // Five characters at 10 pixels each: the width was kept although Draw returned early.
    EXPECT_EQ(Value(Var(label, var::_w)).Real(), 50);
    EXPECT_TRUE(errors.All().empty());
}

}  // namespace labels_test
