// Fifteen easing curves over t (0 to 1 gives the curve's run from 0 to 1; t is not limited to that), and the
// wrapper that also gives each curve mirrored, its slow end last, for a negative curve number.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// (curve, t): the curve's value at t; 0 for a curve number that is none of 0 to 14.
TaggedValue& kzl_Script_ease_in(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                TaggedValue** args);
// (t, curve): ease_in(curve, t) for a curve number of 0 and up, else 1 - ease_in(abs(curve), 1 - t).
TaggedValue& kzl_Script_get_ease(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
