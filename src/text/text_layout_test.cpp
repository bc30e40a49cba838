// Splitting text into lines and measuring it: line ends and their pairs, word wrapping with the font's advances,
// the substitute glyph, and the heights, widths and vertical alignment the drawing uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/font.h"
#include "text/testing/letter_fonts.h"
#include "text/text.h"
#include "text/text_lines.h"

namespace text_layout_test {

// The lines as UTF-32 strings.
std::vector<std::u32string> Split(const char* text, int32_t maxWidth, CFontZK* font) {
    TextLines lines;
    Text_SplitLines(text, maxWidth, font, lines);
    std::vector<std::u32string> out;
    for (int32_t k = 0; k < lines.Count(); ++k) out.emplace_back(reinterpret_cast<const char32_t*>(lines.Line(k)));
    return out;
}

struct SplitCase {
    const char* text;
    int32_t maxWidth;  // glyphs advance by 10
    std::vector<std::u32string> lines;
};

TEST(TextLayout, LineEndsPairsAndWordWrapping) {
    LetterFont letters(10, 12, 26, 'a');
    const SplitCase cases[] = {
        {"a\r\nb", -1, {U"a", U"b"}},
        {"a\n\rb", -1, {U"a", U"b"}},
        {"a\n\nb", -1, {U"a", U"", U"b"}},
        {"a\r\rb", -1, {U"a", U"", U"b"}},
        {"a\n", -1, {U"a"}},
        {"", -1, {}},
        // Five characters fit in 55 but not six; six in 65 but not seven.
        {"aaa bbb", 55, {U"aaa", U"bbb"}},
        {"aaa  bbb", 65, {U"aaa", U" bbb"}},
        {"abcdefgh ij", 35, {U"abcdefgh", U"ij"}},  // a word longer than the line overflows on its own
        {"ab\ncd", 100, {U"ab", U"cd"}},
        {"abc", 5, {}},            // not even the first character fits
        {"a\rb", 100, {U"a\rb"}},  // carriage returns mean nothing when wrapping
    };
    for (const SplitCase& c : cases) EXPECT_EQ(Split(c.text, c.maxWidth, letters.Font()), c.lines) << c.text;
    EXPECT_TRUE(Split(nullptr, -1, letters.Font()).empty());
}

TEST(TextLayout, AMissingCharacterTakesTheSubstituteGlyphOrNothing) {
    {
        LetterFont withSubstitute(10, 12, "ab\u25AF", 3);
        CFontZK* font = withSubstitute.Font();
        ASSERT_NE(font->GetGlyph('z'), nullptr);
        EXPECT_EQ(font->GetGlyph('z')->character, 0x25AF);
        EXPECT_EQ(Text_Width("azb", -1), 30);
    }
    LetterFont without(10, 12, "ab", 2);
    EXPECT_EQ(without.Font()->GetGlyph('z'), nullptr);
    EXPECT_EQ(Text_Width("azb", -1), 20);
}

TEST(TextLayout, HeightsWidthsAndVerticalPlacement) {
    LetterFont letters(10, 12, 26, 'a');
    EXPECT_EQ(Text_Height("", -1, -1), 0);
    EXPECT_EQ(Text_Height("a", -1, -1), 12);
    EXPECT_EQ(Text_Height("a\nb\nc", 20, -1), 12 + 40);
    EXPECT_EQ(Text_Height("a\nb\nc", -1, -1), 36);
    EXPECT_EQ(Text_Width("ab\nabcd\nabc", -1), 40);
    EXPECT_EQ(Text_Width("aaa bbb", 55), 30);

    EXPECT_EQ(Text_FirstLineY(100.0f, 3, 15), 100.0f);
    Text_SetVAlign(eTextMiddle);
    EXPECT_EQ(Text_FirstLineY(100.0f, 3, 15), 78.0f);  // 45 / 2 in whole pixels
    Text_SetVAlign(eTextBottom);
    EXPECT_EQ(Text_FirstLineY(100.0f, 3, 15), 55.0f);
    Text_SetVAlign(7);
    EXPECT_EQ(Text_GetVAlign(), eTextTop);
}

TEST(TextLayout, FontScaleWidensMeasuresButNotWrapping) {
    LetterFont letters(10, 12, 26, 'a');
    letters.Font()->scaleX = 1.5f;
    letters.Font()->scaleY = 2.0f;
    EXPECT_EQ(Text_Width("abc", -1), 45);
    EXPECT_EQ(Text_Height("a", -1, -1), 24);
    EXPECT_EQ(Split("aaa bbb", 55, letters.Font()), (std::vector<std::u32string>{U"aaa", U"bbb"}));
}

}  // namespace text_layout_test
