// The learn-to-play tutorial of the first level (ObjGameTrain): 23 steps, each waiting a number of seconds after the
// last bubble and, for some, for something on the board (a pond, a power-up, prey, a predator, a competitor, the
// exit in view; the exit open; the animal gone through it), then showing its speech bubble through
// SetupBubbleBox, which moves the global step index on. A player who is not new skips the welcome and the summary,
// and an exit already open skips the locked-exit bubble. The level builder makes the controller; its waits run on
// the room's ready steps.
#pragma once

#include "core/code_link.h"

void kzl_Object_ObjGameTrain_PreCreate_0(CInstance* self, CInstance* other);
void kzl_Object_ObjGameTrain_Create_0(CInstance* self, CInstance* other);
// Works on the step TrainEventIndex names, while it is below 23 and the player's animal exists.
void kzl_Object_ObjGameTrain_Step_0(CInstance* self, CInstance* other);
