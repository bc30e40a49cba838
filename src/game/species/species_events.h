// The handlers every species object shares, whatever its record.
#pragma once

#include "core/code_link.h"

// PreCreate: species declare no object variables of their own, so each only runs its parent's.
void Species_PreCreate(CInstance* self, CInstance* other);
// Begin Step of a species with no step of its own: its parent's, the unit's vitals and timers.
void Species_BeginStep(CInstance* self, CInstance* other);
// Begin Step of the kinds that do nothing of their own there: the unit's begin step, after which the first begin
// step counts as done.
void Species_MarkFirstBeginStep(CInstance* self, CInstance* other);
