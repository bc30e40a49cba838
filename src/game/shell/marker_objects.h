// The board's markers: the three abstract food-web markers (competitor, predator, prey), which the level builder
// replaces by real units and which otherwise neither move, decide nor draw, and the player gate and the small
// portal, plain board objects that stay on the board and show only in debug mode. Rooms place them; no script
// creates one by name.
#pragma once

#include "core/code_link.h"

// The abstract markers' Pre-Create and Create run their parent's only.
void kzl_Object_ObjAbstractComp_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAbstractComp_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAbstractPred_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAbstractPred_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAbstractPrey_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjAbstractPrey_Create_0(CInstance* self, CInstance* other);
// The abstract markers' begin step, step, end step and draw: empty, so their parent's never run for a marker.
void AbstractMarker_Idle(CInstance* self, CInstance* other);

void kzl_Object_ObjPlayerGate_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjPlayerGate_Create_0(CInstance* self, CInstance* other);
// Frees the look list and nothing else, in place of the parent's Destroy.
void kzl_Object_ObjPlayerGate_Destroy_0(CInstance* self, CInstance* other);

void kzl_Object_ObjSmallPortal_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjSmallPortal_Create_0(CInstance* self, CInstance* other);
void kzl_Object_ObjSmallPortal_Destroy_0(CInstance* self, CInstance* other);
