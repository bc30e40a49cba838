/*
 * Moves the running game from one room to another and starts it in the first one. A switch runs in
 * two halves that share run::carriedInstances: Run_RoomEnd fires the leaving events and fills the
 * list with copies of the persistent instances, and Run_RoomStart builds or reopens the next room
 * and merges the copies into it. The end must run before the start, because it works on
 * CurrentRoom and run::currentRoomIndex, which the start overwrites. run::runningRooms owns the
 * running room copies by index, and a null slot means that the next entry builds the room anew and
 * runs its creation events. A change of room is requested through pendingRoomCode, where -1 stands
 * for no request.
 */
#include "shell/room_transitions.h"

#include <algorithm>
#include <cstdlib>

#include "collision/collision_tree.h"
#include "core/code.h"
#include "core/console.h"
#include "core/debugger_link.h"
#include "core/game_data_flags.h"
#include "core/object_base.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/instance_pending_lists.h"
#include "core/random.h"
#include "core/runner_globals.h"
#include "core/tagged_value.h"
#include "datafile/game_data.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"
#include "world/camera.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/game_speed.h"
#include "world/instance_lifecycle.h"
#include "world/layer.h"
#include "world/object.h"
#include "particles/particle_system.h"
#include "physics/instance_physics.h"
#include "world/room.h"
#include "world/room_list.h"
#include "world/run_state.h"

namespace {

constexpr int32_t kEventCreate = 0;
constexpr int32_t kEventOther = 7;
constexpr int32_t kEventPreCreate = 14;
constexpr int32_t kOtherGameStart = 2;
constexpr int32_t kOtherGameEnd = 3;
constexpr int32_t kOtherRoomStart = 4;
constexpr int32_t kOtherRoomEnd = 5;

// The instance is passed as both self and other. The code's result is not used, but it may own a
// value, so it has to be released.
void RunCode(CInstance* self, CCode* code) {
    TaggedValue result{};
    Code_ExecuteReport(self, self, code, &result, 0);
    Value_Release(&result);
}

// CurrentRoom is cleared before the delete, so it does not point at the freed room afterwards. The
// slot in run::runningRooms is left to the caller, who has to null it.
void DestroyRoom(CRoom* room) {
    if (CurrentRoom == room) CurrentRoom = nullptr;
    delete room;
}

// A persistent instance leaves the room as a copy that remembers the name of its layer. The instance itself is
// listed for the removal that follows: left in a kept room, it would stay in the id map, where the next room's
// merge would take it for one of that room's own and give it the carried state outside the room's lists, so that
// the instance would get no events and never be drawn again.
void CarryOut(CRoom* room, CInstance* instance) {
    auto* copy = new CInstance(instance->x, instance->y, instance->id, instance->objectIndex, false);
    CInstance_CopyFrom(copy, instance, false);
    run::CarriedInstance carried{copy, {}, false};
    // Only a layer that is not dynamic is remembered. An instance on a dynamic layer, or on none,
    // travels with hasLayer false and arrives with layer id -1.
    if (CLayer* layer = Layer_FindById(room, instance->layer); layer != nullptr && !layer->dynamic) {
        carried.layerName = layer->name;
        carried.hasLayer = true;
    }
    run::carriedInstances.push_back(std::move(carried));
    Instance_MarkForDeletion(instance);
}

// The layer is looked up by name, since the id the instance held belongs to the room it left. If
// the new room has no layer of that name, one is created at the instance's own depth, cut to a
// whole number: a depth of 250.5 gives a layer at 250.
CLayer* CarriedLayer(CRoom* room, const run::CarriedInstance& carried) {
    if (!carried.hasLayer) return nullptr;
    CLayer* layer = Layer_FindByName(room, carried.layerName.c_str());
    if (layer == nullptr) {
        layer = Layer_Create(room, static_cast<int32_t>(carried.instance->depth), carried.layerName.c_str());
    }
    return layer;
}

// The layer id has to be written before Layer_AddInstanceToRoom, and the flag cleared, so that the
// instance enters the room as one that is not on a layer yet. A layer's depth then replaces the
// instance's own; without a layer the instance keeps the depth it has.
void PlaceOnLayer(CRoom* room, CInstance* instance, CLayer* layer) {
    instance->flags &= ~INSTANCE_ON_LAYER;
    instance->layer = layer != nullptr ? layer->id : -1;
    Layer_AddInstanceToRoom(room, instance);
    if (layer != nullptr) instance->depth = static_cast<float>(layer->depth);
    // CollisionTree_Reset emptied the tree when the last room was left, so a flag carried over
    // from there would be stale. Run_RoomStart rebuilds the tree after the merge.
    instance->flags &= ~INSTANCE_IN_COLLISION_TREE;
}

void MergeCarriedInstances(CRoom* room) {
    const bool newFormat = gameData.header.newFormat;
    for (run::CarriedInstance& carried : run::carriedInstances) {
        CInstance* source = carried.instance;
        CLayer* layer = CarriedLayer(room, carried);
        // The id decides between two cases. If the room already holds an instance with it, for
        // example because its resource places 100001 and 100001 is also being carried, that
        // instance takes over the carried state, so that one instance remains for the id.
        // Otherwise a new instance is added to the room.
        CInstance* existing = Instance_FindById(source->id);
        if (existing != nullptr) {
            if (newFormat) {
                existing->depth = source->depth;
                // The instance leaves its present layer before PlaceOnLayer gives it another layer
                // id.
                Layer_RemoveInstance(room, existing);
            }
            // Taking the carried state unlinks the instance from its object: it is linked again, or it would get
            // no more events.
            CInstance_CopyFrom(existing, source, true);
            PlaceOnLayer(room, existing, layer);
            // INSTANCE_CARRIED makes RunCreationEvents pass over an instance that the fresh room
            // placed itself: it has been created once already and must not run its create events
            // again.
            existing->flags = (existing->flags & ~INSTANCE_IN_COLLISION_TREE) | INSTANCE_CARRIED;
            if (room->physicsWorld != nullptr) CInstance_RebuildPhysics(existing, room);
        } else {
            auto* instance = new CInstance(source->x, source->y, source->id, source->objectIndex, true);
            // The depth has to be set before InstanceList_InsertByDepth below, which sorts by it.
            if (newFormat) instance->depth = source->depth;
            CInstance_CopyFrom(instance, source, true);
            InstanceList_InsertByDepth(&room->activeInstances, instance);
            // Once in the id map, the instance can be found by Instance_FindById, also by a later
            // pass of this loop.
            InstanceIdMap_Insert(Instance_IdMap(), instance->id, instance);
            PlaceOnLayer(room, instance, layer);
            instance->flags = (instance->flags & ~INSTANCE_IN_COLLISION_TREE) | INSTANCE_CARRIED;
            if (room->physicsWorld != nullptr) CInstance_RebuildPhysics(instance, room);
        }
        // The carried copy only transports the state. The room's instance has it now, so the copy
        // is freed here and the list, left with dangling pointers, is emptied after the loop.
        delete source;
    }
    run::carriedInstances.clear();
}

// Pre-create event, pre-create code, create event and creation code of each placed instance, in record order.
void RunCreationEvents(CRoom* room) {
    // The list holds ids, not pointers, because event code run for one instance can remove
    // another. An id that no longer resolves is passed over.
    for (int32_t id : room->createdIds) {
        CInstance* instance = Instance_FindById(id);
        if (instance == nullptr) continue;
        if ((instance->flags & INSTANCE_CARRIED) != 0) {
            // The flag has done its work for this entry and is taken off.
            instance->flags &= ~INSTANCE_CARRIED;
            continue;
        }
        // An instance that an earlier one's creation code destroyed is still in the room until the
        // next removal, but it gets no creation events.
        if ((instance->flags & INSTANCE_MARKED) != 0) continue;
        Perform_Event_Object(instance, instance, instance->objectIndex, kEventPreCreate, 0);
        if (instance->preCreationCode != nullptr) RunCode(instance, instance->preCreationCode);
        Perform_Event_Object(instance, instance, instance->objectIndex, kEventCreate, 0);
        if (instance->creationCode != nullptr) RunCode(instance, instance->creationCode);
        instance->flags |= INSTANCE_CREATED;
    }
    room->createdIds.clear();
}

// The room's creation code runs with the event state of room code (error reports name the room).
void RunRoomCreationCode(CRoom* room) {
    // The saved state is put back after the room code, so that the caller's event state is not
    // lost.
    const CurrentEventState saved = CurrentEvent;
    CurrentEvent = CurrentEventState{-1, -2, -1};
    if (RunnerHeader_GCEnabled) {
        // With the collector on, room code runs on the global object, whose slots hold the globals.
        auto* global = reinterpret_cast<CInstance*>(GlobalObject);
        TaggedValue result{};
        Code_ExecuteReport(global, global, room->creationCode, &result, 0);
        Value_Release(&result);
    } else {
        Code_ExecuteUnbound(room->creationCode);
    }
    if (runner::Headless) {
        releaseConsole.Output("Room creation code ran under -headless: ending with exit code %d\n",
                              runner::ExitCode);
        // The process ends here, so under -headless a room with creation code never reaches its
        // room start event.
        std::exit(runner::ExitCode);
    }
    CurrentEvent = saved;
}

}  // namespace

// The list owns its copies. It is cleared after the deletes, so a second call finds nothing to
// free.
void Run_FreeCarriedInstances() {
    for (run::CarriedInstance& carried : run::carriedInstances) delete carried.instance;
    run::carriedInstances.clear();
}

void Run_FreeRunningRooms() {
    // The loop variable is a reference to the slot, so the null is stored in the table itself and
    // the table keeps its size.
    for (CRoom*& room : run::runningRooms) {
        if (room != nullptr) DestroyRoom(room);
        room = nullptr;
    }
    CurrentRoom = nullptr;
    run::currentRoomIndex = -1;
}

void Run_GameStart() {
    if (gameData.header.newFormat) GameSpeed_SetFPS(gameData.header.gameSpeed);
    Random_SetSeed(0);
    Object_BuildEventLists();
    run::score = 0;
    run::lives = -1;
    run::cursorSprite = -1;
    run::stepCounter = 0;
    run::roomTransition = 0;
    // The rooms must be destroyed before the table is assigned anew: assign overwrites the slots,
    // and the rooms they point to would leak.
    Run_FreeRunningRooms();
    // The lower bound of 0 keeps a negative count from turning into a huge size_t.
    run::runningRooms.assign(static_cast<size_t>(std::max(Room_Number(), 0)), nullptr);
    Run_FreeCarriedInstances();

    const int32_t first = Room_First();
    if (first < 0 || !Room_Exists(first)) {
        // Without a first room there is nothing to run: end as a switch to a missing room does.
        if (first < 0) {
            releaseConsole.Output("No room to start: the room order is empty\n");
        } else {
            releaseConsole.Output("Unexisting room number: %d\n", first);
        }
        runner::ExitCode = 1;
        run::gameRunning = false;
        return;
    }
    pendingRoomCode = first;
    IO_Clear();
    Run_RoomStart(first, true);
    // Run_RoomStart resets pendingRoomCode to -1 before it runs any event. A value of 0 or more
    // here was therefore requested by code in the first room: if that room is 0 and its code asks
    // for room 1, the switch happens now, before the first step.
    if (pendingRoomCode >= 0) Run_RoomSwitch(pendingRoomCode);
}

void Run_RoomSwitch(int32_t index) {
    // The check comes before Run_RoomEnd, so a bad index leaves the current room untouched.
    if (!Room_Exists(index)) {
        // Entering a room that does not exist would leave the game without a current room: end the loop.
        releaseConsole.Output("Unexisting room number: %d\n", index);
        runner::ExitCode = 1;
        run::gameRunning = false;
        pendingRoomCode = -1;
        return;
    }
    if (gameData.header.newFormat && gameData.header.debugBuildByte == 0) {
        const char* from = Room_Name(run::currentRoomIndex);
        const char* to = Room_Name(index);
        Debug_QueueMessage(2, "Room switch from %s to %s", from != nullptr ? from : "", to != nullptr ? to : "");
    }
    Run_RoomEnd(false);
    Run_RoomStart(index, false);
}

void Run_RoomEnd(bool gameEnding) {
    CRoom* room = CurrentRoom;
    if (room == nullptr) return;
    CameraManager().EndRoom();
    IO_RemoveAllVirtualKeys();

    Room_RemoveMarkedInstances(room);
    // The request is set aside while the leaving events run and restored after them. If room 2 is
    // pending and a room end event asks for room 5, the 2 comes back and the 5 is dropped.
    const int32_t savedCode = pendingRoomCode;
    pendingRoomCode = -1;
    Perform_Event_All(kEventOther, kOtherRoomEnd);
    Room_RemoveMarkedInstances(room);
    if (gameEnding) {
        Room_CleanUpPersistent(room);
        Perform_Event_All(kEventOther, kOtherGameEnd);
        Room_RemoveMarkedInstances(room);
    }
    pendingRoomCode = savedCode;

    // Copies left from an earlier room end would otherwise be merged into the next room as well.
    Run_FreeCarriedInstances();
    for (CInstance* instance = room->activeInstances.first; instance != nullptr; instance = instance->next) {
        // The comparison holds only if the persistent flag is set and both others are clear. The
        // walk goes on from instance->next after CarryOut, which relies on CarryOut marking the
        // instance and not deleting it.
        if ((instance->flags & (INSTANCE_PERSISTENT | INSTANCE_MARKED | INSTANCE_DEACTIVATED)) ==
            INSTANCE_PERSISTENT) {
            CarryOut(room, instance);
        }
    }
    // Deletes the originals that CarryOut marked; their copies are now the ones that travel on.
    Room_RemoveMarkedInstances(room);
    Instance_ActiveListChanged = true;

    ParticleSystem_RoomEnd();
    Layer_ClearRoomRuntime(room);
    if (room->persistent) {
        for (CInstance* instance = room->activeInstances.first; instance != nullptr; instance = instance->next) {
            if ((instance->flags & (INSTANCE_PERSISTENT | INSTANCE_MARKED | INSTANCE_DEACTIVATED)) != 0) continue;
            // A kept room stays in memory while another one runs. Its instances are taken off
            // their object and out of the id map, so that they are not reached by either way in
            // the meantime. Run_RoomStart links them again.
            if (instance->object != nullptr) instance->object->RemoveInstance(instance);
            const int32_t layerId = instance->layer;
            Layer_RemoveInstance(room, instance);
            // The layer id is restored after the removal, so that the instance still names its
            // layer when the room is entered again.
            instance->layer = layerId;
            InstanceIdMap_Remove(Instance_IdMap(), instance);
        }
        CurrentRoom = nullptr;
    } else {
        DestroyRoom(room);
        // The emptied slot makes the next visit build a fresh room. The range check covers an
        // index of -1, which stands for no room.
        if (run::currentRoomIndex >= 0 && static_cast<size_t>(run::currentRoomIndex) < run::runningRooms.size()) {
            run::runningRooms[static_cast<size_t>(run::currentRoomIndex)] = nullptr;
        }
    }
    // Its entries may point to instances that were just deleted with the room.
    PendingInstanceList_Clear(&Instance_ActivationChangeList);
    CollisionTree_Reset();
}

void Run_RoomStart(int32_t index, bool firstRoom) {
    // Cleared first, so that a value found after this call is a request made by the new room's own
    // code.
    pendingRoomCode = -1;
    if (index < 0 || !Room_Exists(index)) return;
    if (run::runningRooms.size() <= static_cast<size_t>(index)) run::runningRooms.resize(index + 1, nullptr);
    run::currentRoomIndex = index;
    CRoom* room = run::runningRooms[static_cast<size_t>(index)];
    // A fresh room runs its creation events and its creation code; a kept one has done so before
    // and goes straight to room start.
    const bool fresh = room == nullptr;
    if (fresh) {
        room = new CRoom();
        run::runningRooms[static_cast<size_t>(index)] = room;
        CurrentRoom = room;
        room->CopyFrom(Room_Get(index), false, true);
    } else {
        CurrentRoom = room;
        // Reverses what Run_RoomEnd did to a kept room: the instances get their events and can be
        // found by id again.
        for (CInstance* instance = room->activeInstances.first; instance != nullptr; instance = instance->next) {
            if (instance->object != nullptr) instance->object->AddInstance(instance);
            InstanceIdMap_Insert(Instance_IdMap(), instance->id, instance);
            instance->flags &= ~INSTANCE_IN_COLLISION_TREE;
            // Still marked for destruction: unless a carried copy revives it, the next removal deletes it.
            if ((instance->flags & INSTANCE_MARKED) != 0) Instance_MarkForDeletion(instance);
        }
        for (CInstance* instance = room->deactivatedInstances.first; instance != nullptr; instance = instance->next) {
            instance->flags &= ~INSTANCE_IN_COLLISION_TREE;
        }
    }
    Layer_BindRoom(room);
    ParticleSystem_RoomStart();
    CameraManager().RefreshSlots();

    // The merge has to come before the tree is rebuilt, so that carried instances are in it, and
    // before the creation events, which read the INSTANCE_CARRIED flag that it sets.
    MergeCarriedInstances(room);
    CollisionTree_Rebuild(true);
    if (fresh) RunCreationEvents(room);
    // Instances destroyed by creation code are gone before the game start and room start events
    // are sent.
    Room_RemoveMarkedInstances(room);

    if (firstRoom) {
        Perform_Event_All(kEventOther, kOtherGameStart);
        Room_RemoveMarkedInstances(room);
    }
    if (fresh && room->creationCode != nullptr) RunRoomCreationCode(room);
    Perform_Event_All(kEventOther, kOtherRoomStart);
    Room_RemoveMarkedInstances(room);
}
