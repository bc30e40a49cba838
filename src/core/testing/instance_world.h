// For tests of instances: an empty object table, a running room, and instances made into it as the room does
// (next id, the room's depth-ordered list, the instance-id map). Everything is torn down at the end of the test
// as the runner does at shut-down.
#pragma once

#include <cstdint>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/variable_names.h"
#include "world/object.h"
#include "world/room.h"

class InstanceWorld {
public:
    explicit InstanceWorld(int32_t instanceVariables = 4) : m_savedCount(Variable_InstanceCount) {
        Object_Init();
        Variable_InstanceCount = instanceVariables;
        CurrentRoom = &m_room;
    }
    InstanceWorld(const InstanceWorld&) = delete;
    InstanceWorld& operator=(const InstanceWorld&) = delete;
    ~InstanceWorld() {
        PendingInstanceList_Clear(&Instance_ObjectChangeList);
        PendingInstanceList_Clear(&Instance_DepthChangeList);
        PendingInstanceList_Clear(&Instance_ActivationChangeList);
        // The id map deletes every instance; the room, which would delete its own, only forgets them.
        m_room.activeInstances = InstanceList{};
        m_room.deactivatedInstances = InstanceList{};
        Instance_FreeAll();
        CurrentRoom = nullptr;
        Object_Free();
        Variable_InstanceCount = m_savedCount;
    }

    // A new object; parent -1 for none.
    int32_t AddObject(int32_t parent = -1) {
        const int32_t index = Object_Add();
        if (parent >= 0) {
            CObject* object = Object_Find(index);
            object->parentIndex = parent;
            object->parent = Object_Find(parent);
        }
        return index;
    }

    // A new instance of the object in the room at the depth given.
    CInstance* Create(int32_t objectIndex, float depth = 0.0f, float x = 0.0f, float y = 0.0f) {
        auto* instance = new CInstance(x, y, ++m_lastId, objectIndex, true);
        instance->depth = depth;
        InstanceList_InsertByDepth(&m_room.activeInstances, instance);
        InstanceIdMap_Insert(Instance_IdMap(), instance->id, instance);
        return instance;
    }

    CRoom& Room() { return m_room; }

private:
    CRoom m_room;
    int32_t m_lastId = 100000;
    int32_t m_savedCount;
};
