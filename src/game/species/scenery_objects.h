// The scenery of the board: rocks, farm goods and trees laid out in the chunk rooms. Blocks, tree bottoms and
// trunks are obstacles under the block parent; tree tops are decorations drawn in front of everything. Each
// object's Create hands its kind tag (a block) or its sprite and tree family (a tree) to the block-making scripts;
// the fan, the scarecrow and the tower set up their look themselves.
#pragma once

#include "core/code_link.h"

// The Create of every block object: UnitCreateRock with the object's tag, which runs the parent's Create itself.
void Scenery_BlockCreate(CInstance* self, CInstance* other);
// The Create of every tree object: the parent's Create, then UnitCreateTree with the object's sprite and family.
void Scenery_TreeCreate(CInstance* self, CInstance* other);
// The fan and the scarecrow: a still frame drawn at random, a light shadow cast ahead of them.
void Scenery_StillFrameCreate(CInstance* self, CInstance* other);
void kzl_Object_ObjBlockFarmTower_Create_0(CInstance* self, CInstance* other);
