// Leaving a level: everything the played level left behind is freed so that the next level builds from an idle
// state, whether a level was built or not.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// CleanupLevel(): destroys the dialogs, inventory tokens, bubbles, tutorial controller, weather objects, reserve
// blocks and every board instance (the deactivated ones activated first, so that they go too, with their Destroy
// events); deletes the room's tiles; empties EventQ; no player, no active region; view 0 at (0, 0) following no
// instance; chunk reading done with a new chunk list; the chunk record maps destroyed and both record arrays -4; the
// tutorial and the board's build flag off.
TaggedValue& kzl_Script_CleanupLevel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
