// The merge of blocks: instances of one block object that line up exactly are joined into one instance scaled to
// cover them, so that a board holds fewer instances. Blocks side by side join only when both are marked mergeable
// (_Optimizable); blocks stacked one on another join whatever their mark. No level build calls it.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// OptimiseUnits(object): two rounds of the side-by-side pass and the stacked pass over the object's active
// instances, then a debug log line with how many instances the room lost. The survivors keep their new scale and
// position; the blocks merged into them are destroyed.
TaggedValue& kzl_Script_OptimiseUnits(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// OptimiseUnitsInit(object): each active instance of the object notes its sprite's size and origin at scale 1.
TaggedValue& kzl_Script_OptimiseUnitsInit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
