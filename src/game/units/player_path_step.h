// The movement step of the player's animal: one cell along the board's weighted eight-direction search toward the
// wanted point. A blocked wanted cell gives way to a free neighbour, and when none is free the animal stops, and
// after six such calls in a row the player's input is reset; a point off the board resets it at once. The pace
// comes from the speed power-up, health, slowed motion and, for the self-moving animal, how far off its target
// lies, and is shown on the stamina vital.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UnitStepPlayerSpeed(x, y, keyboard): 1 when the step ran, moving or not; 0 when it gave up. With keyboard the
// long target ends on the next cell, so key presses move the animal one cell at a time.
TaggedValue& kzl_Script_UnitStepPlayerSpeed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
