// The built-in default fonts: the debug-image font of older data files with its glyph table drawn into the image,
// and the monospaced font of newer data files with the substitute glyph for missing characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "datafile/game_data.h"
#include "graphics/builtin_images.h"
#include "graphics/debug_font.h"
#include "graphics/texture_slots.h"
#include "text/font.h"
#include "text/testing/letter_fonts.h"
#include "text/text.h"

namespace default_fonts_test {

// Restores the format flag after each test. A test sets the flag before it first asks for the
// default font, because DefaultFont_Create reads it only while making the font.
class DefaultFonts : public testing::Test {
protected:
    void SetUp() override { m_newFormat = gameData.header.newFormat; }
    void TearDown() override {
        FreeFontsAndTextures();
        gameData.header.newFormat = m_newFormat;
    }

private:
    bool m_newFormat = false;
};

TEST_F(DefaultFonts, OlderDataDrawWithTheDebugFontImage) {
    gameData.header.newFormat = false;
    Text_SetFont(-1);
    CFontZK* font = Text_DefaultFont();
    ASSERT_EQ(font, Text_DrawingFont());
    EXPECT_EQ(font->familyName, "debug");
    EXPECT_EQ(font->texelInset, 0.5f);
    EXPECT_EQ(font->first, 32);
    EXPECT_EQ(font->last, 136);
    ASSERT_EQ(font->GlyphCount(), 105);
    const FontGlyph* w = font->GetGlyph('W');
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 81);
    EXPECT_EQ(w->y, 48);
    EXPECT_EQ(w->width, 15);
    EXPECT_EQ(w->height, 15);
    EXPECT_EQ(w->advance, 15);
    EXPECT_EQ(w->offset, 0);
    // The width is the plain sum of the advances of W and i, 20 in all.
    EXPECT_EQ(Text_Width("Wi", -1), 15 + 5);
    EXPECT_EQ(Text_Height("a", -1, -1), 15);
}

TEST_F(DefaultFonts, TheDebugImageHasEveryGlyphInItsRectangleAndNothingElse) {
    BuiltinImages_Init();
    uint32_t size = 0;
    const uint8_t* raw = BuiltinImages_Get(15, size);
    ASSERT_EQ(size, 16u + kDebugFontImageWidth * kDebugFontImageHeight * 4);
    // Pixels start after 16 leading bytes and take four bytes each, alpha last. Pixel 2, 0
    // therefore has its alpha at 16 + 2 * 4 + 3 = 27.
    auto alpha = [&](int32_t x, int32_t y) { return raw[16 + (y * kDebugFontImageWidth + x) * 4 + 3]; };
    std::vector<bool> inGlyph(kDebugFontImageWidth * kDebugFontImageHeight, false);
    // Entry 0 is the space, which has no ink to find. Its rectangle stays unmarked, so the second
    // pass expects it to be transparent wherever no other glyph covers it.
    for (int32_t i = 1; i < kDebugFontGlyphCount; ++i) {
        const DebugFontGlyph& g = kDebugFontGlyphs[i];
        int32_t ink = 0;
        for (int32_t y = g.v; y < g.v + g.height; ++y) {
            for (int32_t x = g.u; x < g.u + g.width; ++x) {
                inGlyph[y * kDebugFontImageWidth + x] = true;
                // Adds one for each clearly opaque pixel; faint edge pixels alone would not count
                // as a drawn glyph.
                ink += alpha(x, y) > 100;
            }
        }
        EXPECT_GT(ink, 0) << "character " << kDebugFontFirst + i;
    }
    for (int32_t y = 0; y < kDebugFontImageHeight; ++y) {
        for (int32_t x = 0; x < kDebugFontImageWidth; ++x) {
            // Outside the rectangles even the faintest alpha fails, since a stray pixel there
            // means that a rectangle cuts its glyph off.
            if (!inGlyph[y * kDebugFontImageWidth + x]) {
                EXPECT_EQ(alpha(x, y), 0) << x << ", " << y;
            }
        }
    }
}

TEST_F(DefaultFonts, NewerDataDrawWithAMonospacedFontThatSubstitutesMissingCharacters) {
    gameData.header.newFormat = true;
    CFontZK* font = Text_DefaultFont();
    EXPECT_EQ(font->size, 11.0f);
    EXPECT_TRUE(font->bold);
    EXPECT_EQ(font->first, 32);
    EXPECT_EQ(font->last, 127);
    // Characters 32 to 126 make 95 glyphs, and the substitute is the 96th.
    ASSERT_EQ(font->GlyphCount(), 96);
    const int32_t advance = font->GetGlyph('M')->advance;
    EXPECT_GT(advance, 5);
    // The substitute is included, so a missing character keeps the columns aligned.
    for (int32_t i = 0; i < font->GlyphCount(); ++i) EXPECT_EQ(font->Glyph(i)->advance, advance) << i;
    // The font has no glyph for this character, so the lookup must fall back to the substitute
    // instead of returning null.
    ASSERT_NE(font->GetGlyph(0x4E00), nullptr);
    EXPECT_EQ(font->GetGlyph(0x4E00)->character, kSubstituteCharacter);
    EXPECT_GE(font->LineHeight(), 13);
    ASSERT_NE(font->pageEntry, nullptr);
    const TextureSlot* page = GR_Texture_GetSlot(font->pageEntry->texture);
    ASSERT_NE(page, nullptr);
    for (int32_t i = 0; i < font->GlyphCount(); ++i) {
        const FontGlyph* g = font->Glyph(i);
        // A rectangle may end exactly at the page's edge but not beyond it.
        EXPECT_LE(g->x + g->width, page->width);
        EXPECT_LE(g->y + g->height, page->height);
    }
    // The widest line counts, not the sum: abc has three advances and de only two.
    EXPECT_EQ(Text_Width("abc\nde", -1), 3 * advance);
}

// A program ended without the shut-down (game code ending a headless run with exit) with the default font made:
// nothing at exit touches the texture table, destroyed or not, and nothing is left unreachable.
TEST_F(DefaultFonts, ExitWithTheDefaultFontMadeTouchesNoFreedTable) {
    // This style runs the test program afresh for the child process, so the child does not inherit
    // threads or state from tests that ran earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool newFormat : {true, false}) {
        // The block runs in a child process, so its flag and font never reach this one. Exit code
        // 0 is seen only if the destructors run by std::exit finish without a crash.
        EXPECT_EXIT(
            {
                gameData.header.newFormat = newFormat;
                Text_DefaultFont();
                std::exit(0);
            },
            testing::ExitedWithCode(0), "")
            << newFormat;
    }
}

}  // namespace default_fonts_test
