/*
 * Loads one typeface and turns text into glyphs, for measuring and for drawing. Width and Draw
 * both decode UTF-8 one code at a time and take each glyph from the cache that GlyphOf fills, so
 * measured and drawn advances agree. A glyph's coverage bytes outlive its texture: they need no
 * renderer, while the texture is made on the first draw and dropped when the renderer changes.
 */
#include "platform/dialog_font.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/dialog_text.h"

namespace {
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

std::unique_ptr<DialogFont> DialogFont::Open(int pixelSize) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    // The face may exist even though setting its size failed, so it is released before the library
    // it came from.
    if (FT_New_Face(library, kFontFile, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
        if (face != nullptr) FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    return std::unique_ptr<DialogFont>(new DialogFont(library, face));
}

DialogFont::DialogFont(FT_LibraryRec_* library, FT_FaceRec_* face) : m_library(library), m_face(face) {
    // FreeType's metrics count in 64ths of a pixel, so a shift by 6 gives whole pixels: 832
    // becomes 13.
    m_ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    m_lineHeight = static_cast<int>(face->size->metrics.height >> 6);
}

DialogFont::~DialogFont() {
    ReleaseTextures();
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
}

DialogFont::Glyph& DialogFont::GlyphOf(uint32_t code) {
    auto found = m_glyphs.find(code);
    if (found != m_glyphs.end()) return found->second;
    // The entry is made before loading, so a character that fails to load stays cached as an empty
    // glyph of no advance and is not tried again. References into the map survive later
    // insertions.
    Glyph& glyph = m_glyphs[code];
    if (FT_Load_Char(m_face, code, FT_LOAD_RENDER) != 0) return glyph;
    const FT_GlyphSlot slot = m_face->glyph;
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
    for (int row = 0; row < glyph.height; ++row) {
        // Rows in FreeType's buffer lie pitch bytes apart, which may be more than the width;
        // copying row by row packs them tightly.
        const unsigned char* source = slot->bitmap.buffer + static_cast<ptrdiff_t>(row) * slot->bitmap.pitch;
        std::copy(source, source + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
    }
    return glyph;
}

int DialogFont::Width(std::string_view text) {
    int width = 0;
    for (size_t at = 0; at < text.size();) width += GlyphOf(DialogText_Decode(text, at)).advance;
    return width;
}

std::vector<std::string> DialogFont::Wrap(std::string_view paragraph, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
        const size_t blank = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string_view word = paragraph.substr(at, blank - at);
        const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A line is kept until the next word would overflow it. A first word is taken whatever its
        // width, which is how an overlong word gets its own line.
        if (!line.empty() && Width(joined) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        at = blank + 1;
    }
    // The last line may be empty when a trailing blank did not fit; it still counts if lines came
    // before it.
    if (!line.empty() || !lines.empty()) lines.push_back(line);
    return lines;
}

void DialogFont::AttachRenderer(SDL_Renderer* renderer) {
    // Textures belong to the renderer that made them, and destroying it frees them too, so attach
    // null or another renderer before the old one is destroyed.
    ReleaseTextures();
    m_renderer = renderer;
}

void DialogFont::ReleaseTextures() {
    for (auto& [code, glyph] : m_glyphs) {
        if (glyph.texture != nullptr) SDL_DestroyTexture(glyph.texture);
        glyph.texture = nullptr;
    }
}

void DialogFont::Draw(std::string_view text, int x, int y, SDL_Color colour) {
    if (m_renderer == nullptr) return;
    const int baseline = y + m_ascent;
    for (size_t at = 0; at < text.size();) {
        Glyph& glyph = GlyphOf(DialogText_Decode(text, at));
        if (glyph.texture == nullptr && glyph.width > 0 && glyph.height > 0) {
            std::vector<uint32_t> pixels(glyph.coverage.size());
            // White pixels carry the coverage as alpha, 0x80 giving 0x80FFFFFF, so one texture
            // serves every colour through the colour mod below.
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (uint32_t{glyph.coverage[i]} << 24) | 0xFFFFFFu;
            glyph.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                              glyph.width, glyph.height);
            if (glyph.texture != nullptr) {
                SDL_UpdateTexture(glyph.texture, nullptr, pixels.data(), glyph.width * 4);
                SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
            }
        }
        if (glyph.texture != nullptr) {
            SDL_SetTextureColorMod(glyph.texture, colour.r, colour.g, colour.b);
            // top counts upwards from the baseline to the bitmap's first row, hence the
            // subtraction.
            const SDL_Rect place{x + glyph.left, baseline - glyph.top, glyph.width, glyph.height};
            SDL_RenderCopy(m_renderer, glyph.texture, nullptr, &place);
        }
        x += glyph.advance;
    }
}
