// Three hunters with handlers beyond their records: the grizzly, whose numbers follow the game mode and whose own
// User Event 0 takes any tint away; the farmer, who on his first begin step starts hunting a rabbit or deer that
// the player plays; and the owl (a hawk too), whose numbers follow the game mode and the owls already on the board,
// and which lands and takes off in its End Step as the eagle does (that row runs the eagle's handler).
#pragma once

#include "core/code_link.h"

// The grizzly keeps its object's sprite: its record never sets one.
void kzl_Object_ObjGrizzly_Create_0(CInstance* self, CInstance* other);
// No tint, at the end of the Create and whenever the grizzly comes back after being eaten.
void kzl_Object_ObjGrizzly_Other_10(CInstance* self, CInstance* other);

// The farmer's looks live on farm levels only: elsewhere the missing look is reported and he takes the first. The
// food web shows one of the three by the level, whatever his own.
void kzl_Object_ObjHuman_Create_0(CInstance* self, CInstance* other);
// The unit's begin step; on the first, a player's rabbit or deer gains the farmer as a predator, and the food web
// on show is gathered again.
void kzl_Object_ObjHuman_Step_1(CInstance* self, CInstance* other);

// A look outside its list is reported and kept, with no voice, grab offset or tint.
void kzl_Object_ObjOwl_Create_0(CInstance* self, CInstance* other);
