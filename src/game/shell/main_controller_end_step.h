// The main controller's End Step: the end of a level. A vital of the player's animal running out starts the dying
// sequence, a completed level the closing one; each lasts the five seconds of the player's alarm 11, whose event
// then moves the animal's _PlayerTransition on to lost (4) or won (8). The outcome books the play time (and, when
// won, the score and the next level), writes the configuration, clears the level and changes room.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// MainSetStats(): the play seconds not yet booked join the total; answers 0.
TaggedValue& kzl_Script_MainSetStats(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
// MainStepEndCheckGame(): the end-of-step check, in the controller; answers 0.
TaggedValue& kzl_Script_MainStepEndCheckGame(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);

// ObjMain's End Step event: MainStepEndCheckGame.
void kzl_Object_ObjMain_Step_2(CInstance* self, CInstance* other);
