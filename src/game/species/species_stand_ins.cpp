/*
 * Gives a unit kind without a record of its own a working Create: the inherited one, then the
 * shared post-processing.
 */
#include "game/species/species_stand_ins.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/units/unit_creation.h"

void StandIn_UnitKindCreate(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "StandIn_UnitKindCreate");
    fn::event_inherited(s);
    // Has to come after the inherited Create, because the survey grid made here is sized from the
    // unit's _Sense: a sense of 3 gives a side of 3 * 2 + 1 = 7.
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}
