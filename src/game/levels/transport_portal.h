// The transport portal (ObjTransPort): a still unit that a chunk room may place on the board. The player's animal
// touching it while the game runs is carried to a fixed point of the portal's section, and the board becomes two
// sections wide: room, stage and grids made for that, the camera on the target section and its instances awake.
#pragma once

#include "core/code_link.h"

// The common unit set-up, then the portal's record: the "TransPort" still unit of sprite 279, leading to section 3.
void kzl_Object_ObjTransPort_Create_0(CInstance* self, CInstance* other);
// The touch of a unit (other). The target section is held inside the two-section board, so the animal, the view
// and the grid stay on it: the animal is put at 512 pixels into the section, at rest, without targets.
void kzl_Object_ObjTransPort_Collision_512be3c5_42b2_4949_9da5_b453331e3630(CInstance* self, CInstance* other);
