// The birds that cross the board in the air (ObjBirdFlying): by biome a bird, a farm or arctic bird, a bat or a
// vulture. A bird starts flying, with no senses and nothing to eat or fear, and drifts across the view at its own
// signed speeds, away from the side of the view it was made on. Its tint is chosen in its Create only: its User
// Event 0 is the parent's, so a bird that comes back after being eaten shows none.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjBirdFlying_Create_0(CInstance* self, CInstance* other);
// Only the parent's handler, which takes the tint away.
void kzl_Object_ObjBirdFlying_Other_10(CInstance* self, CInstance* other);
// Birds are placed on grid points: in their first begin step they move off them by up to 16 pixels each way.
void kzl_Object_ObjBirdFlying_Step_1(CInstance* self, CInstance* other);
