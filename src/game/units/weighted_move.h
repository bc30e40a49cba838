// A unit's choice of its next step when a predator or a prey is close: the part of the weight grid it senses is
// copied into its survival grid, where danger spreads out from predators and attraction from prey, and the
// cheapest of the nine cells around the unit gives the direction; ties flee from the predator. A predator on the
// unit's own cell sends it a random way out. The threat or the chase it sees is started as a process.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// SetUnitWeightedMove(): _SignalBestX and _SignalBestY (each -1, 0 or 1), _SignalThreatNow and _SignalChaseNow,
// from WeightGrid as SetUnitWeightedGrid has just built it for this unit.
TaggedValue& kzl_Script_SetUnitWeightedMove(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
