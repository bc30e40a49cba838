// Layers and their elements. Every room (resource and running copy alike) owns a list of layers in ascending
// depth, and every layer a list of elements: instances, backgrounds, sprites, tile maps, legacy tiles, particle
// systems and old-style tile maps. Records come from run-wide pools and are found through the room's id maps.
// The whole layer system runs only when LayerModeEnabled is set.
#pragma once

#include <cstdint>
#include <string>

class CInstance;
class CRoom;
class IBuffer;

enum LayerElementKind : uint32_t {
    eLayerElement_Background = 1,
    eLayerElement_Instance = 2,
    eLayerElement_OldTilemap = 3,
    eLayerElement_Sprite = 4,
    eLayerElement_Tilemap = 5,
    eLayerElement_Particle = 6,
    eLayerElement_Tile = 7,
};

struct CLayer;

struct CLayerElement {
    explicit CLayerElement(LayerElementKind k) : kind(k) {}

    LayerElementKind kind;
    int32_t id = -1;
    bool built = false;
    std::string name;  // the layer's name or the record's; copied so that it outlives its source
    CLayer* layer = nullptr;
    CLayerElement* next = nullptr;
    CLayerElement* prev = nullptr;
    uint64_t drawnInPass = 0;  // the number of the last drawing pass that drew it (LayerPass)
};

struct LayerBackgroundData {
    bool visible = false;
    bool foreground = false;
    int32_t sprite = -1;
    bool htiled = false, vtiled = false;
    float xscale = 1.0f, yscale = 1.0f;
    bool stretch = false;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;
};

struct CLayerBackgroundElement : CLayerElement {
    CLayerBackgroundElement() : CLayerElement(eLayerElement_Background) {}
    LayerBackgroundData* data = nullptr;  // owned
};

struct CLayerInstanceElement : CLayerElement {
    CLayerInstanceElement() : CLayerElement(eLayerElement_Instance) {}
    int32_t instanceId = -1;
    CInstance* instance = nullptr;  // none while not bound
};

// A runtime legacy tile, as a room's tile array and an old tile map's blocks hold it.
struct RuntimeTile {
    float x = 0, y = 0;
    int32_t index = -1;
    int32_t sourceLeft = 0, sourceTop = 0, width = 0, height = 0;
    float depth = 0;
    int32_t id = 0;
    float xscale = 1.0f, yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    bool visible = true;
};

constexpr int32_t kTileBlockSize = 32;

struct TileBlock {
    RuntimeTile tiles[kTileBlockSize];
    int32_t count = 0;
    TileBlock* next = nullptr;
    TileBlock* prev = nullptr;
};

// The 48-byte legacy tile record of room data and its in-memory copies.
constexpr int32_t kTileRecordSize = 48;

struct CLayerOldTilemapElement : CLayerElement {
    CLayerOldTilemapElement() : CLayerElement(eLayerElement_OldTilemap) {}
    // Owned copies of the 48-byte legacy tile records the map is built from.
    struct SourceTable {
        int32_t count = 0;
        uint8_t (*records)[kTileRecordSize] = nullptr;
    };
    SourceTable* source = nullptr;
    int32_t tileCount = 0;
    TileBlock* firstBlock = nullptr;
    TileBlock* lastBlock = nullptr;
    int32_t blockCount = 0;
};

struct CLayerSpriteElement : CLayerElement {
    CLayerSpriteElement() : CLayerElement(eLayerElement_Sprite) {}
    int32_t sprite = -1;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    int32_t speedType = 0;
    float xscale = 1.0f, yscale = 1.0f;
    float angle = 0.0f;
    int32_t blend = -1;
    float alpha = 1.0f;
    float x = 0.0f, y = 0.0f;
};

struct CLayerTilemapElement : CLayerElement {
    CLayerTilemapElement() : CLayerElement(eLayerElement_Tilemap) {}
    int32_t tileSet = -1;
    float x = 0.0f, y = 0.0f;
    int32_t width = 0, height = 0;  // in cells
    float frame = 0.0f;
    uint32_t* tiles = nullptr;      // width x height words, row-major; owned unless inside the loaded game data
    uint32_t mask = 0x7FFFFFFF;
};

struct CLayerParticleElement : CLayerElement {
    CLayerParticleElement() : CLayerElement(eLayerElement_Particle) {}
    int32_t system = -1;
};

struct CLayerTileElement : CLayerElement {
    CLayerTileElement() : CLayerElement(eLayerElement_Tile) {}
    bool visible = true;
    int32_t index = -1;
    float x = 0.0f, y = 0.0f;
    int32_t width = 0, height = 0;
    float xscale = 1.0f, yscale = 1.0f;
    float spare = 0.0f;
    int32_t blend = -1;
    float alpha = 1.0f;
    int32_t sourceLeft = 0, sourceTop = 0;
};

struct LayerElementList {
    CLayerElement* first = nullptr;
    CLayerElement* last = nullptr;
    int32_t count = 0;
    // How many of them a step animates (sprites, backgrounds and tile maps): a layer of instances alone is not
    // walked by the step.
    int32_t animated = 0;
};

// Whether a step advances elements of this kind.
inline bool LayerElement_Animated(LayerElementKind kind) {
    return kind == eLayerElement_Sprite || kind == eLayerElement_Background || kind == eLayerElement_Tilemap;
}

struct CLayer {
    int32_t id = -1;
    int32_t depth = 0;
    float x = 0, y = 0;
    float hspeed = 0, vspeed = 0;
    bool visible = true;
    bool destroying = false;
    bool dynamic = false;
    std::string name;  // empty: no name
    int32_t beginScript = -1;
    int32_t endScript = -1;
    int32_t shader = -1;
    LayerElementList elements;
    // Instance_DrawChanges when the drawing pass last walked the layer and found only instances that draw nothing
    // (no sprite, no draw event); 0 when it found more.
    uint64_t idleAt = 0;
    CLayer* next = nullptr;
    CLayer* prev = nullptr;
};

struct LayerList {
    CLayer* first = nullptr;
    CLayer* last = nullptr;
    int32_t count = 0;
};

// Run-wide layer state.
inline int32_t Layer_NextElementId = 0;
inline int32_t Layer_HighestDataLayerId = 0;   // the highest layer id read from room data
inline int32_t Layer_LastRuntimeLayerId = 0;   // the last layer id issued at run time
inline CInstance* LayerScriptInstance = nullptr;
inline int32_t TargetRoom = -1;
inline uint32_t TilemapGlobalMask = 0x7FFFFFFF;
// Counts every change to any room's layer list (a layer linked or unlinked, or the whole list freed), so that a walk
// over a list can tell whether game code changed it.
inline uint64_t Layer_ListChanges = 0;

// Pools.
void Layer_InitPools();
bool Layer_PoolsFilled();
CLayer* LayerPool_Alloc();
void LayerPool_Free(CLayer* layer);
// A record of the kind with its pool values.
CLayerElement* ElementPool_Alloc(LayerElementKind kind);
void ElementPool_Free(CLayerElement* element);
TileBlock* TileBlockPool_Alloc();
void TileBlockPool_Free(TileBlock* block);
// Records taken from and held by a pool (for tests of growth).
int32_t LayerPool_FreeCount();

// Model operations. A null room, layer, element or instance makes each return at once (0, or -1 for ids).
CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name);
CLayer* Layer_CreateDynamic(CRoom* room, int32_t depth);
void Room_InsertLayer(CRoom* room, CLayer* layer);
void Layer_SetName(CLayer* layer, const char* text);
int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool build);
int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool build, bool dynamic);
void Layer_InsertElement(CRoom* room, CLayer* layer, CLayerElement* element, bool atTail);
void Layer_BuildElement(CRoom* room, CLayer* layer, CLayerElement* element);
void Layer_AddInstanceToRoom(CRoom* room, CInstance* instance);
void Layer_AddInstance(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RemoveInstance(CRoom* room, CInstance* instance);
void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RemoveInstanceById(CRoom* room, CLayer* layer, int32_t instanceId);
void Layer_RemoveElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance);
void Layer_DeleteElement(CRoom* room, int32_t elementId, bool dropEmptyDynamicLayer, bool destroyInstance);
void Layer_Destroy(CRoom* room, int32_t layerId);
void Layer_MoveElement(CRoom* room, CLayerElement* element, CLayer* layer);
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge);
void Layer_UpdateInstanceDepth(CRoom* room, CInstance* instance);
void Layer_UpdateInstanceActivation(CRoom* room, CInstance* instance);
void Layer_MoveDeactivatedToTail(CLayer* layer);
void Layer_BindInstanceElement(CRoom* room, CLayer* layer, CLayerInstanceElement* element);
void Layer_ClearElementRuntime(CLayerElement* element);
// The step's pending depth changes, applied to the current room.
void Layer_FlushDepthChanges();
// Makes the bare instance that layer scripts run with, when there is none.
void Layer_EnsureScriptInstance();

// Lookups.
CLayer* Layer_FindById(CRoom* room, int32_t layerId);
CLayer* Layer_FindByName(CRoom* room, const char* name);
CLayer* Layer_FindAtDepth(CRoom* room, int32_t depth, bool dynamicOnly);
CLayerElement* Layer_FindElement(CRoom* room, int32_t elementId, CLayer** outLayer);
CLayerElement* Layer_FindElementInLayer(CLayer* layer, int32_t elementId);
CLayerElement* Layer_FindElementByName(CLayer* layer, const char* name);
int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId);
CRoom* Layer_GetTargetRoom();

// Room layer data.
// Reads the layer list at a file offset of the loaded data image; false when it is damaged.
bool Room_LoadLayers(CRoom* room, const uint8_t* base, uint32_t size, uint32_t listOffset);
void Room_CopyLayers(CRoom* destination, const CRoom* source);
void Layer_BindRoom(CRoom* room);
void Layer_ClearRoomRuntime(CRoom* room);
void Layer_FreeAllLayers(CRoom* room);
void Layer_WriteSaved(const CLayer* layer, IBuffer* buffer);
// False when the record is damaged (counts beyond the bytes left, or an early end).
bool Layer_ReadSaved(CRoom* room, IBuffer* buffer);
void Layer_BuildOldTilemap(CRoom* room, CLayer* layer, CLayerOldTilemapElement* element);

// Room drawing draws every layer at this depth while it is forced.
struct ForcedDrawDepthRecord {
    bool forced = false;
    float depth = 0.0f;
};
inline ForcedDrawDepthRecord ForcedDrawDepth;
