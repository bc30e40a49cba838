/*
 * Prepares a level's units section by section: it starts the level, spreads the level's prey,
 * competitors and predators over its sections, and brings each section's plan within a budget. The
 * spread lives in three arrays on the calling instance, so PlanLevelSections has to run before a
 * plan is read or written back. Budgets and the calm section depend only on the arguments passed
 * in.
 */
#include "game/levels/units_writer_plan.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/level_powerups.h"
#include "game/levels/player_placement.h"
#include "game/levels/unit_validation.h"
#include "game/utility/random_helpers.h"

using kzl::Value;

namespace {

// The highest index, so sections 0 to 15 are accepted.
constexpr int kWriterLastSection = 15;
constexpr int kWriterLevels = 50;
constexpr int kWriterBudget = 9;
constexpr int kWriterEndBudget = 11;
constexpr int kWriterMiddleBudget = 4;

}  // namespace

int WriterSection(kzl::Scope& s, const Value& argument) {
    return static_cast<int>(fn::clamp(s, argument, 0, kWriterLastSection).Int64());
}

void StartLevelUnits(kzl::Scope& s, int section) {
    // The bounds 1 and LevelMaxSections - 2 leave out the first and last sections; with 10
    // sections they are 1 and 8.
    s.Global(var::LevelEnemyDenSection) =
        IR(s, 1, Value(s.Global(var::LevelMaxSections)) - 2);
    const Value top = s.Global(var::StageTop);
    // Half the height is added to the top because the stage need not start at 0: a top of 100 and
    // a bottom of 300 give 200.
    const Value middle = top + kzl::Div(Value(s.Global(var::StageBottom)) - top, 2);
    kzl::CallScript(s, kzl_Script_AddLevelPlayer, section, Value(s.Global(var::StageLeft)) + 2, middle, 0);
    kzl::CallScript(s, kzl_Script_ResetLevelPowerups);
    kzl::CallScript(s, kzl_Script_AssignLevelPowerups);
}

void PlanLevelSections(kzl::Scope& s) {
    const Value sections = s.Global(var::LevelMaxSections);
    // At level 25 progress is 0.5, which makes the prey argument 60 and the predator argument 75;
    // the competitors' stays at 50 on every level.
    const Value progress = Value(s.Global(var::CfgLevel)) / kWriterLevels;
    s.Self(var::_DistrPreyArr) = kzl::CallScript(s, kzl_Script_GetDistributedArr, sections, Value(50) + progress * 20,
                                                 65, s.Global(var::LevelMaxPrey));
    s.Self(var::_DistrCompArr) =
        kzl::CallScript(s, kzl_Script_GetDistributedArr, sections, 50, 65, s.Global(var::LevelMaxComp));
    s.Self(var::_DistrPredArr) = kzl::CallScript(s, kzl_Script_GetDistributedArr, sections, Value(50) + progress * 50,
                                                 65, s.Global(var::LevelMaxPred));
}

SectionPlan ReadSectionPlan(kzl::Scope& s, int section) {
    return {kzl::Element(s.Self(var::_DistrPreyArr), section), kzl::Element(s.Self(var::_DistrCompArr), section),
            kzl::Element(s.Self(var::_DistrPredArr), section)};
}

// Stores a changed plan in the arrays so that later reads of the section see it; changing a
// SectionPlan alone does not.
void WriteSectionPlan(kzl::Scope& s, int section, const SectionPlan& plan) {
    s.Self(var::_DistrPreyArr).SetElement(section, plan.prey);
    s.Self(var::_DistrCompArr).SetElement(section, plan.competitors);
    s.Self(var::_DistrPredArr).SetElement(section, plan.predators);
}

int DifficultyColumn(kzl::Scope& s) {
    const Value mode = s.Global(var::CfgMode);
    // Any mode other than 1 or 2 uses column 0.
    return mode == 1 ? 1 : mode == 2 ? 2 : 0;
}

// Replaces all three counts in the caller's plan but leaves the stored arrays as they were.
void PlanEnemyDen(kzl::Scope& s, int column, SectionPlan& plan) {
    if (column == 1) {
        plan.prey = IR(s, 0, 2);
        plan.competitors = IR(s, 3, 5);
        plan.predators = IR(s, 0, 1);
    } else if (column == 2) {
        plan.prey = IR(s, 0, 1);
        plan.competitors = IR(s, 4, 6);
        plan.predators = IR(s, 0, 1);
    } else {
        plan.prey = IR(s, 1, 2);
        plan.competitors = IR(s, 2, 4);
        plan.predators = 0;
    }
}

// With 10 sections the choice falls on 4, 5 or 6. A level needs the same randomPercent for all its
// sections, or several or none could be calm.
bool IsCalmSection(int section, int maxSections, int randomPercent) {
    const int mid = maxSections / 2;
    return section == (randomPercent < 33 ? mid - 1 : randomPercent < 66 ? mid : mid + 1);
}

int SectionBudget(bool first, bool last, int section, int maxSections) {
    // The ends are tested first, so with 2 sections, where the middle works out as 0, section 0
    // still gets 11.
    if (first || last) return kWriterEndBudget;
    if (section == (maxSections - 1) / 2) return kWriterMiddleBudget;
    return kWriterBudget;
}

// A plan of 6 prey, 4 competitors and 3 predators with a budget of 9 comes back as 4, 3 and 2; the
// plan passed in is not changed.
SectionPlan SectionCounts(kzl::Scope& s, int section, const SectionPlan& plan, int budget) {
    const Value counts = kzl::CallScript(s, kzl_Script_GetValidUnitArr, section, s.Global(var::CfgMode), budget,
                                         plan.prey, plan.competitors, plan.predators);
    return {kzl::Element(counts, 0), kzl::Element(counts, 1), kzl::Element(counts, 2)};
}
