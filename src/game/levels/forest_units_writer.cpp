/*
 * Fills one section of a level per call, taking its planned numbers of prey, competitors and
 * predators through a difficulty adjustment before anything is placed. The section's position and
 * the level's random values give it a role, and the role and difficulty decide how the plan is
 * changed. The changed plan is stored again, then turned into counts under a budget and handed to
 * the content placement. The plans outlive a single call and are made at the first section, so
 * that section must be built before the others. Training mode leaves this path early and places a
 * fixed script of content instead.
 */
#include "game/levels/forest_units_writer.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/abstract_unit_types.h"
#include "game/levels/level_powerups.h"
#include "game/levels/level_eggs_nests_packs.h"
#include "game/levels/level_exit_port.h"
#include "game/levels/level_flying_units.h"
#include "game/levels/level_plants_ponds.h"
#include "game/levels/placement_area.h"
#include "game/levels/units_writer_groups.h"
#include "game/shell/game_log.h"
#include "game/units/food_web.h"
#include "game/units/unit_codes.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The power-up kinds a section is given by name: health, food, water, and the food power-up's second picture, which
// is no kind (the power-up then draws one of the level's kinds).
constexpr int kForestHealthPowerup = sprites::spr_046_power_up_kind_health;
constexpr int kForestFoodPowerup = sprites::spr_044_power_up_kind_food;
constexpr int kForestWaterPowerup = sprites::spr_047_power_up_kind_water;
constexpr int kForestFoodPowerupPicture = sprites::spr_045_food_power_up_as_seen_by_a_n;
// Location codes of the tutorial's placements.
constexpr int kForestTutorialPondLocation = 10;

// Prey is added to the plan while competitors are replaced: in mode 1 a plan of 3 prey and 2
// competitors becomes 4 to 6 prey and, one time in three, a single competitor.
void AdjustFirstSection(kzl::Scope& s, int mode, SectionPlan& plan) {
    if (mode == 1) {
        plan.prey += IR(s, 1, 3);
        plan.competitors = fn::choose(s, 0, 0, 1);
    } else if (mode == 2) {
        plan.prey += IR(s, 2, 4);
        plan.competitors = fn::choose(s, 0, 0, 1);
    } else {
        plan.prey += IR(s, 1, 2);
        plan.competitors = Chance(s, 5) ? 1 : 0;
    }
    // Set after the branches, so the opening section has no planned predators at any difficulty.
    plan.predators = 0;
}

// The easy calm section clamps its prey to 50, where the other difficulties hold it to a handful.
void AdjustCalmSection(kzl::Scope& s, int mode, SectionPlan& plan) {
    // Clamping only lowers a plan that is too high: 9 prey become 6 in mode 1 and 5 in mode 2,
    // while 3 stay 3 in every mode.
    if (mode == 1) {
        plan.prey = fn::clamp(s, plan.prey, 0, 6);
        plan.competitors = fn::clamp(s, plan.competitors, 0, 2);
    } else if (mode == 2) {
        plan.prey = fn::clamp(s, plan.prey, 0, 5);
        plan.competitors = fn::clamp(s, plan.competitors, 0, 1);
    } else {
        plan.prey = fn::clamp(s, plan.prey, 0, 50);
        plan.competitors = 0;
    }
    plan.predators = 0;
}

void AdjustLastSection(kzl::Scope& s, int mode, SectionPlan& plan) {
    if (mode == 1) {
        // A plan of 0 or 1 prey is left alone; a larger one is redrawn as 0 or 1. The predators
        // work the other way round: fewer than 3 are redrawn as 2 or 3, and larger plans stand.
        if (plan.prey > 1) plan.prey = fn::choose(s, 0, 1, 1);
        if (plan.competitors > 2) plan.competitors = fn::choose(s, 1, 2, 2);
        if (plan.predators < 3) plan.predators = fn::choose(s, 2, 3, 3);
    } else if (mode == 2) {
        // Mode 2 ignores the planned prey and competitors, but keeps a predator count that is
        // already 3 or more.
        plan.prey = 0;
        plan.competitors = IR(s, 1, 2);
        if (plan.predators < 3) plan.predators = fn::choose(s, 3, 4);
    } else {
        if (plan.prey > 2) plan.prey = fn::choose(s, 1, 2);
        // Here the predators are replaced whatever was planned, so a plan of 4 drops to 1 or 2.
        // The competitors stay as planned.
        plan.predators = fn::choose(s, 1, 2, 2);
    }
}

void AdjustOtherSection(kzl::Scope& s, int mode, SectionPlan& plan) {
    if (mode == 1) {
        // A roll under 20 makes a section without predators. Otherwise a section with fewer than 2
        // enemies has its competitors redrawn: 1 predator alone is joined by 1 or 2 competitors.
        if (WriterRoll(s) < 20) {
            plan.predators = 0;
        } else if (plan.competitors + plan.predators < 2) {
            plan.competitors = fn::choose(s, 1, 2);
        }
    } else if (mode == 2) {
        // The draw replaces the planned competitors and does not add to them. No roll is made in
        // this mode, so predators are never removed here.
        if (plan.competitors + plan.predators < 3) plan.competitors = fn::choose(s, 1, 2, 3);
    } else if (WriterRoll(s) >= 30) {
        // Only a section with no enemies at all is changed, and one time in three the draw leaves
        // it empty.
        if (plan.competitors == 0 && plan.predators == 0) plan.competitors = fn::choose(s, 0, 1, 1);
    } else {
        plan.predators = 0;
    }
}

// Edits the plan in place; the caller stores it afterwards. The difficulty is looked up once, so
// every role works from the same mode.
void AdjustForestPlan(kzl::Scope& s, ForestSectionRole role, SectionPlan& plan) {
    const int mode = DifficultyColumn(s);
    switch (role) {
        case ForestSectionRole::kFirst: AdjustFirstSection(s, mode, plan); break;
        case ForestSectionRole::kCalm: AdjustCalmSection(s, mode, plan); break;
        case ForestSectionRole::kLast: AdjustLastSection(s, mode, plan); break;
        case ForestSectionRole::kEnemyDen: PlanEnemyDen(s, mode, plan); break;
        case ForestSectionRole::kOther: AdjustOtherSection(s, mode, plan); break;
    }
}

// The tutorial's own content: a few named power-ups and animals, a pond near either end, sometimes flowers, the exit.
void PlaceTutorialSection(kzl::Scope& s, int section, bool last, int mid) {
    switch (section) {
        case 0:
            kzl::CallScript(s, kzl_Script_ResetLevelPowerups);
            // Drawn after the reset and after StartLevelUnits, so these maxima are the ones that
            // stand for the tutorial.
            s.Global(var::LevelPowerupMaxHealth) = IR(s, 4, 5);
            s.Global(var::LevelPowerupMaxFood) = IR(s, 3, 4);
            s.Global(var::LevelPowerupMaxHydration) = IR(s, 1, 2);
            break;
        case 1: PlaceWriterUnits(s, objects::ObjPowerup, kForestHealthPowerup, 1, section, 0); break;
        case 2:
            PlaceWriterUnits(s, objects::ObjPowerup, kForestFoodPowerup, 1, section, 4);
            PlaceWriterUnits(s, objects::ObjPowerup, kForestWaterPowerup, 1, section, 6);
            break;
        case 3:
            PlaceWriterUnits(s, objects::ObjPowerup, kForestFoodPowerupPicture, 2, section, 1);
            PlaceWriterUnits(s, objects::ObjAbstractPrey, unit::kAnyLook, IR(s, 1, 2), section, 2);
            break;
        case 7:
            PlaceWriterUnits(s, objects::ObjAbstractPred, unit::kAnyLook, 1, section, 2);
            PlaceWriterUnits(s, objects::ObjPowerup, kForestHealthPowerup, 1, section, 0);
            break;
        case 10:
            PlaceWriterUnits(s, objects::ObjAbstractPred, unit::kAnyLook, IR(s, 1, 2), section, 2);
            PlaceWriterUnits(s, objects::ObjPowerup, kForestHealthPowerup, 1, section, 1);
            break;
        // Sections 4 to 6, 8, 9 and those from 11 on have no script of their own and get a herd of
        // prey.
        default: PlaceWriterUnits(s, objects::ObjAbstractPrey, unit::kAnyLook, IR(s, 5, 9), section, 2); break;
    }
    // The section before the last gets this on top of its own case. With 12 sections that is
    // section 10, which then holds two health power-ups as well as predators and competitors.
    if (Value(s.Global(var::LevelSection)) == Value(s.Global(var::LevelMaxSections)) - 2) {
        PlaceWriterUnits(s, objects::ObjPowerup, kForestHealthPowerup, 1, section, 0);
        PlaceWriterUnits(s, objects::ObjAbstractComp, unit::kAnyLook, 2, section, 2);
    }
    // With 12 sections mid is 6, so sections 0 to 3 and 7 to 11 get a pond and 4 to 6 do not.
    if (section < 4 || section > mid) {
        PlaceWriterUnits(s, objects::ObjPond, unit::kAnyLook, 1, section, kForestTutorialPondLocation);
    }
    if (Chance(s, 25)) {
        const bool carnivore = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsCarnivore, s.Global(var::PlayerInst)));
        // Both ranges are drawn before the diet picks one, so the random sequence moves on by the
        // same draws for either diet.
        const Value carnivoreFlowers = IR(s, 1, 2);
        const Value otherFlowers = IR(s, 1, 3);
        kzl::CallScript(s, kzl_Script_AddLevelPlants, objects::ObjVegiFlower, unit::kAnyLook,
                        carnivore ? carnivoreFlowers : otherFlowers, section, 0);
    }
    if (last) kzl::CallScript(s, kzl_Script_AddLevelExitPort, section);
}

}  // namespace

ForestSectionRole ForestRoleOf(bool first, bool last, int section, int maxSections, int randomPercent,
                               int enemyDenSection) {
    if (first) return ForestSectionRole::kFirst;
    // Calm is tested before last, so a last section that counts as calm is adjusted as calm. It
    // still receives its exit, because the placement goes by the last flag and not by the role.
    if (IsCalmSection(section, maxSections, randomPercent)) return ForestSectionRole::kCalm;
    if (last) return ForestSectionRole::kLast;
    if (section == enemyDenSection) return ForestSectionRole::kEnemyDen;
    return ForestSectionRole::kOther;
}

TaggedValue& kzl_Script_Lev_Forest_Units(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_Lev_Forest_Units");
    Return(result, 0);
    const int section = WriterSection(s, Argument(argc, args, 0));
    const Value maxSections = s.Global(var::LevelMaxSections);
    // First and last come from the LevelSection global, while the plan and the placement use the
    // section argument. The caller has to keep the two in step.
    const bool first = Value(s.Global(var::LevelSection)) == 0;
    const bool last = Value(s.Global(var::LevelSection)) == maxSections - 1;
    const int mid = static_cast<int>(kzl::Div(maxSections, 2).Int64());

    // Has to run first, since the later steps ask for the diet of the player's animal, which this
    // call places.
    if (first) StartLevelUnits(s, section);
    // Both the tutorial and the planned route place units of these three abstract objects, so the
    // types are added before the two part.
    kzl::CallScript(s, kzl_Script_AddAbstractType, objects::ObjAbstractPrey, unit::kAnyLook, section);
    kzl::CallScript(s, kzl_Script_AddAbstractType, objects::ObjAbstractComp, unit::kAnyLook, section);
    kzl::CallScript(s, kzl_Script_AddAbstractType, objects::ObjAbstractPred, unit::kAnyLook, section);
    if (static_cast<bool>(Value(s.Global(var::Diagn)))) {
        PlaceWriterUnits(s, objects::ObjPowerup, kForestHealthPowerup, 1, section, kWholeSectionLocation);
    }
    // Returning here means that no plan is made, read or stored in training mode.
    if (static_cast<bool>(Value(s.Global(var::IsGameTrainMode)))) {
        PlaceTutorialSection(s, section, last, mid);
        return result;
    }

    // The first section plans the whole level and then reads its own share back like any later
    // section.
    if (first) PlanLevelSections(s);
    SectionPlan plan = ReadSectionPlan(s, section);
    const ForestSectionRole role =
        ForestRoleOf(first, last, section, static_cast<int>(maxSections.Int64()),
                     static_cast<int>(Value(s.Global(var::LevelRandomPercent)).Int64()),
                     static_cast<int>(Value(s.Global(var::LevelEnemyDenSection)).Int64()));
    AdjustForestPlan(s, role, plan);
    // Stores the adjusted plan before the budget is applied, so the counts that SectionCounts
    // returns go to the placement only.
    WriteSectionPlan(s, section, plan);
    const int budget = SectionBudget(first, last, section, static_cast<int>(maxSections.Int64()));
    PlaceForestSectionContent(s, section, first, last, SectionCounts(s, section, plan, budget));
    kzl::CallScript(s, kzl_Script_TLog, "@LevelForest_Units() End....");
    return result;
}
