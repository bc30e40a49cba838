// A unit's short-lived processes and goals: the chase and the threat, each a count-down in steps with the signal
// that it runs (a threat ends any chase, and no chase starts while a threat runs), and the long and short targets,
// board positions snapped to the cell grid within the view.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// SetChaseProcess(start): a chase of _NPCChaseMax seconds, or none.
TaggedValue& kzl_Script_SetChaseProcess(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
// SetThreatProcess(start): a threat of 4 x _NPCThreatMax seconds, or none.
TaggedValue& kzl_Script_SetThreatProcess(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// SetUnitLTarget(x, y): the long target; x 999999999 clears it and the count of forced moves.
TaggedValue& kzl_Script_SetUnitLTarget(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// SetUnitSTarget(x, y): the short target; x 999999999 stores both arguments as they are.
TaggedValue& kzl_Script_SetUnitSTarget(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
