// SetupBubbleBox(life, fill colour, top-left x, top-left y, interruptible, text, target instance, target x,
// target y) puts the tutorial's next speech bubble on the screen: it moves the tutorial on one step, restarts the
// caller's step timer (_TrainTimer) and stores the new bubble in the caller's inst, replaces the bubble on show
// (BubbleBoxInst) with a new one sized to its "#"-separated lines, placed at the top-left point relative to view 0
// or centred in the view on an axis given as -1, and points it at the target instance or, with none (-4), at the
// target point. A target instance that is gone takes the new bubble away at once. Answers 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_SetupBubbleBox(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
