#include "sprites/sprite_table.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "sprites/sprite.h"

namespace {

struct SpriteTable {
    std::vector<std::unique_ptr<CSprite>> sprites;
    std::vector<std::unique_ptr<std::string>> names;  // null for an empty slot
    std::unordered_map<std::string, int32_t> byName;
};

SpriteTable& Table() {
    static SpriteTable table;
    return table;
}

}  // namespace

bool SPRT_Load(ChunkReader& chunk, bool version2) {
    std::vector<uint32_t> offsets;
    if (!chunk.ReadWordList(0, offsets)) return false;
    SpriteTable& table = Table();
    table.sprites.resize(offsets.size());
    table.names.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] == 0) continue;
        const char* name = nullptr;
        if (!chunk.ReadRecordName(offsets[i], "sprite", i, name)) return false;
        auto sprite = std::make_unique<CSprite>();
        if (!sprite->LoadFromChunk(chunk, offsets[i], version2)) return false;
        auto text = std::make_unique<std::string>(name != nullptr ? name : "");
        if (table.names[i] != nullptr) table.byName.erase(*table.names[i]);
        table.byName[*text] = static_cast<int32_t>(i);
        sprite->index = static_cast<int32_t>(i);
        sprite->name = text->c_str();
        table.sprites[i] = std::move(sprite);
        table.names[i] = std::move(text);
    }
    return true;
}

void Sprite_InstallChunkLoader() {
    GameData_SetChunkLoader("SPRT", [](ChunkReader& chunk) { SPRT_Load(chunk, gameData.header.newFormat); });
}

void Sprite_ResetTable() {
    SpriteTable& table = Table();
    table.sprites.clear();
    table.names.clear();
    table.byName.clear();
}

CSprite* Sprite_Get(int32_t index) {
    const SpriteTable& table = Table();
    if (index < 0 || index >= static_cast<int32_t>(table.sprites.size())) return nullptr;
    return table.sprites[index].get();
}

bool Sprite_Exists(int32_t index) { return Sprite_Get(index) != nullptr; }

int32_t Sprite_FindByName(const char* name) {
    if (name == nullptr) return -1;
    const auto found = Table().byName.find(name);
    return found != Table().byName.end() ? found->second : -1;
}

const char* Sprite_GetName(int32_t index) {
    const CSprite* sprite = Sprite_Get(index);
    return sprite != nullptr && sprite->name != nullptr ? sprite->name : "<undefined>";
}

int32_t Sprite_Count() { return static_cast<int32_t>(Table().sprites.size()); }

int32_t Sprite_CountLoaded() {
    int32_t count = 0;
    for (const auto& sprite : Table().sprites) count += sprite != nullptr ? 1 : 0;
    return count;
}

bool Sprite_Delete(int32_t index) {
    if (Sprite_Get(index) == nullptr) return false;
    SpriteTable& table = Table();
    table.sprites[index].reset();
    if (table.names[index] != nullptr) {
        const auto found = table.byName.find(*table.names[index]);
        if (found != table.byName.end() && found->second == index) table.byName.erase(found);
        table.names[index].reset();
    }
    return true;
}

void Sprite_FreeAll() { Sprite_ResetTable(); }

namespace {
template <typename Field>
int32_t SpriteFact(int32_t index, Field field) {
    const CSprite* sprite = Sprite_Get(index);
    return sprite != nullptr ? field(*sprite) : 0;
}
}  // namespace

int32_t Sprite_GetWidth(int32_t index) {
    return SpriteFact(index, [](const CSprite& s) { return s.width; });
}
int32_t Sprite_GetHeight(int32_t index) {
    return SpriteFact(index, [](const CSprite& s) { return s.height; });
}
int32_t Sprite_GetXOffset(int32_t index) {
    return SpriteFact(index, [](const CSprite& s) { return s.xOrigin; });
}
int32_t Sprite_GetYOffset(int32_t index) {
    return SpriteFact(index, [](const CSprite& s) { return s.yOrigin; });
}
int32_t Sprite_GetFrameCount(int32_t index) {
    return SpriteFact(index, [](const CSprite& s) { return s.frameCount; });
}
