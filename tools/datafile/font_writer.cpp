/*
 * Writes the FONT chunk of a data file and turns TrueType fonts into glyphs and pixels for it.
 * RenderTrueTypeFont draws characters with FreeType into bitmaps one line high, packs them on one
 * alpha page and reports where each lies; RawImageFromAlpha wraps such a page as a white image.
 * WriteFonts fills in its offset tables as the records behind them are appended. GlyphPainter
 * draws single characters into a cell of the caller's image. Both ways of drawing share Face,
 * which owns the FreeType objects, and Blit, which copies the bitmaps.
 */
#include "font_writer.h"

#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include FT_FREETYPE_H

namespace datafile {
namespace {

constexpr int32_t kPagePadding = 2;  // glyph quads reach one texel past the image on every side

void WriteFont(ChunkBuilder& chunk, uint8_t formatVersion, const FontInfo& font) {
    // From version 17 on, a record has the ascender offset, and a size with a fraction is kept as
    // a negative float: 12.5 is written as -12.5f, while 12 stays the integer 12. Older versions
    // get 12.5 cut to 12.
    const bool withAscender = formatVersion >= 17;
    chunk.Text(font.name);
    chunk.Text(font.family);
    if (withAscender && font.size != std::trunc(font.size)) {
        chunk.F32(-font.size);
    } else {
        chunk.U32(static_cast<uint32_t>(font.size));
    }
    chunk.U32(font.bold ? 1 : 0);
    chunk.U32(font.italic ? 1 : 0);
    chunk.U32(font.first | (uint32_t{font.charset} << 16) | (uint32_t{font.antialias} << 24));
    chunk.U32(font.last);
    if (font.entry) {
        chunk.Offset(*font.entry);
    } else {
        chunk.U32(0);
    }
    chunk.F32(font.scaleX);
    chunk.F32(font.scaleY);
    if (withAscender) chunk.I32(font.ascenderOffset);
    chunk.U32(static_cast<uint32_t>(font.glyphs.size()));
    const uint32_t list = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(font.glyphs.size()) * 4);
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const FontGlyphInfo& glyph = font.glyphs[i];
        // Records differ in length, 16 bytes and 4 more for each kerning pair, so each is reached
        // through its own offset, taken just before its first byte is appended.
        chunk.PutOffset(list + static_cast<uint32_t>(i) * 4, chunk.Here());
        chunk.U16(glyph.character);
        for (int16_t field : {glyph.x, glyph.y, glyph.width, glyph.height, glyph.advance, glyph.offset}) {
            chunk.U16(static_cast<uint16_t>(field));
        }
        chunk.U16(static_cast<uint16_t>(glyph.kerning.size()));
        for (const auto& [other, amount] : glyph.kerning) {
            chunk.U16(other);
            chunk.U16(static_cast<uint16_t>(amount));
        }
    }
    chunk.Align4();
}

// FreeType measures in 64ths of a pixel; this rounds up to whole ones: 64 gives 1, 65 gives 2.
int32_t Ceil26(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the font file " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies a rendered bitmap into image at (x, y), clipped to the rectangle (x0, y0) .. (x1, y1).
void Blit(const FT_Bitmap& bitmap, std::vector<uint8_t>& image, int32_t imageWidth, int32_t x, int32_t y, int32_t x0,
          int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t row = 0; row < static_cast<int32_t>(bitmap.rows); ++row) {
        const int32_t ty = y + row;
        if (ty < y0 || ty >= y1) continue;
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (int32_t column = 0; column < static_cast<int32_t>(bitmap.width); ++column) {
            const int32_t tx = x + column;
            if (tx < x0 || tx >= x1) continue;
            // A mono bitmap packs eight pixels to a byte, leftmost in the top bit: column 10 is
            // bit 0x20 of byte 1. Set bits become 255, so both kinds of bitmap end up as one alpha
            // byte per pixel.
            const uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                      ? ((source[column >> 3] & (0x80 >> (column & 7))) != 0 ? 255 : 0)
                                      : source[column];
            image[static_cast<size_t>(ty) * imageWidth + tx] = value;
        }
    }
}

// A FreeType library and face over the bytes of a file, released together.
struct Face {
    explicit Face(const std::string& path) : bytes(ReadFile(path)) {
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType cannot start");
        if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
            // The destructor does not run when the constructor throws, so the library is released
            // by hand here.
            FT_Done_FreeType(library);
            throw std::runtime_error("FreeType cannot open the font file " + path);
        }
    }
    ~Face() {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // FreeType reads the font from this memory while the face is open, so the bytes must live at
    // least as long as the face.
    std::vector<uint8_t> bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

}  // namespace

void WriteFonts(DataFileWriter& writer, uint8_t formatVersion, const std::vector<std::optional<FontInfo>>& fonts) {
    ChunkBuilder& chunk = writer.AddChunk("FONT");
    chunk.U32(static_cast<uint32_t>(fonts.size()));
    const uint32_t slots = chunk.Here().offset;
    chunk.Zeros(static_cast<uint32_t>(fonts.size()) * 4);
    for (size_t i = 0; i < fonts.size(); ++i) {
        // A missing font keeps its place in the table with offset 0, so the indexes of the others
        // do not shift.
        if (!fonts[i]) continue;
        chunk.PutOffset(slots + static_cast<uint32_t>(i) * 4, chunk.Here());
        WriteFont(chunk, formatVersion, *fonts[i]);
    }
}

RenderedFont RenderTrueTypeFont(const std::string& path, float size, uint32_t first, uint32_t last, bool antialias) {
    std::vector<uint32_t> characters;
    // The bound of 0x10000 keeps characters within the 16 bits a glyph record has for them, and
    // ends the loop even when last is the largest 32-bit number.
    for (uint32_t c = first; c <= last && c < 0x10000; ++c) characters.push_back(c);
    return RenderTrueTypeFont(path, size, characters, antialias);
}

RenderedFont RenderTrueTypeFont(const std::string& path, float size, const std::vector<uint32_t>& characters,
                                bool antialias) {
    Face font(path);
    FT_Face face = font.face;
    // The size is in points at 96 dots per inch: 12 points are passed as 768 64ths and give an em
    // of 16 pixels.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64.0f), 96, 96) != 0) {
        throw std::runtime_error("FreeType cannot set the size of " + path);
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    RenderedFont out;
    out.lineHeight = Ceil26(face->size->metrics.height);
    const int32_t ascender = Ceil26(face->size->metrics.ascender);
    struct Rendered {
        FontGlyphInfo info;
        std::vector<uint8_t> ink;  // width x line height
    };
    std::vector<Rendered> rendered;
    for (uint32_t c : characters) {
        if (c >= 0x10000) continue;
        const FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 means the font has no glyph for the character, which is then left out of the
        // result; the space alone goes on.
        if (index == 0 && c != ' ') continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Rendered glyph;
        glyph.info.character = static_cast<uint16_t>(c);
        glyph.info.width = static_cast<int16_t>(slot->bitmap.width);
        glyph.info.height = static_cast<int16_t>(out.lineHeight);
        glyph.info.advance = static_cast<int16_t>(Ceil26(slot->metrics.horiAdvance));
        glyph.info.offset = static_cast<int16_t>(slot->bitmap_left);
        glyph.ink.assign(static_cast<size_t>(glyph.info.width) * out.lineHeight, 0);
        // Each glyph is drawn in a box of full line height with its baseline at row ascender, so
        // all boxes line up when placed at the same height. Ink above or below the line is
        // clipped.
        Blit(slot->bitmap, glyph.ink, glyph.info.width, 0, ascender - slot->bitmap_top, 0, 0, glyph.info.width,
             out.lineHeight);
        rendered.push_back(std::move(glyph));
    }
    // Shelves left to right, top to bottom, on the narrowest power-of-two page of at least 256 that holds them.
    out.width = 256;
    // Making room for the widest glyph first means that a fresh shelf can take any of them: a
    // glyph 253 wide needs 257 columns and moves the page to 512.
    for (const Rendered& glyph : rendered) {
        while (glyph.info.width + 2 * kPagePadding > out.width) out.width *= 2;
    }
    int32_t x = kPagePadding, y = kPagePadding;
    for (Rendered& glyph : rendered) {
        if (x + glyph.info.width + kPagePadding > out.width) {
            x = kPagePadding;
            y += out.lineHeight + kPagePadding;
        }
        glyph.info.x = static_cast<int16_t>(x);
        glyph.info.y = static_cast<int16_t>(y);
        x += glyph.info.width + kPagePadding;
    }
    // The last shelf and its padding count too: a single shelf of line height 20 ends at 2 + 20 +
    // 2 = 24 and gets a page 32 high.
    out.height = 1;
    while (out.height < y + out.lineHeight + kPagePadding) out.height *= 2;
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (Rendered& glyph : rendered) {
        for (int32_t row = 0; row < out.lineHeight; ++row) {
            std::copy_n(glyph.ink.begin() + static_cast<ptrdiff_t>(row) * glyph.info.width, glyph.info.width,
                        out.alpha.begin() + static_cast<ptrdiff_t>(glyph.info.y + row) * out.width + glyph.info.x);
        }
        out.glyphs.push_back(std::move(glyph.info));
    }
    return out;
}

std::vector<uint8_t> RawImageFromAlpha(int32_t width, int32_t height, const std::vector<uint8_t>& alpha) {
    // The four letters and three little-endian words make a 16-byte header before the pixels, so a
    // 2 x 1 page gives 24 bytes.
    std::vector<uint8_t> raw = {'R', 'A', 'W', ' '};
    for (uint32_t word : {static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0u}) {
        for (int shift = 0; shift < 32; shift += 8) raw.push_back(static_cast<uint8_t>(word >> shift));
    }
    for (uint8_t a : alpha) raw.insert(raw.end(), {0xFF, 0xFF, 0xFF, a});
    return raw;
}

GlyphPainter::GlyphPainter(const std::string& path, int32_t pixelSize) {
    auto* face = new Face(path);
    m_face = face;
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // A throw from here skips the destructor, so the face is deleted first.
        delete face;
        throw std::runtime_error("FreeType cannot set the size of " + path);
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
}

GlyphPainter::~GlyphPainter() { delete static_cast<Face*>(m_face); }

int32_t GlyphPainter::Ascender() const { return Ceil26(static_cast<Face*>(m_face)->face->size->metrics.ascender); }

bool GlyphPainter::Paint(uint32_t c, std::vector<uint8_t>& image, int32_t imageWidth, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t baseline) {
    FT_Face face = static_cast<Face*>(m_face)->face;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // Nothing has been written to the image when this returns false, so the caller can still draw
    // something else there.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Centred by the drawn width, not the advance: a bitmap 9 wide in a cell of 16 starts 3
    // columns in.
    const int32_t left = x + (w - static_cast<int32_t>(bitmap.width)) / 2;
    const auto imageHeight = static_cast<int32_t>(image.size() / static_cast<size_t>(imageWidth));
    // The cell's right and bottom sides are cut at the image's, whose height follows from its one
    // byte per pixel. Blit overwrites instead of blending, so zeros in the bitmap also replace
    // what was there.
    Blit(bitmap, image, imageWidth, left, y + baseline - face->glyph->bitmap_top, x, y, std::min(x + w, imageWidth),
         std::min(y + h, imageHeight));
    return true;
}

}  // namespace datafile
