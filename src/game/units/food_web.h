// Who eats whom. Every unit carries three lists of species (object indices): what it eats (_PreyList), what eats it
// (_PredList) and what it fights without eating (_EnemyList). The relation tests answer, for the running unit and
// another, from the lists first; asked to, they go on to a fight evaluation that can make an enemy a predator or
// prey: an aggression roll, no hunting within a species, health thresholds, and pack strength times damage on both
// sides. Beside them: the carnivore bit, the player's relation to a unit, and the pruning of the lists of species
// absent from the level.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_IsCarnivore(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_IsCombinedAggression(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);
TaggedValue& kzl_Script_IsMyEnemy(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args);
TaggedValue& kzl_Script_IsMyPred(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
TaggedValue& kzl_Script_IsMyPrey(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                 TaggedValue** args);
TaggedValue& kzl_Script_IsSameSpeciesAggressive(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
TaggedValue& kzl_Script_OptimizeDoruzuLists(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
TaggedValue& kzl_Script_SetMyRelationToPlayer(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
