// TrueType fonts: opening the file with FreeType, the glyph records made from its character map, and the glyph
// cache into which glyphs are rendered on first use.
#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "files/load_save.h"
#include "graphics/batcher.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "text/font.h"
#include "text/glyph_cache.h"

namespace {

// Shared by the faces of all TrueType fonts; null until FreeType_Init succeeds.
FT_Library library = nullptr;
// Copied into a font when it is created, so a later change does not affect existing fonts.
bool antialiasing = true;
// The wished side of a glyph texture. It is stored unchecked; GlyphCache_TextureSize brings it
// into range.
int32_t dynamicTextureSize = 1024;

// White with zero alpha. Glyph pixels are white too and differ only in alpha, so filtering at an
// edge fades without darkening.
constexpr uint32_t kClearPixel = 0x00FFFFFFu;
// Empty pixels before the first cell and between neighbouring cells, in both directions.
constexpr int32_t kPadding = 2;
constexpr int32_t kLargestTexture = 8192;

// 26.6 fixed point rounded up to whole pixels.
int32_t Ceil26(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

// The whole file from the save area, else from the game folder.
bool ReadFontFile(const char* name, std::vector<uint8_t>& out) {
    // The pointer stays null when neither place has the file, and that is the failure tested
    // below.
    int32_t size = 0;
    uint8_t* data = nullptr;
    if (LoadSave_SaveFileExists(name)) {
        data = LoadSave_ReadSaveFile(name, &size);
    } else if (LoadSave_FileExists(name)) {
        data = LoadSave_ReadFile(name, &size);
    }
    if (data == nullptr) return false;
    out.assign(data, data + size);
    // The bytes are copied first because the loaded buffer belongs to MemoryManager and has to go
    // back to it, while the font needs them for as long as its face lives.
    MemoryManager::Free(data);
    return true;
}

}  // namespace

void Font_SetAntialiasing(bool enable) { antialiasing = enable; }
bool Font_GetAntialiasing() { return antialiasing; }
void Font_SetDynamicTextureSize(int32_t size) { dynamicTextureSize = size; }
int32_t Font_GetDynamicTextureSize() { return dynamicTextureSize; }

// Does nothing when the handle exists, so it may be called before every use. After a failure the
// handle is null again and the next call retries.
void FreeType_Init() {
    if (library != nullptr) return;
    if (const FT_Error error = FT_Init_FreeType(&library); error != 0) {
        debugOutputConsole.Output("Error while initialising FreeType %d\n", error);
        library = nullptr;
    }
}

// FreeType destroys the library's remaining faces with it, so every GlyphCache has to be gone
// before this call: its destructor releases its face itself.
void FreeType_Done() {
    if (library != nullptr) FT_Done_FreeType(library);
    library = nullptr;
}

// Halves the side while the texture would hold more than four times the wanted cells. Example:
// 1024 with advance 20, height 24 and 100 wanted: a cell counts as 24 x 28 = 672 pixels, 1024
// gives 1560 cells, over 400, and 512 gives 390, so the answer is 512.
int32_t GlyphCache_TextureSize(int32_t dynamicSize, int32_t maxAdvance, int32_t height, int32_t wanted) {
    // A cell is never taken as smaller than one pixel, so that the count of cells never divides by zero.
    const int64_t cellWidth = std::max<int64_t>(int64_t{maxAdvance} + 4, 1);
    const int64_t cellHeight = std::max<int64_t>(int64_t{height} + 4, 1);
    // A side that cannot hold one cell (or a huge one) would put cells outside the texture.
    int32_t fits = 1;
    while (fits < std::max(cellWidth, cellHeight) && fits < kLargestTexture) fits *= 2;
    // The lower bound cannot pass the upper one, since the doubling above stops at 8192. A zero or
    // negative wish becomes the lower bound.
    int64_t side = std::clamp<int64_t>(dynamicSize, fits, kLargestTexture);
    while (side > fits && side * side / (cellWidth * cellHeight) > int64_t{4} * wanted) side /= 2;
    // Halving a side that is not a power of two can step below the bound: with a bound of 32, 50
    // becomes 25 and is raised to 32 again.
    return static_cast<int32_t>(std::max<int64_t>(side, fits));
}

// The cache and the records are built in locals and handed to the font only at the end. Every
// early return therefore leaves a font with its name, size and style but no glyphs, and the local
// cache releases the face.
void CFontZK::CreateFromFile(const char* fileName, float pointSize, bool isBold, bool isItalic, int32_t firstChar,
                             int32_t lastChar) {
    Reset();
    const char* name = fileName != nullptr ? fileName : "";
    familyName = name;
    size = pointSize;
    bold = isBold;
    italic = isItalic;
    antialias = antialiasing ? 3 : 0;
    // In this function the range only limits how many cells the cache gets. Records are made for
    // all listed characters, those outside the range included.
    first = std::max(firstChar, 0);
    last = std::min(lastChar, 255);

    std::vector<uint8_t> bytes;
    if (!ReadFontFile(name, bytes)) {
        debugOutputConsole.Output("FreeType :: unable to find font file %s\n", name);
        return;
    }
    FreeType_Init();
    FT_Face face = nullptr;
    FT_Error error = library != nullptr
                         ? FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face)
                         : FT_Err_Invalid_Library_Handle;
    if (error != 0) {
        debugOutputConsole.Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error, name);
        return;
    }
    // FreeType reads from the caller's buffer for as long as the face lives, so the cache takes
    // both. Moving the vector keeps its storage at the same address, which the face depends on.
    auto made = std::make_unique<GlyphCache>(face, std::move(bytes));
    // A size FreeType cannot take (not a number, or beyond any screen) fails as a size it rejects.
    const double height = static_cast<double>(pointSize) * 64.0;
    // Not-a-number fails both comparisons and takes the error branch. The size is in 1/64 points
    // at 96 dpi: 12 points is passed as 768 and comes to 16 pixels.
    error = height >= 0.0 && height < 1.0e6 ? FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(height), 96, 96)
                                            : FT_Err_Invalid_Pixel_Size;
    if (error != 0) {
        debugOutputConsole.Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", error, error);
        return;
    }
    error = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (error != 0) {
        debugOutputConsole.Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n",
                                  error, error);
        return;
    }
    std::vector<FT_ULong> listed;
    FT_UInt index = 0;
    // FreeType sets the index to 0 after the last character, which ends the loop.
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index)) {
        // A glyph record stores its character in 16 bits; a higher code would be cut to that of
        // another character.
        if (c < 0x10000) listed.push_back(c);
    }
    if (listed.empty()) {
        debugOutputConsole.Output("FreeType :: no characters in font file %s\n", name);
        return;
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    std::vector<FontGlyph> records;
    records.reserve(listed.size() + 1);
    // Entry 0 is a space that never enters the cache (its cell position is 0, 0).
    int16_t spaceAdvance = 0;
    // Each load overwrites the face's single glyph slot, so the metrics must be read before the
    // next load.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 32), FT_LOAD_DEFAULT) == 0) {
        spaceAdvance = static_cast<int16_t>(Ceil26(face->glyph->metrics.horiAdvance));
    }
    records.push_back({32, 0, 0, 0, 0, spaceAdvance, 0, 0});
    for (FT_ULong c : listed) {
        const FT_UInt glyphIndex = FT_Get_Char_Index(face, c);
        if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT) != 0) continue;
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        // Position -1, -1 marks a glyph that is not in the cache. The height runs from the top of
        // the line to the glyph's bottom edge: with ascender 15, glyph height 11 and bearing 8 it
        // is 15 + 11 - 8 = 18. The sum is made in 26.6 and rounded once.
        const FontGlyph glyph = {static_cast<uint16_t>(c),
                                 -1,
                                 -1,
                                 static_cast<int16_t>(Ceil26(m.width)),
                                 static_cast<int16_t>(Ceil26(metrics.ascender + m.height - m.horiBearingY)),
                                 static_cast<int16_t>(Ceil26(m.horiAdvance)),
                                 static_cast<int16_t>(Ceil26(m.horiBearingX)),
                                 0};
        if (c == 33) {
            debugOutputConsole.Output("Font character (%04x) glyph=%d width=%d, shift=%d, offset=%d\n",
                                      static_cast<unsigned>(c), glyphIndex, glyph.width, glyph.advance, glyph.offset);
        }
        records.push_back(glyph);
    }
    // The cache lays its cells by the widest advance and the line height: a face that gives either as less than
    // a pixel would lay them outside the texture.
    const int32_t cellWidth = Ceil26(metrics.max_advance), cellHeight = Ceil26(metrics.height);
    if (cellWidth < 1 || cellHeight < 1) {
        debugOutputConsole.Output("FreeType :: font file %s has glyph cells of %d x %d pixels\n", name, cellWidth,
                                  cellHeight);
        return;
    }
    // GlyphCount is read just below for the cache, so the records have to be installed first.
    SetOwnedGlyphs(std::move(records));
    lineHeight = cellHeight;
    int32_t wanted = GlyphCount();
    // Example: 200 glyphs with the range 32 to 127 want 96 cells. A reversed range is ignored and
    // the glyph count stands.
    if (last - first + 1 > 0 && last - first + 1 < wanted) wanted = last - first + 1;
    const int32_t side = GlyphCache_TextureSize(dynamicTextureSize, cellWidth, cellHeight, wanted);
    // Init reads the face's metrics, so the character size must already be set. It also needs the
    // full glyph count, since any glyph may claim a cell even when fewer are wanted.
    texture = made->Init(side, wanted, GlyphCount());
    texelInset = 0.0f;
    cache = std::move(made);
}

GlyphCache::GlyphCache(FT_Face face, std::vector<uint8_t> fileBytes)
    : m_face(face), m_fileBytes(std::move(fileBytes)) {}

// The body runs before the members are destroyed, so the face is released while its file bytes
// still exist.
GlyphCache::~GlyphCache() { FT_Done_Face(m_face); }

const uint8_t* GlyphCache::Pixels() const { return m_texture != nullptr ? m_texture->cpuCopy : nullptr; }

// Creates the texture, lays out the cells and links them into a list from head to tail. Answers
// the texture's id even when no cell could be made.
int32_t GlyphCache::Init(int32_t side, int32_t wanted, int32_t glyphCount) {
    const FT_Size_Metrics& metrics = m_face->size->metrics;
    m_cellWidth = Ceil26(metrics.max_advance);
    m_cellHeight = Ceil26(metrics.height);
    const int32_t id = GR_Texture_Create(side, side, false, false, 0);
    m_texture = GR_Texture_GetObject(id);
    // A texture without pixels (its memory refused) or too small for one cell gets no cells: its glyphs stay
    // uncached and draw nothing.
    int32_t cells = 0;
    if (m_texture != nullptr && m_texture->cpuCopy != nullptr) {
        m_textureWidth = m_texture->width;
        m_textureHeight = m_texture->height;
        auto* pixels = reinterpret_cast<uint32_t*>(m_texture->cpuCopy);
        std::fill(pixels, pixels + static_cast<size_t>(m_textureWidth) * m_textureHeight, kClearPixel);
        // Rows times columns. Example: side 256 with cells 20 wide and 24 high gives 252 / 26 = 9
        // rows and 252 / 22 = 11 columns, so 99 cells.
        cells = ((side - 4) / (m_cellHeight + kPadding)) * ((side - 4) / (m_cellWidth + kPadding));
    }
    const int32_t count = cells > 0 ? std::max(1, std::min(wanted, cells)) : 0;
    m_slots.resize(static_cast<size_t>(count));
    int32_t x = kPadding, y = kPadding;
    for (int32_t i = 0; i < count; ++i) {
        // The slots start linked in index order, with -1 at both ends, and hold no glyph and no
        // frame of use.
        m_slots[static_cast<size_t>(i)] = {i + 1 < count ? i + 1 : -1, i - 1, -1, x, y, -1};
        x += m_cellWidth + kPadding;
        // Starts a new row when another cell would cross the right edge. With side 256 and width
        // 20 the last column starts at 222, since 244 is past 236.
        if (x > side - m_cellWidth) {
            x = kPadding;
            y += m_cellHeight + kPadding;
        }
    }
    // Without cells both ends are -1, which Render takes as nothing to render into.
    m_head = count > 0 ? 0 : -1;
    m_tail = count - 1;
    m_slotOfGlyph.assign(static_cast<size_t>(glyphCount), -1);
    return id;
}

// Makes sure the glyph has a cell, if there are any, and stamps it with the frame. A glyph already
// cached is not moved in the list: only Render reorders it, so cells are reused in the order they
// were filled. The index must be one of the font's glyphs, and the font the one this cache was
// made for.
void GlyphCache::Touch(CFontZK& font, int32_t glyphIndex, int32_t frame) {
    const FontGlyph* glyph = font.Glyph(glyphIndex);
    if (glyph->x == -1 && glyph->y == -1) Render(font, glyphIndex, frame);
    // Looked up after Render, which may just have assigned the slot. It is -1 for the space in
    // entry 0, and for every glyph when there are no cells.
    const int32_t slot = m_slotOfGlyph[static_cast<size_t>(glyphIndex)];
    if (slot >= 0) m_slots[static_cast<size_t>(slot)].lastUse = frame;
}

void GlyphCache::MoveToHead(int32_t index) {
    // The head has no neighbour toward the head, so the unlinking below would index with -1.
    if (index == m_head) return;
    Slot& slot = m_slots[static_cast<size_t>(index)];
    // Unlinks the slot, then puts it in front. Example: in 0, 1, 2 moving 2 makes 1 the tail,
    // links 2 to 0 and gives 2, 0, 1.
    m_slots[static_cast<size_t>(slot.towardHead)].towardTail = slot.towardTail;
    if (slot.towardTail >= 0) {
        m_slots[static_cast<size_t>(slot.towardTail)].towardHead = slot.towardHead;
    } else {
        m_tail = slot.towardHead;
    }
    slot.towardHead = -1;
    slot.towardTail = m_head;
    m_slots[static_cast<size_t>(m_head)].towardHead = index;
    m_head = index;
}

// Removes what the previous glyph left, which a smaller new one would not cover. Only the pixels
// in memory change; Render uploads the cell afterwards.
void GlyphCache::ClearCell(const Slot& slot) {
    auto* pixels = reinterpret_cast<uint32_t*>(m_texture->cpuCopy);
    for (int32_t row = 0; row < m_cellHeight; ++row) {
        uint32_t* line = pixels + static_cast<size_t>(slot.y + row) * m_textureWidth + slot.x;
        std::fill(line, line + m_cellWidth, kClearPixel);
    }
}

// The bitmap goes into the cell from row top and column 0, clipped to the cell so that overhanging and slanted
// glyphs cannot reach a neighbouring cell or run past the texture.
void GlyphCache::CopyBitmap(const Slot& slot, const FT_Bitmap& bitmap, int32_t top) {
    // Any other pixel format leaves the cell clear.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
    auto* pixels = reinterpret_cast<uint32_t*>(m_texture->cpuCopy);
    // A top at or below the cell's last row gives zero or fewer rows, and nothing is copied. The
    // caller keeps top from being negative.
    const int32_t rows = std::min(static_cast<int32_t>(bitmap.rows), m_cellHeight - top);
    const int32_t columns = std::min(static_cast<int32_t>(bitmap.width), m_cellWidth);
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        uint32_t* line = pixels + static_cast<size_t>(slot.y + top + row) * m_textureWidth + slot.x;
        for (int32_t column = 0; column < columns; ++column) {
            uint32_t alpha;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                alpha = source[column];
            } else {
                // One bit per pixel, leftmost in the highest bit: column 10 is in byte 1 under the
                // mask 0x20.
                alpha = (source[column >> 3] & (0x80 >> (column & 7))) != 0 ? 255 : 0;
            }
            line[column] = 0x00FFFFFFu | (alpha << 24);
        }
    }
}

void GlyphCache::Render(CFontZK& font, int32_t glyphIndex, int32_t frame) {
    // The tail is the cell filled longest ago, or one not used yet. Its index is kept because
    // MoveToHead changes the tail. With no cells the glyph stays at -1, -1.
    const int32_t index = m_tail;
    if (index < 0) return;
    MoveToHead(index);
    Slot& slot = m_slots[static_cast<size_t>(index)];
    if (slot.glyph >= 0) {
        // Quads queued this frame still sample the old glyph's cell.
        if (slot.lastUse == frame) GR_Batch_Flush();
        // The evicted glyph goes back to -1, -1, so its next Touch renders it again. Slots hold
        // glyph indices, which is why the font passed must not change.
        FontGlyph* old = font.Glyph(slot.glyph);
        old->x = old->y = -1;
        m_slotOfGlyph[static_cast<size_t>(slot.glyph)] = -1;
    }
    FontGlyph* glyph = font.Glyph(glyphIndex);
    slot.glyph = glyphIndex;
    glyph->x = static_cast<int16_t>(slot.x);
    glyph->y = static_cast<int16_t>(slot.y);
    m_slotOfGlyph[static_cast<size_t>(glyphIndex)] = index;
    ClearCell(slot);
    const bool smooth = font.antialias != 0;
    // The glyph already counts as cached here. If loading or rendering fails, its cell stays blank
    // and is not tried again until the glyph has been evicted.
    if (FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, glyph->character), FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(m_face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
        // The gap between the line's top and the glyph's: ascender 15 and bearing 11 put the
        // bitmap at row 4. A glyph rising above the ascender gives a negative gap and starts at
        // row 0.
        const FT_Pos above = m_face->size->metrics.ascender - m_face->glyph->metrics.horiBearingY;
        CopyBitmap(slot, m_face->glyph->bitmap, std::max(0, Ceil26(above)));
    }
    // The whole cell is uploaded, not just the bitmap, so that the cleared pixels replace the old
    // glyph in the texture too.
    TextureObject_UpdateRegion(m_texture, slot.x, slot.y, m_cellWidth, m_cellHeight);
}
