// Three grazers, each with a farm look: the goat (a sheep too on farm levels), the hog (a wild boar, a pig on farm
// levels) and the moose (a reindeer, the only kind on farm levels unless it is the player's). Each Create is the
// species record with the coat its look and the level's percentage give; none rolls its coat again when it comes
// back after being eaten, so the parent's User Event 0 leaves it untinted then.
#pragma once

#include "core/code_link.h"

// Sheep, or goats of one shared colour per level (none in the arctic).
void kzl_Object_ObjGoat_Create_0(CInstance* self, CInstance* other);
// Any look outside its list is reported and gives the wild boar.
void kzl_Object_ObjHog_Create_0(CInstance* self, CInstance* other);
// A unit made with no look in mind mostly takes the step counter's look, and leaves that wish for the units made
// after it.
void kzl_Object_ObjLargedeer_Create_0(CInstance* self, CInstance* other);
