// What a forest-family section receives once its counts are settled. Every decision is a draw in a fixed order, so
// that a seeded level build places the same units at the same cells.
#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/levels/forest_units_writer.h"
#include "game/levels/level_eggs_nests_packs.h"
#include "game/levels/level_exit_port.h"
#include "game/levels/level_flying_units.h"
#include "game/levels/level_plants_ponds.h"
#include "game/levels/placement_area.h"
#include "game/levels/powerup_distribution.h"
#include "game/levels/units_writer_groups.h"
#include "game/species/level_biomes.h"
#include "game/units/food_web.h"
#include "game/units/unit_codes.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Both sizes are drawn, whichever the player's diet takes.
Value FlowerCount(kzl::Scope& s, bool carnivore) {
    // Both ranges go into named locals because each draw moves the random sequence on. Drawing
    // only the one that is used would let the player's diet decide which range is drawn here.
    const Value carnivoreFlowers = IR(s, 1, 2);
    const Value otherFlowers = IR(s, 1, 3);
    return carnivore ? carnivoreFlowers : otherFlowers;
}

// Other sizes than modes 1 and 2 give fall to the last line, the smallest packs. In each mode
// predators come in smaller packs than competitors, 5 to 6 against 6 to 8 in mode 2. Here only the
// range that applies is drawn.
Value PackSize(kzl::Scope& s, bool predators) {
    const Value mode = s.Global(var::CfgMode);
    if (mode == 1) return predators ? IR(s, 3, 4) : IR(s, 5, 7);
    if (mode == 2) return predators ? IR(s, 5, 6) : IR(s, 6, 8);
    return predators ? IR(s, 2, 3) : IR(s, 3, 4);
}

}  // namespace

// The counts arrive by value, so halving the prey further down changes what is placed here and not
// the caller's plan.
void PlaceForestSectionContent(kzl::Scope& s, int section, bool first, bool last, SectionPlan counts) {
    const Value biome = s.Global(var::LevelBiom);
    const bool carnivore = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsCarnivore, s.Global(var::PlayerInst)));

    if (!last && biome != level_biome::kArctic) {
        // Both pond ranges are drawn whatever the biome, but an arctic or last section skips the
        // two draws altogether.
        const Value desertPonds = IR(s, 4, 6);
        const Value otherPonds = IR(s, 3, 4);
        kzl::CallScript(s, kzl_Script_AddLevelPonds, section, biome == level_biome::kDesert ? desertPonds : otherPonds,
                        0);
    }
    if (last) kzl::CallScript(s, kzl_Script_AddLevelExitPort, section);
    // The 20 roll stands before the diet test so that it is drawn for every player. A carnivore
    // that wins it skips the 10 roll; everyone else still depends on that second roll.
    if ((Chance(s, 20) && carnivore) || Chance(s, 10)) {
        const Value eggs = fn::choose(s, 1, 1, 2, 2, 3);
        const Value specialEggs = fn::choose(s, 0, 1, 1, 2, 2);
        kzl::CallScript(s, kzl_Script_AddLevelEggs, section, eggs, specialEggs);
    }
    if (!last && Chance(s, 50)) {
        const Value nested = kzl::CallScript(s, kzl_Script_AddLevelNests, section, 0);
        // Nests take the place of part of the loose prey: 6 planned prey become 3, while a single
        // one is kept. This has to come before the prey groups are placed at the end.
        if (nested > 0 && counts.prey > 1) counts.prey = fn::round(s, counts.prey * 0.5);
    }
    if (!last && Chance(s, 50)) {
        // The level's random percentage picks fruit or vegetables for the whole level.
        const int batches = carnivore ? 1 : 2;
        // A carnivore's section gets one batch of 1 or 2 plants. Otherwise there are two batches,
        // each with its own draw of 2 or 3 divided by the 2 batches.
        for (int batch = 0; batch < batches; ++batch) {
            const int object =
                Value(s.Global(var::LevelRandomPercent)) > 50 ? objects::ObjFruit : objects::ObjVegi;
            const Value n = kzl::Div(carnivore ? fn::choose(s, 1, 2) : fn::choose(s, 2, 3), batches);
            kzl::CallScript(s, kzl_Script_AddLevelPlants, object, unit::kAnyLook, n, section, 0);
        }
    }
    if (Chance(s, 35)) {
        kzl::CallScript(s, kzl_Script_AddLevelPlants, objects::ObjVegiFlower, unit::kAnyLook, FlowerCount(s, carnivore),
                        section, 0);
    }
    if (biome != level_biome::kArctic && Chance(s, 35)) {
        Value n = IR(s, 2, 5);
        // The rarer swarm of 7 to 9 replaces the first count, whose draw has been spent by then.
        if (Chance(s, 5)) n = IR(s, 7, 9);
        kzl::CallScript(s, kzl_Script_AddLevelButterflies, n, section, 0);
    }
    if (!first && !last && Chance(s, 20)) {
        // Cave, swamp and volcano get flocks of 3 to 6; elsewhere 1 or 2 birds are likelier than
        // 3.
        const bool flocks = biome == level_biome::kCave || biome == level_biome::kSwamp || biome == level_biome::kVolcano;
        const Value n = flocks ? IR(s, 3, 6) : fn::choose(s, 1, 1, 2, 2, 3);
        kzl::CallScript(s, kzl_Script_AddLevelFlyingBirds, n, section, 0);
    }
    kzl::CallScript(s, kzl_Script_AddLevelPowerups, section, 4, 0);
    if (last && Chance(s, 45)) {
        // The kind is drawn before the size, because the size range depends on it.
        const Value type = fn::choose(s, objects::ObjAbstractPred, objects::ObjAbstractComp);
        const Value n = PackSize(s, type == objects::ObjAbstractPred);
        kzl::CallScript(s, kzl_Script_AddLevelPack, type, unit::kAnyLook, n, section, 0);
    }
    // The roll is an argument inside the test, so a group with a count of zero uses up no draw.
    if (counts.prey > 0) PlaceForestPrey(s, section, carnivore, counts.prey, WriterRoll(s));
    if (counts.competitors > 0) PlaceCompetitorGroups(s, section, counts.competitors, WriterRoll(s));
    if (counts.predators > 0) {
        // The predators met are settled in a statement of their own ahead of the roll. As two
        // arguments of one call, C++ would leave their order open.
        const Value met = PredatorsMet(s, counts.predators);
        PlaceForestPredators(s, section, met, WriterRoll(s));
    }
}

void PlaceForestPrey(kzl::Scope& s, int section, bool carnivore, const Value& prey, const Value& roll) {
    // With rolls of 1 to 100 the bounds give 64 rolls to this single group, 10 each to the next
    // two patterns, 5 each to halves and pairs, and the last 6 to prey placed one by one.
    if (roll < 65) {
        PlaceWriterUnits(s, objects::ObjAbstractPrey, unit::kSemiRandomLook, prey, section,
                         fn::choose(s, 3, 5, 10, 12, 11));
    } else if (roll < 75) {
        PlaceFoodForPrey(s, section, carnivore, prey);
    } else if (roll < 85) {
        // This pattern thins the prey: 6 planned become 0, 3 or 4, and a result of 0 places
        // nothing.
        const Value n = fn::round(s, fn::choose(s, 0, kzl::Div(prey, 2), kzl::Div(prey * 2, 3)));
        if (n > 0) PlaceWriterUnits(s, objects::ObjAbstractPrey, unit::kAnyLook, n, section, kWholeSectionLocation);
    } else if (roll < 90) {
        PlacePreyInHalves(s, section, prey);
    } else if (roll < 95) {
        PlacePreyInPairs(s, section, prey);
    } else {
        PlacePreyOneByOne(s, section, prey);
    }
}

void PlaceForestPredators(kzl::Scope& s, int section, const Value& predators, const Value& roll) {
    // Rolls 1 to 9 split the predators, but a lone one stays whole. Both groups then take the same
    // size from LargerHalf, not a half and a remainder.
    const bool split = roll < 10 && predators > 1;
    const Value size = split ? LargerHalf(predators) : predators;
    for (int group = 0; group < (split ? 2 : 1); ++group) {
        // The location is drawn anew for each group. Outside mode 2 the inner choice between 6 and
        // 4 is an argument, so it is drawn even when the outer one settles on 2, which it does
        // three times in four.
        const Value code = Value(s.Global(var::CfgMode)) == 2 ? fn::choose(s, kWholeSectionLocation, 2)
                                                              : fn::choose(s, 2, 2, 2, fn::choose(s, 6, 4));
        PlaceWriterUnits(s, objects::ObjAbstractPred, unit::kAnyLook, size, section, code);
    }
}
