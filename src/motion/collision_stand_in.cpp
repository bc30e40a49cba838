/*
 * Does nothing for each call and reports that not every object is indexed.
 */
#include "motion/collision_stand_in.h"

void CollisionTree_MarkDirty(CInstance*) {}

void CollisionTree_Remove(CInstance*) {}

bool CollisionTree_IndexesAllObjects() { return false; }

void CInstance_ComputeBoundingBox(CInstance*, bool) {}
