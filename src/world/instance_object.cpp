// The instance record's view of objects and rooms: what an instance takes from its object, its object's instance
// lists, and the current room's instances.
#include "world/instance_object.h"

#include "collision/collision_tree.h"
#include "physics/instance_physics.h"
#include "core/debug_builtins.h"
#include "core/instance.h"
#include "core/instance_hooks.h"
#include "world/object.h"
#include "world/room.h"

namespace {

// Solid, visible and persistent follow the object's flags.
void TakeObjectFlags(CInstance* instance, const CObject* object) {
    constexpr uint32_t kTaken = INSTANCE_SOLID | INSTANCE_VISIBLE | INSTANCE_PERSISTENT;
    uint32_t taken = 0;
    if ((object->flags & OBJECT_SOLID) != 0) taken |= INSTANCE_SOLID | INSTANCE_BBOX_STALE;
    if ((object->flags & OBJECT_VISIBLE) != 0) taken |= INSTANCE_VISIBLE;
    if ((object->flags & OBJECT_PERSISTENT) != 0) taken |= INSTANCE_PERSISTENT;
    // Only the three taken bits are cleared first, so other flags such as INSTANCE_MARKED survive.
    // For example, a visible instance taking a solid, invisible object loses INSTANCE_VISIBLE and
    // gains INSTANCE_SOLID and INSTANCE_BBOX_STALE.
    instance->flags = (instance->flags & ~kTaken) | taken;
}

// A solid instance is filed for the solid restore; another leaves the index unless its object is filed anyway.
void TakeIndexMembership(CInstance* instance, const CObject* object) {
    if ((instance->flags & INSTANCE_SOLID) != 0) {
        CollisionTree_MarkDirty(instance);
    } else if (!CollisionTree_IndexesAllObjects() &&
               (object->flags & (OBJECT_IN_COLLISION_EVENTS | OBJECT_INDEXED_ON_DEMAND)) == 0) {
        // Reached only when the instance is not solid, the tree does not index all objects, and
        // the object has neither index flag; any one of these keeps the instance's entry.
        CollisionTree_Remove(instance);
    }
}

// Reads instance->object without a null check, so the object must be set before the call. With
// takeDepth false the instance keeps its own depth.
void TakeFromObject(CInstance* instance, bool takeDepth) {
    const CObject* object = instance->object;
    instance->maskIndex = object->maskIndex;
    if (takeDepth) instance->depth = static_cast<float>(object->depth);
    TakeObjectFlags(instance, object);
    // Must follow TakeObjectFlags, because it decides by the INSTANCE_SOLID bit just taken from
    // the object.
    TakeIndexMembership(instance, object);
    instance->spriteIndex = object->spriteIndex;
    ++Instance_DrawChanges;
    // Set for non-solid instances too, since mask and sprite have both just been replaced.
    instance->flags |= INSTANCE_BBOX_STALE;
}

}  // namespace

// The room hooks read CurrentRoom at each call, so a room change needs no new registration. The
// link and unlink hooks go through instance->object, so unlinking has to happen while it still
// points to the old object.
void Object_RegisterInstanceHooks() {
    InstanceHooks = InstanceWorldHooks{
        .findObject = [](int32_t objectIndex) { return Object_Find(objectIndex); },
        .takeFromObject = TakeFromObject,
        .linkObject = [](CInstance* instance) { instance->object->AddInstance(instance); },
        .unlinkObject = [](CInstance* instance) { instance->object->RemoveInstance(instance); },
        .leaveRoom =
            [](CInstance* instance) {
                if (CurrentRoom != nullptr) CurrentRoom->DetachInstance(instance);
            },
        .leaveCollisionIndex = CollisionTree_Remove,
        .releasePhysics = CInstance_ReleasePhysics,
        .roomInstances = []() -> InstanceList* { return CurrentRoom != nullptr ? &CurrentRoom->activeInstances : nullptr; },
        .isDescendantOf = [](const CObject* object, int32_t ancestor) { return object->IsDescendantOf(ancestor); },
        .objectInstances = [](const CObject* object) { return &object->instancesWithDescendants; },
        .objectName = [](const CObject* object) -> const char* { return object->name; },
    };
    // Counts active instances only, and gives 0 without a current room.
    Debug_SetResourceCounter(CountedResource::Instances, [] {
        return CurrentRoom != nullptr ? CurrentRoom->activeInstances.count : 0;
    });
}
