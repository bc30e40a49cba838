/*
 * Runs the parent's event for species objects that add little or nothing of their own, and for
 * some also marks the unit's first begin step as done.
 */
#include "game/species/species_events.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/unit_tree.h"

void Species_PreCreate(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "Species_PreCreate");
}

void Species_BeginStep(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "Species_BeginStep");
}

void Species_MarkFirstBeginStep(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "Species_MarkFirstBeginStep");
    fn::event_inherited(s);
    // The inherited step has already run by now, so it still saw the old value. Only 0 becomes 1;
    // any other value is left alone.
    if (kzl::Value(s.Self(var::_BeginInit)) == 0) s.Self(var::_BeginInit) = 1;
}
