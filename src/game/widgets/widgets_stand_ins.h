// Stand-ins for the widget scripts that other areas already call (the input box), each under the script's own
// name and answering the neutral value until it is written.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// inputbox_set_text(box, text): shows the text in an input box. Answers 0 and shows nothing.
TaggedValue& kzl_Script_inputbox_set_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
