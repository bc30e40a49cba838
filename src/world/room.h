// Rooms. One record type serves both the room resource (filled from the ROOM chunk, or made at run time) and the
// running copy made from it when the room is entered, which owns the live instances, layers and legacy tiles of
// the visit. A persistent room's running copy is kept between visits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/instance_list.h"
#include "world/int_hash_map.h"
#include "world/layer.h"

class CCode;
class CInstance;
class CPhysicsWorld;
class IBuffer;

constexpr int32_t kRoomBackgroundCount = 8;
constexpr int32_t kRoomViewCount = 8;
constexpr int32_t kInstanceRecordSize = 48;

struct RoomBackground {
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    float x = 0, y = 0;
    bool htiled = true, vtiled = true;
    float hspeed = 0, vspeed = 0;
    float xscale = 1.0f, yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
};

struct RoomView {
    bool visible = false;
    float xview = 0, yview = 0, wview = 640.0f, hview = 480.0f;
    int32_t xport = 0, yport = 0, wport = 640, hport = 480;
    float angle = 0;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1;
    int32_t object = -1;     // object index or instance id to follow
    int32_t surfaceId = -1;  // not reset by clearing
    int32_t camera = -1;
};

// A placed instance of a room (the 48-byte instance record). The code fields hold positions in the runtime code
// table once the room is loaded.
struct RoomInstanceRecord {
    int32_t x = 0, y = 0;
    int32_t objectIndex = -1;  // negative: the record makes no instance
    int32_t id = 0;
    int32_t creationCode = -1;
    float xscale = 1.0f, yscale = 1.0f;
    float imageSpeed = 1.0f;
    int32_t imageIndex = 0;
    uint32_t colour = 0xFFFFFFFF;  // low 24 bits blend, top byte alpha
    float angle = 0;
    int32_t preCreateCode = -1;
};

// A legacy tile of a room resource (the 48-byte tile record).
struct RoomTileRecord {
    int32_t x = 0, y = 0;
    int32_t background = -1;
    int32_t sourceLeft = 0, sourceTop = 0, width = 0, height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
};

using RoomInstanceRecords = std::vector<RoomInstanceRecord>;
using RoomTileRecords = std::vector<RoomTileRecord>;

class CRoom {
public:
    CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;
    // Runs the Clean Up events (layer mode), then frees the layers and deletes the instances: a running copy is
    // destroyed by deleting it, never by clearing it first (that would leave no one to clean up).
    ~CRoom();

    // Fills the resource from its ROOM record at a file offset of the data image; false (with the reason on the
    // debug output console) when the record is damaged.
    bool LoadFromChunk(const uint8_t* base, uint32_t size, uint32_t recordOffset);
    void SetName(const char* text);
    // An owned, empty room record (room_add): no instances, no tiles.
    void CreateEmptyRecord();
    void CopyFrom(const CRoom* source, bool clearFirst, bool createInstances);
    int32_t AddInstanceRecord(float x, float y, int32_t objectIndex);
    // room_instance_clear: the room keeps no placed instances.
    void ClearInstanceRecords();
    void Clear();
    void ScrollBackgrounds();
    void StepLayers();

    // Instances. Every instance of the lists is deleted (and leaves the instance-id map when filed there).
    void DeleteAllActive();
    void DeleteAllDeactivated();
    // Unlinks the instance from the deactivated list, else from the active list, without deleting it.
    void DetachInstance(CInstance* instance);

    // Legacy tiles.
    int32_t AddTile(const RuntimeTile& tile);
    int32_t AddTileRecord(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                          int32_t y, int32_t depth, float xscale, float yscale, uint32_t colour);
    void ClearTileRecords();
    int32_t FindTile(int32_t id);
    void DeleteTile(int32_t index);
    void DeleteTilesAtDepth(float depth);
    void DeleteTilesAt(float depth, float x, float y);
    int32_t FindTileAt(float depth, float x, float y);
    void SetTileDepth(float oldDepth, float newDepth);
    void HideTilesAtDepth(float depth);
    void ShowTilesAtDepth(float depth);
    void ShiftTilesAtDepth(float depth, float dx, float dy);
    void SortTiles();

    // Saved games. False when an instance's variable would not fit in the buffer (the record is then cut short).
    bool WriteSaved(IBuffer* buffer);
    // False when the record is damaged; the room then holds what was read before the fault.
    bool ReadSaved(IBuffer* buffer, bool isCurrentRoom);

    int32_t tileCache = -1;
    std::string caption;
    int32_t speed = 30;
    int32_t width = 640, height = 480;
    bool persistent = false;
    int32_t backgroundColour = 0xC0C0C0;
    bool showBackgroundColour = true;
    RoomBackground backgrounds[kRoomBackgroundCount];
    bool viewsEnabled = false;
    bool viewClearScreen = false;
    bool clearDisplayBuffer = false;
    RoomView views[kRoomViewCount];
    std::string creationCodeName;  // the creation code as text (room_set_code); never run
    CCode* creationCode = nullptr;  // shared with the code table, which owns it
    bool physicsWorldEnabled = false;
    int32_t gravityX = 0, gravityY = 0;
    float pixelsToMetres = 0.1f;
    CPhysicsWorld* physicsWorld = nullptr;  // owned; made with the running copy when physics is on
    InstanceList activeInstances;
    InstanceList deactivatedInstances;
    // Instance_MotionChanges and InstanceList_Changes when the motion stage last found no active instance to
    // move; 0 when it found one.
    uint64_t stillAtMotion = 0, stillAtLists = 0;
    std::vector<int32_t> createdIds;  // placed instances of this visit, in record order
    bool hasRecord = false;           // a ROOM record, or an owned one
    std::vector<RuntimeTile> tiles;   // the visit's legacy tiles
    std::shared_ptr<const RoomTileRecords> tileRecords;
    std::shared_ptr<const RoomInstanceRecords> instanceRecords;
    std::string name;
    bool ownsRecordCopies = false;  // set by room_duplicate: copies of the records rather than shared ones

    LayerList layers;
    IntHashMap layerIdMap;
    IntHashMap elementMap;
    IntHashMap instanceElementMap;
    CLayerElement* lastElementFound = nullptr;

private:
    void ResetFields();
    void CreatePlacedInstances();
    void BuildTilesFromRecords();
};

// The running room, or null before the first room starts.
inline CRoom* CurrentRoom = nullptr;

// The last instance id and the last legacy tile id: each new one is the counter plus one.
inline int32_t Room_LastInstanceId = 100000;
inline int32_t Room_LastTileId = 10000000;

// True when the pointer lies inside the loaded game data image (from its first byte up to its end).
bool GameData_ContainsPointer(const void* pointer);
