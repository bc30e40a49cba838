/*
 * Creates, copies, changes, destroys and finally frees the instances of a room. Creation builds an
 * instance, files it in the room's active list, the id map and the collision index, puts it on a
 * layer and then runs its create events. Destruction runs events and marks the instance;
 * Room_RemoveMarkedInstances later unlinks and deletes what was marked.
 * Room_ApplyActivationChanges likewise moves instances between the active and deactivated lists
 * after their flag has changed. Commands that run events at several instances walk an
 * InstanceSelection, because those events may change the lists.
 */
#include "world/instance_lifecycle.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "collision/collision_tree.h"
#include "collision/instance_collision.h"
#include "collision/instance_queries.h"
#include "core/code.h"
#include "core/console.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/instance_pending_lists.h"
#include "core/runtime_error.h"
#include "core/tagged_value.h"
#include "motion/instance_motion.h"
#include "physics/instance_physics.h"
#include "world/event_dispatch.h"
#include "world/instance_iterator.h"
#include "world/layer.h"
#include "world/object.h"
#include "world/room.h"

namespace {

// The comparison is strict: 250 pending deletions are still unfiled one by one, 251 drop and
// rebuild the index.
constexpr int32_t kDeletionsToRebuildIndex = 250;
// Past one marked instance in this many active ones, walking the active list costs no more than finding each.
constexpr int32_t kActivePerMarkToWalk = 4;

// The ids of the instances marked since the last removal, in marking order.
std::vector<int32_t> g_pendingDeletionIds;

void ReportMissingObject(const char* text, int32_t objectIndex) {
    char message[128];
    std::snprintf(message, sizeof message, "%s%d", text, objectIndex);
    Error_Report(message, false);
}

// Keeps queries against an ancestor that is filed in the spatial index complete: its descendants are filed too.
void InheritIndexFiling(CObject* object) {
    // Either flag on the object itself ends the work at once; either one on an ancestor at any
    // height gives this object the on-demand flag.
    constexpr uint32_t kFiled = OBJECT_IN_COLLISION_EVENTS | OBJECT_INDEXED_ON_DEMAND;
    if (object == nullptr || (object->flags & kFiled) != 0) return;
    for (const CObject* above = object->parent; above != nullptr; above = above->parent) {
        if ((above->flags & kFiled) != 0) {
            object->flags |= OBJECT_INDEXED_ON_DEMAND;
            return;
        }
    }
}

void RunCreateEvents(CInstance* instance) {
    Perform_Event(instance, instance, EVENT_PRE_CREATE, 0);
    Perform_Event(instance, instance, EVENT_CREATE, 0);
    // Set only after both events have returned, so code running inside them still sees the
    // instance as not yet created.
    instance->flags |= INSTANCE_CREATED;
}

// Destroy and Clean Up, then the mark.
void DestroyAndMark(CInstance* instance) {
    // Set before the events, so that a Destroy event which destroys its own instance returns early
    // in Command_Destroy instead of recursing.
    instance->flags |= INSTANCE_DESTROY_STARTED;
    Perform_Event(instance, instance, EVENT_DESTROY, 0);
    Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
    Instance_MarkForDeletion(instance);
    if ((instance->flags & INSTANCE_DEACTIVATED) != 0) {
        Instance_DeactivatedListChanged = true;
    } else {
        Instance_ActiveListChanged = true;
    }
}

// The checks every create command makes first: an existing object and a room to create in.
bool CanCreate(int32_t objectIndex) {
    // The object is checked first, so a bad index is reported even without a room; a missing room
    // alone fails silently.
    if (!Object_Exists(objectIndex)) {
        ReportMissingObject("Creating instance for non-existing object: ", objectIndex);
        return false;
    }
    return CurrentRoom != nullptr;
}

// A new instance joins its layer (in rooms with layers) before its events run.
CInstance* Created(CInstance* instance, CLayer* layer) {
    if (layer != nullptr) {
        Layer_AddInstance(CurrentRoom, layer, instance);
    } else {
        Layer_AddInstanceToRoom(CurrentRoom, instance);
    }
    RunCreateEvents(instance);
    return instance;
}

CInstance* CreateOnLayer(int32_t objectIndex, float x, float y, CLayer* layer) {
    // The instance takes the layer's depth before it is inserted, so its place in the active list
    // agrees with its layer.
    return Created(Room_CreateInstanceDepth(CurrentRoom, x, y, layer->depth, objectIndex), layer);
}

// Every count came with an id and flags match lists; finding the few marked beats walking the many active.
bool CanVisitMarkedOnly(const CRoom* room) {
    // A size mismatch means some marks were counted without an id here, so only the full walk
    // would find them. With 100 active instances the limit is 100 / 4 = 25: up to 24 marks are
    // looked up by id, 25 or more cause a walk. Below four active instances the quotient is 0 and
    // the list is walked.
    return room == CurrentRoom && g_pendingDeletionIds.size() == static_cast<size_t>(Instance_PendingDeletionCount) &&
           Instance_ActivationChangeList.count == 0 &&
           Instance_PendingDeletionCount < room->activeInstances.count / kActivePerMarkToWalk;
}

void DeleteMarked(CRoom* room, CInstance* instance) {
    // The depth change list holds plain pointers, so the entry has to go before the instance is
    // deleted.
    PendingInstanceList_Remove(&Instance_DepthChangeList, instance);
    Room_DeleteInstance(room, instance);
}

}  // namespace

// The count and the id list must grow together, since CanVisitMarkedOnly compares their sizes.
// Nothing is unlinked here, so walks in progress keep their pointers. Marking twice lists the id
// twice; on removal the second lookup no longer finds the deleted instance.
void Instance_MarkForDeletion(CInstance* instance) {
    instance->flags |= INSTANCE_MARKED;
    ++Instance_PendingDeletionCount;
    g_pendingDeletionIds.push_back(instance->id);
}

CInstance* Room_CreateInstance(CRoom* room, float x, float y, int32_t objectIndex) {
    // The counter is raised before use: after 100005 the new instance gets 100006. No events run
    // here; callers do that once the instance is on its layer.
    auto* instance = new CInstance(x, y, ++Room_LastInstanceId, objectIndex, true);
    CInstance_CreatePhysicsShape(instance, room);
    Room_AddInstance(room, instance);
    return instance;
}

CInstance* Room_CreateInstanceDepth(CRoom* room, float x, float y, int32_t depth, int32_t objectIndex) {
    auto* instance = new CInstance(x, y, ++Room_LastInstanceId, objectIndex, true);
    // Must precede Room_AddInstance, which sorts the instance into the active list by this value.
    instance->depth = static_cast<float>(depth);
    CInstance_CreatePhysicsShape(instance, room);
    Room_AddInstance(room, instance);
    return instance;
}

// The id, depth and object must be final before this call, because the instance is filed by them.
// The object's index flags are settled before the instance is offered to the collision index.
void Room_AddInstance(CRoom* room, CInstance* instance) {
    InstanceList_InsertByDepth(&room->activeInstances, instance);
    InstanceIdMap_Insert(Instance_IdMap(), instance->id, instance);
    InheritIndexFiling(instance->object);
    CollisionTree_Insert(instance);
}

// Takes the instance out of its layer, the id map and its room list before deleting it, so none of
// them is left with a dangling pointer. The deactivated flag chooses the list, so it has to agree
// with the list that really holds the instance; CanVisitMarkedOnly therefore insists on an empty
// activation change list.
void Room_DeleteInstance(CRoom* room, CInstance* instance) {
    Layer_RemoveInstance(room, instance);
    InstanceIdMap_Remove(Instance_IdMap(), instance);
    InstanceList_Remove((instance->flags & INSTANCE_DEACTIVATED) != 0 ? &room->deactivatedInstances
                                                                      : &room->activeInstances,
                        instance);
    Instance_Delete(instance);
}

void Room_RemoveMarkedInstances(CRoom* room) {
    // Many deletions at once: dropping the index and filing the survivors again is cheaper than unfiling each.
    const bool dropIndex = CollisionTree_InUse() && Instance_PendingDeletionCount > kDeletionsToRebuildIndex;
    if (dropIndex) CollisionTree_Drop();
    if (Instance_PendingDeletionCount > 0 && CanVisitMarkedOnly(room)) {
        // An id may have left the map, or come back on another instance, since it was listed: the flags decide.
        for (const int32_t id : g_pendingDeletionIds) {
            CInstance* instance = Instance_FindById(id);
            // Masking both bits and comparing with one accepts only marked instances that are not
            // deactivated, in keeping with the other branch, which walks the active list alone.
            if (instance != nullptr && (instance->flags & (INSTANCE_MARKED | INSTANCE_DEACTIVATED)) == INSTANCE_MARKED) {
                DeleteMarked(room, instance);
            }
        }
    } else if (Instance_PendingDeletionCount > 0) {
        for (CInstance* instance = room->activeInstances.first; instance != nullptr;) {
            // Read before the deletion, after which the instance's own link is gone.
            CInstance* next = instance->next;
            if ((instance->flags & INSTANCE_MARKED) != 0) DeleteMarked(room, instance);
            instance = next;
        }
    }
    // Runs after the deletions, so only survivors are filed again.
    if (dropIndex) CollisionTree_Rebuild(false);
    // Reset together with the id list to keep their sizes equal for the next round.
    Instance_PendingDeletionCount = 0;
    g_pendingDeletionIds.clear();
}

// The flag says where an instance belongs and the list says where it is; each pass moves those
// that disagree. An instance reactivated by the first pass may be met again in the second, but its
// flag is clear, so it stays.
void Room_ApplyActivationChanges(CRoom* room) {
    for (CInstance* instance = room->deactivatedInstances.first; instance != nullptr;) {
        // Relinking overwrites the instance's next pointer, so the old successor is saved first.
        CInstance* next = instance->next;
        if ((instance->flags & INSTANCE_DEACTIVATED) == 0) {
            InstanceList_Remove(&room->deactivatedInstances, instance);
            InstanceList_InsertByDepth(&room->activeInstances, instance);
            if (instance->object != nullptr) instance->object->AddInstance(instance);
            Layer_UpdateInstanceActivation(room, instance);
        }
        instance = next;
    }
    for (CInstance* instance = room->activeInstances.first; instance != nullptr;) {
        CInstance* next = instance->next;
        if ((instance->flags & INSTANCE_DEACTIVATED) != 0) {
            InstanceList_Remove(&room->activeInstances, instance);
            InstanceList& deactivated = room->deactivatedInstances;
            // Appends at the tail without regard to depth. In an empty list last is null, so the
            // instance becomes both first and last.
            instance->previous = deactivated.last;
            instance->next = nullptr;
            (deactivated.last != nullptr ? deactivated.last->next : deactivated.first) = instance;
            deactivated.last = instance;
            ++deactivated.count;
            // Once off its object's list, the instance can be reached by an object walk only
            // through the deactivated list.
            if (instance->object != nullptr) instance->object->RemoveInstance(instance);
            // The drawing pass stops at a layer's first deactivated instance, so it must go behind the active ones.
            Layer_UpdateInstanceActivation(room, instance);
        }
        instance = next;
    }
}

void Room_CleanUpPersistent(CRoom* room) {
    for (CInstance* instance = room->activeInstances.first; instance != nullptr;) {
        CInstance* next = instance->next;
        // Runs Clean Up alone: the instance is neither marked nor unlinked here.
        if ((instance->flags & INSTANCE_PERSISTENT) != 0) Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
        instance = next;
    }
}

void Code_ExecuteUnbound(CCode* code) {
    // A temporary instance with id 0 and object index -1 serves as both self and other. It is
    // never added to a room, and the unique_ptr frees it on return.
    const auto holder = std::make_unique<CInstance>(0.0f, 0.0f, 0, -1, false);
    TaggedValue result{};
    Code_ExecuteReport(holder.get(), holder.get(), code, &result, 0);
    Value_Release(&result);
}

CInstance* Command_CreateInstance(int32_t objectIndex, float x, float y) {
    if (!CanCreate(objectIndex)) return nullptr;
    return Created(Room_CreateInstance(CurrentRoom, x, y, objectIndex), nullptr);
}

CInstance* Command_CreateInstanceDepth(int32_t objectIndex, float x, float y, int32_t depth) {
    if (!CanCreate(objectIndex)) return nullptr;
    return Created(Room_CreateInstanceDepth(CurrentRoom, x, y, depth, objectIndex), nullptr);
}

CInstance* Command_CreateInstanceMoving(int32_t objectIndex, float x, float y, float speed, float direction) {
    if (!CanCreate(objectIndex)) return nullptr;
    CInstance* instance = Room_CreateInstance(CurrentRoom, x, y, objectIndex);
    // Speed and direction are set before Created runs the events, so the Create event can read or
    // replace them.
    CInstance_SetSpeed(instance, speed);
    CInstance_SetDirection(instance, direction);
    return Created(instance, nullptr);
}

CInstance* Command_CreateInstanceLayerId(int32_t objectIndex, float x, float y, int32_t layerId) {
    if (!CanCreate(objectIndex)) return nullptr;
    // The layer is looked up before anything is built, so a failure uses up no id and leaves no
    // instance behind.
    CLayer* layer = Layer_FindById(CurrentRoom, layerId);
    if (layer == nullptr) {
        debugOutputConsole.Output("Specified layer does not exist\n");
        return nullptr;
    }
    return CreateOnLayer(objectIndex, x, y, layer);
}

CInstance* Command_CreateInstanceLayerName(int32_t objectIndex, float x, float y, const char* layerName) {
    if (!CanCreate(objectIndex)) return nullptr;
    CLayer* layer = Layer_FindByName(CurrentRoom, layerName);
    if (layer == nullptr) {
        // Raises an error, where the lookup by layer id only writes to the console; both return
        // null.
        Error_Raise("instance_create_layer :: specified layer \"%s\" does not exist", layerName);
        return nullptr;
    }
    return CreateOnLayer(objectIndex, x, y, layer);
}

CInstance* Command_CopyInstance(CInstance* source, bool perform) {
    if (CurrentRoom == nullptr) return nullptr;
    auto* copy = new CInstance(source->x, source->y, ++Room_LastInstanceId, source->objectIndex, true);
    // Kept aside and put back after the copy, so the new instance is filed under its own id
    // whatever CInstance_CopyFrom writes there.
    const int32_t id = copy->id;
    CInstance_CopyFrom(copy, source, true);
    copy->id = id;
    // The source's filed flag would make the index unfile the source's node when the copy is filed.
    copy->flags &= ~(INSTANCE_ON_LAYER | INSTANCE_IN_COLLISION_TREE);
    Room_AddInstance(CurrentRoom, copy);
    Layer_AddInstanceToRoom(CurrentRoom, copy);
    if (perform) RunCreateEvents(copy);
    return copy;
}

void Command_ChangeObject(CInstance* instance, int32_t objectIndex, bool perform) {
    if (!Object_Exists(objectIndex)) {
        ReportMissingObject("Asking to change into non-existing object: ", objectIndex);
        return;
    }
    // Changing to the same object does nothing, not even with perform set.
    if (instance->objectIndex == objectIndex) return;
    // Destroy and Clean Up run while the instance still has its old object, and the create events
    // below run under the new one. An instance whose destruction has begun skips the first pair,
    // so they do not run twice.
    if (perform && (instance->flags & INSTANCE_DESTROY_STARTED) == 0) {
        Perform_Event(instance, instance, EVENT_DESTROY, 0);
        Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
    }
    CInstance_SetObjectIndex(instance, objectIndex);
    if (perform) {
        Perform_Event(instance, instance, EVENT_PRE_CREATE, 0);
        Perform_Event(instance, instance, EVENT_CREATE, 0);
    }
}

void Command_PositionChange(float x, float y, int32_t objectIndex, bool perform) {
    if (!Object_Exists(objectIndex)) {
        ReportMissingObject("Asking to change into non-existing object: ", objectIndex);
        return;
    }
    // Instances that the events create at this point are not in the selection, so they are not
    // changed in turn.
    for (CInstance* instance : InstanceSelection(QUERY_ALL, nullptr, nullptr)) {
        // Checked at each instance's turn, since an event run for an earlier one may have marked
        // or deactivated it.
        if (Instance_IsActive(instance) && CInstance_CollidePoint(instance, x, y, true)) {
            Command_ChangeObject(instance, objectIndex, perform);
        }
    }
}

void Command_PositionDestroy(float x, float y) {
    for (CInstance* instance : InstanceSelection(QUERY_ALL, nullptr, nullptr)) {
        // The cheap flag tests come first and spare the collision test for instances that would be
        // skipped anyway.
        if (Instance_IsActive(instance) && (instance->flags & INSTANCE_DESTROY_STARTED) == 0 &&
            CInstance_CollidePoint(instance, x, y, true)) {
            DestroyAndMark(instance);
        }
    }
}

void Command_Destroy(CInstance* instance) {
    // Makes a repeated call do nothing, so the events and the mark happen once.
    if ((instance->flags & INSTANCE_DESTROY_STARTED) != 0) return;
    DestroyAndMark(instance);
}

void Instance_Destroy(CInstance* self, CInstance* other, int32_t target, bool runDestroy) {
    for (CInstance* instance : InstanceSelection(target, self, other)) {
        if (!Instance_IsActive(instance)) continue;
        if (runDestroy) {
            Command_Destroy(instance);
        } else {
            // Without runDestroy the Destroy event is left out, but Clean Up still runs before the
            // mark.
            Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
            Instance_MarkForDeletion(instance);
        }
    }
}
