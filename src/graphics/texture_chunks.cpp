/*
 * Turns the bodies of the texture chunks into tables of page entries, texture slots, groups and
 * embedded images, and answers lookups in them. Each loader checks its input through a Reader and
 * fills a local vector that replaces the table only at the end, so a refused chunk leaves the
 * earlier table standing. Entries, names and most id lists point into the loaded image, which must
 * therefore outlive them. TXTR_Load rewrites the page numbers in entries and groups loaded before
 * it into slot ids; groups loaded later need a call of TGIN_RemapTextures.
 */
#include "graphics/texture_chunks.h"

#include <cstring>
#include <vector>

#include "core/console.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"

namespace {

std::vector<TexturePageEntry*> entries;
// Indexed by the page number used in the file; the value is the texture slot's id.
std::vector<int32_t> pageSlots;
std::vector<TextureGroup> groups;
// Owns the ids that textureIds of the group at the same index points at, so the two vectors must
// be replaced and cleared together.
std::vector<std::vector<int32_t>> groupTextureIds;
std::vector<EmbeddedImage> embeddedImages;

// Reads little-endian words from a chunk, refusing anything that would leave it or the image.
class Reader {
public:
    Reader(const uint8_t* chunk, uint32_t size, DataImage image) : m_chunk(chunk), m_size(size), m_image(image) {}

    bool Word(uint32_t at, uint32_t& value) const {
        // Comparing by subtraction avoids a sum that could wrap. With a size of 10, position 6
        // passes because 10 - 6 = 4, and position 7 fails.
        if (at > m_size || m_size - at < 4) return false;
        std::memcpy(&value, m_chunk + at, 4);
        return true;
    }
    // A file offset with count bytes behind it inside the image.
    bool Span(uint32_t offset, uint32_t count) const {
        // Offset 0 means "nothing there" and is refused. The subtraction is reached only when the
        // offset is within the image, so it cannot wrap.
        return offset != 0 && offset <= m_image.size && m_image.size - offset >= count;
    }
    bool ImageWord(uint32_t offset, uint32_t& value) const {
        if (!Span(offset, 4)) return false;
        std::memcpy(&value, m_image.data + offset, 4);
        return true;
    }
    // A zero-terminated string at a file offset, ending inside the image.
    const char* String(uint32_t offset) const {
        if (!Span(offset, 1)) return nullptr;
        // The search is bounded by the image's end, so a text without a terminator gives null
        // instead of a pointer that strcmp could run past.
        const void* end = std::memchr(m_image.data + offset, 0, m_image.size - offset);
        return end != nullptr ? reinterpret_cast<const char*>(m_image.data + offset) : nullptr;
    }
    // A list {count, count 32-bit ids} at a file offset; none (count 0) for offset 0.
    bool List(uint32_t offset, uint32_t& count, const uint8_t*& ids) const {
        count = 0;
        ids = nullptr;
        if (offset == 0) return true;
        // Dividing the bytes left avoids an overflow in count * 4. In a 100-byte image a list at
        // offset 80 has 16 bytes behind its count, so at most 4 ids pass.
        if (!ImageWord(offset, count) || count > (m_image.size - offset - 4) / 4) return false;
        ids = m_image.data + offset + 4;
        return true;
    }
    // Neither At nor Left checks the offset: callers must have passed it through Span first.
    const uint8_t* At(uint32_t offset) const { return m_image.data + offset; }
    uint32_t Left(uint32_t offset) const { return m_image.size - offset; }

private:
    const uint8_t* m_chunk;
    uint32_t m_size;
    DataImage m_image;
};

int32_t ReadId(const uint8_t* ids, uint32_t i) {
    int32_t v;
    std::memcpy(&v, ids + i * 4, 4);
    return v;
}

}  // namespace

bool TPAG_Load(const uint8_t* chunk, uint32_t size, DataImage image) {
    Reader reader(chunk, size, image);
    uint32_t count;
    // A successful Word proves that size is at least 4, so size - 4 cannot wrap. The bound also
    // keeps a damaged count from reaching reserve: 1000000 in a 4-byte body is refused, since no
    // offsets fit.
    if (!reader.Word(0, count) || count > (size - 4) / 4) return false;
    std::vector<TexturePageEntry*> loaded;
    loaded.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset;
        if (!reader.Word(4 + i * 4, offset) || !reader.Span(offset, sizeof(TexturePageEntry))) return false;
        // The entry is used in place, not copied. The const is cast away because TXTR_Load later
        // writes a slot id into it.
        loaded.push_back(reinterpret_cast<TexturePageEntry*>(const_cast<uint8_t*>(reader.At(offset))));
    }
    entries = std::move(loaded);
    return true;
}

bool TXTR_Load(const uint8_t* chunk, uint32_t size, DataImage image, bool newFormat) {
    Reader reader(chunk, size, image);
    uint32_t count;
    if (!reader.Word(0, count) || count > (size - 4) / 4) return false;
    // The data offset is the last word of a record: at byte 4 in the two-word form, and at byte 8
    // in the three-word form, where the mip level count comes before it.
    uint32_t recordWords = newFormat ? 3 : 2;
    std::vector<int32_t> slots;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record, flags, mipLevels = 0, dataOffset;
        if (!reader.Word(4 + i * 4, record) || !reader.ImageWord(record, flags)) return false;
        if (newFormat && !reader.ImageWord(record + 4, mipLevels)) return false;
        if (!reader.ImageWord(record + 4 * (recordWords - 1), dataOffset)) return false;
        bool hasData = reader.Span(dataOffset, 1);
        // A page without usable data still takes its place in the list, so that later page numbers
        // keep matching their slots. The record gives no length, so the size passed is everything
        // up to the image's end.
        int32_t slot = GR_Texture_CreateFromData(hasData ? reader.At(dataOffset) : nullptr,
                                                 hasData ? reader.Left(dataOffset) : 0, (flags & 1) != 0);
        TextureObject* object = GR_Texture_GetObject(slot);
        if (object != nullptr && mipLevels > 0) {
            object->flags |= kTO_WantsMipmaps;
            object->mipLevels = static_cast<int32_t>(mipLevels);
        }
        slots.push_back(slot);
    }
    pageSlots = std::move(slots);
    for (TexturePageEntry* entry : entries) {
        // Only numbers below the page count can be translated. With one page loaded, an entry
        // holding 5 is reported and keeps its 5.
        if (entry->texture < 0 || entry->texture >= static_cast<int32_t>(pageSlots.size())) {
            debugOutputConsole.Output("what!!!!\n");
            continue;
        }
        // The id is stored in 16 signed bits, so ids from 0 to 32767 come through unchanged.
        entry->texture = static_cast<int16_t>(pageSlots[static_cast<size_t>(entry->texture)] & 0xFFFF);
    }
    TGIN_RemapTextures();
    return true;
}

bool TGIN_Load(const uint8_t* chunk, uint32_t size, DataImage image) {
    Reader reader(chunk, size, image);
    uint32_t version, count;
    if (!reader.Word(0, version) || version > 1) return false;
    if (!reader.Word(4, count) || count > (size - 8) / 4) return false;
    std::vector<TextureGroup> loaded;
    std::vector<std::vector<int32_t>> ids;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record;
        if (!reader.Word(8 + i * 4, record) || !reader.Span(record, 24)) return false;
        // In order: the name, then the lists of textures, sprites, skeleton sprites, fonts and
        // tilesets. The 24-byte Span above covers all six words, so the reads below cannot fail.
        uint32_t offsets[6] = {};
        for (uint32_t k = 0; k < 6; ++k) reader.ImageWord(record + k * 4, offsets[k]);
        TextureGroup group{};
        group.name = reader.String(offsets[0]);
        uint32_t counts[5];
        const uint8_t* lists[5];
        for (uint32_t k = 0; k < 5; ++k) {
            // An offset of 0 is a valid empty list with a null pointer; a list that leaves the
            // image refuses the whole chunk.
            if (!reader.List(offsets[k + 1], counts[k], lists[k])) return false;
        }
        if (group.name == nullptr) return false;
        std::vector<int32_t> textures;
        // These ids are copied out because the remapping overwrites them; the other four lists
        // stay as pointers into the image.
        for (uint32_t t = 0; t < counts[0]; ++t) textures.push_back(ReadId(lists[0], t));
        group.pageListCount = static_cast<int32_t>(counts[0]);
        group.spriteCount = static_cast<int32_t>(counts[1]);
        group.spriteIds = lists[1];
        group.skeletonSpriteCount = static_cast<int32_t>(counts[2]);
        group.skeletonSpriteIds = lists[2];
        group.fontCount = static_cast<int32_t>(counts[3]);
        group.fontIds = lists[3];
        group.tilesetCount = static_cast<int32_t>(counts[4]);
        group.tilesetIds = lists[4];
        group.textureCount = static_cast<int32_t>(textures.size());
        loaded.push_back(group);
        ids.push_back(std::move(textures));
    }
    groups = std::move(loaded);
    groupTextureIds = std::move(ids);
    // Until this pass textureIds is null, so it must run before a lookup by texture or a
    // remapping.
    for (size_t i = 0; i < groups.size(); ++i) groups[i].textureIds = groupTextureIds[i].data();
    return true;
}

// Replaces page numbers by slot ids in place, leaving numbers that are no page as they are. It
// must run only once on a loaded set of groups, after the pages: with slots {1, 5}, page 0 becomes
// 1, and a second run would take that 1 for a page and make it 5.
void TGIN_RemapTextures() {
    for (TextureGroup& group : groups) {
        for (int32_t i = 0; i < group.pageListCount; ++i) {
            int32_t page = group.textureIds[i];
            if (page >= 0 && page < static_cast<int32_t>(pageSlots.size())) {
                group.textureIds[i] = pageSlots[static_cast<size_t>(page)];
            }
        }
    }
}

bool EMBI_Load(const uint8_t* chunk, uint32_t size, DataImage image) {
    Reader reader(chunk, size, image);
    uint32_t version, count;
    if (!reader.Word(0, version) || version != 1) return false;
    // Each image takes two words, a name offset and a data offset, after the 8-byte head: a
    // 24-byte body holds at most (24 - 8) / 8 = 2.
    if (!reader.Word(4, count) || count > (size - 8) / 8) return false;
    std::vector<EmbeddedImage> loaded;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameOffset, dataOffset;
        if (!reader.Word(8 + i * 8, nameOffset) || !reader.Word(12 + i * 8, dataOffset)) return false;
        const char* name = reader.String(nameOffset);
        if (name == nullptr || !reader.Span(dataOffset, 1)) return false;
        loaded.push_back({name, reader.At(dataOffset), reader.Left(dataOffset)});
    }
    embeddedImages = std::move(loaded);
    return true;
}

// Drops the tables only. The texture slots are not freed here, so a caller that wants them freed
// must do it before, while TXTR_PageSlot can still name them.
void TextureChunks_Reset() {
    entries.clear();
    pageSlots.clear();
    groups.clear();
    groupTextureIds.clear();
    embeddedImages.clear();
}

int32_t TPAG_Count() { return static_cast<int32_t>(entries.size()); }

TexturePageEntry* TPAG_Entry(int32_t index) {
    return index >= 0 && index < TPAG_Count() ? entries[static_cast<size_t>(index)] : nullptr;
}

int32_t TXTR_PageCount() { return static_cast<int32_t>(pageSlots.size()); }

int32_t TXTR_PageSlot(int32_t page) {
    return page >= 0 && page < TXTR_PageCount() ? pageSlots[static_cast<size_t>(page)] : -1;
}

const TextureGroup* TextureGroup_Find(const char* name) {
    if (name == nullptr) return nullptr;
    for (const TextureGroup& group : groups) {
        // The stored name cannot be null, because TGIN_Load refuses a group without one.
        if (std::strcmp(group.name, name) == 0) return &group;
    }
    return nullptr;
}

// Compares slot ids, so it gives a meaningful answer only after the groups' page numbers have been
// remapped. If several groups hold the slot, the first in file order wins.
const TextureGroup* TextureGroup_FindByTexture(int32_t slotId) {
    for (const TextureGroup& group : groups) {
        for (int32_t i = 0; i < group.textureCount; ++i) {
            if (group.textureIds[i] == slotId) return &group;
        }
    }
    return nullptr;
}

const EmbeddedImage* EmbeddedImage_Find(const char* name, bool substring) {
    if (name == nullptr) return nullptr;
    for (const EmbeddedImage& image : embeddedImages) {
        if (substring ? std::strstr(image.name, name) != nullptr : std::strcmp(image.name, name) == 0) return &image;
    }
    return nullptr;
}
