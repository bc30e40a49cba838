#include "game/widgets/dialog_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_code.h"
#include "game/game_variables.h"
#include "game/testing/builtin_recorder.h"
#include "game/widgets/tagged_text_box.h"
#include "game/widgets/testing/tagged_text_fixture.h"
#include "game_asset_indices.h"

namespace dialog_box_test {

using widgets_testing::TaggedTextTest;

constexpr int kIconSize = 16;

// Every sprite the draw event asks the size of is 16 x 16.
void IconSize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) { Value_InitReal(&result, kIconSize); }

// The box of the fixture (its area 200 x 100) at (100, 50) with the dialog's icons, portrait and paddings, drawn as
// the dialog draws; what it draws is written down.
class DialogBoxDraw : public TaggedTextTest {
protected:
    void Prepare() {
        NewBox();
        box->x = 100;
        box->y = 50;
        RunAs(box, kzl_Script_ctb_set_padding, 70, 10, 10, 10);
        kzl::Slot(box, var::icon_typing) = sprites::spr_299_dialog_typing_icon;
        kzl::Slot(box, var::icon_finished) = sprites::spr_301_dialog_finished_icon;
        kzl::Slot(box, var::char_sprite) = sprites::spr_300_dialog_portrait;
    }
    std::vector<std::string> Drawn() {
        game_testing::ReplacedBuiltins sizes;
        sizes.Replace("sprite_get_width", IconSize);
        sizes.Replace("sprite_get_height", IconSize);
        game_testing::BuiltinRecorder recorder({"draw_self", "draw_sprite", "draw_text"});
        kzl_Object_ObjDialog_Draw_0(box, box);
        return recorder.Take();
    }
};

// The words at the text area's corner (170, 60): "ab" at 0, the space at 20, "cd" at 30. The typing icon is 299 and
// the finished one 301, both at (274, 124): the box's bottom-right corner less the icon's size and the paddings.
TEST_F(DialogBoxDraw, TheWordsUpToTheTypedOneAndTheIconOfTheTypingState) {
    const std::string portrait = "draw_sprite(300, 0, 103, 62)";
    const struct {
        const char* name;
        const char* text;
        int word;
        double pos;
        bool paused;
        std::vector<std::string> drawn;  // between draw_self and the portrait
    } cases[] = {
        {"first word half typed", "ab cd[pause:3]", 0, 1.5, false,
         {"draw_text(170, 60, \"a\")", "draw_sprite(299, 5, 274, 124)"}},
        {"paused before a word", "ab cd[pause:3]", 2, 1, true,
         {"draw_text(170, 60, \"ab\")", "draw_text(190, 60, \" \")", "draw_sprite(299, 5, 274, 124)"}},
        {"a command last", "ab cd[pause:3]", 3, 2, false,
         {"draw_text(170, 60, \"ab\")", "draw_text(190, 60, \" \")", "draw_text(200, 60, \"cd\")"}},
        {"all shown", "ab cd[pause:3]", 4, 2, false,
         {"draw_text(170, 60, \"ab\")", "draw_text(190, 60, \" \")", "draw_text(200, 60, \"cd\")",
          "draw_sprite(301, 5, 274, 124)"}},
        {"last word typing", "ab", 0, 1, false, {"draw_text(170, 60, \"a\")", "draw_sprite(299, 5, 274, 124)"}},
        {"last word typed", "ab", 0, 2, false, {"draw_text(170, 60, \"ab\")", "draw_sprite(301, 5, 274, 124)"}},
    };
    for (const auto& c : cases) {
        Prepare();
        Give(c.text);
        Step();
        kzl::Slot(box, var::current_word) = c.word;
        kzl::Slot(box, var::current_pos) = c.pos;
        kzl::Slot(box, var::pause) = c.paused;
        kzl::Slot(box, var::icon_frame) = 5;
        std::vector<std::string> expected{"draw_self()"};
        expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        expected.push_back(portrait);
        EXPECT_EQ(Drawn(), expected) << c.name;
    }
    EXPECT_TRUE(errors.All().empty()) << errors.Last();
}

TEST_F(DialogBoxDraw, WithoutATextOnlyTheBoxAndThePortraitAreDrawn) {
    Prepare();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"draw_self()", "draw_sprite(300, 0, 103, 62)"}));
}

}  // namespace dialog_box_test
