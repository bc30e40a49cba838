/*
 * Decides how many prey, competitors and predators a farm section gets, and places them along with
 * the section's other content. The entry script reads the section's plan, has it adjusted for the
 * section's place in the level, stores it, and derives from it the counts to place within a
 * budget. Those counts go to the group placers, where a roll picks the pattern. The first section
 * must run before the others because it sets up the plan they read. Random draws run through all
 * of this, so reordering calls changes what a given seed builds.
 */
#include "game/levels/farm_units_writer.h"

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/abstract_unit_types.h"
#include "game/levels/level_eggs_nests_packs.h"
#include "game/levels/level_exit_port.h"
#include "game/levels/level_flying_units.h"
#include "game/levels/level_plants_ponds.h"
#include "game/levels/placement_area.h"
#include "game/levels/powerup_distribution.h"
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

constexpr int kFarmDiagnosticPowerup = sprites::spr_046_power_up_kind_health;
// The category bit of the kinds a corral keeps, which the one-species prey groups are limited to.
constexpr int64_t kFarmCorralCategory = 0x2000;
// The two farm sub-biomes with fruit trees; the third, with reflecting shadows, has neither fruit trees nor
// butterflies.
constexpr int kFarmFruitSubBiome = 4;
constexpr int kFarmOtherFruitSubBiome = 5;
constexpr int kFarmReflectingSubBiome = 6;
// The range handed to IR for the size of the pack that the last section receives when CfgMode is
// 2.
constexpr int kFarmHardPackLow = 7;
constexpr int kFarmHardPackHigh = 8;

// Prey are added to the plan, while competitors are drawn afresh and predators are cleared: in
// column 2, a plan of 2 prey and a draw of 3 give 5. A column other than 1 or 2 takes the last
// branch.
void PlanFarmFirst(kzl::Scope& s, int column, SectionPlan& plan) {
    if (column == 1) {
        plan.prey += IR(s, 1, 3);
        // Repeated values weight the draw: one competitor comes up one time in three.
        plan.competitors = fn::choose(s, 0, 0, 1);
    } else if (column == 2) {
        plan.prey += IR(s, 2, 4);
        plan.competitors = fn::choose(s, 0, 1);
    } else {
        plan.prey += IR(s, 1, 2);
        plan.competitors = Chance(s, 5) ? 1 : 0;
    }
    plan.predators = 0;
}

// Cuts prey and mostly raises predators, leaving a number alone where it already passes the test.
// In column 1, 3 planned predators stay, while 1 is replaced by 2 or 3. The last branch draws
// predators whatever the plan held and keeps the planned competitors.
void PlanFarmLast(kzl::Scope& s, int column, SectionPlan& plan) {
    if (column == 1) {
        if (plan.prey > 1) plan.prey = fn::choose(s, 0, 1);
        if (plan.competitors > 2) plan.competitors = fn::choose(s, 1, 2);
        if (plan.predators < 3) plan.predators = fn::choose(s, 2, 3, 3);
    } else if (column == 2) {
        plan.prey = 0;
        plan.competitors = fn::choose(s, 0, 1, 1, 2);
        if (plan.predators < 4) plan.predators = fn::choose(s, 4, 5);
    } else {
        if (plan.prey > 2) plan.prey = fn::choose(s, 1, 2);
        plan.predators = fn::choose(s, 1, 2, 2);
    }
}

void PlanFarmOther(kzl::Scope& s, int column, SectionPlan& plan) {
    if (column == 1) {
        // Only a section that escapes this roll is topped up with a competitor, so one cleared of
        // predators can end up with neither kind.
        if (WriterRoll(s) < 20) {
            plan.predators = 0;
        } else if (plan.competitors + plan.predators < 2) {
            plan.competitors = 1;
        }
    } else if (column == 2) {
        // The draw replaces the planned predators instead of adding to them, so a single planned
        // one can also drop to 0.
        if (plan.competitors + plan.predators < 2) plan.predators = fn::choose(s, 0, 1, 1);
    } else {
        if (WriterRoll(s) < 25) plan.predators = 0;
        // This test comes after the roll above, so predators removed there count as absent and
        // competitors may take their place.
        if (plan.competitors == 0 && plan.predators == 0) plan.competitors = fn::choose(s, 0, 1, 2);
    }
}

// The section's role picks its row (first, last, enemy den, other); the calm section is then held to 2 prey.
void PlanFarmSection(kzl::Scope& s, int section, bool first, bool last, SectionPlan& plan) {
    const int column = DifficultyColumn(s);
    // The first section is tested before the last, so in a level of one section the opening row
    // applies.
    if (first) {
        PlanFarmFirst(s, column, plan);
    } else if (last) {
        PlanFarmLast(s, column, plan);
    } else if (Value(section) == Value(s.Global(var::LevelEnemyDenSection))) {
        PlanEnemyDen(s, column, plan);
    } else {
        PlanFarmOther(s, column, plan);
    }
    // Runs after the row has been applied and overrides it: 5 prey and 1 predator become 2 prey
    // and none.
    if (IsCalmSection(section, static_cast<int>(Value(s.Global(var::LevelMaxSections)).Int64()),
                      static_cast<int>(Value(s.Global(var::LevelRandomPercent)).Int64()))) {
        plan.prey = fn::clamp(s, plan.prey, 0, 2);
        plan.competitors = 0;
        plan.predators = 0;
    }
}

// Everything but the level's start and the plan: the exit, eggs, nests, fruit, butterflies, birds, power-ups, the
// hard last section's pack, then the groups. A chance is drawn only once the tests before it hold.
void PlaceFarmSectionContent(kzl::Scope& s, int section, bool first, bool last, SectionPlan counts) {
    const bool carnivore = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsCarnivore, s.Global(var::PlayerInst)));
    const Value subBiome = s.Global(var::LevelSubBiom);
    if (last) kzl::CallScript(s, kzl_Script_AddLevelExitPort, section);
    // The first chance is drawn before the diet is looked at; the second is drawn unless the first
    // succeeded for a carnivore.
    if ((Chance(s, 16) && carnivore) || Chance(s, 8)) {
        // Separate statements fix the order of the two draws, since C++ leaves the order in which
        // function arguments are evaluated open.
        const Value eggs = fn::choose(s, 1, 1, 2, 3);
        const Value specialEggs = fn::choose(s, 0, 1, 1, 2);
        kzl::CallScript(s, kzl_Script_AddLevelEggs, section, eggs, specialEggs);
    }
    if (!last && Chance(s, 50)) {
        const Value nested = kzl::CallScript(s, kzl_Script_AddLevelNests, section, 0);
        // Nests take the place of part of the prey: 4 become 2, while a single one stays. counts
        // is a copy, so the stored plan keeps its number.
        if (nested > 0 && counts.prey > 1) counts.prey = fn::round(s, counts.prey * 0.5);
    }
    if (!last && (subBiome == kFarmFruitSubBiome || subBiome == kFarmOtherFruitSubBiome) && Chance(s, 50)) {
        // Both amounts are drawn although one is used, so the generator advances alike for
        // carnivores and other animals.
        const Value carnivoreFruit = IR(s, 1, 3);
        const Value otherFruit = fn::choose(s, 2, 4);
        kzl::CallScript(s, kzl_Script_AddLevelPlants, objects::ObjFruit, unit::kAnyLook,
                        carnivore ? carnivoreFruit : otherFruit, section, 0);
    }
    if (subBiome != kFarmReflectingSubBiome && Chance(s, 35)) {
        kzl::CallScript(s, kzl_Script_AddLevelButterflies, IR(s, 2, 5), section, 0);
    }
    if (!first && !last && Chance(s, 18)) {
        kzl::CallScript(s, kzl_Script_AddLevelFlyingBirds, fn::choose(s, 1, 2, 2, 3), section, 0);
    }
    kzl::CallScript(s, kzl_Script_AddLevelPowerups, section, 4, 0);
    // This pack comes on top of counts.predators, which are placed separately below.
    if (last && Value(s.Global(var::CfgMode)) == 2) {
        kzl::CallScript(s, kzl_Script_AddLevelPack, objects::ObjAbstractPred, unit::kAnyLook,
                        IR(s, kFarmHardPackLow, kFarmHardPackHigh), section, 0);
    }
    // The placers do not test for zero themselves. Skipping them here also means that no roll is
    // drawn for an absent kind.
    if (counts.prey > 0) PlaceFarmPrey(s, section, carnivore, counts.prey, WriterRoll(s));
    if (counts.competitors > 0) PlaceCompetitorGroups(s, section, counts.competitors, WriterRoll(s));
    if (counts.predators > 0) {
        const Value met = PredatorsMet(s, counts.predators);
        PlaceFarmPredators(s, section, met, WriterRoll(s));
    }
}

}  // namespace

// With rolls of 1 to 100, 1 to 74 give one group, 75 to 84 food for the prey, 85 to 89 halves, 90
// to 94 pairs and 95 to 100 single animals.
void PlaceFarmPrey(kzl::Scope& s, int section, bool carnivore, const Value& prey, const Value& roll) {
    if (roll < 75) {
        s.Global(var::LevelCatFilter) = Value::Int64(kFarmCorralCategory);
        PlaceWriterUnits(s, objects::ObjAbstractPrey, unit::kSemiRandomLook, prey, section,
                         fn::choose(s, 3, 5, 10, 12, 11));
        // The filter is a global, so it is cleared right after the group; left set, it would still
        // be in force when later units are placed.
        s.Global(var::LevelCatFilter) = Value::Int64(0);
    } else if (roll < 85) {
        PlaceFoodForPrey(s, section, carnivore, prey);
    } else if (roll < 90) {
        PlacePreyInHalves(s, section, prey);
    } else if (roll < 95) {
        PlacePreyInPairs(s, section, prey);
    } else {
        PlacePreyOneByOne(s, section, prey);
    }
}

// Rolls of 1 to 14 split two or more predators into two groups of the same size; a lone predator
// stays one group. The last placement argument is drawn inside the loop, so the two groups can
// differ in it.
void PlaceFarmPredators(kzl::Scope& s, int section, const Value& predators, const Value& roll) {
    const bool split = roll < 15 && predators > 1;
    const Value size = split ? LargerHalf(predators) : predators;
    for (int group = 0; group < (split ? 2 : 1); ++group) {
        PlaceWriterUnits(s, objects::ObjAbstractPred, unit::kAnyLook, size, section, fn::choose(s, 2, 2, 6, 4));
    }
}

TaggedValue& kzl_Script_Lev_ForestFarm_Units(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_Lev_ForestFarm_Units");
    Return(result, 0);
    const int section = WriterSection(s, Argument(argc, args, 0));
    const Value maxSections = s.Global(var::LevelMaxSections);
    // The role comes from LevelSection but the content goes to the section given as argument, so
    // the caller has to keep the two equal.
    const bool first = Value(s.Global(var::LevelSection)) == 0;
    const bool last = Value(s.Global(var::LevelSection)) == maxSections - 1;

    if (first) StartLevelUnits(s, section);
    kzl::CallScript(s, kzl_Script_AddAbstractType, objects::ObjAbstractPrey, unit::kAnyLook, section);
    kzl::CallScript(s, kzl_Script_AddAbstractType, objects::ObjAbstractComp, unit::kSemiRandomLook, section);
    kzl::CallScript(s, kzl_Script_AddAbstractType, objects::ObjAbstractPred, unit::kAnyLook, section);
    if (static_cast<bool>(Value(s.Global(var::Diagn)))) {
        PlaceWriterUnits(s, objects::ObjPowerup, kFarmDiagnosticPowerup, 1, section, kWholeSectionLocation);
    }
    // Planning has to come before the read below, because the first section's own plan is made
    // here too.
    if (first) PlanLevelSections(s);
    SectionPlan plan = ReadSectionPlan(s, section);
    PlanFarmSection(s, section, first, last, plan);
    // Stored before the budget and the halving for nests are applied, so the arrays hold the
    // adjusted plan and not the numbers finally placed.
    WriteSectionPlan(s, section, plan);
    const int budget = SectionBudget(first, last, section, static_cast<int>(maxSections.Int64()));
    PlaceFarmSectionContent(s, section, first, last, SectionCounts(s, section, plan, budget));
    kzl::CallScript(s, kzl_Script_TLog, "@LevelFarm_Units() End....");
    return result;
}
