// The player's score: the level score on the player's animal, the points total shown during the level and the
// lifetime points of the profile, with the pop-up of a gain, the sound of reaching the required score, and the
// level access and high score recorded.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// UpdatePlayerScore(points, final): points scaled by 1000 over the required score join the level score and the
// total shown; final (a won level) also adds the level score to the lifetime points and records the high score.
TaggedValue& kzl_Script_UpdatePlayerScore(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
// UpdatePlayerTotalPoints(points): the lifetime points, kept within 0 to 99999999.
TaggedValue& kzl_Script_UpdatePlayerTotalPoints(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
