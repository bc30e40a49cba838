// Stand-ins for the widget scripts that other areas already call (the input box, the on-screen joystick), each
// under the script's own name and answering the neutral value until it is written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// inputbox_set_text(box, text): shows the text in an input box. Answers 0 and shows nothing.
TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);

// vstick_init(stick, x, y, radius, ...): sets up an on-screen joystick. Answers 0 and sets nothing up.
TaggedValue& kzl_Script_vstick_init(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// vstick_step(stick): moves an on-screen joystick with the pointer. Answers 0 and moves nothing.
TaggedValue& kzl_Script_vstick_step(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);

// vstick_reset(stick): takes an on-screen joystick away. Answers 0 and takes nothing away.
TaggedValue& kzl_Script_vstick_reset(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args);
