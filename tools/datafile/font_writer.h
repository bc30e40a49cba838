// The FONT chunk: one record per font slot (or an empty slot) with the font's names, size, style, character range,
// the page entry of its glyph image and its glyphs. Also the rendering of a font's glyph page from a TrueType file
// with FreeType, so that fonts can be made from any installed font.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

struct FontGlyphInfo {
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;  // the glyph image inside the font's page entry
    int16_t advance = 0, offset = 0;
    std::vector<std::pair<uint16_t, int16_t>> kerning;  // other character, amount
};

struct FontInfo {
    std::string name;
    std::string family;
    // Bytecode 17 on: a size with a fraction is stored as the bits of minus the size; older data hold integers.
    float size = 12.0f;
    bool bold = false, italic = false;
    uint16_t first = 32;
    uint8_t charset = 0;    // 0 keeps the runner's own
    uint8_t antialias = 1;  // level plus one; 0 keeps the runner's own
    uint32_t last = 127;
    std::optional<Mark> entry;  // a page entry written by WriteTexturePageEntries
    float scaleX = 1.0f, scaleY = 1.0f;
    int32_t ascenderOffset = 0;         // bytecode 17 on
    std::vector<FontGlyphInfo> glyphs;  // ascending character
};

// Adds FONT for the given bytecode version; an empty slot is written as offset 0.
void WriteFonts(DataFileWriter& writer, uint8_t formatVersion, const std::vector<std::optional<FontInfo>>& fonts);

// Glyph images of a TrueType font on one page: coverage bytes, width x height, rows from the top. Every glyph
// image is a full line high (its ink placed under the font's ascender), so that drawing needs no vertical offset.
struct RenderedFont {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> alpha;
    int32_t lineHeight = 0;
    std::vector<FontGlyphInfo> glyphs;
};

// Renders characters first to last that the font has, at size points and 96 dpi (as the runner sizes TrueType
// fonts). Throws std::runtime_error when FreeType cannot open the file or set the size.
RenderedFont RenderTrueTypeFont(const std::string& path, float size, uint32_t first, uint32_t last,
                                bool antialias = true);
// The same for the given characters, in ascending order.
RenderedFont RenderTrueTypeFont(const std::string& path, float size, const std::vector<uint32_t>& characters,
                                bool antialias = true);

// A "RAW " texture page of white pixels with the given coverage as alpha.
std::vector<uint8_t> RawImageFromAlpha(int32_t width, int32_t height, const std::vector<uint8_t>& alpha);

// FreeType-rendered text for images the runner carries: draws character c of the font at pixel size into the
// rectangle (x, y, w, h) of a coverage image of the given width, centred across and with its baseline at y +
// baseline, clipped to the rectangle. False when the font has no such character.
class GlyphPainter {
public:
    // Throws std::runtime_error when FreeType cannot open the file.
    GlyphPainter(const std::string& path, int32_t pixelSize);
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;
    ~GlyphPainter();

    bool Paint(uint32_t c, std::vector<uint8_t>& image, int32_t imageWidth, int32_t x, int32_t y, int32_t w, int32_t h,
               int32_t baseline);
    int32_t Ascender() const;

private:
    void* m_face = nullptr;  // the library and face, kept out of this header
};

}  // namespace datafile
