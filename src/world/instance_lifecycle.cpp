#include "world/instance_lifecycle.h"

#include <cstdio>
#include <memory>

#include "collision/collision_tree.h"
#include "core/code.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/instance_pending_lists.h"
#include "core/runtime_error.h"
#include "core/tagged_value.h"
#include "world/event_dispatch.h"
#include "world/instance_iterator.h"
#include "world/object.h"
#include "world/room.h"

namespace {

constexpr int32_t kDeletionsToRebuildIndex = 250;

void ReportMissingObject(const char* text, int32_t objectIndex) {
    char message[128];
    std::snprintf(message, sizeof message, "%s%d", text, objectIndex);
    Error_Report(message, false);
}

// Keeps queries against an ancestor that is filed in the spatial index complete: its descendants are filed too.
void InheritIndexFiling(CObject* object) {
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
    instance->flags |= INSTANCE_CREATED;
}

// Destroy and Clean Up, then the mark.
void DestroyAndMark(CInstance* instance) {
    instance->flags |= INSTANCE_DESTROY_STARTED;
    Perform_Event(instance, instance, EVENT_DESTROY, 0);
    Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
    instance->flags |= INSTANCE_MARKED;
    ++Instance_PendingDeletionCount;
    if ((instance->flags & INSTANCE_DEACTIVATED) != 0) {
        Instance_DeactivatedListChanged = true;
    } else {
        Instance_ActiveListChanged = true;
    }
}

}  // namespace

CInstance* Room_CreateInstance(CRoom* room, float x, float y, int32_t objectIndex) {
    auto* instance = new CInstance(x, y, ++Room_LastInstanceId, objectIndex, true);
    Room_AddInstance(room, instance);
    return instance;
}

CInstance* Room_CreateInstanceDepth(CRoom* room, float x, float y, int32_t depth, int32_t objectIndex) {
    auto* instance = new CInstance(x, y, ++Room_LastInstanceId, objectIndex, true);
    instance->depth = static_cast<float>(depth);
    Room_AddInstance(room, instance);
    return instance;
}

void Room_AddInstance(CRoom* room, CInstance* instance) {
    InstanceList_InsertByDepth(&room->activeInstances, instance);
    InstanceIdMap_Insert(Instance_IdMap(), instance->id, instance);
    InheritIndexFiling(instance->object);
    CollisionTree_Insert(instance);
}

void Room_DeleteInstance(CRoom* room, CInstance* instance) {
    InstanceIdMap_Remove(Instance_IdMap(), instance);
    InstanceList_Remove((instance->flags & INSTANCE_DEACTIVATED) != 0 ? &room->deactivatedInstances
                                                                      : &room->activeInstances,
                        instance);
    delete instance;
}

void Room_RemoveMarkedInstances(CRoom* room) {
    // Many deletions at once: dropping the index and filing the survivors again is cheaper than unfiling each.
    const bool dropIndex = CollisionTree_InUse() && Instance_PendingDeletionCount > kDeletionsToRebuildIndex;
    if (dropIndex) CollisionTree_Drop();
    if (Instance_PendingDeletionCount > 0) {
        for (CInstance* instance = room->activeInstances.first; instance != nullptr;) {
            CInstance* next = instance->next;
            if ((instance->flags & INSTANCE_MARKED) != 0) {
                PendingInstanceList_Remove(&Instance_DepthChangeList, instance);
                Room_DeleteInstance(room, instance);
            }
            instance = next;
        }
    }
    if (dropIndex) CollisionTree_Rebuild(false);
    Instance_PendingDeletionCount = 0;
}

void Room_ApplyActivationChanges(CRoom* room) {
    for (CInstance* instance = room->deactivatedInstances.first; instance != nullptr;) {
        CInstance* next = instance->next;
        if ((instance->flags & INSTANCE_DEACTIVATED) == 0) {
            InstanceList_Remove(&room->deactivatedInstances, instance);
            InstanceList_InsertByDepth(&room->activeInstances, instance);
            if (instance->object != nullptr) instance->object->AddInstance(instance);
        }
        instance = next;
    }
    for (CInstance* instance = room->activeInstances.first; instance != nullptr;) {
        CInstance* next = instance->next;
        if ((instance->flags & INSTANCE_DEACTIVATED) != 0) {
            InstanceList_Remove(&room->activeInstances, instance);
            InstanceList& deactivated = room->deactivatedInstances;
            instance->previous = deactivated.last;
            instance->next = nullptr;
            (deactivated.last != nullptr ? deactivated.last->next : deactivated.first) = instance;
            deactivated.last = instance;
            ++deactivated.count;
            if (instance->object != nullptr) instance->object->RemoveInstance(instance);
        }
        instance = next;
    }
}

void Room_CleanUpPersistent(CRoom* room) {
    for (CInstance* instance = room->activeInstances.first; instance != nullptr;) {
        CInstance* next = instance->next;
        if ((instance->flags & INSTANCE_PERSISTENT) != 0) Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
        instance = next;
    }
}

void Code_ExecuteUnbound(CCode* code) {
    const auto holder = std::make_unique<CInstance>(0.0f, 0.0f, 0, -1, false);
    TaggedValue result{};
    Code_ExecuteReport(holder.get(), holder.get(), code, &result, 0);
    Value_Release(&result);
}

CInstance* Command_CreateInstance(int32_t objectIndex, float x, float y) {
    if (!Object_Exists(objectIndex)) {
        ReportMissingObject("Creating instance for non-existing object: ", objectIndex);
        return nullptr;
    }
    if (CurrentRoom == nullptr) return nullptr;
    CInstance* instance = Room_CreateInstance(CurrentRoom, x, y, objectIndex);
    RunCreateEvents(instance);
    return instance;
}

CInstance* Command_CreateInstanceDepth(int32_t objectIndex, float x, float y, int32_t depth) {
    if (!Object_Exists(objectIndex)) {
        ReportMissingObject("Creating instance for non-existing object: ", objectIndex);
        return nullptr;
    }
    if (CurrentRoom == nullptr) return nullptr;
    CInstance* instance = Room_CreateInstanceDepth(CurrentRoom, x, y, depth, objectIndex);
    RunCreateEvents(instance);
    return instance;
}

CInstance* Command_CopyInstance(CInstance* source, bool perform) {
    if (CurrentRoom == nullptr) return nullptr;
    auto* copy = new CInstance(source->x, source->y, ++Room_LastInstanceId, source->objectIndex, true);
    const int32_t id = copy->id;
    CInstance_CopyFrom(copy, source, true);
    copy->id = id;
    // The source's filed flag would make the index unfile the source's node when the copy is filed.
    copy->flags &= ~(INSTANCE_ON_LAYER | INSTANCE_IN_COLLISION_TREE);
    Room_AddInstance(CurrentRoom, copy);
    if (perform) RunCreateEvents(copy);
    return copy;
}

void Command_ChangeObject(CInstance* instance, int32_t objectIndex, bool perform) {
    if (!Object_Exists(objectIndex)) {
        ReportMissingObject("Asking to change into non-existing object: ", objectIndex);
        return;
    }
    if (instance->objectIndex == objectIndex) return;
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

void Command_Destroy(CInstance* instance) {
    if ((instance->flags & INSTANCE_DESTROY_STARTED) != 0) return;
    DestroyAndMark(instance);
}

void Instance_Destroy(CInstance* self, CInstance* other, int32_t target, bool runDestroy) {
    InstanceIterator it;
    it.Init(target, self, other, false);
    for (CInstance* instance = it.Current(); instance != nullptr; it.Next(), instance = it.Current()) {
        if (!Instance_IsActive(instance)) continue;
        if (runDestroy) {
            Command_Destroy(instance);
        } else {
            Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
            instance->flags |= INSTANCE_MARKED;
            ++Instance_PendingDeletionCount;
        }
    }
}
