// The eagle, the fastest hunter of the food web and a flier that grabs its prey. How many eagles a board section
// holds depends on the player's animal, the game mode and how many eagles are already on the board. Awake it flies
// on the top layer with its shadow under it; asleep or stunned it sits on the ground layer with its shadow offset.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjEagle_Create_0(CInstance* self, CInstance* other);
// The unit's end step, then the layer and shadow offset for the next one, by whether the eagle sleeps or is
// inactive. The owl lands and takes off the same way and runs it as its own End Step.
void kzl_Object_ObjEagle_Step_2(CInstance* self, CInstance* other);
