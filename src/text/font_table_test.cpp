// The font table and the FONT chunk: records written with the data-file writer load back field for field in both
// record layouts, damaged records fail the load with a message naming the chunk, sprite fonts get their glyphs
// from the sprite's frames, and emptied slots are never reused.
#include "text/font_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datafile/game_data_image.h"
#include "font_writer.h"
#include "graphics/texture_slots.h"
#include "text/font.h"
#include "text/testing/letter_fonts.h"
#include "texture_writer.h"

namespace font_table_test {

using datafile::FontGlyphInfo;
using datafile::FontInfo;

// The FONT chunk of a written file, loaded into the table; the image stays alive with the fonts.
class LoadedFonts {
public:
    LoadedFonts(std::vector<uint8_t> file, bool withAscender) : m_image(std::move(file)) {
        Font_ResetTable();
        GameData_WalkChunks(m_image, [&](ChunkReader& chunk) {
            if (std::string(chunk.Tag()) == "FONT") m_loaded = FONT_Load(chunk, withAscender);
        });
    }
    ~LoadedFonts() { Font_ResetTable(); }
    bool Loaded() const { return m_loaded; }

private:
    GameDataImage m_image;
    bool m_loaded = false;
};

FontInfo Sample(float size) {
    FontInfo font;
    font.name = "fnt_menu";
    font.family = "Menu Sans";
    font.size = size;
    font.bold = true;
    font.first = 32;
    font.charset = 1;
    font.antialias = 3;
    font.last = 127;
    font.scaleX = 0.5f;
    font.scaleY = 2.0f;
    font.ascenderOffset = 3;
    font.glyphs = {{'A', 2, 3, 8, 11, 9, 1, {{'V', -2}}}, {'B', 12, 3, 7, 13, 8, 0, {}}};
    return font;
}

std::vector<uint8_t> FontFile(uint8_t version, const std::vector<std::optional<FontInfo>>& fonts) {
    datafile::DataFileWriter writer;
    const std::vector<datafile::Mark> entries =
        datafile::WriteTexturePageEntries(writer, {{16, 32, 64, 40, 0, 0, 64, 40, 64, 40, 0}});
    std::vector<std::optional<FontInfo>> withEntries = fonts;
    for (auto& font : withEntries) {
        if (font) font->entry = entries[0];
    }
    datafile::WriteFonts(writer, version, withEntries);
    return writer.Build();
}

TEST(FontTable, RecordsLoadBackWithEveryField) {
    LoadedFonts fonts(FontFile(17, {Sample(10.5f), std::nullopt, Sample(12.0f)}), true);
    ASSERT_TRUE(fonts.Loaded());
    EXPECT_EQ(Font_Count(), 3);
    EXPECT_FALSE(Font_Exists(1));
    EXPECT_STREQ(Font_GetName(1), "<undefined>");
    CFontZK* font = Font_Get(0);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(Font_GetName(0), "fnt_menu");
    EXPECT_EQ(font->familyName, "Menu Sans");
    EXPECT_EQ(font->size, 10.5f);  // written as the float bits of -10.5
    EXPECT_EQ(Font_Get(2)->size, 12.0f);
    EXPECT_TRUE(font->bold);
    EXPECT_FALSE(font->italic);
    EXPECT_EQ(font->first, 32);
    EXPECT_EQ(font->last, 127);
    EXPECT_EQ(font->charset, 1);
    EXPECT_EQ(font->antialias, 2);
    EXPECT_EQ(font->scaleX, 0.5f);
    EXPECT_EQ(font->scaleY, 2.0f);
    EXPECT_EQ(font->ascenderOffset, 3);
    ASSERT_NE(font->pageEntry, nullptr);
    EXPECT_EQ(font->textureWidth, 64);
    EXPECT_EQ(font->textureHeight, 40);
    EXPECT_EQ(font->lineHeight, 13);
    EXPECT_EQ(font->LineHeight(), 26);
    ASSERT_EQ(font->GlyphCount(), 2);
    const FontGlyph* a = font->GetGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 2);
    EXPECT_EQ(a->y, 3);
    EXPECT_EQ(a->width, 8);
    EXPECT_EQ(a->height, 11);
    EXPECT_EQ(a->advance, 9);
    EXPECT_EQ(a->offset, 1);
    EXPECT_EQ(a->kerningCount, 1);
    EXPECT_EQ(Font_FindByName("fnt_menu"), 0);
    EXPECT_EQ(Font_FindByName("FNT_MENU"), -1);
}

TEST(FontTable, OlderRecordsHaveNoAscenderAndAnIntegerSize) {
    LoadedFonts fonts(FontFile(16, {Sample(14.0f)}), false);
    ASSERT_TRUE(fonts.Loaded());
    const CFontZK* font = Font_Get(0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->size, 14.0f);
    EXPECT_EQ(font->ascenderOffset, 0);
    EXPECT_EQ(font->GlyphCount(), 2);
}

std::string Captured(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

// Overwrites the word of the first font record at the given record offset.
std::vector<uint8_t> WithRecordWord(uint32_t at, uint32_t value) {
    std::vector<uint8_t> file = FontFile(17, {Sample(12.0f)});
    GameDataImage image(file);
    uint32_t record = 0;
    GameData_WalkChunks(image, [&](ChunkReader& chunk) {
        if (std::string(chunk.Tag()) == "FONT") chunk.ReadU32(4, record);
    });
    for (int i = 0; i < 4; ++i) file[record + at + i] = static_cast<uint8_t>(value >> (8 * i));
    return file;
}

TEST(FontTable, ADamagedRecordFailsTheLoadNamingTheChunk) {
    const struct {
        uint32_t at, value;
    } damages[] = {
        {44, 0x10000000},  // glyph count past the file
        {48, 0xFFFFFFF0},  // a glyph outside the file
        {28, 0xFFFFFFF0},  // a page entry outside the file
        {4, 0xFFFFFFF0},   // a family name outside the file
    };
    for (const auto& damage : damages) {
        bool loaded = true;
        const std::string output =
            Captured([&] { loaded = LoadedFonts(WithRecordWord(damage.at, damage.value), true).Loaded(); });
        EXPECT_FALSE(loaded) << damage.at;
        EXPECT_NE(output.find("FONT"), std::string::npos) << output;
    }
}

TEST(FontTable, DeletedSlotsAreNeverReused) {
    WrittenSprites sprites({4, 4, {0xFFFFFFFFu}}, {GlyphSprite(4, 4, StripFrames(1))});
    Font_ResetTable();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Font_AddFromSprite(0, 'a', false, 0), i);
    EXPECT_STREQ(Font_GetName(4), "__newfont4");
    EXPECT_TRUE(Font_Delete(3));
    EXPECT_FALSE(Font_Delete(3));
    EXPECT_EQ(Font_AddFromSprite(0, 'a', false, 0), 5);
    EXPECT_FALSE(Font_Exists(3));
    EXPECT_STREQ(Font_GetName(3), "<undefined>");
    EXPECT_EQ(Font_Count(), 6);
    EXPECT_EQ(Font_CountLoaded(), 5);
    // Replacing fills the emptied slot; an index outside the table is refused.
    EXPECT_TRUE(Font_ReplaceWithSprite(3, 0, 'x', false, 0));
    EXPECT_TRUE(Font_Exists(3));
    EXPECT_FALSE(Font_ReplaceWithSprite(6, 0, 'x', false, 0));
    Font_ResetTable();
}

// A sprite of frames 10 wide drawn from the page with the given trim (target x and drawn width) on each frame.
std::vector<uint8_t> TrimmedSpriteFile(int32_t frames, int16_t trimX, int16_t drawnWidth) {
    datafile::DataFileWriter writer;
    std::vector<datafile::TexturePageEntryInfo> entries;
    for (int32_t f = 0; f < frames; ++f) {
        entries.push_back({static_cast<int16_t>(f * 16), 0, drawnWidth, 12, trimX, 0, drawnWidth, 12, 16, 12, 0});
    }
    const std::vector<datafile::Mark> marks = datafile::WriteTexturePageEntries(writer, entries);
    datafile::WriteSprites(writer, true, {GlyphSprite(16, 12, marks)});
    return writer.Build();
}

TEST(FontTable, SpriteFontsTakeTheirGlyphsFromTheFrames) {
    Font_ResetTable();
    {
        WrittenSprites sprites(TrimmedSpriteFile(5, 3, 10), true);
        ASSERT_TRUE(sprites.Loaded());
        CFontZK* font = Font_Get(Font_AddFromSpriteChars(0, "ABC", true, 2));
        ASSERT_EQ(font->GlyphCount(), 4);  // A, B, C and the added space
        const FontGlyph* a = font->GetGlyph('A');
        EXPECT_EQ(a->advance, 12);
        EXPECT_EQ(a->offset, -3);
        EXPECT_EQ(a->width, 0);  // the frame
        EXPECT_EQ(font->GetGlyph('C')->width, 2);
        EXPECT_EQ(font->GetGlyph(' ')->advance, 12);
        EXPECT_EQ(font->first, ' ');
        EXPECT_EQ(font->last, ' ' + 4);
        EXPECT_EQ(font->lineHeight, 12);
        // Not proportional: the sprite's width, from 0.
        CFontZK* fixed = Font_Get(Font_AddFromSprite(0, 'a', false, 1));
        EXPECT_EQ(fixed->GetGlyph('a')->advance, 17);
        EXPECT_EQ(fixed->GetGlyph('a')->offset, 0);
        EXPECT_EQ(fixed->GlyphCount(), 6);
    }
    WrittenSprites twoFrames(TrimmedSpriteFile(2, 0, 16), true);
    CFontZK* font = Font_Get(Font_AddFromSpriteChars(0, "ABC", true, 0));
    ASSERT_EQ(font->GlyphCount(), 3);
    EXPECT_NE(font->GetGlyph('B'), nullptr);
    EXPECT_EQ(font->GetGlyph('C'), nullptr);
    // A missing sprite makes an empty font.
    CFontZK* empty = Font_Get(Font_AddFromSprite(7, 'a', true, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GlyphCount(), 0);
    Font_ResetTable();
}

}  // namespace font_table_test
