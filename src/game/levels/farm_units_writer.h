// The units writer of the farm levels: section by section, how many prey, competitors and predators a farm holds,
// and what else each section receives.
#pragma once

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/tagged_value.h"
#include "game/levels/units_writer_plan.h"

// Lev_ForestFarm_Units(section): populates one section of a farm level, called by the level build for sections 0, 1,
// … in turn with LevelSection set to the same number; section 0 places the player's animal, draws the power-up
// maxima and plans every section in the caller's _DistrPreyArr, _DistrCompArr and _DistrPredArr. Answers 0.
TaggedValue& kzl_Script_Lev_ForestFarm_Units(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args);

// The section's prey and predators in groups, the pattern chosen by a roll of 1 to 100. Prey placed as one group of
// one species come only from the kinds a corral keeps.
void PlaceFarmPrey(kzl::Scope& s, int section, bool carnivore, const kzl::Value& prey, const kzl::Value& roll);
void PlaceFarmPredators(kzl::Scope& s, int section, const kzl::Value& predators, const kzl::Value& roll);
