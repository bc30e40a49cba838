// The main controller's Begin Step: the first work of every step. It folds the input devices into the universal
// input, counts the steps, raises the once-a-second and once-a-minute flags while play runs, refits the window
// once a second, watches the keyboard, loads the audio groups at start-up, starts the music of the current screen
// and drives the level's spawner and the on-screen joystick.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// MainStepBegin(): the begin-step work, in the controller; answers 0.
TaggedValue& kzl_Script_MainStepBegin(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// ObjMain's Begin Step event: MainStepBegin.
void kzl_Object_ObjMain_Step_1(CInstance* self, CInstance* other);
