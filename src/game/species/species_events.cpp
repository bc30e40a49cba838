#include "game/species/species_events.h"

#include "game/units/unit_tree.h"

void Species_PreCreate(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "Species_PreCreate");
}

void Species_BeginStep(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "Species_BeginStep");
}
