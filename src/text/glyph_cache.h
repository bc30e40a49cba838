// The glyph cache of a TrueType font: a texture divided into equal cells, each holding one rendered glyph. Glyphs
// enter the cache when first looked up; the least recently filled cell is reused for the next one.
#pragma once

#include <ft2build.h>

#include <cstdint>
#include <vector>
#include FT_FREETYPE_H

class CFontZK;
struct TextureObject;

// The settings of fonts added later: antialiasing on at start, dynamic texture size 1024.
void Font_SetAntialiasing(bool enable);
bool Font_GetAntialiasing();
void Font_SetDynamicTextureSize(int32_t size);
int32_t Font_GetDynamicTextureSize();

// The FreeType library handle, made when the font table is reset.
void FreeType_Init();
void FreeType_Done();

// The side of a cache texture: halved from the dynamic size while it holds more than four times the wanted cells
// of (max advance + 4) x (height + 4). Kept between one cell and 8192, so that cells and positions fit and the
// pixels stay within reason.
int32_t GlyphCache_TextureSize(int32_t dynamicSize, int32_t maxAdvance, int32_t height, int32_t wanted);

class GlyphCache {
public:
    // Takes the face and the file bytes it was opened from.
    GlyphCache(FT_Face face, std::vector<uint8_t> fileBytes);
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;
    ~GlyphCache();

    // Makes the side x side texture (every pixel white with alpha 0) and lays out room for wanted cells; one slot
    // per glyph of the font records which cell holds it. Answers the texture slot id.
    int32_t Init(int32_t side, int32_t wanted, int32_t glyphCount);
    // A looked-up glyph: rendered into a cell when it is not cached, and its cell stamped with the frame.
    void Touch(CFontZK& font, int32_t glyphIndex, int32_t frame);

    FT_Face Face() const { return m_face; }
    int32_t TextureWidth() const { return m_textureWidth; }
    int32_t TextureHeight() const { return m_textureHeight; }
    int32_t SlotCount() const { return static_cast<int32_t>(m_slots.size()); }
    const uint8_t* Pixels() const;

private:
    struct Slot {
        int32_t towardTail, towardHead;  // slot indices, -1 none
        int32_t glyph;                   // glyph index, -1 none
        int32_t x, y;
        int32_t lastUse;
    };

    void Render(CFontZK& font, int32_t glyphIndex, int32_t frame);
    void MoveToHead(int32_t slot);
    void ClearCell(const Slot& slot);
    void CopyBitmap(const Slot& slot, const FT_Bitmap& bitmap, int32_t top);

    FT_Face m_face;
    std::vector<uint8_t> m_fileBytes;
    TextureObject* m_texture = nullptr;
    int32_t m_textureWidth = 0, m_textureHeight = 0;
    int32_t m_cellWidth = 0, m_cellHeight = 0;
    std::vector<Slot> m_slots;
    std::vector<int32_t> m_slotOfGlyph;
    int32_t m_head = -1, m_tail = -1;
};
