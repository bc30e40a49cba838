/*
 * Keeps fonts and their names in two parallel vectors, so one index reaches both. FONT_Load fills
 * the leading slots from the chunk and the Font_Add functions extend the table through Append;
 * both build a font before putting it in its slot. Deleting or replacing works in place, so an
 * index keeps its meaning until the whole table is emptied. Lookups go through Font_Get, which
 * treats an index out of range like an empty slot, and fonts leave through Retire.
 */
#include "text/font_table.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/debug_builtins.h"
#include "core/resource_hold.h"
#include "core/utf8.h"
#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "text/font.h"
#include "text/glyph_cache.h"

namespace {

// Both vectors have the same length between calls, and slot i of one belongs to slot i of the
// other. Any code that adds or clears slots must do it to both.
struct FontTable {
    std::vector<std::unique_ptr<CFontZK>> fonts;
    std::vector<std::unique_ptr<std::string>> names;  // null for an empty slot
};

FontTable& Table() {
    static FontTable table;
    return table;
}

// The first characters of a sprite font: first, first + 1, ... one per frame. A sprite without page entries makes
// an empty font whatever the characters, so it gets none: a skeleton sprite counts 2^31 - 1 frames, which would be
// eight gigabytes of characters.
std::u32string Consecutive(int32_t sprite, int32_t first) {
    // Example: first 'a' with a sprite of 3 frames gives 'a', 'b', 'c'. A missing sprite gives no
    // characters.
    std::u32string characters;
    const CSprite* source = Sprite_Get(sprite);
    if (source == nullptr || !source->HasPageEntries()) return characters;
    const int32_t frames = source->frameCount;
    // Characters are cut to 16 bits later, so the count wraps as they do rather than overflowing at the end of 32.
    for (int32_t i = 0; i < frames; ++i) characters.push_back(static_cast<char32_t>(static_cast<uint32_t>(first) + i));
    return characters;
}

// A font that leaves its slot is retired: a call drawing with it keeps it until the call ends.
void Retire(std::unique_ptr<CFontZK>& font) { Resource_RetireDeleted(font.release()); }

// Retires every font and forgets every name.
void RetireAll() {
    // Clearing keeps the vectors' capacity; Font_ResetTable shrinks them afterwards.
    FontTable& table = Table();
    for (auto& font : table.fonts) Retire(font);
    table.fonts.clear();
    table.names.clear();
}

// Takes ownership of the font. The index is read before the push, so it is both the answer and the
// number in the name: the sixth slot gets 5 and "__newfont5".
int32_t Append(std::unique_ptr<CFontZK> font) {
    FontTable& table = Table();
    const auto index = static_cast<int32_t>(table.fonts.size());
    // Growth is by five slots at a time. Only the owning pointers move, so a CFontZK* or a name
    // obtained earlier stays valid.
    if (table.fonts.size() == table.fonts.capacity()) {
        table.fonts.reserve(table.fonts.size() + 5);
        table.names.reserve(table.names.size() + 5);
    }
    table.fonts.push_back(std::move(font));
    table.names.push_back(std::make_unique<std::string>("__newfont" + std::to_string(index)));
    return index;
}

// The index is checked before the font is built, so a refused call changes nothing. An empty slot
// inside the table is accepted.
bool Replace(int32_t index, int32_t sprite, const std::u32string& characters, bool proportional, int32_t separation) {
    FontTable& table = Table();
    if (index < 0 || index >= Font_Count()) return false;
    auto font = std::make_unique<CFontZK>();
    font->CreateFromSprite(sprite, characters, proportional, separation);
    // After the swap the local pointer holds the slot's former font, which is then retired.
    std::swap(table.fonts[static_cast<size_t>(index)], font);
    Retire(font);
    return true;
}

}  // namespace

bool FONT_Load(ChunkReader& chunk, bool withAscender) {
    std::vector<uint32_t> offsets;
    // The offsets are read before the table is emptied, so a damaged list leaves the current fonts
    // in place. A record that fails later leaves the table at its new length, with the slots from
    // that record on empty.
    if (!chunk.ReadWordList(0, offsets)) return false;
    RetireAll();
    FontTable& table = Table();
    table.fonts.resize(offsets.size());
    table.names.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] == 0) continue;
        const char* name = nullptr;
        if (!chunk.ReadRecordName(offsets[i], "font", i, name)) return false;
        auto font = std::make_unique<CFontZK>();
        if (!font->LoadFromChunk(chunk, offsets[i], withAscender)) return false;
        table.fonts[i] = std::move(font);
        table.names[i] = std::make_unique<std::string>(name != nullptr ? name : "");
    }
    return true;
}

void Font_InstallChunkLoader() {
    // The format version is looked up when the chunk is loaded, not when the loader is installed.
    GameData_SetChunkLoader("FONT", [](ChunkReader& chunk) { FONT_Load(chunk, gameData.header.formatVersion >= 17); });
    Debug_SetResourceCounter(CountedResource::Fonts, Font_CountLoaded);
}

void Font_ResetTable() {
    FreeType_Init();
    RetireAll();
    Table().fonts.shrink_to_fit();
    Table().names.shrink_to_fit();
}

// The textures go first, while the table still lists its fonts; the reset empties it.
void Font_ReleaseTextures() {
    for (auto& font : Table().fonts) {
        if (font != nullptr) font->ReleaseTexture();
    }
    Font_ResetTable();
}

// The table keeps ownership of the font it answers.
CFontZK* Font_Get(int32_t index) {
    if (index < 0 || index >= Font_Count()) return nullptr;
    return Table().fonts[static_cast<size_t>(index)].get();
}

bool Font_Exists(int32_t index) { return Font_Get(index) != nullptr; }

// The comparison is exact and case-sensitive. When names repeat, the lowest index wins.
int32_t Font_FindByName(const char* name) {
    if (name == nullptr) return -1;
    const FontTable& table = Table();
    for (size_t i = 0; i < table.fonts.size(); ++i) {
        if (table.fonts[i] != nullptr && table.names[i] != nullptr && *table.names[i] == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The text belongs to the table: it lasts until the font is deleted or the table is emptied.
const char* Font_GetName(int32_t index) {
    if (!Font_Exists(index)) return "<undefined>";
    const std::string* name = Table().names[static_cast<size_t>(index)].get();
    return name != nullptr ? name->c_str() : "<undefined>";
}

int32_t Font_Count() { return static_cast<int32_t>(Table().fonts.size()); }

int32_t Font_CountLoaded() {
    int32_t count = 0;
    for (const auto& font : Table().fonts) count += font != nullptr ? 1 : 0;
    return count;
}

// The font is appended even when the file cannot be opened, so the caller gets an index to a font
// without glyphs.
int32_t Font_AddFromFile(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last) {
    auto font = std::make_unique<CFontZK>();
    font->CreateFromFile(fileName, size, bold, italic, first, last);
    return Append(std::move(font));
}

int32_t Font_AddFromSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    auto font = std::make_unique<CFontZK>();
    font->CreateFromSprite(sprite, Consecutive(sprite, first), proportional, separation);
    return Append(std::move(font));
}

int32_t Font_AddFromSpriteChars(int32_t sprite, const char* characters, bool proportional, int32_t separation) {
    auto font = std::make_unique<CFontZK>();
    font->CreateFromSprite(sprite, Font_DecodeCharacters(characters), proportional, separation);
    return Append(std::move(font));
}

bool Font_ReplaceWithSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    return Replace(index, sprite, Consecutive(sprite, first), proportional, separation);
}

bool Font_ReplaceWithSpriteChars(int32_t index, int32_t sprite, const char* characters, bool proportional,
                                 int32_t separation) {
    return Replace(index, sprite, Font_DecodeCharacters(characters), proportional, separation);
}

bool Font_Delete(int32_t index) {
    if (!Font_Exists(index)) return false;
    // Retiring releases the pointer, which leaves the slot null. The slot itself is not erased, as
    // that would shift the index of every later font.
    Retire(Table().fonts[static_cast<size_t>(index)]);
    Table().names[static_cast<size_t>(index)].reset();
    return true;
}

// Utf8_Decode moves the text pointer past each character, which is what brings the loop to the
// terminator. Null text gives no characters.
std::u32string Font_DecodeCharacters(const char* text) {
    std::u32string characters;
    if (text == nullptr) return characters;
    while (*text != '\0') characters.push_back(static_cast<char32_t>(Utf8_Decode(&text)));
    return characters;
}
