/*
 * Keeps sprites in numbered slots, each with its name beside it, and finds them by index or by
 * name through one static table. SPRT_Load fills the slots from the data file, adds append a slot
 * with Sprite_Create and load into it, and an assign or a replace from a file puts a new record
 * into the slot through FreshSlot. A deleted or replaced sprite passes through RetireSprite, as
 * running code may still hold it. A URL load has two halves: LoadFromUrl starts the transfer with
 * the slot's index in its payload, and OnHttpSprite later looks that slot up again and decodes
 * into it.
 */
#include "sprites/sprite_table.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/debug_console.h"
#include "core/resource_hold.h"
#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "ds/ds_entry_points.h"
#include "files/http_transfer.h"
#include "files/load_save.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_refresh.h"

namespace {

// The two vectors run in parallel: they have the same length and one index means the same slot in
// both, so code that grows or shrinks one must do the same to the other.
struct SpriteTable {
    std::vector<std::unique_ptr<CSprite>> sprites;
    // Each name is a heap string of its own because CSprite::name points at its characters.
    // Growing the vector moves only the pointers, whereas moving a short std::string could move
    // its characters too.
    std::vector<std::unique_ptr<std::string>> names;  // null for an empty slot
    // Holds one index per name: when two slots share a name, the slot entered last answers for it.
    std::unordered_map<std::string, int32_t> byName;
};

SpriteTable& Table() {
    static SpriteTable table;
    return table;
}

constexpr int32_t kImageEventSubtype = 60;

// Names the slot's sprite, in the table and in the name map.
void NameSlot(int32_t index, std::string name) {
    SpriteTable& table = Table();
    auto text = std::make_unique<std::string>(std::move(name));
    table.byName[*text] = index;
    CSprite* sprite = table.sprites[static_cast<size_t>(index)].get();
    sprite->index = index;
    // Taken before the move below and still valid after it, as moving the unique_ptr leaves the
    // string where it is. That move frees any name the slot still had, so the sprite must point at
    // the new one by then.
    sprite->name = text->c_str();
    table.names[static_cast<size_t>(index)] = std::move(text);
}

// Ends a sprite the table no longer names: it and its name are retired, released (textures and all) once nothing
// holds them. Its skeleton data is given up at once, so that instances drop their records made on it and a draw
// posing it stops.
void RetireSprite(std::unique_ptr<CSprite> sprite, std::unique_ptr<std::string> name) {
    // An empty slot ends here, which lets Sprite_ResetTable pass its slots without checking them.
    if (sprite == nullptr) return;
    if (sprite->skeleton != nullptr) sprite->skeleton->Release();
    Resource_RetireDeleted(sprite.release());
    // The name is retired along with the sprite because the sprite's name field still points into
    // it.
    Resource_RetireDeleted(name.release());
}

// Removes the last slot, which a failed add had just appended.
void GiveBackLastSlot() {
    SpriteTable& table = Table();
    // Needs the name before the next line moves it out of the slot.
    table.byName.erase(*table.names.back());
    RetireSprite(std::move(table.sprites.back()), std::move(table.names.back()));
    table.sprites.pop_back();
    table.names.pop_back();
}

// Travels with the download as its payload. It carries the slot's index, not a sprite pointer,
// because the sprite may be deleted or replaced before the data arrives.
struct SpriteLoadRequest {
    int32_t index, frames, xOrigin, yOrigin;
    uint32_t flags;  // bit 0 precise, bit 1 transparent, bit 2 smooth, bit 3 preload
};

int32_t OnHttpSprite(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapIndex) {
    const auto* request = static_cast<const SpriteLoadRequest*>(payload);
    // An empty body counts as a failed download even with HTTP status 200: the map then says
    // status -1 and nothing is decoded.
    const bool arrived = record->received > 0;
    *mapIndex = DsMap_CreateFromKeyValues(4, "filename", 0.0, record->url.c_str(), "id",
                                          static_cast<double>(request->index), nullptr, "http_status",
                                          static_cast<double>(record->httpStatus), nullptr, "status",
                                          arrived ? 0.0 : -1.0, nullptr);
    CSprite* sprite = Sprite_Get(request->index);
    // The map is already filled here, so a failure is still reported. An error page with a body,
    // for example, gives http_status 404 and status 0 and leaves the sprite as it was.
    if (record->httpStatus != 200 || !arrived || sprite == nullptr) return kImageEventSubtype;
    const bool transparent = (request->flags & 2) != 0;
    // The last argument is the opposite of transparent, the same keepAlpha value that
    // Sprite_AddFromFile and Sprite_Replace pass for a file.
    if (!sprite->LoadFromData(record->data, static_cast<uint32_t>(record->received), request->frames,
                              (request->flags & 1) != 0, transparent, (request->flags & 4) != 0, request->xOrigin,
                              request->yOrigin, !transparent)) {
        DebugConsole().Output("Failed to decode data in Sprite_Add %s\n", record->url.c_str());
    }
    Sprite_RefreshInstances(request->index);
    return kImageEventSubtype;
}

// The payload arrives as a void pointer and must be cast back to the type LoadFromUrl allocated
// before it can be deleted.
void FreeRequest(HTTP_REQ_CONTEXT* record) { delete static_cast<SpriteLoadRequest*>(record->payload); }

}  // namespace

// Stops at the first record that fails and undoes nothing, so the slots filled before it stay
// filled.
bool SPRT_Load(ChunkReader& chunk, bool version2) {
    std::vector<uint32_t> offsets;
    if (!chunk.ReadWordList(0, offsets)) return false;
    SpriteTable& table = Table();
    // All slots are made up front so that a zero offset still uses up its index: in an empty
    // table, three offsets with the second zero give sprites 0 and 2 and a null slot 1.
    table.sprites.resize(offsets.size());
    table.names.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] == 0) continue;
        const char* name = nullptr;
        if (!chunk.ReadRecordName(offsets[i], "sprite", i, name)) return false;
        auto sprite = std::make_unique<CSprite>();
        // The sprite stays in a local until its record has loaded, so a failed one is freed here
        // and does not enter the table.
        if (!sprite->LoadFromChunk(chunk, offsets[i], version2)) return false;
        // A null name becomes an empty one, since building a std::string from null is undefined.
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
    // The header is read when the chunk is loaded, not when the loader is installed, so installing
    // may come before any game data is there.
    GameData_SetChunkLoader("SPRT", [](ChunkReader& chunk) { SPRT_Load(chunk, gameData.header.newFormat); });
}

void Sprite_ResetTable() {
    SpriteTable& table = Table();
    // Each slot is emptied by the move, so the clears below destroy only null pointers and no
    // sprite that is still in use.
    for (size_t i = 0; i < table.sprites.size(); ++i) RetireSprite(std::move(table.sprites[i]), std::move(table.names[i]));
    table.sprites.clear();
    table.names.clear();
    table.byName.clear();
}

// Accepts any integer: with three slots, -1 and 3 both give null, as does an empty slot within the
// range.
CSprite* Sprite_Get(int32_t index) {
    const SpriteTable& table = Table();
    if (index < 0 || index >= static_cast<int32_t>(table.sprites.size())) return nullptr;
    return table.sprites[index].get();
}

HeldResource<CSprite> Sprite_Hold(int32_t index) { return {index, Sprite_Get(index)}; }

CSprite* Sprite_Live(const HeldResource<CSprite>& held) { return held.Live(Sprite_Get); }

bool Sprite_Exists(int32_t index) { return Sprite_Get(index) != nullptr; }

int32_t Sprite_FindByName(const char* name) {
    if (name == nullptr) return -1;
    // The match is exact, case included. The null check above is needed because find builds a
    // std::string from the argument.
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
    if (table.names[index] != nullptr) {
        const auto found = table.byName.find(*table.names[index]);
        // The entry is erased only if it leads to this slot. If slots 2 and 5 share a name and the
        // map says 5, deleting slot 2 must leave the entry for slot 5.
        if (found != table.byName.end() && found->second == index) table.byName.erase(found);
    }
    // The moves leave null pointers behind and the vectors keep their length, so the other sprites
    // keep their indices.
    RetireSprite(std::move(table.sprites[index]), std::move(table.names[index]));
    return true;
}

void Sprite_FreeAll() { Sprite_ResetTable(); }

namespace {
// Does the lookup once for the getters below, so that a field lambda runs only on a sprite that
// exists.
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

int32_t Sprite_Create() {
    SpriteTable& table = Table();
    const auto index = static_cast<int32_t>(table.sprites.size());
    table.sprites.push_back(std::make_unique<CSprite>());
    // Both vectors must have the new slot before NameSlot writes to them by index. With 7 slots in
    // the table, the new one is 7 and is named "__newsprite7".
    table.names.emplace_back();
    NameSlot(index, "__newsprite" + std::to_string(index));
    return index;
}

namespace {

// Unlike Sprite_Exists, this accepts an empty slot, which is what lets an assign or a replace fill
// a deleted index.
bool InTable(int32_t index) { return index >= 0 && static_cast<size_t>(index) < Table().sprites.size(); }

// The sprite of a slot in the table, an empty one made for an empty slot.
CSprite* FilledSlot(int32_t index) {
    SpriteTable& table = Table();
    if (table.sprites[index] == nullptr) {
        table.sprites[index] = std::make_unique<CSprite>();
        NameSlot(index, "__newsprite" + std::to_string(index));
    }
    return table.sprites[index].get();
}

// A new empty sprite in the slot under the slot's name; the one it held is retired, as a sprite loaded or copied
// over keeps nothing of the old one, which a running built-in may still read.
CSprite* FreshSlot(int32_t index) {
    SpriteTable& table = Table();
    const std::unique_ptr<std::string>& kept = table.names[index];
    // A copy, because kept refers to the slot's own pointer, which is moved away below.
    std::string name = kept != nullptr ? *kept : "__newsprite" + std::to_string(index);
    std::unique_ptr<CSprite> old = std::exchange(table.sprites[index], std::make_unique<CSprite>());
    // Takes the old string out before NameSlot runs, which would otherwise free it while the old
    // sprite still points at it.
    std::unique_ptr<std::string> oldName = std::move(table.names[index]);
    NameSlot(index, std::move(name));
    RetireSprite(std::move(old), std::move(oldName));
    return table.sprites[index].get();
}

// Starts the download that fills the sprite of the slot when it arrives.
void LoadFromUrl(const char* url, int32_t index, int32_t frames, bool precise, bool transparent, bool smooth,
                 bool preload, int32_t xOrigin, int32_t yOrigin) {
    // The switches are packed one per bit: precise and smooth alone give 1 | 4 = 5, and
    // OnHttpSprite takes them apart again.
    auto* request = new SpriteLoadRequest{index, frames, xOrigin, yOrigin,
                                          (precise ? 1u : 0u) | (transparent ? 2u : 0u) | (smooth ? 4u : 0u) |
                                              (preload ? 8u : 0u)};
    HTTP_Used = true;
    // On a negative answer the payload is still owned here; otherwise FreeRequest is the one to
    // delete it.
    if (HTTP_Get(url, OnHttpSprite, FreeRequest, request) < 0) delete request;
}

// A sprite file of vector shapes: the extension from the last dot is ".qbs" in any case.
bool IsVectorFileName(const char* name) {
    // Only the last dot counts: "fox.v2.QBS" is a vector file, "fox.qbs.png" is not.
    const char* dot = std::strrchr(name, '.');
    return dot != nullptr && strcasecmp(dot, ".qbs") == 0;
}

bool FoundAnywhere(const char* name) { return name != nullptr && !LoadSave_LookupPath(name).empty(); }

// Loads the file into the slot's sprite (made when the slot is empty) and refreshes the instances drawing it.
bool ReplaceFromFile(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                     int32_t xOrigin, int32_t yOrigin, bool keepAlpha) {
    CSprite* sprite = FreshSlot(index);
    // Loading frees the sprite's own fields; the table keeps its name.
    const std::string spriteName = *Table().names[index];
    const bool loaded = sprite->LoadFromFile(name, frames, precise, transparent, smooth, xOrigin, yOrigin, keepAlpha);
    NameSlot(index, spriteName);
    Sprite_RefreshInstances(index);
    // The old sprite left the slot before the load began, so after a failure the slot holds the
    // new record, not the old picture.
    return loaded;
}

}  // namespace

bool Sprite_Assign(int32_t destination, int32_t source) {
    const CSprite* from = Sprite_Get(source);
    if (from == nullptr || !InTable(destination)) return false;
    // A sprite assigned to itself keeps what it has.
    if (destination == source) return true;
    // FreshSlot retires the destination's sprite only, so from stays valid during the copy. With
    // equal indices it would retire the very source, hence the early return above.
    FreshSlot(destination)->CopyFrom(*from);
    return true;
}

int32_t Sprite_AddFromFile(const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                           bool preload, int32_t xOrigin, int32_t yOrigin) {
    if (name == nullptr) return -1;
    const int32_t index = Sprite_Create();
    if (HTTP_IsHttpUrl(name)) {
        LoadFromUrl(name, index, frames, precise, transparent, smooth, preload, xOrigin, yOrigin);
        return index;
    }
    CSprite* sprite = Sprite_Get(index);
    const bool loaded =
        IsVectorFileName(name)
            ? sprite->LoadVectorFile(name, xOrigin, yOrigin)
            : sprite->LoadFromFile(name, frames, precise, transparent, smooth, xOrigin, yOrigin, !transparent);
    if (!loaded) {
        // Takes the slot made above off the end again: with 5 slots, a failed add leaves 5, and
        // the next one gets index 5 again.
        GiveBackLastSlot();
        return -1;
    }
    return index;
}

int32_t Sprite_AddAlpha(const char* name, int32_t frames, bool precise, bool, int32_t xOrigin, int32_t yOrigin) {
    // Looked up before Sprite_Create, so a missing file does not touch the table.
    if (!FoundAnywhere(name)) return -1;
    const int32_t index = Sprite_Create();
    if (!Sprite_Get(index)->LoadFromFile(name, frames, precise, true, false, xOrigin, yOrigin, true)) {
        GiveBackLastSlot();
        return -1;
    }
    return index;
}

bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin) {
    if (!InTable(index) || name == nullptr) return false;
    if (HTTP_IsHttpUrl(name)) {
        // An empty slot needs a sprite now, because OnHttpSprite gives up when it finds none. A
        // sprite already there stays in use until the data arrives.
        FilledSlot(index);
        LoadFromUrl(name, index, frames, precise, transparent, smooth, preload, xOrigin, yOrigin);
        return false;
    }
    // Must precede ReplaceFromFile, which drops the old sprite before it loads; this way a missing
    // file leaves the current one in place.
    if (!FoundAnywhere(name)) return false;
    return ReplaceFromFile(index, name, frames, precise, transparent, smooth, xOrigin, yOrigin, !transparent);
}

bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t frames, bool precise, bool, int32_t xOrigin,
                         int32_t yOrigin) {
    if (!InTable(index) || !FoundAnywhere(name)) return false;
    return ReplaceFromFile(index, name, frames, precise, true, false, xOrigin, yOrigin, true);
}

int32_t Sprite_Duplicate(int32_t index) {
    const CSprite* source = Sprite_Get(index);
    if (source == nullptr) return -1;
    // This may reallocate the table's vector, but source points at the sprite itself, not at a
    // vector element, and so stays valid.
    const int32_t copyIndex = Sprite_Create();
    CSprite* copy = Sprite_Get(copyIndex);
    copy->CopyFrom(*source);
    // A data-file sprite gets pixel copies read back from its pages, drawn through entries of its own.
    if (!copy->HasBitmaps() && copy->RebuildBitmapsFromTextures()) copy->OwnReadBackFrames();
    return copyIndex;
}
