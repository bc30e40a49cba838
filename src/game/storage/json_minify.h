// JSON minifying, a building block of the protected save files.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// json_minify(text): the text without blanks between tokens and without the redundant zeros of fractions.
TaggedValue& kzl_Script_json_minify(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
