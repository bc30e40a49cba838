/*
 * Checks how tagged text is parsed and laid out, in two stages. The word list tests look at the
 * pieces a text is cut into, while the others give the text to a box with a set area and read back
 * the messages it queued, as positioned words. Expected coordinates rest on the fixture's font,
 * where a character takes 10 x 10 pixels. Colours, fonts and commands are registered through one
 * box but found by later ones too.
 */
#include "game/widgets/tagged_text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_variables.h"
#include "game/widgets/tagged_text_box.h"
#include "game/widgets/testing/tagged_text_fixture.h"

namespace tagged_text_layout_test {

using Message = std::vector<std::string>;
using widgets_testing::TaggedTextTest;

// Decimal 255, so a red tag reads "<color:255>" in a word list and a red word ends in "/255/" plus
// its font.
constexpr int kRed = 0x0000FF;

// Registers "red" and a command "a" after the base set-up, which resets the toolkit's globals and
// makes the box these calls run on. Without "a", "[a:b:c]" would stay plain text as "[beep:1]"
// does.
class TaggedTextLayout : public TaggedTextTest {
protected:
    void SetUp() override {
        TaggedTextTest::SetUp();
        RunAs(box, kzl_Script_ctb_add_color, "red", kRed);
        RunAs(box, kzl_Script_ctb_add_command, "a", scripts::ctb_cmd_speed);
    }
};

TEST_F(TaggedTextLayout, TextsSplitIntoWordsSpacesAndTagRecords) {
    // A space ends the current word even when that word is empty, so two spaces in "a  b" leave ""
    // between them. Tag names match in either case but colour names do not: "[C:red]" gives 255,
    // "[c:Red]" undefined.
    const struct {
        const char* text;
        Message entries;
    } cases[] = {
        {"a b", {"a", " ", "b"}},
        {"a  b", {"a", " ", "", " ", "b"}},
        {" a", {"", " ", "a"}},
        {"a ", {"a", " "}},
        {"a#b", {"a", "<newline:>", "b"}},
        {"#", {"<newline:>"}},
        {"[#]", {"\\#"}},
        {"[n]", {"<newline:>"}},
        {"[N]", {"<newline:>"}},
        {"[newline]", {"<newline:>"}},
        {"[]", {"[]"}},
        {"[x]", {"[x]"}},
        {"[x#]", {"[x#]"}},
        {"[c red]", {"[c", " ", "red]"}},
        {"[c:red]Hi", {"<color:255>", "Hi"}},
        {"[C:red]Hi", {"<color:255>", "Hi"}},
        {"[c:Red]", {"<color:undefined>"}},
        {"[color:red]", {"<color:255>"}},
        {"[font:default]", {"<font:" + std::to_string(font.Index()) + ">"}},
        {"[c:]", {"[c:]"}},
        {"[:x]", {"[:x]"}},
        {"[a:b:c]", {"<a:b:c>"}},
        {"[SPEED:Fast]", {"<speed:Fast>"}},
        {"[beep:1]", {"[beep:1]"}},
        {"[c:red", {"[c:red"}},
        {"word[c:red]next", {"word", "<color:255>", "next"}},
        // A "[" inside an open tag leaves what was open as text and opens a new tag.
        {"[c[n]", {"[c", "<newline:>"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(WordList(c.text), c.entries) << c.text;
}

TEST_F(TaggedTextLayout, TheTagTagSwitchesTagsOffAndOnAndTheSwitchOutlivesTheText) {
    EXPECT_EQ(WordList("x [tag:off][c:red] y [tag:on]"), (Message{"x", " ", "[c:red]", " ", "y", " "}));
    EXPECT_EQ(Real(var::tag_on), 1);

    // From here each line depends on the switch the previous one left on the box. The tag itself
    // adds no record, and is still obeyed while tags are off.
    EXPECT_EQ(WordList("[TAG:OFF]"), Message{});
    EXPECT_EQ(Real(var::tag_on), 0);
    EXPECT_EQ(WordList("[c:red][n][tag:x]"), (Message{"[c:red]", "[n]"}));
    EXPECT_EQ(WordList("[tag:on][n]"), Message{"<newline:>"});
}

TEST_F(TaggedTextLayout, WordsFillLinesAndLinesFillMessages) {
    const struct {
        const char* text;
        double width, height;
        std::vector<Message> messages;
    } cases[] = {
        {"abc d", 60, 100, {{"0,0:abc", "30,0: ", "40,0:d"}}},
        // Ending exactly at the right edge does not fit.
        {"abc d", 50, 100, {{"0,0:abc", "30,0: ", "0,10:d"}}},
        // Two line breaks in a row make one.
        {"a##b", 50, 100, {{"0,0:a", "0,10:b"}}},
        {"a#b", 50, 100, {{"0,0:a", "0,10:b"}}},
        {"", 50, 100, {}},
        {"##", 50, 100, {}},
        {"[speed:2]", 50, 100, {{"<speed:2>"}}},
        // The word placed on the last line stops the line; the next starts a second message at the top.
        {"aa bb cc", 50, 20, {{"0,0:aa", "20,0: ", "0,10:bb"}, {"0,0: ", "10,0:cc"}}},
        // A word wider than the area starts a line of its own.
        {"abcdefg", 50, 100, {{"0,10:abcdefg"}}},
        // A hash kept inside a word is escaped, and measured as a hash.
        {"[x#]y", 100, 100, {{"0,0:[x\\#]y"}}},
        // A word as high as the area stands alone in a message of its own.
        {"a b", 50, 10, {{"0,0:a"}, {"0,0: "}, {"0,0:b"}}},
        {"[c:red]a [c:nope]b", 100, 100, {{"0,0:a/255/" + std::to_string(font.Index()), "10,0: /255/" +
                                                std::to_string(font.Index()), "20,0:b/255/" + std::to_string(font.Index())}}},
    };
    for (const auto& c : cases) {
        // Queued leaves messages in place, so a reused box would still hold the previous case's.
        NewBox();
        // NewBox sets 200 x 100, so the case's size must follow it and precede the text.
        Area(c.width, c.height);
        Give(c.text);
        EXPECT_EQ(Queued(), c.messages) << c.text << " in " << c.width << " x " << c.height;
        EXPECT_TRUE(errors.All().empty()) << c.text << ": " << errors.Last();
    }
}

TEST_F(TaggedTextLayout, AColourAndFontCarryAcrossMessagesAndEachTextStartsFromTheDefault) {
    Area(50, 20);
    Give("[c:red]aa bb cc");
    Give("dd");
    const std::string red = "/255/" + std::to_string(font.Index());
    EXPECT_EQ(Queued(), (std::vector<Message>{{"0,0:aa" + red, "20,0: " + red, "0,10:bb" + red},
                                              {"0,0: " + red, "10,0:cc" + red},
                                              {"0,0:dd"}}));
}

TEST_F(TaggedTextLayout, ABoxWithoutRoomForTextLogsItAndQueuesNothing) {
    // Padding of 8 on each side takes 16 from the width of 10, leaving nothing to lay words in.
    RunAs(box, kzl_Script_ctb_set_padding, 8, 8, 8, 8);
    Area(10, 100);
    Give("hello");
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(Printed(" @ctb_parse_text() Textbox has invalid dimensions!"));
    // Lists made while handling the refused text must be gone as well.
    EXPECT_EQ(LiveLists(), 0);
}

TEST_F(TaggedTextLayout, ATextForATargetGoesToEveryBoxItNamesWithTheSharedTables) {
    // Kept because NewBox points box at the new instance.
    CInstance* first = box;
    CInstance* second = NewBox();
    // Target 0 is the object both boxes were created from, so the call reaches the second although
    // the first runs it.
    RunAs(first, kzl_Script_ctb_add_text, 0, "[c:red]x");
    const std::string red = "/255/" + std::to_string(font.Index());
    EXPECT_EQ(Queued(first), (std::vector<Message>{{"0,0:x" + red}}));
    EXPECT_EQ(Queued(second), (std::vector<Message>{{"0,0:x" + red}}));
}

}  // namespace tagged_text_layout_test
