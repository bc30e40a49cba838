// The four vitals of a unit and what a meeting of two units does to them. The setters keep health, food,
// hydration and stamina within 0 to 100, and a good meal or drink heals; the three collision scripts settle a
// fight (health and the player's score), a bite (food) and a drink (hydration), play the eating and drinking
// sounds when the player's animal takes part, and answer what the player gained for the bonus pop-up.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// SetUnitHealth(value), SetUnitStamina(value): the vital of the running unit, clamped to 0 to 100.
TaggedValue& kzl_Script_SetUnitHealth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_SetUnitStamina(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
// SetUnitFood(value), SetUnitHydration(value): the same, and a gain above 2 heals a point per whole 10 gained.
TaggedValue& kzl_Script_SetUnitFood(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_SetUnitHydration(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);

// UpdateUnitHealth(attacker, victim, attackerHarmless, victimHarmless): the fight's damage both ways and its
// score. Answers 5 when the player bit the power-up of sprite 46, else 0.
TaggedValue& kzl_Script_UpdateUnitHealth(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
// UpdateUnitFood(eater, eaten), UpdateUnitHydration(drinker, source): the meal or drink. Each answers the player's
// gain (0 without the player), or 5 or 0 for a power-up.
TaggedValue& kzl_Script_UpdateUnitFood(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_UpdateUnitHydration(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
