// Instance creation and destruction. Instances are created into a room's running copy with the next id and run
// their Pre-Create and Create events at once. Destroying runs Destroy and Clean Up at once and only marks the
// instance; marked instances are deleted between step stages, so that list walks in progress stay valid.
#pragma once

#include <cstdint>

class CCode;
class CInstance;
class CRoom;

// Instances marked since the last removal.
inline int32_t Instance_PendingDeletionCount = 0;
// Marks the instance for deletion at the next removal and counts it; the removal finds it through its id, so that
// one destruction beside thousands of instances does not walk them all.
void Instance_MarkForDeletion(CInstance* instance);
// Set when an instance of the active or the deactivated list was marked: the instance snapshots rebuild.
inline bool Instance_ActiveListChanged = false;
inline bool Instance_DeactivatedListChanged = false;

// A new instance with the next id at (x, y), filed in the room's active list and the instance-id map. No events.
CInstance* Room_CreateInstance(CRoom* room, float x, float y, int32_t objectIndex);
// The same, with the instance's depth set to depth.
CInstance* Room_CreateInstanceDepth(CRoom* room, float x, float y, int32_t depth, int32_t objectIndex);
// Files an already built instance like a new one.
void Room_AddInstance(CRoom* room, CInstance* instance);
// Unfiles the instance (id map, its list) and ends it (Instance_Delete: deleted, or retired for the collector).
void Room_DeleteInstance(CRoom* room, CInstance* instance);
// Deletes every marked instance of the active list and resets the pending-deletion count. When the current room's
// marks all came through Instance_MarkForDeletion and no activation change is pending, only the marked instances
// are visited (a flag then tells which list holds an instance); otherwise the active list is walked.
void Room_RemoveMarkedInstances(CRoom* room);
// Moves instances whose deactivated flag changed between the room's two lists.
void Room_ApplyActivationChanges(CRoom* room);
// Runs the Clean Up event of every active persistent instance.
void Room_CleanUpPersistent(CRoom* room);

// Runs code that belongs to no instance (room creation code, game-end code). Its self and other would be the global
// object, which is not an instance: a temporary instance at (0, 0) with id 0, bound to no object and in no room,
// stands in for it and is deleted afterwards with whatever the code stored in it.
void Code_ExecuteUnbound(CCode* code);

// instance_create and instance_create_depth: an instance of an existing object in the current room with its
// Pre-Create and Create events run; null (with "Creating instance for non-existing object: " reported) when the
// object does not exist, or when there is no current room.
CInstance* Command_CreateInstance(int32_t objectIndex, float x, float y);
CInstance* Command_CreateInstanceDepth(int32_t objectIndex, float x, float y, int32_t depth);
// The same with the new instance's speed and then its direction set before its events run.
CInstance* Command_CreateInstanceMoving(int32_t objectIndex, float x, float y, float speed, float direction);
// instance_create_layer: the same on the given layer at its depth. A layer id that names no layer writes
// "Specified layer does not exist" to the debug console; a name that names none (compared ignoring case) raises
// "instance_create_layer :: specified layer \"<name>\" does not exist". Null in both cases.
CInstance* Command_CreateInstanceLayerId(int32_t objectIndex, float x, float y, int32_t layerId);
CInstance* Command_CreateInstanceLayerName(int32_t objectIndex, float x, float y, const char* layerName);
// instance_copy: a new instance with the next id at the source's place that takes all of the source's state but its
// id, its place on a layer and its filing in the spatial index; with perform its Pre-Create and Create events run.
// Null when there is no current room.
CInstance* Command_CopyInstance(CInstance* source, bool perform);
// instance_change: with perform, Destroy and Clean Up of the old object before, Pre-Create and Create of the
// new one after.
void Command_ChangeObject(CInstance* instance, int32_t objectIndex, bool perform);
// position_change and position_destroy: every active instance whose precise mask holds the point changes into
// the object (with perform, its events run as for instance_change), or is destroyed. The instances are those of the
// room when the call began: game code it runs (the events of a change or a destroy, or those a skeleton's pose
// raises in the point test) may make instances there, which are left alone.
void Command_PositionChange(float x, float y, int32_t objectIndex, bool perform);
void Command_PositionDestroy(float x, float y);
// Runs Destroy and Clean Up once and marks the instance; a second call does nothing.
void Command_Destroy(CInstance* instance);
// instance_destroy over a target; without runDestroy only Clean Up runs before the mark.
void Instance_Destroy(CInstance* self, CInstance* other, int32_t target, bool runDestroy);
