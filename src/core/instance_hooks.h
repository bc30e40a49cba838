// What the instance record, variable access and with-iteration need of the objects and rooms above them. The world
// registers these while the program starts; a program without the world has no objects and no room.
#pragma once

#include <cstdint>

#include "core/instance_list.h"
#include "core/object_instance_list.h"

class CInstance;
class CObject;

struct InstanceWorldHooks {
    // The object of that index, or null.
    CObject* (*findObject)(int32_t objectIndex);
    // Takes the flags, mask and sprite of the instance's object, and with takeDepth its depth.
    void (*takeFromObject)(CInstance* instance, bool takeDepth);
    // Joins or leaves the instance lists of the instance's object (which is set).
    void (*linkObject)(CInstance* instance);
    void (*unlinkObject)(CInstance* instance);
    // Takes the instance out of the current room's lists.
    void (*leaveRoom)(CInstance* instance);
    // Takes the instance out of the spatial index and its waiting lists.
    void (*leaveCollisionIndex)(CInstance* instance);
    // Destroys the instance's physics body (which is set) and forgets it.
    void (*releasePhysics)(CInstance* instance);
    // The current room's active instances; null while there is no room.
    InstanceList* (*roomInstances)();
    bool (*isDescendantOf)(const CObject* object, int32_t ancestor);
    // The object's list of its instances and its descendants' instances.
    const ObjectInstanceList* (*objectInstances)(const CObject* object);
    // The object's name, or null when it has none.
    const char* (*objectName)(const CObject* object);
};

// Empty until the world registers.
inline InstanceWorldHooks InstanceHooks{};

// The skeleton record an instance may own: freed with the instance, copied when the instance is copied. Set by the
// sprites area when it makes the first record; empty while no instance has one.
struct InstanceSkeletonHooks {
    void (*free)(CInstance* instance);
    // Replaces the instance's record with a copy of the source's (which has one).
    void (*copy)(CInstance* instance, const CInstance* source);
};
inline InstanceSkeletonHooks InstanceSkeletons{};

// The object of that index, or null (also before the world registers).
inline CObject* InstanceHooks_FindObject(int32_t objectIndex) {
    return InstanceHooks.findObject != nullptr ? InstanceHooks.findObject(objectIndex) : nullptr;
}

// The current room's active instances, or null.
inline InstanceList* InstanceHooks_RoomInstances() {
    return InstanceHooks.roomInstances != nullptr ? InstanceHooks.roomInstances() : nullptr;
}
