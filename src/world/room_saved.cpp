// A running room in a saved game: its settings, backgrounds, views, legacy tiles, layers and instances.
#include <unordered_set>
#include <vector>

#include "core/console.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/runtime_error.h"
#include "core/value_conversion.h"
#include "world/room.h"
#include "world/saved_values.h"

namespace {

// The smallest saved records, in bytes: the bounds on their counts.
constexpr int32_t kSavedTileBytes = 56;
constexpr int32_t kSavedLayerBytes = 61;
constexpr int32_t kSavedInstanceBytes = 4;

// Walks the same next links that WriteSaved follows afterwards, so the number written always
// matches the records behind it, whatever the list's own count field says.
int32_t Count(const InstanceList& list) {
    int32_t n = 0;
    for (const CInstance* i = list.first; i != nullptr; i = i->next) ++n;
    return n;
}

// A saved instance's id is damaged when it is negative, repeats one earlier in the save or, for the running room,
// is already filed in the id map.
bool SavedInstanceIdUsable(int32_t id, std::unordered_set<int32_t>& seen, bool isCurrentRoom) {
    // A negative id stops before the insert and never enters the set. insert().second is false
    // when the id is already there, so of two saved instances with id 7 the second is refused.
    // ReadSaved passes one set for both lists, so an active and a deactivated instance cannot
    // share an id either.
    if (id < 0 || !seen.insert(id).second) return false;
    return !isCurrentRoom || Instance_FindById(id) == nullptr;
}

}  // namespace

// Writes bare values without names or tags, so ReadSaved must read the same fields in the same
// order and types; a change here needs its twin there. False means an instance could not be
// written, and the buffer then keeps everything written before it.
bool CRoom::WriteSaved(IBuffer* buffer) {
    if (physicsWorldEnabled) Error_Show("ERROR: game_save unavailable for rooms using physics", true);
    Saved_WriteText(buffer, caption);
    Saved_WriteS32(buffer, width);
    Saved_WriteS32(buffer, height);
    Saved_WriteS32(buffer, speed);
    Saved_WriteBool(buffer, persistent);
    Saved_WriteU32(buffer, static_cast<uint32_t>(backgroundColour));
    Saved_WriteBool(buffer, showBackgroundColour);
    Saved_WriteText(buffer, creationCodeName);
    // No count goes ahead of the backgrounds, nor of the views below, so the reading room must
    // have as many of each as the writing one.
    for (const RoomBackground& b : backgrounds) {
        Saved_WriteBool(buffer, b.visible);
        Saved_WriteBool(buffer, b.foreground);
        Saved_WriteS32(buffer, b.index);
        Saved_WriteF32(buffer, b.x);
        Saved_WriteF32(buffer, b.y);
        Saved_WriteBool(buffer, b.htiled);
        Saved_WriteBool(buffer, b.vtiled);
        Saved_WriteF32(buffer, b.hspeed);
        Saved_WriteF32(buffer, b.vspeed);
        Saved_WriteF32(buffer, b.xscale);
        Saved_WriteF32(buffer, b.yscale);
        Saved_WriteS32(buffer, b.blend);
        Saved_WriteF32(buffer, b.alpha);
    }
    Saved_WriteBool(buffer, viewsEnabled);
    for (const RoomView& v : views) {
        Saved_WriteBool(buffer, v.visible);
        // The view area is held as floats but saved as 32-bit integers, so an xview of 10.75 comes
        // back as a whole number.
        for (float f : {v.xview, v.yview, v.wview, v.hview}) Saved_WriteS32(buffer, Real_TruncateInt32(f));
        for (int32_t n : {v.xport, v.yport, v.wport, v.hport}) Saved_WriteS32(buffer, n);
        Saved_WriteF32(buffer, v.angle);
        for (int32_t n : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surfaceId, v.camera})
            Saved_WriteS32(buffer, n);
    }
    Saved_WriteS32(buffer, static_cast<int32_t>(tiles.size()));
    // Fourteen values per tile, which at four bytes each make the 56 of kSavedTileBytes. A field
    // added here must raise that constant too.
    for (const RuntimeTile& t : tiles) {
        Saved_WriteF32(buffer, t.x);
        Saved_WriteF32(buffer, t.y);
        for (int32_t n : {t.index, t.sourceLeft, t.sourceTop, t.width, t.height}) Saved_WriteS32(buffer, n);
        Saved_WriteF32(buffer, t.depth);
        Saved_WriteS32(buffer, t.id);
        Saved_WriteF32(buffer, t.xscale);
        Saved_WriteF32(buffer, t.yscale);
        Saved_WriteS32(buffer, t.blend);
        Saved_WriteF32(buffer, t.alpha);
        Saved_WriteBool(buffer, t.visible);
    }
    Saved_WriteS32(buffer, layers.count);
    for (const CLayer* layer = layers.first; layer != nullptr; layer = layer->next) Layer_WriteSaved(layer, buffer);
    // Each list has its own count, and only this order, active first, tells ReadSaved which is
    // which.
    for (const InstanceList* list : {&activeInstances, &deactivatedInstances}) {
        Saved_WriteS32(buffer, Count(*list));
        for (CInstance* i = list->first; i != nullptr; i = i->next) {
            if (!CInstance_WriteSaved(i, buffer)) return false;
        }
    }
    return true;
}

// Fields are read straight into the room, so a false return leaves it with whatever settings,
// tiles and layers came before the damage; only the instances are held back until all are read.
// isCurrentRoom decides whether active instances are also filed in the id map and on the layers.
bool CRoom::ReadSaved(IBuffer* buffer, bool isCurrentRoom) {
    uint32_t colour;
    if (!Saved_ReadText(buffer, caption) || !Saved_ReadS32(buffer, width) || !Saved_ReadS32(buffer, height) ||
        !Saved_ReadS32(buffer, speed) || !Saved_ReadBool(buffer, persistent) || !Saved_ReadU32(buffer, colour) ||
        !Saved_ReadBool(buffer, showBackgroundColour) || !Saved_ReadText(buffer, creationCodeName))
        return false;
    backgroundColour = static_cast<int32_t>(colour);
    for (RoomBackground& b : backgrounds) {
        if (!Saved_ReadBool(buffer, b.visible) || !Saved_ReadBool(buffer, b.foreground) ||
            !Saved_ReadS32(buffer, b.index) || !Saved_ReadF32(buffer, b.x) || !Saved_ReadF32(buffer, b.y) ||
            !Saved_ReadBool(buffer, b.htiled) || !Saved_ReadBool(buffer, b.vtiled) ||
            !Saved_ReadF32(buffer, b.hspeed) || !Saved_ReadF32(buffer, b.vspeed) ||
            !Saved_ReadF32(buffer, b.xscale) || !Saved_ReadF32(buffer, b.yscale) || !Saved_ReadS32(buffer, b.blend) ||
            !Saved_ReadF32(buffer, b.alpha))
            return false;
    }
    if (!Saved_ReadBool(buffer, viewsEnabled)) return false;
    for (RoomView& v : views) {
        // Read as integers and then converted, because WriteSaved stores these four as integers;
        // reading them as floats would misinterpret the bits.
        int32_t area[4];
        if (!Saved_ReadBool(buffer, v.visible)) return false;
        for (int32_t& n : area) {
            if (!Saved_ReadS32(buffer, n)) return false;
        }
        v.xview = static_cast<float>(area[0]);
        v.yview = static_cast<float>(area[1]);
        v.wview = static_cast<float>(area[2]);
        v.hview = static_cast<float>(area[3]);
        for (int32_t* n : {&v.xport, &v.yport, &v.wport, &v.hport}) {
            if (!Saved_ReadS32(buffer, *n)) return false;
        }
        if (!Saved_ReadF32(buffer, v.angle)) return false;
        for (int32_t* n : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object, &v.surfaceId, &v.camera}) {
            if (!Saved_ReadS32(buffer, *n)) return false;
        }
    }
    int32_t count;
    // The count is bounded before it sizes the reserve below: at 56 bytes apiece, 560 bytes hold
    // at most ten tiles. The cast to size_t also relies on it not being negative.
    if (!Saved_ReadCount(buffer, kSavedTileBytes, count)) return false;
    tiles.clear();
    // reserve never reduces capacity, so the old storage is given up first.
    tiles.shrink_to_fit();
    tiles.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        RuntimeTile t;
        if (!Saved_ReadF32(buffer, t.x) || !Saved_ReadF32(buffer, t.y) || !Saved_ReadS32(buffer, t.index) ||
            !Saved_ReadS32(buffer, t.sourceLeft) || !Saved_ReadS32(buffer, t.sourceTop) ||
            !Saved_ReadS32(buffer, t.width) || !Saved_ReadS32(buffer, t.height) || !Saved_ReadF32(buffer, t.depth) ||
            !Saved_ReadS32(buffer, t.id) || !Saved_ReadF32(buffer, t.xscale) || !Saved_ReadF32(buffer, t.yscale) ||
            !Saved_ReadS32(buffer, t.blend) || !Saved_ReadF32(buffer, t.alpha) || !Saved_ReadBool(buffer, t.visible))
            return false;
        // The saved id replaces the one the tile has after AddTile, and the decrement takes back
        // the number used for it. With Room_LastTileId at 100, a tile saved as 42 ends up as 42
        // and the counter is 100 again.
        const int32_t id = t.id;
        tiles[AddTile(t)].id = id;
        --Room_LastTileId;
    }
    if (!Saved_ReadCount(buffer, kSavedLayerBytes, count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!Layer_ReadSaved(this, buffer)) return false;
    }
    // Every instance is read before any is filed: a damaged one leaves the room's lists and the id map as they
    // were.
    std::vector<CInstance*> read[2];
    // Deletes what both lists hold so far. This is possible because no instance is linked into the
    // room until the loops at the end. It returns false so that a failing step can simply return
    // its result.
    const auto discard = [&read] {
        for (std::vector<CInstance*>& list : read) {
            for (CInstance* instance : list) delete instance;
        }
        return false;
    };
    std::unordered_set<int32_t> ids;
    for (bool active : {true, false}) {
        if (!Saved_ReadCount(buffer, kSavedInstanceBytes, count)) return discard();
        for (int32_t i = 0; i < count; ++i) {
            auto* instance = new CInstance(0.0f, 0.0f, 0, -1, false);
            // Stored before it is read, so that discard also frees an instance whose own record
            // fails.
            read[active ? 0 : 1].push_back(instance);
            // The flag is true only for active instances of the running room; deactivated ones get
            // false even there.
            if (!CInstance_ReadSaved(instance, buffer, active && isCurrentRoom)) return discard();
            if (!SavedInstanceIdUsable(instance->id, ids, isCurrentRoom)) {
                debugOutputConsole.Output("Damaged saved room: instance id %d\n", instance->id);
                return discard();
            }
        }
    }
    // From here on nothing can fail. In a room that is not running, the active instances go into
    // the depth-ordered list alone.
    for (CInstance* instance : read[0]) {
        InstanceList_InsertByDepth(&activeInstances, instance);
        if (isCurrentRoom) {
            InstanceIdMap_Insert(Instance_IdMap(), instance->id, instance);
            // The layers were read earlier in this function, so they are already in place for the
            // instances.
            Layer_AddInstanceToRoom(this, instance);
        }
    }
    // Deactivated instances are appended at the tail, which keeps their saved order, and are not
    // filed in the id map or on layers even in the running room. For A then B on an empty list, A
    // becomes first, then B.previous is A and A.next is B.
    for (CInstance* instance : read[1]) {
        instance->previous = deactivatedInstances.last;
        (deactivatedInstances.last != nullptr ? deactivatedInstances.last->next : deactivatedInstances.first) =
            instance;
        // The tail moves only now, since both links above need the old one.
        deactivatedInstances.last = instance;
        ++deactivatedInstances.count;
    }
    return true;
}
