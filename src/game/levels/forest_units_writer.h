// The units writer of every biome but the farm: section by section, how many prey, competitors and predators a level
// holds, and what else each section receives.
#pragma once

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/tagged_value.h"
#include "game/levels/units_writer_plan.h"

// Lev_Forest_Units(section): populates one section. The level build calls it for sections 0, 1, … in turn with
// LevelSection set to the same number; section 0 places the player's animal, draws the level's power-up maxima and
// plans every section's counts in the caller's _DistrPreyArr, _DistrCompArr and _DistrPredArr, which each later call
// reads and adjusts for its own section. Answers 0.
TaggedValue& kzl_Script_Lev_Forest_Units(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);

// The part a section plays in the difficulty adjustment: the first of these that holds.
enum class ForestSectionRole { kFirst, kCalm, kLast, kEnemyDen, kOther };

// The role of a section of a level of maxSections sections, with the level's random percentage and enemy-den section;
// first and last say whether the level build is at its first or last section.
ForestSectionRole ForestRoleOf(bool first, bool last, int section, int maxSections, int randomPercent,
                               int enemyDenSection);

// What a section holds once its counts are settled: ponds, the exit, eggs, nests, plants, flowers, butterflies,
// flying birds, power-ups, a pack, and the groups of prey, competitors and predators.
void PlaceForestSectionContent(kzl::Scope& s, int section, bool first, bool last, SectionPlan counts);

// The section's prey and predators in groups, the pattern chosen by a roll of 1 to 100. The player's diet decides
// what a fifth more food is, in place of prey.
void PlaceForestPrey(kzl::Scope& s, int section, bool carnivore, const kzl::Value& prey, const kzl::Value& roll);
void PlaceForestPredators(kzl::Scope& s, int section, const kzl::Value& predators, const kzl::Value& roll);
