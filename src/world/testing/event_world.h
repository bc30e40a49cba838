// For tests of objects and events: compiled handlers bound through a real compiled-code link, objects given
// events that run those handlers, a running room to create instances in, and a teardown that frees everything as
// the runner does at shut-down.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/code.h"
#include "core/code_link.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/runner_globals.h"
#include "core/script_trace.h"
#include "core/variable_names.h"
#include "datafile/game_data_image.h"
#include "object_writer.h"
#include "world/event.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/instance_lifecycle.h"
#include "world/object.h"
#include "world/room.h"
#include "world/script.h"

class EventWorld {
public:
    explicit EventWorld(std::span<const CompiledFunction> functions)
        : m_savedCount(Variable_InstanceCount), m_savedLastId(Room_LastInstanceId), m_savedHeadless(runner::Headless) {
        runner::Headless = true;
        m_link = CompiledCodeLink{nullptr, 0, 0, 0, static_cast<int32_t>(functions.size()), nullptr, nullptr,
                                  functions.data(), &ScriptTraceHead};
        Code_SetCompiledLink(&m_link);
        Object_Init();
        Variable_InstanceCount = 4;
        Room_LastInstanceId = 100000;
        CurrentRoom = &m_room;
        CurrentEvent = CurrentEventState{};
        pendingRoomCode = -1;
        EventDepth = 0;
        Instance_PendingDeletionCount = 0;
    }
    EventWorld(const EventWorld&) = delete;
    EventWorld& operator=(const EventWorld&) = delete;
    ~EventWorld() {
        PendingInstanceList_Clear(&Instance_ObjectChangeList);
        PendingInstanceList_Clear(&Instance_DepthChangeList);
        PendingInstanceList_Clear(&Instance_ActivationChangeList);
        m_room.activeInstances = InstanceList{};
        m_room.deactivatedInstances = InstanceList{};
        Instance_FreeAll();
        CurrentRoom = nullptr;
        Object_FreeEventLists();
        Object_Free();
        Code_SetCompiledLink(nullptr);
        Variable_InstanceCount = m_savedCount;
        Room_LastInstanceId = m_savedLastId;
        pendingRoomCode = -1;
        runner::Headless = m_savedHeadless;
    }

    // A new object under parent (-1: none); call Link once the objects and events are in place.
    int32_t AddObject(int32_t parent = -1) {
        const int32_t index = Object_Add();
        Object_Find(index)->parentIndex = parent;
        return index;
    }
    // Gives the object its own event, running compiled function `function`.
    void AddEvent(int32_t object, int32_t type, int32_t subtype, int32_t function) {
        auto* event = new CEvent();
        event->owner = object;
        event->code = new CCode(function, 0);
        Object_Find(object)->events.Insert(EventKey(type, subtype), event);
    }
    // Links parents, inheritance and collision events, and builds the event object lists.
    void Link() {
        Object_LinkAll();
        Object_BuildEventLists();
    }

    CRoom& Room() { return m_room; }

private:
    CompiledCodeLink m_link{};
    CRoom m_room;
    int32_t m_savedCount;
    int32_t m_savedLastId;
    bool m_savedHeadless;
};

// Loads a SCPT chunk of these scripts (script i names code record codeIndices[i]) and binds them to the compiled
// functions; the names point into image, which must outlive the scripts.
inline void LoadScripts(GameDataImage& image, const std::vector<datafile::ScriptDefinition>& scripts) {
    datafile::DataFileWriter writer;
    datafile::WriteScriptChunk(writer, {scripts.begin(), scripts.end()});
    image = GameDataImage(writer.Build());
    GameData_WalkChunks(image, [](ChunkReader& chunk) {
        if (std::string(chunk.Tag()) == "SCPT") Script_Load(chunk);
    });
    Script_Prepare();
}
