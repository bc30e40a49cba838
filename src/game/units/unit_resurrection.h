// Taking a unit out of play after its death: a unit born from a nest, or one told to, is destroyed; any other is
// put back at its start, at rest, and deactivated until the step counter reaches its time to come back, which
// grows by a minute with every return.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// SetUnitResurrection(destroy): removes the unit, or schedules its return and takes it out of play.
TaggedValue& kzl_Script_SetUnitResurrection(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
