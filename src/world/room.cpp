/*
 * Builds rooms from ROOM records, copies them into running rooms and steps their scrolling and
 * animation. LoadFromChunk reads a record into plain fields and two lists of constant records;
 * CopyFrom takes those over, copies the layers, and can then turn the records into live instances
 * and tiles. Record lists are shared between rooms and replaced rather than edited, so a change to
 * one room leaves the others as they were. Clear and the destructor both free layers before
 * instances, and both work on state outside the room: the instance id map, the collision queries
 * and CurrentRoom.
 */
#include "world/room.h"

#include <cmath>

#include "collision/collision_tree.h"
#include "core/code.h"
#include "core/console.h"
#include "core/game_data_flags.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/value_conversion.h"
#include "datafile/game_data.h"
#include "physics/instance_physics.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "world/background.h"
#include "world/camera.h"
#include "world/data_view.h"
#include "world/event_dispatch.h"
#include "world/game_speed.h"

namespace {

constexpr int32_t kEventCleanUp = 12;

// Compares addresses along the whole list, so the cost grows with the list's length.
// DetachInstance tries its cheap test on the links first for that reason.
bool Holds(const InstanceList& list, const CInstance* instance) {
    for (const CInstance* i = list.first; i != nullptr; i = i->next) {
        if (i == instance) return true;
    }
    return false;
}

// Ends every instance of the list (Instance_Delete); the id map forgets those it files.
void DeleteAll(InstanceList& list) {
    // The head is read afresh on each pass because the removal changes it. Unlinking comes before
    // deleting, so neither the list nor the id map is left with a pointer to a freed instance.
    while (CInstance* instance = list.first) {
        InstanceList_Remove(&list, instance);
        InstanceIdMap_Remove(Instance_IdMap(), instance);
        Instance_Delete(instance);
    }
}

// Splits a packed colour: 0x80FF8040 gives the blend 0xFF8040 and the alpha 128 / 255, about
// 0.502.
void ApplyColour(CInstance* instance, uint32_t colour) {
    instance->imageBlend = colour & 0xFFFFFF;
    instance->imageAlpha = static_cast<float>(colour >> 24) / 255.0f;
}

// Floats of this size are 256 apart, so -2147483904 is the first one below the int32 minimum and
// the strict comparison still lets -2147483648 through. The upper bound is 2^31 itself, one more
// than int32 holds. NaN fails both comparisons.
bool FitsInt32(float f) { return f > -2147483904.0f && f < 2147483648.0f; }

// Returns false so that a loader step can report the damage and give up in one statement.
bool Damaged(const char* what) {
    debugOutputConsole.Output("Damaged room record: %s\n", what);
    return false;
}

}  // namespace

// The maps are set up before Clear, which passes the room to Layer_FreeAllLayers before setting
// them up again.
CRoom::CRoom() {
    IntHashMap_Init(&layerIdMap, kRoomMapCapacity);
    IntHashMap_Init(&elementMap, kRoomMapCapacity);
    IntHashMap_Init(&instanceElementMap, kRoomMapCapacity);
    Clear();
}

CRoom::~CRoom() {
    CRoom* previous = CurrentRoom;
    // The dying room is made current while its events run, so that game code reading CurrentRoom
    // finds the room its instances belong to, even when another room is running.
    CurrentRoom = this;
    if (LayerModeEnabled) {
        for (CInstance* i = activeInstances.first; i != nullptr; i = i->next) {
            // Marked, deactivated and persistent instances get no event from this loop. It does
            // not visit the deactivated list either, although both lists are deleted below.
            if ((i->flags & (INSTANCE_MARKED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT)) == 0)
                Perform_Event(i, i, kEventCleanUp, 0);
        }
    }
    // Clean Up has run: the instances go with the room.
    ResetFields();
    Layer_FreeAllLayers(this);
    DeleteAllActive();
    DeleteAllDeactivated();
    Room_DestroyPhysicsWorld(this);
    // Queries file every object again on demand; the index is left as it is, as it belongs to the running room and
    // is never made from the dying record.
    CollisionTree_ForgetQueries();
    // When the room destroyed was the running one, CurrentRoom becomes null rather than a dangling
    // pointer; otherwise the room that was running is current again.
    CurrentRoom = previous == this ? nullptr : previous;
}

// Puts the plain settings back to their defaults. The name, creationCode, the gravity,
// pixelsToMetres, hasRecord and the record lists are not touched here or in Clear, so a cleared
// room still has its records until something replaces them.
void CRoom::ResetFields() {
    caption.clear();
    width = 640;
    height = 480;
    speed = 30;
    persistent = false;
    backgroundColour = 0xC0C0C0;
    showBackgroundColour = true;
    creationCodeName.clear();
    physicsWorldEnabled = false;
    for (RoomBackground& b : backgrounds) b = RoomBackground();
    viewsEnabled = false;
    viewClearScreen = false;
    clearDisplayBuffer = false;
    // A view's surface id outlives the reset. Its camera id does so only outside layer mode; in
    // layer mode it drops to -1, and LoadFromChunk or CopyFrom gives the view a new camera.
    for (RoomView& v : views) {
        const int32_t surface = v.surfaceId;
        const int32_t camera = v.camera;
        v = RoomView();
        v.surfaceId = surface;
        v.camera = LayerModeEnabled ? -1 : camera;
    }
}

// Empties the room for reuse. No Clean Up event is performed here, so a running room that still
// owes its instances that event has to be deleted instead.
void CRoom::Clear() {
    ResetFields();
    // The layers go before the instances, so that no element is left pointing at a deleted instance.
    Layer_FreeAllLayers(this);
    IntHashMap_Init(&layerIdMap, kRoomMapCapacity);
    IntHashMap_Init(&elementMap, kRoomMapCapacity);
    IntHashMap_Init(&instanceElementMap, kRoomMapCapacity);
    DeleteAllActive();
    DeleteAllDeactivated();
    createdIds.clear();
    tiles.clear();
    tiles.shrink_to_fit();
    tileCache = -1;
    // The index starts again from the current room's instances, and queries file every object again on demand. A
    // room made, copied or cleared while another runs (game code in the middle of the collision pass) leaves the
    // running room's tree alone: it is made again when a room becomes current.
    if (CurrentRoom == this || CurrentRoom == nullptr) CollisionTree_Rebuild(true);
    CollisionTree_ForgetQueries();
}

void CRoom::DeleteAllActive() { DeleteAll(activeInstances); }

void CRoom::DeleteAllDeactivated() { DeleteAll(deactivatedInstances); }

void CRoom::DetachInstance(CInstance* instance) {
    // An instance already unlinked has no neighbours and heads no list: nothing to search.
    if (instance->next == nullptr && instance->previous == nullptr && activeInstances.first != instance &&
        deactivatedInstances.first != instance)
        return;
    // Membership is checked before unlinking because InstanceList_Remove works on the list it is
    // given, with that list's ends and count. An instance linked into some other room's list is
    // found in neither and stays linked there.
    if (Holds(deactivatedInstances, instance)) {
        InstanceList_Remove(&deactivatedInstances, instance);
    } else if (Holds(activeInstances, instance)) {
        InstanceList_Remove(&activeInstances, instance);
    }
}

// A std::string must not be assigned a null pointer, so null is stored as an empty name.
void CRoom::SetName(const char* text) { name = text != nullptr ? text : ""; }

// Both lists are made empty rather than null. With ownsRecordCopies set, a later CopyFrom into
// this room duplicates the source's lists instead of sharing them.
void CRoom::CreateEmptyRecord() {
    hasRecord = true;
    ownsRecordCopies = true;
    speed = 30;
    instanceRecords = std::make_shared<const RoomInstanceRecords>();
    tileRecords = std::make_shared<const RoomTileRecords>();
}

// Reads the header, then physics, backgrounds, views, instances, tiles and layers, each found
// through an offset in the header. The first fault ends the load with false and nothing is rolled
// back: what was read before it stays in the room, and hasRecord is already true once the header
// has passed.
bool CRoom::LoadFromChunk(const uint8_t* base, uint32_t size, uint32_t recordOffset) {
    Clear();
    const DataView data{base, size};
    const uint32_t at = recordOffset;
    uint32_t nameOffset = 0, captionOffset = 0, flags = 0, backgroundList = 0, viewList = 0, instanceList = 0, tileList = 0;
    int32_t persistentWord = 0, showColour = 0, code = 0;
    const char* nameText;
    const char* captionText;
    // The reads stop at the first one that fails. Width, height, speed and background colour go
    // straight into the members, so they may already have changed when a later header word is
    // missing; the rest waits in locals.
    if (!data.U32(at, nameOffset) || !data.Text(nameOffset, nameText) || !data.U32(at + 4, captionOffset) ||
        !data.Text(captionOffset, captionText) || !data.I32(at + 8, width) || !data.I32(at + 12, height) ||
        !data.I32(at + 16, speed) || !data.I32(at + 20, persistentWord) || !data.I32(at + 24, backgroundColour) ||
        !data.I32(at + 28, showColour) || !data.I32(at + 32, code) || !data.U32(at + 36, flags) ||
        !data.U32(at + 40, backgroundList) || !data.U32(at + 44, viewList) || !data.U32(at + 48, instanceList) ||
        !data.U32(at + 52, tileList))
        return Damaged("header");
    hasRecord = true;
    SetName(nameText);
    caption = captionText != nullptr ? captionText : "";
    persistent = persistentWord != 0;
    showBackgroundColour = showColour != 0;
    // The record's -1 means no creation code. Any other number is registered with Code_Add first,
    // and what that returns is looked up to get the shared CCode. Without code records
    // creationCode keeps its old value.
    if (Code_RecordsExist()) {
        creationCodeName.clear();
        creationCode = code == -1 ? nullptr : Code_Get(Code_Add(code, 0));
    }
    // The low bits are switches and the upper half is the room's format. With flags 0x00020003
    // views are enabled, the view clears the screen, clearDisplayBuffer is true because its bit
    // works the other way round (set means off), and format is 2, so layers are read at the end.
    viewsEnabled = (flags & 1) != 0;
    viewClearScreen = (flags & 2) != 0;
    clearDisplayBuffer = (flags & 4) == 0;
    const auto format = static_cast<int16_t>(flags >> 16);

    // Data below format version 6 is not read for physics, and the room keeps the values it had.
    // The four words from offset 60 to 72 are passed over.
    if (gameData.header.formatVersion >= 6) {
        int32_t physics = 0;
        float gx = 0, gy = 0;
        if (!data.I32(at + 56, physics) || !data.F32(at + 76, gx) || !data.F32(at + 80, gy) ||
            !data.F32(at + 84, pixelsToMetres))
            return Damaged("physics");
        // The gravity is kept as whole numbers: a value no int32 holds (NaN, an infinity, a huge number) is damage.
        if (!FitsInt32(gx) || !FitsInt32(gy)) return Damaged("gravity");
        physicsWorldEnabled = physics != 0;
        // The fraction is dropped toward zero: 9.8 becomes 9 and -9.8 becomes -9. The range check
        // has to come first, as converting a float that int32 cannot hold is undefined in C++.
        gravityX = static_cast<int32_t>(std::trunc(gx));
        gravityY = static_cast<int32_t>(std::trunc(gy));
    }

    uint32_t count = 0;
    if (backgroundList != 0) {
        // The count comes from the data while the array has a fixed size, so a larger count must
        // be refused before the loop writes to backgrounds[i].
        if (!data.List(backgroundList, count) || count > kRoomBackgroundCount) return Damaged("backgrounds");
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t r = 0;
            // A list is a count word followed by one offset per record, so entry 2 lies 12 bytes
            // after the list's start. The sum is made in 64 bits, so that an offset near the top
            // of the 32-bit range cannot wrap round to the start of the data.
            data.U32(uint64_t{backgroundList} + 4 + i * 4, r);
            int32_t w[10];
            for (int k = 0; k < 10; ++k) {
                if (!data.I32(uint64_t{r} + k * 4, w[k])) return Damaged("background record");
            }
            RoomBackground& b = backgrounds[i];
            b.visible = w[0] != 0;
            b.foreground = w[1] != 0;
            b.index = w[2];
            b.x = static_cast<float>(w[3]);
            b.y = static_cast<float>(w[4]);
            b.htiled = w[5] != 0;
            b.vtiled = w[6] != 0;
            b.hspeed = static_cast<float>(w[7]);
            b.vspeed = static_cast<float>(w[8]);
            int32_t backgroundWidth = 0, backgroundHeight = 0;
            // A stretched background is scaled to fill the room: 320 pixels wide in a room of 640
            // gives an xscale of 2. This relies on the width and height read from the header. With
            // no size to be had, or a size of zero, the scale stays at the 1.0 that Clear put
            // there.
            if (w[9] != 0 && Background_GetSize(b.index, &backgroundWidth, &backgroundHeight)) {
                if (backgroundWidth > 0) b.xscale = static_cast<float>(width) / static_cast<float>(backgroundWidth);
                if (backgroundHeight > 0) {
                    b.yscale = static_cast<float>(height) / static_cast<float>(backgroundHeight);
                }
            }
            b.blend = 0xFFFFFF;
            b.alpha = 1.0f;
        }
    }
    if (viewList != 0) {
        if (!data.List(viewList, count) || count > kRoomViewCount) return Damaged("views");
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t r = 0;
            data.U32(uint64_t{viewList} + 4 + i * 4, r);
            int32_t w[14];
            for (int k = 0; k < 14; ++k) {
                if (!data.I32(uint64_t{r} + k * 4, w[k])) return Damaged("view record");
            }
            RoomView& v = views[i];
            v.visible = w[0] != 0;
            v.xview = static_cast<float>(w[1]);
            v.yview = static_cast<float>(w[2]);
            v.wview = static_cast<float>(w[3]);
            v.hview = static_cast<float>(w[4]);
            v.xport = w[5];
            v.yport = w[6];
            v.wport = w[7];
            v.hport = w[8];
            v.hborder = w[9];
            v.vborder = w[10];
            v.hspeed = w[11];
            v.vspeed = w[12];
            v.object = w[13];
            v.angle = 0.0f;
            // The camera is made from the view, so this must stay after the lines that fill the
            // view's fields.
            if (LayerModeEnabled) v.camera = CameraManager().CreateFromRoomView(&v)->Id;
        }
    }
    // The new list is built aside and put in place only when complete. Rooms sharing the old list
    // keep it, and damage halfway leaves this room's earlier list in place.
    auto records = std::make_shared<RoomInstanceRecords>();
    if (instanceList != 0) {
        if (!data.List(instanceList, count)) return Damaged("instances");
        records->reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t r = 0;
            data.U32(uint64_t{instanceList} + 4 + i * 4, r);
            // One check covers the whole 48-byte record, the last field of which starts at byte
            // 44. That is why the results of the reads below are not looked at.
            if (!data.Contains(r, kInstanceRecordSize)) return Damaged("instance record");
            RoomInstanceRecord rec;
            int32_t creation = 0, preCreate = 0;
            data.I32(r + 0, rec.x);
            data.I32(r + 4, rec.y);
            data.I32(r + 8, rec.objectIndex);
            data.I32(r + 12, rec.id);
            data.I32(r + 16, creation);
            data.F32(r + 20, rec.xscale);
            data.F32(r + 24, rec.yscale);
            data.F32(r + 28, rec.imageSpeed);
            data.I32(r + 32, rec.imageIndex);
            data.U32(r + 36, rec.colour);
            data.F32(r + 40, rec.angle);
            data.I32(r + 44, preCreate);
            // The record keeps what Code_Add returns, not the number in the file, and
            // CreatePlacedInstances passes it to Code_Get for each instance it makes.
            rec.creationCode = Code_Add(creation, 0);
            rec.preCreateCode = Code_Add(preCreate, 0);
            records->push_back(rec);
        }
    }
    instanceRecords = std::move(records);
    auto tileRecordList = std::make_shared<RoomTileRecords>();
    if (tileList != 0) {
        if (!data.List(tileList, count)) return Damaged("tiles");
        tileRecordList->reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t r = 0;
            data.U32(uint64_t{tileList} + 4 + i * 4, r);
            if (!data.Contains(r, kTileRecordSize)) return Damaged("tile record");
            RoomTileRecord t;
            data.I32(r + 0, t.x);
            data.I32(r + 4, t.y);
            data.I32(r + 8, t.background);
            data.I32(r + 12, t.sourceLeft);
            data.I32(r + 16, t.sourceTop);
            data.I32(r + 20, t.width);
            data.I32(r + 24, t.height);
            data.I32(r + 28, t.depth);
            data.I32(r + 32, t.id);
            data.F32(r + 36, t.xscale);
            data.F32(r + 40, t.yscale);
            data.U32(r + 44, t.colour);
            tileRecordList->push_back(t);
        }
    }
    tileRecords = std::move(tileRecordList);
    // Records of a lower format are not read for layers. As layers come last, a fault here returns
    // false with the instance and tile records already in place.
    if (format >= 2) {
        uint32_t layerList = 0;
        if (!data.U32(at + 88, layerList)) return Damaged("layers");
        if (!Room_LoadLayers(this, base, size, layerList)) return Damaged("layer record");
    }
    return true;
}

// Fills this room from another. With createInstances the placed instances and tiles are made
// afresh from the records; the source's live instances are copied in either case. The order
// matters: settings, physics world, layers, records, then instances, each step using the ones
// before it.
void CRoom::CopyFrom(const CRoom* source, bool clearFirst, bool createInstances) {
    if (clearFirst) Clear();
    caption = source->caption;
    width = source->width;
    height = source->height;
    speed = source->speed;
    persistent = source->persistent;
    backgroundColour = source->backgroundColour;
    showBackgroundColour = source->showBackgroundColour;
    creationCodeName = source->creationCodeName;
    creationCode = source->creationCode;
    physicsWorldEnabled = source->physicsWorldEnabled;
    gravityX = source->gravityX;
    gravityY = source->gravityY;
    pixelsToMetres = source->pixelsToMetres;
    // Comes after the physics settings it needs and before CreatePlacedInstances, which makes a
    // physics shape in this room for each instance.
    Room_CreatePhysicsWorld(this);
    for (int32_t i = 0; i < kRoomBackgroundCount; ++i) backgrounds[i] = source->backgrounds[i];
    viewsEnabled = source->viewsEnabled;
    viewClearScreen = source->viewClearScreen;
    clearDisplayBuffer = source->clearDisplayBuffer;
    for (int32_t i = 0; i < kRoomViewCount; ++i) {
        // The surface id belongs to this room's view, so it is saved across the assignment that
        // overwrites the whole view.
        const int32_t surface = views[i].surfaceId;
        views[i] = source->views[i];
        views[i].surfaceId = surface;
        if (LayerModeEnabled) {
            // Each room gets its own camera, so moving the running room's camera leaves the
            // source's alone. When there is nothing to clone the view ends up with -1.
            const CCamera* clone = CameraManager().CloneCamera(source->views[i].camera);
            views[i].camera = clone != nullptr ? clone->Id : -1;
        }
    }
    // The layers must exist before the placed instances do, because CreatePlacedInstances looks up
    // each instance's layer in this room.
    Room_CopyLayers(this, source);
    hasRecord = source->hasRecord;
    // This asks about the receiving room, not the source. Sharing costs only a pointer and is
    // sound because the lists are constant. An owning room gets full copies, with a null list
    // turned into an empty one.
    if (ownsRecordCopies) {
        instanceRecords = std::make_shared<const RoomInstanceRecords>(
            source->instanceRecords != nullptr ? *source->instanceRecords : RoomInstanceRecords());
        tileRecords = std::make_shared<const RoomTileRecords>(source->tileRecords != nullptr ? *source->tileRecords
                                                                                             : RoomTileRecords());
    } else {
        instanceRecords = source->instanceRecords;
        tileRecords = source->tileRecords;
    }
    if (createInstances && source->hasRecord) {
        CreatePlacedInstances();
        BuildTilesFromRecords();
    } else if (!ownsRecordCopies) {
        tiles = source->tiles;
    }
    // The source's live instances come along with their ids.
    for (const CInstance* s = source->activeInstances.first; s != nullptr; s = s->next) {
        auto* copy = new CInstance(s->x, s->y, s->id, s->objectIndex, false);
        CInstance_CopyFrom(copy, s, true);
        InstanceList_InsertByDepth(&activeInstances, copy);
        InstanceIdMap_Insert(Instance_IdMap(), copy->id, copy);
    }
    // Deactivated copies are appended at the tail, which keeps the source's order, and unlike the
    // active ones they are not put in the id map here.
    for (const CInstance* s = source->deactivatedInstances.first; s != nullptr; s = s->next) {
        auto* copy = new CInstance(s->x, s->y, s->id, s->objectIndex, false);
        CInstance_CopyFrom(copy, s, false);
        // The old tail is needed for both links, so last may move on to the copy only after they
        // are set. In an empty list the copy becomes first instead.
        copy->previous = deactivatedInstances.last;
        (deactivatedInstances.last != nullptr ? deactivatedInstances.last->next : deactivatedInstances.first) = copy;
        deactivatedInstances.last = copy;
        ++deactivatedInstances.count;
    }
}

void CRoom::CreatePlacedInstances() {
    if (instanceRecords == nullptr) return;
    for (const RoomInstanceRecord& r : *instanceRecords) {
        if (r.objectIndex < 0) continue;
        auto* instance = new CInstance(static_cast<float>(r.x), static_cast<float>(r.y), r.id, r.objectIndex, true);
        instance->creationCode = Code_Get(r.creationCode);
        instance->preCreationCode = Code_Get(r.preCreateCode);
        // The record's values are set before the instance is passed on to the physics, layer and
        // list functions, so those see the placed instance and not the constructor's defaults.
        instance->imageXscale = r.xscale;
        instance->imageYscale = r.yscale;
        instance->imageSpeed = r.imageSpeed;
        instance->imageIndex = static_cast<float>(r.imageIndex);
        ApplyColour(instance, r.colour);
        instance->imageAngle = r.angle;
        CInstance_CreatePhysicsShape(instance, this);
        // The layer is found by the instance's id. An instance without a layer is still created
        // and put in the active list.
        if (CLayer* layer = Layer_FindById(this, Layer_GetInstanceLayerId(this, instance->id)); layer != nullptr)
            Layer_AddInstance(this, layer, instance);
        InstanceList_InsertByDepth(&activeInstances, instance);
        InstanceIdMap_Insert(Instance_IdMap(), instance->id, instance);
        // The active list is ordered by depth, so the order of the records is kept here.
        createdIds.push_back(instance->id);
    }
}

void CRoom::BuildTilesFromRecords() {
    // Starting from an empty list keeps a second call from doubling the tiles.
    tiles.clear();
    if (tileRecords == nullptr) return;
    tiles.reserve(tileRecords->size());
    for (const RoomTileRecord& r : *tileRecords) {
        RuntimeTile t;
        t.x = static_cast<float>(r.x);
        t.y = static_cast<float>(r.y);
        t.index = r.background;
        t.sourceLeft = r.sourceLeft;
        t.sourceTop = r.sourceTop;
        t.width = r.width;
        t.height = r.height;
        t.depth = static_cast<float>(r.depth);
        t.id = r.id;
        t.xscale = r.xscale;
        t.yscale = r.yscale;
        // The colour is split as in ApplyColour: 0xFFFFFFFF gives a white blend and an alpha of 1.
        t.blend = static_cast<int32_t>(r.colour & 0xFFFFFF);
        t.alpha = static_cast<float>(r.colour >> 24) / 255.0f;
        t.visible = true;
        tiles.push_back(t);
    }
}

int32_t CRoom::AddInstanceRecord(float x, float y, int32_t objectIndex) {
    // Copies the list, adds to the copy and swaps it in, so a running room that shares the old
    // list is not changed under its feet. Each call copies every record, which makes adding many
    // of them slow.
    auto records = std::make_shared<RoomInstanceRecords>(instanceRecords != nullptr ? *instanceRecords
                                                                                    : RoomInstanceRecords());
    RoomInstanceRecord r;
    r.x = Real_TruncateInt32(x);
    r.y = Real_TruncateInt32(y);
    r.objectIndex = objectIndex;
    // The counter moves first, so with it at 100000 the new record gets id 100001.
    r.id = ++Room_LastInstanceId;
    r.creationCode = -1;
    r.preCreateCode = -1;
    records->push_back(r);
    instanceRecords = std::move(records);
    hasRecord = true;
    return r.id;
}

void CRoom::ClearInstanceRecords() {
    // A new empty list replaces the old one, as other rooms may still be sharing that.
    instanceRecords = std::make_shared<const RoomInstanceRecords>();
}

// One call is one step. Positions are not wrapped here and keep growing in the direction of the
// speed.
void CRoom::ScrollBackgrounds() {
    for (RoomBackground& b : backgrounds) {
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
}

namespace {

// Advances an element's image by its speed (per game frame, or per second at the game speed) and wraps it once
// over its sprite's frame count.
void AnimateElementImage(float& imageIndex, float imageSpeed, int32_t speedType, int32_t spriteIndex, double fps) {
    // Speed type 1 counts frames per step. Otherwise the speed is per second: 30 at 60 fps adds
    // 0.5 a step. An fps of zero leaves the image where it is, which also avoids the division.
    if (speedType == 1) {
        imageIndex += imageSpeed;
    } else if (fps != 0.0) {
        imageIndex += static_cast<float>(imageSpeed / fps);
    }
    const CSprite* sprite = Sprite_Get(spriteIndex);
    const float count = sprite == nullptr                          ? 0.0f
                        : sprite->kind == eSpriteKind_Skeleton ? 1.0f
                                                               : static_cast<float>(sprite->frameCount);
    // With 4 frames, 3.75 plus 0.5 gives 4.25 and wraps to 0.25, keeping the fraction. A missing
    // sprite has a count of 0, so neither branch changes the index.
    if (imageIndex >= count) {
        imageIndex -= count;
    } else if (imageIndex < 0.0f) {
        imageIndex += count;
    }
}

// Advances a tile map through its tile set's animation: one frame per frame length of the set, wrapped over its
// frame count. A set without a frame length or frames does not animate.
void AnimateTilemap(CLayerTilemapElement* map, double fps) {
    const CBackground* set = Background_Get(map->tileSet);
    if (set == nullptr || set->frameValue == 0 || set->framesPerTile <= 0 || fps == 0.0) return;
    // A frameValue of 100000 at 60 fps adds 1000000 / 100000 / 60, about 0.167, so a frame lasts
    // six steps. The checks above keep both divisors and the fmod from being zero.
    const double frame = map->frame + 1000000.0 / static_cast<double>(set->frameValue) / fps;
    map->frame = static_cast<float>(std::fmod(frame, static_cast<double>(set->framesPerTile)));
}

}  // namespace

void CRoom::StepLayers() {
    if (!LayerModeEnabled) return;
    for (CLayer* layer = layers.first; layer != nullptr; layer = layer->next) {
        const double fps = GameSpeed_GetFPS();
        layer->x += layer->hspeed;
        layer->y += layer->vspeed;
        // Scrolling applies to every layer, but the walk over the elements is skipped when none of
        // them is counted as animated.
        if (layer->elements.animated == 0) continue;
        for (CLayerElement* element = layer->elements.first; element != nullptr; element = element->next) {
            // The kind decides the cast, and static_cast does not check it, so an element's kind
            // must match the type it was created as.
            if (element->kind == eLayerElement_Sprite) {
                auto* sprite = static_cast<CLayerSpriteElement*>(element);
                AnimateElementImage(sprite->imageIndex, sprite->imageSpeed, sprite->speedType, sprite->sprite, fps);
            } else if (element->kind == eLayerElement_Background) {
                LayerBackgroundData* data = static_cast<CLayerBackgroundElement*>(element)->data;
                if (data != nullptr) {
                    AnimateElementImage(data->imageIndex, data->imageSpeed, data->speedType, data->sprite, fps);
                }
            } else if (element->kind == eLayerElement_Tilemap) {
                AnimateTilemap(static_cast<CLayerTilemapElement*>(element), fps);
            }
        }
    }
}

bool GameData_ContainsPointer(const void* pointer) {
    const auto* p = static_cast<const uint8_t*>(pointer);
    const uint8_t* first = gameData.image.Data();
    // The address just past the last byte counts as inside too, so true does not promise that a
    // byte can be read there.
    return p != nullptr && p >= first && p <= first + gameData.image.Size();
}
