// The step logic of the player's animal: once a step it reads the pointer and the keyboard or gamepad, lets an
// inactive period run its course, uses power-up tokens by itself when the vitals run low, acts on the animal's
// state, rebuilds the board's grids around it, follows the unit it has targeted or, when it plays by itself, a
// target of its own choice, then its long target, and hands the step's target to the player path step. A new input
// target is taken only while the animal stands on a cell, and pointer input wins over the keyboard.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitStepPlayer(): the state the animal is to take after this step (REST 1, SLEEP 2, MOVE 4, INACTIVE 8, FLY
// 16), for SetUState; an animal in the undefined state 32 keeps it.
TaggedValue& kzl_Script_UnitStepPlayer(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
