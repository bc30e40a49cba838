// What the built-in variables and the motion setters need of the spatial index and the bounding box. Until the
// collision area lands these are stand-ins that answer as an empty index does: nothing is filed, nothing moves
// in the tree, and a stale box keeps the values it has.
#pragma once

class CInstance;

// The instance's box changed: re-file it.
void CollisionTree_MarkDirty(CInstance* instance);
// Takes the instance out of the index.
void CollisionTree_Remove(CInstance* instance);
// Set when every object's instances are indexed, whether or not the object takes part in collisions.
bool CollisionTree_IndexesAllObjects();
// Recomputes the bounding box from the mask, position, scale and angle; with updateIndex it is re-filed.
void CInstance_ComputeBoundingBox(CInstance* instance, bool updateIndex);
