// The universal input: once per step, at the start of the main controller's Begin Step, the mouse, the keyboard
// and the gamepad are folded into one set of globals (pointer, button flags, confirm, start, directions), so every
// object of that frame reads the same values. The gamepad is asked first and the keyboard fills what it left at 0;
// the mouse alone gives the pointer and its button flags. With it, the setters of the pointer kind and of the
// keyboard and gamepad options.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// ()
TaggedValue& kzl_Script_MainSetUnivInput(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// (kind): 1 mouse, 2 touch screen, until the next Begin Step.
TaggedValue& kzl_Script_MainSetInput(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
// (value): the keyboard option, -1 to 1.
TaggedValue& kzl_Script_MainSetKeyboard(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// (reset, enabled): reset forgets the gamepad in use and logs the connected ones; enabled is the option.
TaggedValue& kzl_Script_MainSetGamepad(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
