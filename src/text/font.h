// CFontZK: the resource text drawing turns characters into quads with. One record serves four kinds of font: fonts
// of the game data file (glyph images on a texture page), fonts made from a sprite (one frame per glyph), TrueType
// fonts rasterised on demand into a glyph cache texture, and the built-in default font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TexturePageEntry;
class GlyphCache;

// A glyph as the data file stores it (16 bytes, then its kerning pairs, which drawing never applies). Data-file
// fonts use the records in place inside the loaded image; other fonts own theirs.
struct __attribute__((packed)) FontGlyph {
    uint16_t character;
    int16_t x;  // in the page entry's source rectangle or the cache texture; x = y = -1: not in the glyph cache
    int16_t y;
    int16_t width;  // a sprite font's frame index
    int16_t height;
    int16_t advance;  // pen movement after the glyph, unscaled
    int16_t offset;   // pen to the image's left edge
    uint16_t kerningCount;
};
static_assert(sizeof(FontGlyph) == 16);

// The character substituted for one the font lacks.
constexpr uint32_t kSubstituteCharacter = 0x25AF;

class CFontZK {
public:
    CFontZK();
    CFontZK(const CFontZK&) = delete;
    CFontZK& operator=(const CFontZK&) = delete;
    ~CFontZK();

    // Frees everything the font holds and restores the values of a new font.
    void Reset();
    // Gives back the texture slot (at shut-down); the font draws nothing afterwards.
    void ReleaseTexture();

    // A data-file font from its FONT record at a file offset. False, with the chunk reported damaged, when the
    // record, its texts, page entry or glyphs do not fit the image.
    bool LoadFromChunk(class ChunkReader& chunk, uint32_t recordOffset, bool withAscender);
    // A font whose glyphs are the frames of a sprite, for the given characters (decoded from UTF-8, one per frame).
    void CreateFromSprite(int32_t spriteIndex, const std::u32string& characters, bool proportional, int32_t separation);
    // A TrueType font (font_truetype.cpp); without a usable file the font has no glyphs.
    void CreateFromFile(const char* fileName, float pointSize, bool isBold, bool isItalic, int32_t firstChar,
                        int32_t lastChar);

    // The glyph of a character, else that of U+25AF, else none. A TrueType glyph is rendered into the cache first
    // when it is not there, and its cache slot is stamped with the frame.
    FontGlyph* GetGlyph(uint32_t character);
    int32_t GlyphAdvance(uint32_t character);
    // Line height times scale y, truncated.
    int32_t LineHeight() const;
    // Sum of advances times scale x, truncated after each character, up to the first 0.
    int32_t TextWidth(const uint32_t* characters);

    // Drawing of one line (font_draw.cpp): the pen at (x, y), characters up to the first 0.
    void DrawString(float x, float y, const uint32_t* text, uint32_t colour, float alpha);
    void DrawStringColour(float x, float y, const uint32_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                          float alpha);
    void DrawStringTransformed(float x, float y, const uint32_t* text, float xscale, float yscale, float angle,
                               uint32_t colour, float alpha);
    void DrawStringTransformedColour(float x, float y, const uint32_t* text, float xscale, float yscale, float angle,
                                     uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);

    // The font's own page entry (the built-in fonts own theirs).
    void SetOwnedPageEntry(const TexturePageEntry& entry);
    // Glyph records the font owns; the table points at them, sorted by character.
    void SetOwnedGlyphs(std::vector<FontGlyph> glyphs);
    bool IsTrueType() const { return cache != nullptr; }
    int32_t GlyphCount() const { return static_cast<int32_t>(glyphs.size()); }
    FontGlyph* Glyph(int32_t i) const { return glyphs[static_cast<size_t>(i)]; }

    std::string familyName;
    float size = 12.0f;
    int32_t ascenderOffset = 0;
    bool bold = false;
    bool italic = false;
    int32_t charset = 0;
    int32_t antialias = 0;
    int32_t first = 32;
    int32_t last = 128;
    int32_t sprite = -1;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t lineHeight = 0;
    int32_t texture = -1;  // the glyph cache's or the built-in font's own slot, -1 none
    TexturePageEntry* pageEntry = nullptr;
    float scaleX = 1.0f, scaleY = 1.0f;
    float texelInset = 0.0f;
    std::unique_ptr<GlyphCache> cache;  // TrueType fonts only

private:
    void SortGlyphs();

    std::vector<FontGlyph*> glyphs;  // ascending character
    std::vector<FontGlyph> ownedGlyphs;
    std::unique_ptr<TexturePageEntry> ownedEntry;
};
