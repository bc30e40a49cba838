// What both units writers do around a section's content: the level's start in its first section, each section's
// planned prey, competitors and predators kept in the level builder's three arrays, the calm section and the budget
// that bounds what a section finally holds.
#pragma once

#include "core/game_code.h"

struct SectionPlan {
    kzl::Value prey;
    kzl::Value competitors;
    kzl::Value predators;
};

// The section a writer's argument names: clamped to the 16 sections a level can hold.
int WriterSection(kzl::Scope& s, const kzl::Value& argument);

// The first section's work: the enemy den (never the first or last section), the player's animal 2 pixels inside the
// stage's left edge at its vertical middle, and the level's power-up maxima drawn anew.
void StartLevelUnits(kzl::Scope& s, int section);

// Every section's plan, drawn in the first: about half of the level's reference counts each, prey growing to about
// 70 % and predators to nearly all of theirs by the last level.
void PlanLevelSections(kzl::Scope& s);
SectionPlan ReadSectionPlan(kzl::Scope& s, int section);
void WriteSectionPlan(kzl::Scope& s, int section, const SectionPlan& plan);

// The difficulty's column of a writer's tables: 1 medium, 2 hard, and easy (0) for any other CfgMode.
int DifficultyColumn(kzl::Scope& s);

// The enemy den's plan, the same in both writers: few prey, several competitors, a predator only above easy.
void PlanEnemyDen(kzl::Scope& s, int column, SectionPlan& plan);

// Whether the section is the level's one calm section, which the level's random percentage puts just before, on or
// just after the middle.
bool IsCalmSection(int section, int maxSections, int randomPercent);

// The most units the section's prey, competitors and predators may number together: a quarter more at the two ends
// of the level, half in the section before the middle.
int SectionBudget(bool first, bool last, int section, int maxSections);

// The plan brought within the budget, prey cut first (the arrays keep the plan as it was).
SectionPlan SectionCounts(kzl::Scope& s, int section, const SectionPlan& plan, int budget);
