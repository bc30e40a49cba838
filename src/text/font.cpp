/*
 * Fills a CFontZK from a record in the data file, from a sprite's frames or from tables handed
 * over by the caller, and answers glyph and width queries on it. Whatever the source, queries go
 * through glyphs, a list of pointers that must ascend by character because GetGlyph searches it by
 * halves. The pointers lead either into the file image, which must then outlive the font, or into
 * ownedGlyphs. Both loaders begin with Reset, so a font can be filled again.
 */
#include "text/font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "datafile/game_data_image.h"
#include "graphics/texture_slots.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "text/glyph_cache.h"
#include "world/camera.h"

namespace {

// Records are used in place through casts, so the layout of these structs is the file's layout and
// must not change.
constexpr uint32_t kPageEntrySize = sizeof(TexturePageEntry);
constexpr uint32_t kGlyphSize = sizeof(FontGlyph);

// Bounded reads of one FONT record; every failure reports the chunk damaged.
class FontRecord {
public:
    FontRecord(ChunkReader& chunk, uint32_t record) : m_chunk(chunk), m_record(record) {}

    bool Word(uint32_t at, uint32_t& out) {
        // The sum is made in 64 bits, so a record near the top of the 32-bit range cannot wrap
        // round to a valid offset.
        if (m_chunk.Image().ReadU32(uint64_t{m_record} + at, out)) return true;
        m_chunk.Damaged("the font record at %u ends outside the file", m_record);
        return false;
    }
    bool Float(uint32_t at, float& out) {
        uint32_t bits;
        if (!Word(at, bits)) return false;
        std::memcpy(&out, &bits, 4);
        return true;
    }
    // The record at a file offset of size bytes, checked against the image.
    template <typename T>
    bool Place(uint64_t offset, uint64_t size, const char* what, T*& out) {
        if (!m_chunk.Image().Contains(offset, size)) {
            m_chunk.Damaged("the font record at %u names a %s outside the file", m_record, what);
            return false;
        }
        out = reinterpret_cast<T*>(m_chunk.Image().Data() + offset);
        return true;
    }

private:
    ChunkReader& m_chunk;
    uint32_t m_record;
};

// A glyph's advance is 16 bits: a wider one (a game's separation can be any 32-bit value) stops at the nearer end.
int16_t SaturatedAdvance(int64_t advance) {
    return static_cast<int16_t>(std::clamp<int64_t>(advance, INT16_MIN, INT16_MAX));
}

}  // namespace

CFontZK::CFontZK() = default;
CFontZK::~CFontZK() { Reset(); }

// Gives up the texture and the owned tables and returns to an empty font. The pointers in glyphs
// and pageEntry are cleared along with the storage they may refer to, so none is left dangling.
void CFontZK::Reset() {
    familyName.clear();
    ReleaseTexture();
    glyphs.clear();
    ownedGlyphs.clear();
    ownedEntry.reset();
    size = 12.0f;
    ascenderOffset = 0;
    bold = false;
    italic = false;
    first = 32;
    last = 128;
    sprite = -1;
    textureWidth = textureHeight = 0;
    lineHeight = 0;
    pageEntry = nullptr;
    scaleX = scaleY = 1.0f;
    texelInset = 0.0f;
}

// Setting the slot to -1 makes a repeated call harmless: the second one frees nothing.
void CFontZK::ReleaseTexture() {
    cache.reset();
    if (texture >= 0) GR_Texture_Free(texture);
    texture = -1;
}

// Returns false at the first damaged part, leaving the fields read so far in place, so a font that
// failed to load must not be used as if complete. With withAscender the record has one extra word
// at 40, which moves the glyph count from 40 to 44.
bool CFontZK::LoadFromChunk(ChunkReader& chunk, uint32_t recordOffset, bool withAscender) {
    Reset();
    FontRecord record(chunk, recordOffset);
    uint32_t familyOffset, sizeWord, boldWord, italicWord, rangeWord, lastWord, entryOffset, glyphCount;
    if (!record.Word(4, familyOffset) || !record.Word(8, sizeWord) || !record.Word(12, boldWord) ||
        !record.Word(16, italicWord) || !record.Word(20, rangeWord) || !record.Word(24, lastWord) ||
        !record.Word(28, entryOffset) || !record.Float(32, scaleX) || !record.Float(36, scaleY)) {
        return false;
    }
    const char* family = nullptr;
    if (!chunk.ReadText(familyOffset, family)) return false;
    if (family != nullptr) familyName = family;
    // A set top bit marks the bits of a float holding minus the size.
    if (withAscender && (sizeWord & 0x80000000u) != 0) {
        float negated;
        // For example, 0xC1400000 is -12.0 and gives size 12, while a plain word 12 takes the
        // other branch and also gives 12.
        std::memcpy(&negated, &sizeWord, 4);
        size = -negated;
    } else {
        size = static_cast<float>(sizeWord);
    }
    bold = boldWord != 0;
    italic = italicWord != 0;
    // The word packs three values: the first character in the low 16 bits, then a byte for charset
    // and a byte for antialias plus one. 0x03010020 gives first 32, charset 1 and antialias 2. A
    // zero byte leaves its field as it was.
    first = static_cast<int32_t>(rangeWord & 0xFFFF);
    if (((rangeWord >> 16) & 0xFF) != 0) charset = static_cast<int32_t>((rangeWord >> 16) & 0xFF);
    if ((rangeWord >> 24) != 0) antialias = static_cast<int32_t>(rangeWord >> 24) - 1;
    last = static_cast<int32_t>(lastWord);
    // An offset of 0 means no page entry: pageEntry stays null and the texture size 0.
    if (entryOffset != 0) {
        if (!record.Place(entryOffset, kPageEntrySize, "page entry", pageEntry)) return false;
        textureWidth = pageEntry->sourceWidth;
        textureHeight = pageEntry->sourceHeight;
    }
    uint32_t listAt = 40;
    if (withAscender) {
        uint32_t ascender;
        if (!record.Word(40, ascender)) return false;
        ascenderOffset = static_cast<int32_t>(ascender);
        listAt = 44;
    }
    if (!record.Word(listAt, glyphCount)) return false;
    uint8_t* list;
    // Checking the list before the reserve below keeps a damaged count from asking for a huge
    // allocation. The size is computed in 64 bits, as 0x40000000 * 4 would wrap to 0 in 32.
    if (!record.Place(uint64_t{recordOffset} + listAt + 4, uint64_t{glyphCount} * 4, "glyph list", list)) return false;
    glyphs.reserve(glyphCount);
    for (uint32_t i = 0; i < glyphCount; ++i) {
        uint32_t glyphOffset;
        std::memcpy(&glyphOffset, list + i * 4, 4);
        FontGlyph* glyph;
        // Two steps are needed: the fixed part must lie inside the image before kerningCount can
        // be read, and only then is the size with its 4-byte kerning entries known.
        if (!record.Place(glyphOffset, kGlyphSize, "glyph", glyph) ||
            !record.Place(glyphOffset, kGlyphSize + uint64_t{glyph->kerningCount} * 4, "kerning list", glyph)) {
            return false;
        }
        glyphs.push_back(glyph);
        lineHeight = std::max<int32_t>(lineHeight, glyph->height);
    }
    return true;
}

// Pairs the characters with the sprite's frames by position; surplus characters or frames are
// ignored. The glyph's width field holds the frame number here, not a width. A sprite that is
// missing or has no page entries leaves the font empty.
void CFontZK::CreateFromSprite(int32_t spriteIndex, const std::u32string& characters, bool proportional,
                               int32_t separation) {
    Reset();
    CSprite* source = Sprite_Get(spriteIndex);
    if (source == nullptr || !source->HasPageEntries()) return;
    sprite = spriteIndex;
    const auto count = static_cast<int32_t>(std::min<size_t>(characters.size(), source->frameCount));
    std::vector<FontGlyph> made;
    bool hasSpace = false;
    for (int32_t j = 0; j < count; ++j) {
        // Characters are cut to 16 bits, as GetGlyph does with its key, so the two still match.
        const auto c = static_cast<uint16_t>(characters[static_cast<size_t>(j)]);
        hasSpace = hasSpace || c == ' ';
        int32_t left = 0, right = source->width;
        // Proportional glyphs drop the empty margins. With separation 2, left 5 and right 15 the
        // advance is 2 + 15 - 5 = 12, and the offset -5 pulls the drawing back over the margin.
        // Otherwise the full sprite width counts and the offset is 0.
        if (proportional) {
            if (source->kind == eSpriteKind_Bitmap && source->FrameEntry(j) != nullptr) {
                const TexturePageEntry* entry = source->FrameEntry(j);
                left = entry->targetX;
                right = entry->targetX + entry->targetWidth;
            } else {
                const SpriteRect bounds = source->GetFrameBounds(j);
                left = bounds.left;
                right = bounds.right;
            }
        }
        made.push_back({c, 0, 0, static_cast<int16_t>(j), static_cast<int16_t>(source->height),
                        SaturatedAdvance(int64_t{separation} + right - left), static_cast<int16_t>(-left), 0});
    }
    if (!hasSpace) {
        // Without a space among the characters one is added, as wide as the widest advance: 8, 12
        // and 10 give 12.
        int32_t widest = -999;
        for (const FontGlyph& glyph : made) widest = std::max<int32_t>(widest, glyph.advance);
        made.push_back({' ', 0, 0, static_cast<int16_t>(count), static_cast<int16_t>(source->height),
                        static_cast<int16_t>(widest), 0, 0});
    }
    lineHeight = source->height;
    SetOwnedGlyphs(std::move(made));
    // Read after the sort in SetOwnedGlyphs, so this is the lowest character. The characters A and
    // C with the added space give first 32 and last 32 + 3 = 35.
    first = glyphs.empty() ? 0 : glyphs.front()->character;
    last = first + GlyphCount();
}

// Keeps a copy, so the caller may pass a temporary.
void CFontZK::SetOwnedPageEntry(const TexturePageEntry& entry) {
    ownedEntry = std::make_unique<TexturePageEntry>(entry);
    pageEntry = ownedEntry.get();
    textureWidth = entry.sourceWidth;
    textureHeight = entry.sourceHeight;
}

void CFontZK::SetOwnedGlyphs(std::vector<FontGlyph> made) {
    ownedGlyphs = std::move(made);
    std::stable_sort(ownedGlyphs.begin(), ownedGlyphs.end(),
                     [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
    glyphs.clear();
    // Pointers are taken only after the sort, and ownedGlyphs must not be resized or reordered
    // while they are in use.
    for (FontGlyph& glyph : ownedGlyphs) glyphs.push_back(&glyph);
}

// Returns the substitute's glyph for a character the font lacks, or null if it lacks the
// substitute too. That last check also ends the recursion after one extra call. An empty font
// skips the loop and returns null.
FontGlyph* CFontZK::GetGlyph(uint32_t character) {
    int32_t low = 0, high = GlyphCount() - 1;
    const auto key = static_cast<uint16_t>(character);
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        FontGlyph* glyph = glyphs[static_cast<size_t>(middle)];
        if (glyph->character == key) {
            // A missing character is marked through the inner call, so the cache is told of the
            // substitute that is really used.
            if (cache != nullptr) cache->Touch(*this, middle, renderedFrameCount);
            return glyph;
        }
        if (glyph->character < key) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return character == kSubstituteCharacter ? nullptr : GetGlyph(kSubstituteCharacter);
}

int32_t CFontZK::GlyphAdvance(uint32_t character) {
    const FontGlyph* glyph = GetGlyph(character);
    return glyph != nullptr ? glyph->advance : 0;
}

// The fraction is dropped: 15 at scale 1.5 gives 22.
int32_t CFontZK::LineHeight() const { return static_cast<int32_t>(static_cast<float>(lineHeight) * scaleY); }

// Measures up to the terminating zero, without treating line breaks specially. The running width
// is cut to a whole number after each character, so rounding adds up: three advances of 5 at scale
// 1.5 give 7, 14 and 21, not 22. Summing first and scaling once would change the results.
int32_t CFontZK::TextWidth(const uint32_t* characters) {
    int32_t width = 0;
    if (characters == nullptr) return 0;
    for (; *characters != 0; ++characters) {
        width =
            static_cast<int32_t>(static_cast<float>(width) + static_cast<float>(GlyphAdvance(*characters)) * scaleX);
    }
    return width;
}
