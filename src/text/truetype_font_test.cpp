// TrueType fonts: the size of the glyph cache texture, glyphs rendered into their cells on first use (smooth or
// with antialiasing off, hard-edged), cells never written past their edges, and the failure path of a font file
// that cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/runner_globals.h"
#include "text/font.h"
#include "text/font_table.h"
#include "text/glyph_cache.h"
#include "text/testing/letter_fonts.h"
#include "text/text.h"

namespace truetype_font_test {

const std::string kFolder = "/usr/share/fonts/truetype/dejavu/";

// Font files are read through the sandbox; these tests read the system's fonts where they are installed.
class TrueTypeFonts : public testing::Test {
protected:
    void SetUp() override {
        m_sandboxOff = runner::Options_SandboxOff;
        runner::Options_SandboxOff = true;
        Font_ResetTable();
    }
    void TearDown() override {
        FreeFontsAndTextures();
        Font_SetAntialiasing(true);
        Font_SetDynamicTextureSize(1024);
        runner::Options_SandboxOff = m_sandboxOff;
    }
    static CFontZK* Add(const std::string& file, float size, int32_t first = 32, int32_t last = 127) {
        return Font_Get(Font_AddFromFile((kFolder + file).c_str(), size, false, false, first, last));
    }
    // Every pixel of the cache texture that no cell covers.
    static bool OutsideCellsUntouched(const CFontZK& font) {
        const GlyphCache& cache = *font.cache;
        const auto* pixels = reinterpret_cast<const uint32_t*>(cache.Pixels());
        const FT_Size_Metrics& m = cache.Face()->size->metrics;
        const int32_t cw = static_cast<int32_t>((m.max_advance + 63) >> 6),
                      ch = static_cast<int32_t>((m.height + 63) >> 6);
        std::vector<bool> inCell(static_cast<size_t>(cache.TextureWidth()) * cache.TextureHeight(), false);
        for (int32_t i = 0; i < font.GlyphCount(); ++i) {
            const FontGlyph* g = font.Glyph(i);
            if (g->x <= 0 && g->y <= 0) continue;
            for (int32_t y = g->y; y < g->y + ch; ++y) {
                for (int32_t x = g->x; x < g->x + cw; ++x)
                    inCell[static_cast<size_t>(y) * cache.TextureWidth() + x] = true;
            }
        }
        for (size_t p = 0; p < inCell.size(); ++p) {
            if (!inCell[p] && pixels[p] != 0x00FFFFFFu) return false;
        }
        return true;
    }

private:
    bool m_sandboxOff = false;
};

TEST(GlyphCacheSize, HalvesWhileTheTextureHoldsFourTimesTheCells) {
    const struct {
        int32_t dynamicSize, maxAdvance, height, wanted, side;
    } cases[] = {
        {1024, 12, 14, 96, 256},  // 3640 and 910 cells are more than 384; 227 are not
        {256, 12, 14, 96, 256},     {1024, 12, 14, 100000, 1024}, {1024, 40, 60, 1, 64},  // never below one cell
        {0, 12, 14, 96, 32},  // a size of 0 still holds a cell
        {1024, -4, 14, 96, 64}, {1024, 12, -4, 96, 64},  // a cell of no pixels counts as one pixel
        {1 << 30, 12, 14, 96, 256},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlyphCache_TextureSize(c.dynamicSize, c.maxAdvance, c.height, c.wanted), c.side) << c.dynamicSize;
    }
}

TEST_F(TrueTypeFonts, GlyphsEnterTheCacheOnFirstUse) {
    testing::internal::CaptureStdout();
    CFontZK* font = Add("DejaVuSans.ttf", 12.0f);
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->IsTrueType()) << output;
    EXPECT_NE(output.find("Font character (0021) glyph="), std::string::npos) << output;
    EXPECT_GT(font->LineHeight(), 12);
    const FontGlyph* a = font->GetGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_GE(a->x, 2);
    EXPECT_GE(a->y, 2);
    EXPECT_GT(font->GetGlyph(' ')->advance, 0);
    Text_SetFont(0);
    EXPECT_EQ(Text_Width("AA", -1), 2 * a->advance);
    EXPECT_EQ(Text_Height("A\nA", -1, -1), 2 * font->LineHeight());
}

TEST_F(TrueTypeFonts, TheDynamicTextureSizeBoundsLaterCaches) {
    Font_SetDynamicTextureSize(256);
    CFontZK* font = Add("DejaVuSans.ttf", 30.0f, 0, 0xFFFF);
    ASSERT_TRUE(font->IsTrueType());
    EXPECT_LE(font->cache->TextureWidth(), 256);
    EXPECT_LE(font->cache->TextureHeight(), 256);
    // More glyphs than cells: the oldest cells are refilled and their glyphs leave the cache.
    const int32_t slots = font->cache->SlotCount();
    for (uint32_t c = 'A'; c < 'A' + static_cast<uint32_t>(slots) + 3; ++c) font->GetGlyph(c);
    EXPECT_EQ(font->GetGlyph('A') != nullptr, true);
    EXPECT_TRUE(OutsideCellsUntouched(*font));
}

TEST_F(TrueTypeFonts, WithoutAntialiasingEveryAlphaIsZeroOrFull) {
    Font_SetAntialiasing(false);
    CFontZK* hard = Add("DejaVuSans.ttf", 14.0f);
    Font_SetAntialiasing(true);
    CFontZK* smooth = Add("DejaVuSans.ttf", 14.0f);
    ASSERT_TRUE(hard->IsTrueType() && smooth->IsTrueType());
    EXPECT_EQ(hard->antialias, 0);
    EXPECT_EQ(smooth->antialias, 3);
    for (uint32_t c = 'a'; c <= 'z'; ++c) {
        hard->GetGlyph(c);
        smooth->GetGlyph(c);
    }
    auto alphas = [](const CFontZK& font) {
        std::set<uint32_t> seen;
        const auto* pixels = reinterpret_cast<const uint32_t*>(font.cache->Pixels());
        for (int32_t p = 0; p < font.cache->TextureWidth() * font.cache->TextureHeight(); ++p)
            seen.insert(pixels[p] >> 24);
        return seen;
    };
    EXPECT_EQ(alphas(*hard), (std::set<uint32_t>{0, 255}));
    EXPECT_GT(alphas(*smooth).size(), 2u);
}

TEST_F(TrueTypeFonts, SlantedGlyphsStayInsideTheirCells) {
    for (const char* file : {"DejaVuSans-BoldOblique.ttf", "DejaVuSerif-BoldItalic.ttf"}) {
        CFontZK* font = Add(file, 24.0f);
        ASSERT_TRUE(font->IsTrueType()) << file;
        for (uint32_t c = 32; c < 127; ++c) font->GetGlyph(c);
        font->GetGlyph(0x00C5);  // Å reaches above the ascender
        EXPECT_TRUE(OutsideCellsUntouched(*font)) << file;
    }
}

TEST_F(TrueTypeFonts, AFileThatCannotBeReadLeavesAnEmptyFontAtItsIndex) {
    const std::string junk = testing::TempDir() + "not_a_font.ttf";
    std::FILE* file = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("these bytes are no font", file);
    std::fclose(file);
    const struct {
        std::string name, message;
    } cases[] = {
        {"/nonexistent/missing.ttf", "FreeType :: unable to find font file /nonexistent/missing.ttf\n"},
        {junk, ":: Unable to open font file " + junk + "\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        const int32_t index = Font_AddFromFile(c.name.c_str(), 12.0f, false, false, 32, 127);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        ASSERT_TRUE(Font_Exists(index));
        CFontZK* font = Font_Get(index);
        EXPECT_FALSE(font->IsTrueType());
        EXPECT_EQ(font->GlyphCount(), 0);
        EXPECT_EQ(font->familyName, c.name);
        Text_SetFont(index);
        EXPECT_EQ(Text_Width("Hello", -1), 0);
        EXPECT_EQ(Text_Height("Hello", -1, -1), 0);
    }
    std::remove(junk.c_str());
}

// The system font with big-endian 16-bit words of its horizontal header table replaced; the file's name.
std::string FontWithHeader(const std::string& name, const std::vector<std::pair<uint32_t, uint16_t>>& words) {
    std::ifstream in(kFolder + "DejaVuSans.ttf", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto word = [&](size_t at) { return static_cast<uint32_t>(bytes.at(at) << 8 | bytes.at(at + 1)); };
    const auto dword = [&](size_t at) { return word(at) << 16 | word(at + 2); };
    for (uint32_t table = 0; table < word(4); ++table) {
        const size_t entry = 12 + table * 16;
        if (std::string(bytes.begin() + static_cast<ptrdiff_t>(entry), bytes.begin() + static_cast<ptrdiff_t>(entry) + 4) !=
            "hhea") {
            continue;
        }
        for (const auto& [offset, value] : words) {
            bytes.at(dword(entry + 8) + offset) = static_cast<uint8_t>(value >> 8);
            bytes.at(dword(entry + 8) + offset + 1) = static_cast<uint8_t>(value);
        }
    }
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A face whose widest advance (or line height) is under a pixel at the size asked would lay its cache's cells
// outside the texture, or divide by a cell of no width: it is refused as the other FreeType failures are.
TEST_F(TrueTypeFonts, AFaceWithoutRoomForAGlyphCellLeavesAnEmptyFont) {
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, uint16_t>> words;  // offset in the table, value
        const char* cell;
    } cases[] = {
        {"a widest advance of -4 pixels", {{10, 0xFE00}}, "-4 x 19"},
        {"a widest advance of -2 pixels", {{10, 0xFF00}}, "-2 x 19"},
        {"a widest advance of -1 pixel", {{10, 0xFF80}}, "-1 x 19"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = FontWithHeader("runner_cells.ttf", c.words);
        testing::internal::CaptureStdout();
        const int32_t index = Font_AddFromFile(path.c_str(), 12.0f, false, false, 32, 127);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find("FreeType :: font file " + path + " has glyph cells of "), std::string::npos) << output;
        EXPECT_NE(output.find(c.cell), std::string::npos) << output;
        ASSERT_TRUE(Font_Exists(index));
        EXPECT_EQ(Font_Get(index)->GlyphCount(), 0);
        Text_SetFont(index);
        EXPECT_EQ(Text_Width("Hello", -1), 0);
        std::remove(path.c_str());
    }
}

}  // namespace truetype_font_test
