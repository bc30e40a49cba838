// The spatial index of the running game: one R-tree of the collidable instances' boxes, used when the game's
// options ask for it. Instances whose box changed wait on the dirty list and are re-filed before the next search;
// those that moved and whose object has collision events wait on the collision list for the next collision-event
// pass. Both lists are newest first.
#pragma once

#include <cstdint>

#include "collision/bounding_box.h"
#include "collision/rtree.h"
#include "core/instance_link.h"

// Whether the game uses the index; fixed when the options are loaded.
bool CollisionTree_InUse();
// Set when every object's instances are indexed, whether or not the object takes part in collisions.
bool CollisionTree_IndexesAllObjects();
// Queries against every instance file every object's instances: from then on all objects count as indexed, until a
// room record is cleared or destroyed.
void CollisionTree_SetIndexesAllObjects();
// No object keeps its query flag (0x20) and not all objects count as indexed; the tree stays as it is, its filed
// instances kept where they stand.
void CollisionTree_ForgetQueries();

// A new, empty tree; both lists emptied. Used at room end and game end.
void CollisionTree_Reset();
// No tree at all until the next rebuild: removals then only leave the waiting lists.
void CollisionTree_Drop();
// A new tree filed with the current room's active instances that are not marked or deactivated and whose object
// has collisions enabled; with clearQueryFlags, no object keeps flag 0x20.
void CollisionTree_Rebuild(bool clearQueryFlags);
// Files an instance that enters the room, and puts it on the collision list when its object has collision events.
void CollisionTree_Insert(CInstance* instance);
// Takes the instance out of the tree and off both lists.
void CollisionTree_Remove(CInstance* instance);
// The instance's box changed: it goes to the front of the dirty list (and of the collision list when its object
// has collision events), when it is filed or the membership rule would file it.
void CollisionTree_MarkDirty(CInstance* instance);
// Re-files the instance after its box was recomputed from before, when it is filed or the membership rule says it
// is to be: a filed instance always stands where its box is.
void CollisionTree_Update(CInstance* instance, const InstanceBox& before);
// Files an instance that a query needs in the index (its box computed first when stale) unless it is filed.
void CollisionTree_File(CInstance* instance);
// Re-files every instance of the dirty list and empties it.
void CollisionTree_FlushDirty();

// The tree, null until first needed.
RTree* CollisionTree_Get();
// The rectangle an instance is filed under.
RTreeRect CollisionTree_RectOf(const CInstance* instance);
// The collision list; the collision-event pass takes its members.
InstanceLinkRing* CollisionTree_CollisionList();
// Puts the instance at the front of the collision list.
void CollisionTree_AddToCollisionList(CInstance* instance);
