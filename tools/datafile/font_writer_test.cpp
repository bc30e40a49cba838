// Rendering a font's glyph page from a TrueType file: every glyph gets its own rectangle on the page, a full line
// high, with its ink inside it; unknown characters are left out; an unreadable file is an error.
#include "font_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace font_writer_test {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontWriter, GlyphsGetSeparateRectanglesHoldingTheirInk) {
    const datafile::RenderedFont font = datafile::RenderTrueTypeFont(kSans, 12.0f, 32, 127);
    ASSERT_EQ(font.glyphs.size(), 95u);  // 32 to 126: the font has no glyph for 127
    EXPECT_EQ(font.alpha.size(), static_cast<size_t>(font.width) * font.height);
    EXPECT_GT(font.lineHeight, 12);
    std::vector<uint8_t> owner(font.alpha.size(), 0);
    for (const datafile::FontGlyphInfo& g : font.glyphs) {
        EXPECT_EQ(g.height, font.lineHeight);
        EXPECT_GT(g.advance, 0) << g.character;
        // One clear texel around each rectangle: drawing grows the quad by one.
        EXPECT_GE(g.x, 1);
        EXPECT_GE(g.y, 1);
        EXPECT_LT(g.x + g.width, font.width);
        EXPECT_LT(g.y + g.height, font.height);
        for (int32_t y = g.y - 1; y <= g.y + g.height; ++y) {
            for (int32_t x = g.x - 1; x <= g.x + g.width; ++x) {
                EXPECT_EQ(owner[static_cast<size_t>(y) * font.width + x]++, 0) << "overlap at " << g.character;
            }
        }
    }
    // Ink lies only inside the rectangles.
    for (size_t p = 0; p < font.alpha.size(); ++p) {
        if (font.alpha[p] != 0) {
            EXPECT_NE(owner[p], 0) << p;
        }
    }
    const auto a =
        std::find_if(font.glyphs.begin(), font.glyphs.end(), [](const auto& g) { return g.character == 'A'; });
    ASSERT_NE(a, font.glyphs.end());
    int32_t ink = 0;
    for (int32_t y = a->y; y < a->y + a->height; ++y) {
        for (int32_t x = a->x; x < a->x + a->width; ++x)
            ink += font.alpha[static_cast<size_t>(y) * font.width + x] > 128;
    }
    EXPECT_GT(ink, 10);
}

TEST(FontWriter, AntialiasingOffGivesHardEdgesAndMissingCharactersAreLeftOut) {
    const datafile::RenderedFont font = datafile::RenderTrueTypeFont(kSans, 12.0f, 0x4E00, 0x4E10, false);
    EXPECT_TRUE(font.glyphs.empty());
    const datafile::RenderedFont hard = datafile::RenderTrueTypeFont(kSans, 12.0f, 'a', 'z', false);
    ASSERT_EQ(hard.glyphs.size(), 26u);
    for (uint8_t a : hard.alpha) EXPECT_TRUE(a == 0 || a == 255);
    EXPECT_THROW(datafile::RenderTrueTypeFont("/nonexistent.ttf", 12.0f, 32, 127), std::runtime_error);
}

TEST(FontWriter, RawPagesHoldWhitePixelsWithTheCoverageAsAlpha) {
    const std::vector<uint8_t> raw = datafile::RawImageFromAlpha(2, 1, {0, 200});
    const std::vector<uint8_t> expected = {'R', 'A', 'W', ' ', 2,   0,   0,   0, 1,   0,   0,   0,
                                           0,   0,   0,   0,   255, 255, 255, 0, 255, 255, 255, 200};
    EXPECT_EQ(raw, expected);
}

}  // namespace font_writer_test
