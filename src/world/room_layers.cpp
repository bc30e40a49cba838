// Layers reach a room from the ROOM chunk (the resource), from the resource (the running copy) and from a saved
// game; at room start the running copy's elements are bound to the live instances and at room end unbound.
#include <algorithm>

#include "core/game_data_flags.h"
#include "core/ibuffer.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "world/data_view.h"
#include "world/layer.h"
#include "world/room.h"
#include "world/saved_values.h"

namespace {

// Turns layers from file records, another room or a save buffer into linked lists of layers and
// elements, and writes them back to a save. Room_LoadLayers reads a common header and hands the
// rest of the record to a loader chosen by type; Room_CopyLayers then clones those lists into
// another room. Layer_BindRoom builds the elements not yet built, so it has to run after the lists
// are filled, and Layer_ClearRoomRuntime drops the runtime side while the lists stay.
// Layer_WriteSaved and Layer_ReadSaved must agree field by field. The pools, the element id
// counter and the script instance are shared between rooms.
enum LayerType : int32_t { eLayerType_Background = 1, eLayerType_Instances = 2, eLayerType_Assets = 3, eLayerType_Tiles = 4 };

// The cast is unchecked, so T must be the class that belongs to kind; a mismatched pair would make
// the caller write fields of the wrong type into the pool's element.
template <typename T>
T* NewElement(LayerElementKind kind) {
    return static_cast<T*>(ElementPool_Alloc(kind));
}

// Splits a packed colour: the low 24 bits become the blend and the top byte the alpha, scaled to
// 0..1. For 0x80FF0000 the blend is 0xFF0000 and the alpha is 128 / 255, about 0.502.
void SetColour(uint32_t colour, int32_t& blend, float& alpha) {
    blend = static_cast<int32_t>(colour & 0xFFFFFF);
    alpha = static_cast<float>(colour >> 24) / 255.0f;
}

// The type-specific part starts at 0x24, right after the last header field at offset 32. The
// record holds no scale, so xscale and yscale keep the values LayerBackgroundData is constructed
// with; only a save carries them.
bool LoadBackground(CRoom* room, CLayer* layer, const DataView& data, uint32_t at) {
    int32_t visible = 0, foreground = 0, sprite = 0, htiled = 0, vtiled = 0, stretch = 0, speedType = 0;
    uint32_t colour = 0;
    float imageIndex = 0, imageSpeed = 0;
    // All fields are read into locals before anything is allocated, so a short record returns
    // false with no element or data to release.
    if (!data.I32(at + 0x24, visible) || !data.I32(at + 0x28, foreground) || !data.I32(at + 0x2C, sprite) ||
        !data.I32(at + 0x30, htiled) || !data.I32(at + 0x34, vtiled) || !data.I32(at + 0x38, stretch) ||
        !data.U32(at + 0x3C, colour) || !data.F32(at + 0x40, imageIndex) || !data.F32(at + 0x44, imageSpeed) ||
        !data.I32(at + 0x48, speedType))
        return false;
    auto* element = NewElement<CLayerBackgroundElement>(eLayerElement_Background);
    auto* d = new LayerBackgroundData();
    d->visible = visible != 0;
    d->foreground = foreground != 0;
    d->sprite = sprite;
    d->htiled = htiled != 0;
    d->vtiled = vtiled != 0;
    d->stretch = stretch != 0;
    SetColour(colour, d->blend, d->alpha);
    d->imageIndex = imageIndex;
    d->imageSpeed = imageSpeed;
    d->speedType = speedType;
    element->data = d;
    element->name = layer->name;
    Layer_AddElement(room, layer, element, false);
    return true;
}

// Stores only the ids of the instances. The live instances are looked for later, when
// Layer_BindRoom builds the elements, because none need exist while the resource is loading.
bool LoadInstances(CRoom* room, CLayer* layer, const DataView& data, uint32_t at) {
    uint32_t count = 0;
    if (!data.List(at + 0x24, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        // The ids follow the count directly: with the count at at + 0x24, entry 2 is at at + 0x30.
        // The sum is made in 64 bits so that a large index cannot wrap round to a low offset.
        data.I32(uint64_t{at} + 0x28 + uint64_t{i} * 4, id);
        auto* element = NewElement<CLayerInstanceElement>(eLayerElement_Instance);
        element->instanceId = id;
        // Elements passed to Layer_InsertElement in this code have their id set beforehand, here
        // from the shared counter.
        element->id = Layer_NextElementId++;
        Layer_InsertElement(room, layer, element, false);
    }
    return true;
}

// The record holds the offsets of two separate lists, old-style tiles and sprites, and an offset
// of 0 means that list is absent. A fault part way returns false but leaves the elements already
// added in the layer, where Layer_FreeAllLayers can release them.
bool LoadAssets(CRoom* room, CLayer* layer, const DataView& data, uint32_t at) {
    uint32_t tileList = 0, spriteList = 0, count = 0;
    if (!data.U32(at + 0x24, tileList) || !data.U32(at + 0x28, spriteList)) return false;
    if (tileList != 0) {
        if (!data.List(tileList, count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t r = 0;
            data.U32(uint64_t{tileList} + 4 + uint64_t{i} * 4, r);
            // One range check covers the whole record, which is why the reads below ignore their
            // results. kTileRecordSize must therefore reach at least 48, the end of the colour at
            // offset 44. The check also comes before the allocation, so a bad offset strands no
            // element.
            if (!data.Contains(r, kTileRecordSize)) return false;
            int32_t x = 0, y = 0;
            uint32_t colour = 0;
            auto* e = NewElement<CLayerTileElement>(eLayerElement_Tile);
            // Positions are stored as integers and kept as floats, hence the detour through x and
            // y. The words at offsets 28 and 32 are not read.
            data.I32(r + 0, x);
            data.I32(r + 4, y);
            data.I32(r + 8, e->index);
            data.I32(r + 12, e->sourceLeft);
            data.I32(r + 16, e->sourceTop);
            data.I32(r + 20, e->width);
            data.I32(r + 24, e->height);
            data.F32(r + 36, e->xscale);
            data.F32(r + 40, e->yscale);
            data.U32(r + 44, colour);
            e->x = static_cast<float>(x);
            e->y = static_cast<float>(y);
            SetColour(colour, e->blend, e->alpha);
            // These two fields have no source in the record and get fixed values; a save does
            // carry both.
            e->spare = 0.0f;
            e->visible = true;
            Layer_AddElement(room, layer, e, false);
        }
    }
    if (spriteList != 0) {
        if (!data.List(spriteList, count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t r = 0, nameOffset = 0, colour = 0;
            data.U32(uint64_t{spriteList} + 4 + uint64_t{i} * 4, r);
            const char* name;
            // 44 is the size of a sprite record: the last field, the angle, starts at 40 and takes
            // 4 bytes. The name is resolved here too, so every failure happens before the element
            // is taken from the pool.
            if (!data.Contains(r, 44) || !data.U32(r, nameOffset) || !data.Text(nameOffset, name)) return false;
            int32_t x = 0, y = 0;
            auto* e = NewElement<CLayerSpriteElement>(eLayerElement_Sprite);
            data.I32(r + 4, e->sprite);
            data.I32(r + 8, x);
            data.I32(r + 12, y);
            data.F32(r + 16, e->xscale);
            data.F32(r + 20, e->yscale);
            data.U32(r + 24, colour);
            data.F32(r + 28, e->imageSpeed);
            data.I32(r + 32, e->speedType);
            data.F32(r + 36, e->imageIndex);
            data.F32(r + 40, e->angle);
            e->x = static_cast<float>(x);
            e->y = static_cast<float>(y);
            SetColour(colour, e->blend, e->alpha);
            // Text can succeed and still give a null pointer, which becomes an empty name, since a
            // std::string must not be assigned from null.
            e->name = name != nullptr ? name : "";
            e->id = Layer_NextElementId++;
            Layer_InsertElement(room, layer, e, false);
        }
    }
    return true;
}

bool LoadTiles(CRoom* room, CLayer* layer, const DataView& data, uint32_t at) {
    int32_t tileSet = 0, width = 0, height = 0;
    if (!data.I32(at + 0x24, tileSet) || !data.I32(at + 0x28, width) || !data.I32(at + 0x2C, height)) return false;
    if (width < 0 || height < 0) return false;
    // Widening before the multiplication keeps the product exact. Even two dimensions of 2^31 - 1
    // give a byte count, cells * 4, just below 2^64, so the range check sees the true size. A 20
    // by 15 map has 300 cells and needs 1200 bytes from at + 0x30.
    const uint64_t cells = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // The cells are later read in place as uint32_t, so the record offset must be a multiple of 4;
    // 0x30 is one as well, which keeps the first cell aligned relative to the start of the data.
    if (!data.Contains(uint64_t{at} + 0x30, cells * 4) || (at & 3) != 0) return false;
    auto* e = NewElement<CLayerTilemapElement>(eLayerElement_Tilemap);
    e->tileSet = tileSet;
    e->width = width;
    e->height = height;
    // The cells stay in the loaded data (4-byte aligned, as every record of the file).
    e->tiles = cells == 0 ? nullptr : const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(data.base + at + 0x30));
    e->name = layer->name;
    Layer_AddElement(room, layer, e, false);
    return true;
}

// Returns an unlinked clone with the source's id and name, or null when a background has no data
// or an old tilemap has neither table nor blocks; the caller skips those. A new element kind needs
// its own case, since the code after the switch writes through copy.
CLayerElement* CopyElement(const CLayerElement* source) {
    CLayerElement* copy = nullptr;
    switch (source->kind) {
        case eLayerElement_Background: {
            const auto* s = static_cast<const CLayerBackgroundElement*>(source);
            if (s->data == nullptr) return nullptr;
            auto* e = NewElement<CLayerBackgroundElement>(eLayerElement_Background);
            // The data is cloned rather than shared, so a change to the running room's background
            // does not reach the resource.
            e->data = new LayerBackgroundData(*s->data);
            copy = e;
            break;
        }
        case eLayerElement_Instance: {
            auto* e = NewElement<CLayerInstanceElement>(eLayerElement_Instance);
            // Only the id is carried over, not a link to a live instance; the copy is bound afresh
            // by Layer_BindRoom.
            e->instanceId = static_cast<const CLayerInstanceElement*>(source)->instanceId;
            copy = e;
            break;
        }
        case eLayerElement_OldTilemap: {
            const auto* s = static_cast<const CLayerOldTilemapElement*>(source);
            if (s->source == nullptr && s->firstBlock == nullptr) return nullptr;
            auto* e = NewElement<CLayerOldTilemapElement>(eLayerElement_OldTilemap);
            // An old tilemap may hold its tiles as raw records, as blocks, or both. Each form
            // present gets its own deep copy.
            if (s->source != nullptr) {
                e->source = new CLayerOldTilemapElement::SourceTable();
                e->source->count = s->source->count;
                e->source->records = new uint8_t[s->source->count][kTileRecordSize];
                std::copy_n(&s->source->records[0][0], s->source->count * kTileRecordSize, &e->source->records[0][0]);
            }
            // Blocks are appended at the tail, so the copy keeps their order. The first one
            // becomes firstBlock and each later one is hooked to the previous block's next; this
            // relies on the new element starting with an empty block list and a blockCount of 0.
            for (const TileBlock* b = s->firstBlock; b != nullptr; b = b->next) {
                TileBlock* block = TileBlockPool_Alloc();
                std::copy(std::begin(b->tiles), std::end(b->tiles), std::begin(block->tiles));
                block->count = b->count;
                block->prev = e->lastBlock;
                (e->lastBlock != nullptr ? e->lastBlock->next : e->firstBlock) = block;
                e->lastBlock = block;
                ++e->blockCount;
            }
            e->tileCount = s->tileCount;
            // With blocks present the tiles are already in their final form and the element counts
            // as built. With only the source table it stays unbuilt, so Layer_BindRoom will build
            // it.
            e->built = e->firstBlock != nullptr;
            copy = e;
            break;
        }
        case eLayerElement_Sprite: {
            auto* e = NewElement<CLayerSpriteElement>(eLayerElement_Sprite);
            *e = *static_cast<const CLayerSpriteElement*>(source);
            copy = e;
            break;
        }
        case eLayerElement_Tilemap: {
            const auto* s = static_cast<const CLayerTilemapElement*>(source);
            auto* e = NewElement<CLayerTilemapElement>(eLayerElement_Tilemap);
            e->tileSet = s->tileSet;
            e->x = s->x;
            e->y = s->y;
            e->width = s->width;
            e->height = s->height;
            e->frame = s->frame;
            const size_t cells = static_cast<size_t>(s->width) * static_cast<size_t>(s->height);
            // The copy gets its own cells even when the source points into the loaded file data,
            // so writing a tile in the running room leaves that data as it was.
            if (s->tiles != nullptr && cells != 0) {
                e->tiles = new uint32_t[cells];
                std::copy_n(s->tiles, cells, e->tiles);
            }
            copy = e;
            break;
        }
        case eLayerElement_Particle: {
            auto* e = NewElement<CLayerParticleElement>(eLayerElement_Particle);
            // Copies the reference to the particle system only; no new system is made here.
            e->system = static_cast<const CLayerParticleElement*>(source)->system;
            copy = e;
            break;
        }
        case eLayerElement_Tile: {
            auto* e = NewElement<CLayerTileElement>(eLayerElement_Tile);
            *e = *static_cast<const CLayerTileElement*>(source);
            copy = e;
            break;
        }
    }
    // The sprite and tile cases assign the whole struct, which also brings along the source's
    // built flag, layer and list links. These lines clear them; otherwise the copy would point
    // into the source's list and Layer_BindRoom would pass over it. Only an old tilemap may stay
    // built.
    copy->built = copy->kind == eLayerElement_OldTilemap && copy->built;
    copy->layer = nullptr;
    copy->next = copy->prev = nullptr;
    copy->id = source->id;
    copy->name = source->name;
    return copy;
}

// Gives the count written ahead of each group in a save. It must select the same elements as the
// loop that follows it, or the reader loses its place.
int32_t CountKind(const CLayer* layer, LayerElementKind kind) {
    int32_t n = 0;
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) n += e->kind == kind;
    return n;
}

// Adds an element read from a save: a new id, inserted, built in the current room.
void AddRestored(CRoom* room, CLayer* layer, CLayerElement* element) {
    // Saves hold no element ids, so each restored element takes the next free one.
    element->id = Layer_NextElementId++;
    Layer_InsertElement(room, layer, element, false);
    // Elements of the current room are built at once, since its start may already have passed;
    // those of another room wait for Layer_BindRoom.
    if (room == CurrentRoom) Layer_BuildElement(room, layer, element);
}

bool ReadBackground(CRoom* room, CLayer* layer, IBuffer* buffer) {
    auto* data = new LayerBackgroundData();
    // The order matches the background part of Layer_WriteSaved. The chain stops at the first
    // failed read, and as no element exists yet, deleting the data is all the cleanup needed.
    bool ok = Saved_ReadBool(buffer, data->visible) && Saved_ReadBool(buffer, data->foreground) &&
              Saved_ReadS32(buffer, data->sprite) && Saved_ReadBool(buffer, data->htiled) &&
              Saved_ReadBool(buffer, data->vtiled) && Saved_ReadF32(buffer, data->xscale) &&
              Saved_ReadF32(buffer, data->yscale) && Saved_ReadBool(buffer, data->stretch) &&
              Saved_ReadS32(buffer, data->blend) && Saved_ReadF32(buffer, data->alpha) &&
              Saved_ReadF32(buffer, data->imageIndex) && Saved_ReadF32(buffer, data->imageSpeed) &&
              Saved_ReadS32(buffer, data->speedType);
    if (!ok) {
        delete data;
        return false;
    }
    auto* e = NewElement<CLayerBackgroundElement>(eLayerElement_Background);
    e->data = data;
    AddRestored(room, layer, e);
    return true;
}

bool ReadTilemap(CRoom* room, CLayer* layer, IBuffer* buffer) {
    int32_t tileSet = 0, width = 0, height = 0;
    std::string name;
    float x = 0, y = 0, frame = 0;
    if (!Saved_ReadS32(buffer, tileSet) || !Saved_ReadText(buffer, name) || !Saved_ReadF32(buffer, x) ||
        !Saved_ReadF32(buffer, y) || !Saved_ReadS32(buffer, width) || !Saved_ReadS32(buffer, height) ||
        !Saved_ReadF32(buffer, frame))
        return false;
    if (width < 0 || height < 0) return false;
    // The 64-bit product cannot overflow, and each cell takes 4 bytes, so more cells than
    // BytesLeft() / 4 cannot be present. A 100 by 100 map needs 40000 bytes left. This stops a
    // damaged size from causing a huge allocation.
    const int64_t cells = int64_t{width} * height;
    if (cells > buffer->BytesLeft() / 4) return false;
    auto* e = NewElement<CLayerTilemapElement>(eLayerElement_Tilemap);
    e->tileSet = tileSet;
    e->name = name;
    e->x = x;
    e->y = y;
    e->width = width;
    e->height = height;
    e->frame = frame;
    e->tiles = cells != 0 ? new uint32_t[static_cast<size_t>(cells)] : nullptr;
    bool ok = true;
    // Stops at the first failed cell. The mask follows the cells, so it is read only when they all
    // arrived.
    for (int64_t i = 0; i < cells && ok; ++i) ok = Saved_ReadU32(buffer, e->tiles[i]);
    ok = ok && Saved_ReadU32(buffer, e->mask);
    // Added even when a read failed: once linked, the element and its cells belong to the layer
    // and go when the layer is freed. The false result still reaches the caller. ReadSprite and
    // ReadTile do the same.
    AddRestored(room, layer, e);
    return ok;
}

bool ReadSprite(CRoom* room, CLayer* layer, IBuffer* buffer) {
    auto* e = NewElement<CLayerSpriteElement>(eLayerElement_Sprite);
    const bool ok = Saved_ReadS32(buffer, e->sprite) && Saved_ReadF32(buffer, e->imageSpeed) &&
                    Saved_ReadS32(buffer, e->speedType) && Saved_ReadF32(buffer, e->xscale) &&
                    Saved_ReadF32(buffer, e->yscale) && Saved_ReadF32(buffer, e->angle) &&
                    Saved_ReadS32(buffer, e->blend) && Saved_ReadF32(buffer, e->alpha) &&
                    Saved_ReadF32(buffer, e->x) && Saved_ReadF32(buffer, e->y);
    // The image index is not part of the saved sprite, so a restored sprite starts again at its
    // first frame.
    e->imageIndex = 0.0f;
    AddRestored(room, layer, e);
    return ok;
}

bool ReadTile(CRoom* room, CLayer* layer, IBuffer* buffer) {
    auto* e = NewElement<CLayerTileElement>(eLayerElement_Tile);
    const bool ok = Saved_ReadBool(buffer, e->visible) && Saved_ReadS32(buffer, e->index) &&
                    Saved_ReadF32(buffer, e->x) && Saved_ReadF32(buffer, e->y) && Saved_ReadS32(buffer, e->width) &&
                    Saved_ReadS32(buffer, e->height) && Saved_ReadF32(buffer, e->xscale) &&
                    Saved_ReadF32(buffer, e->yscale) && Saved_ReadF32(buffer, e->spare) &&
                    Saved_ReadS32(buffer, e->blend) && Saved_ReadF32(buffer, e->alpha) &&
                    Saved_ReadS32(buffer, e->sourceLeft) && Saved_ReadS32(buffer, e->sourceTop);
    AddRestored(room, layer, e);
    return ok;
}

// Reads a count of records and then each record; false at the first fault.
template <typename ReadOne>
bool ReadRecords(IBuffer* buffer, int32_t minBytes, ReadOne readOne) {
    // A negative or oversized count is for Saved_ReadCount to turn down, using minBytes as the
    // least each record can take. Records read before a fault stay in the layer, and the buffer is
    // not rewound.
    int32_t count = 0;
    if (!Saved_ReadCount(buffer, minBytes, count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!readOne()) return false;
    }
    return true;
}

}  // namespace

// Returns true with nothing added when there is no room or the list offset is 0, and false at the
// first damaged record. After a false, the layers loaded so far, including the damaged one, remain
// in the room.
bool Room_LoadLayers(CRoom* room, const uint8_t* base, uint32_t size, uint32_t listOffset) {
    // Done before the early return, so the pools are filled even when the first room loaded has no
    // layers.
    if (!Layer_PoolsFilled()) Layer_InitPools();
    if (room == nullptr || listOffset == 0) return true;
    const DataView data{base, size};
    uint32_t count = 0;
    if (!data.List(listOffset, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = 0, nameOffset = 0;
        // The list is a count followed by 4-byte offsets: with listOffset 0x100, the offset of
        // layer 2 is at 0x100 + 4 + 8 = 0x10C.
        data.U32(uint64_t{listOffset} + 4 + uint64_t{i} * 4, at);
        const char* name;
        int32_t id = 0, type = 0, depth = 0, visible = 0;
        float x = 0, y = 0, hspeed = 0, vspeed = 0;
        // The whole common header is read before a layer is taken from the pool, so a bad header
        // leaves nothing half made.
        if (!data.U32(at, nameOffset) || !data.Text(nameOffset, name) || !data.I32(at + 4, id) ||
            !data.I32(at + 8, type) || !data.I32(at + 12, depth) || !data.F32(at + 16, x) ||
            !data.F32(at + 20, y) || !data.F32(at + 24, hspeed) || !data.F32(at + 28, vspeed) ||
            !data.I32(at + 32, visible))
            return false;
        CLayer* layer = LayerPool_Alloc();
        layer->name = name != nullptr ? name : "";
        layer->id = id;
        layer->depth = depth;
        layer->x = x;
        layer->y = y;
        layer->hspeed = hspeed;
        layer->vspeed = vspeed;
        layer->visible = visible != 0;
        // The layer is linked first, so that a damaged type record leaves it where Clear finds it.
        Room_InsertLayer(room, layer);
        // Keeps the highest layer id over all rooms loaded: ids 3, 7 and 5 leave it at 7.
        Layer_HighestDataLayerId = std::max(Layer_HighestDataLayerId, id);
        bool ok = true;
        switch (type) {
            case eLayerType_Background: ok = LoadBackground(room, layer, data, at); break;
            case eLayerType_Instances: ok = LoadInstances(room, layer, data, at); break;
            case eLayerType_Assets: ok = LoadAssets(room, layer, data, at); break;
            case eLayerType_Tiles: ok = LoadTiles(room, layer, data, at); break;
            // A type not listed is no error; the layer is kept with its header values and no
            // elements.
            default: break;
        }
        if (!ok) return false;
    }
    return true;
}

// Replaces whatever destination holds. The two must be different rooms, because destination is
// emptied before source is read.
void Room_CopyLayers(CRoom* destination, const CRoom* source) {
    if (destination == nullptr || source == nullptr) return;
    Layer_FreeAllLayers(destination);
    // Layer_FreeAllLayers has just freed the three maps, so they are set up again before any layer
    // or element is entered in them.
    IntHashMap_Init(&destination->layerIdMap, 0);
    IntHashMap_Init(&destination->elementMap, 0);
    IntHashMap_Init(&destination->instanceElementMap, 0);
    for (const CLayer* s = source->layers.first; s != nullptr; s = s->next) {
        CLayer* layer = LayerPool_Alloc();
        layer->id = s->id;
        layer->depth = s->depth;
        layer->x = s->x;
        layer->y = s->y;
        layer->hspeed = s->hspeed;
        layer->vspeed = s->vspeed;
        layer->visible = s->visible;
        layer->beginScript = s->beginScript;
        layer->endScript = s->endScript;
        layer->shader = s->shader;
        layer->name = s->name;
        // A script of -1 means none. The script instance is created only if a layer has a script
        // to run, and Layer_ClearRoomRuntime deletes it.
        if (layer->beginScript != -1 || layer->endScript != -1) Layer_EnsureScriptInstance();
        for (const CLayerElement* e = s->elements.first; e != nullptr; e = e->next) {
            CLayerElement* copy = CopyElement(e);
            if (copy != nullptr) Layer_InsertElement(destination, layer, copy, false);
        }
        // The layer is appended by hand instead of through Room_InsertLayer, so the copy has
        // exactly the source's order. That makes this code responsible for the links, the count
        // and the id map together.
        LayerList& list = destination->layers;
        layer->prev = list.last;
        (list.last != nullptr ? list.last->next : list.first) = layer;
        list.last = layer;
        ++list.count;
        IntHashMap_Insert(&destination->layerIdMap, layer->id, layer);
    }
}

// Works in three passes: build the elements, offer every live instance to the room, then reorder.
// Does nothing when layer mode is off.
void Layer_BindRoom(CRoom* room) {
    if (!LayerModeEnabled || room == nullptr) return;
    for (CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
        for (CLayerElement* e = layer->elements.first; e != nullptr;) {
            // Binding may return a duplicate element of the same instance to its pool.
            CLayerElement* next = e->next;
            if (!e->built) Layer_BuildElement(room, layer, e);
            e = next;
        }
    }
    // Covers live instances as a whole, not just those named by an instance element. Empty slots
    // of the map hold null and are skipped.
    for (const InstanceIdMapSlot& slot : Instance_IdMap()->slots) {
        if (slot.value != nullptr) Layer_AddInstanceToRoom(room, slot.value);
    }
    // Comes last because the passes above still change the element lists; an earlier reorder could
    // be undone by them.
    for (CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) Layer_MoveDeactivatedToTail(layer);
}

// Layers and elements stay linked in the room; only their runtime state is cleared.
void Layer_ClearRoomRuntime(CRoom* room) {
    if (room == nullptr) return;
    for (CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
        for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) Layer_ClearElementRuntime(e);
    }
    delete LayerScriptInstance;
    // The script instance is one global, not one per room. Setting it to null makes a second call
    // harmless and keeps later code from using the deleted object.
    LayerScriptInstance = nullptr;
}

void Layer_FreeAllLayers(CRoom* room) {
    if (room == nullptr) return;
    ++Layer_ListChanges;
    // Takes the first layer each time and empties it before unlinking it. The inner loop ends only
    // because Layer_RemoveElement takes the element off the list, so that call must go on doing
    // so.
    while (CLayer* layer = room->layers.first) {
        while (layer->elements.first != nullptr) Layer_RemoveElement(room, layer, layer->elements.first, false);
        room->layers.first = layer->next;
        if (layer->next != nullptr) layer->next->prev = nullptr;
        --room->layers.count;
        LayerPool_Free(layer);
    }
    // lastElementFound would otherwise point to a freed element. The maps are freed last, as
    // Layer_RemoveElement is handed the room while elements are still being removed.
    room->layers = LayerList{};
    room->lastElementFound = nullptr;
    IntHashMap_Free(&room->layerIdMap);
    IntHashMap_Free(&room->elementMap);
    IntHashMap_Free(&room->instanceElementMap);
}

// Writes the header, then four groups, each a count and its records: backgrounds, tilemaps,
// sprites, tiles. Instance, old tilemap and particle elements are not written. Any change in
// fields or order must be made in Layer_ReadSaved and its readers as well.
void Layer_WriteSaved(const CLayer* layer, IBuffer* buffer) {
    Saved_WriteS32(buffer, layer->id);
    Saved_WriteText(buffer, layer->name);
    Saved_WriteS32(buffer, layer->depth);
    for (float f : {layer->x, layer->y, layer->hspeed, layer->vspeed}) Saved_WriteF32(buffer, f);
    Saved_WriteBool(buffer, layer->visible);
    Saved_WriteBool(buffer, layer->dynamic);
    for (int32_t n : {layer->beginScript, layer->endScript, layer->shader}) Saved_WriteS32(buffer, n);

    Saved_WriteS32(buffer, CountKind(layer, eLayerElement_Background));
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind != eLayerElement_Background) continue;
        // A background without data was included in the count, so it still has to produce a full
        // record; the default values stand in for it.
        static const LayerBackgroundData kNone;
        const LayerBackgroundData* d = static_cast<const CLayerBackgroundElement*>(e)->data;
        if (d == nullptr) d = &kNone;
        Saved_WriteBool(buffer, d->visible);
        Saved_WriteBool(buffer, d->foreground);
        Saved_WriteS32(buffer, d->sprite);
        Saved_WriteBool(buffer, d->htiled);
        Saved_WriteBool(buffer, d->vtiled);
        Saved_WriteF32(buffer, d->xscale);
        Saved_WriteF32(buffer, d->yscale);
        Saved_WriteBool(buffer, d->stretch);
        Saved_WriteS32(buffer, d->blend);
        Saved_WriteF32(buffer, d->alpha);
        Saved_WriteF32(buffer, d->imageIndex);
        Saved_WriteF32(buffer, d->imageSpeed);
        Saved_WriteS32(buffer, d->speedType);
    }
    Saved_WriteS32(buffer, CountKind(layer, eLayerElement_Tilemap));
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind != eLayerElement_Tilemap) continue;
        const auto* t = static_cast<const CLayerTilemapElement*>(e);
        Saved_WriteS32(buffer, t->tileSet);
        Saved_WriteText(buffer, t->name);
        Saved_WriteF32(buffer, t->x);
        Saved_WriteF32(buffer, t->y);
        Saved_WriteS32(buffer, t->width);
        Saved_WriteS32(buffer, t->height);
        Saved_WriteF32(buffer, t->frame);
        const int64_t cells = t->tiles != nullptr ? int64_t{t->width} * t->height : 0;
        // The reader takes width * height cells whatever the writer had, so a map without cells is
        // padded with zeros: 4 by 3 with null tiles writes 12 zeros. Skipping them would shift
        // every field that follows.
        for (int64_t i = 0; i < int64_t{t->width} * t->height; ++i) Saved_WriteU32(buffer, i < cells ? t->tiles[i] : 0);
        Saved_WriteU32(buffer, t->mask);
    }
    Saved_WriteS32(buffer, CountKind(layer, eLayerElement_Sprite));
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind != eLayerElement_Sprite) continue;
        const auto* s = static_cast<const CLayerSpriteElement*>(e);
        Saved_WriteS32(buffer, s->sprite);
        Saved_WriteF32(buffer, s->imageSpeed);
        Saved_WriteS32(buffer, s->speedType);
        Saved_WriteF32(buffer, s->xscale);
        Saved_WriteF32(buffer, s->yscale);
        Saved_WriteF32(buffer, s->angle);
        // Written unsigned but read back with Saved_ReadS32; the 32 bits are the same either way.
        Saved_WriteU32(buffer, static_cast<uint32_t>(s->blend));
        Saved_WriteF32(buffer, s->alpha);
        Saved_WriteF32(buffer, s->x);
        Saved_WriteF32(buffer, s->y);
    }
    Saved_WriteS32(buffer, CountKind(layer, eLayerElement_Tile));
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind != eLayerElement_Tile) continue;
        const auto* t = static_cast<const CLayerTileElement*>(e);
        Saved_WriteBool(buffer, t->visible);
        Saved_WriteS32(buffer, t->index);
        Saved_WriteF32(buffer, t->x);
        Saved_WriteF32(buffer, t->y);
        Saved_WriteS32(buffer, t->width);
        Saved_WriteS32(buffer, t->height);
        Saved_WriteF32(buffer, t->xscale);
        Saved_WriteF32(buffer, t->yscale);
        Saved_WriteF32(buffer, t->spare);
        Saved_WriteU32(buffer, static_cast<uint32_t>(t->blend));
        Saved_WriteF32(buffer, t->alpha);
        Saved_WriteS32(buffer, t->sourceLeft);
        Saved_WriteS32(buffer, t->sourceTop);
    }
}

// The minimum sizes below follow from the records: 13 fields of 4 bytes make 52 for a background
// or a tile, 10 make 40 for a sprite, and 8 fields make 29 for a tilemap, whose name may be a
// single byte. A new saved field must raise its figure.
bool Layer_ReadSaved(CRoom* room, IBuffer* buffer) {
    if (room == nullptr) return false;
    int32_t id = 0, depth = 0, beginScript = 0, endScript = 0, shader = 0;
    std::string name;
    float x = 0, y = 0, hspeed = 0, vspeed = 0;
    bool visible = 0, dynamic = 0;
    if (!Saved_ReadS32(buffer, id) || !Saved_ReadText(buffer, name) || !Saved_ReadS32(buffer, depth) ||
        !Saved_ReadF32(buffer, x) || !Saved_ReadF32(buffer, y) || !Saved_ReadF32(buffer, hspeed) ||
        !Saved_ReadF32(buffer, vspeed) || !Saved_ReadBool(buffer, visible) || !Saved_ReadBool(buffer, dynamic) ||
        !Saved_ReadS32(buffer, beginScript) || !Saved_ReadS32(buffer, endScript) || !Saved_ReadS32(buffer, shader))
        return false;
    CLayer* layer = LayerPool_Alloc();
    layer->id = id;
    layer->name = name;
    layer->depth = depth;
    layer->x = x;
    layer->y = y;
    layer->hspeed = hspeed;
    layer->vspeed = vspeed;
    layer->visible = visible;
    layer->dynamic = dynamic;
    layer->beginScript = beginScript;
    layer->endScript = endScript;
    layer->shader = shader;
    if (beginScript != -1 || endScript != -1) Layer_EnsureScriptInstance();
    // Linked before its elements are read, so after a fault the partly filled layer belongs to the
    // room and is released with it, although the result is false.
    Room_InsertLayer(room, layer);
    // The smallest saved element of each kind, in bytes: the bound on each count.
    return ReadRecords(buffer, 52, [&] { return ReadBackground(room, layer, buffer); }) &&
           ReadRecords(buffer, 29, [&] { return ReadTilemap(room, layer, buffer); }) &&
           ReadRecords(buffer, 40, [&] { return ReadSprite(room, layer, buffer); }) &&
           ReadRecords(buffer, 52, [&] { return ReadTile(room, layer, buffer); });
}
