/*
 * Turns a request for an abstract predator, competitor or prey into a concrete object drawn from
 * the player's food-web lists. ResolveUnitKind tries the roles in that order, and a role that
 * yields nothing falls through to the next; a request still abstract at the end gives no result.
 * DemotePredatorRequest only changes the role asked for and draws no species. The stages share the
 * global LevelBlackList: rejected candidates are added, later draws skip them, and nothing here
 * empties it.
 */
#include "game/levels/abstract_unit_resolution.h"

#include <cstdint>

#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/levels/unit_validation.h"
#include "game/shell/game_log.h"
#include "game/units/unit_catalogue.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_member.h"
#include "game/units/unit_predicates.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// Draws per food-web stage.
constexpr int kResolutionDraws = 8;
// Catalogue keys.
constexpr int kPickFamilyKey = 3;
constexpr int kPickAggressivenessKey = 5;
// Families a pick may not have: 0, which the flying birds share with kinds of no family, and, for prey, the
// power-up's and the pond's.
constexpr int kPickNoFamily = 0;
constexpr int kPickPowerupFamily = 3;
constexpr int kPickPondFamily = 8;
// The demotion's odds, and the most predators a player may have for it to be drawn.
constexpr int kDemotionPercent = 35;
constexpr int kDemotionMostPredators = 3;
// An eagle player meets owls, an owl player eagles, at these odds.
constexpr int kOwlForEaglePercent = 65;
constexpr int kEagleForOwlPercent = 50;

// The player's animal's object and food-web lists; without a player every list counts as empty.
struct PlayerWeb {
    Value object = kNoone;
    Value predators = kNoone;
    Value enemies = kNoone;
    Value prey = kNoone;
};

PlayerWeb ReadPlayerWeb(kzl::Scope& s) {
    PlayerWeb web;
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return web;
    web.object = kzl::TargetVar(player, builtin_var::object_index);
    web.predators = kzl::Member(player, var::_PredList);
    web.enemies = kzl::Member(player, var::_EnemyList);
    web.prey = kzl::Member(player, var::_PreyList);
    return web;
}

int64_t WebListSize(kzl::Scope& s, const Value& list) {
    // The size is asked only of a list that exists, so kNoone from a missing player takes the same
    // path as an empty list.
    if (!fn::ds_exists(s, list, unit::kListKind)) return 0;
    return fn::ds_list_size(s, list).Int64();
}

bool ResolutionDiagn(kzl::Scope& s) { return static_cast<bool>(Value(s.Global(var::Diagn))); }

bool IsBlackListed(kzl::Scope& s, const Value& candidate) {
    // ds_list_find_index answers -1 for a value not in the list, while index 0 is a hit, so the
    // result cannot be tested for truth.
    return fn::ds_list_find_index(s, s.Global(var::LevelBlackList), candidate) != -1;
}
void BlackListCandidate(kzl::Scope& s, const Value& candidate) {
    fn::ds_list_add(s, s.Global(var::LevelBlackList), candidate);
}

Value CatalogueFamily(kzl::Scope& s, const Value& candidate) {
    return kzl::CallScript(s, kzl_Script_MainGetUnitArr, candidate, kPickFamilyKey);
}

// A candidate the stage cannot use is black-listed for the rest of the call; with Diagn on, the line says why: its
// head, the candidate's name and the draw.
void RejectCandidate(kzl::Scope& s, CompiledScript log, const Value& candidate, const Value& head, int draw) {
    // Listed before the Diagn test, so the choice of species does not depend on whether logging is
    // on.
    BlackListCandidate(s, candidate);
    if (!ResolutionDiagn(s)) return;
    kzl::CallScript(s, log, head + fn::object_get_name(s, candidate) + " Try:" + fn::string(s, draw));
}

std::optional<Value> PickPredator(kzl::Scope& s, const PlayerWeb& web, const Value& prefix) {
    if (WebListSize(s, web.predators) == 0) {
        if (ResolutionDiagn(s)) kzl::CallScript(s, kzl_Script_ELog, prefix + "DIAGN: Player has no Predators/Enemies");
        return std::nullopt;
    }
    for (int draw = 0; draw < kResolutionDraws; ++draw) {
        Value candidate = kzl::CallScript(s, kzl_Script_GetRandomListItem, web.predators);
        // Skipped without black-listing, yet the draw is spent: in train mode a list holding only
        // the eagle uses up all eight draws and yields nothing.
        if (Value(s.Global(var::IsGameTrainMode)) && candidate == objects::ObjEagle) continue;
        // The swap replaces whatever predator was drawn, and it comes before the black-list and
        // family checks so that they judge the final candidate.
        if (web.object == objects::ObjEagle && Chance(s, kOwlForEaglePercent)) {
            candidate = objects::ObjOwl;
        } else if (web.object == objects::ObjOwl && Chance(s, kEagleForOwlPercent)) {
            candidate = objects::ObjEagle;
        }
        if (IsBlackListed(s, candidate)) continue;
        const Value family = CatalogueFamily(s, candidate);
        if (family == kNoone || family == kPickNoFamily) {
            const Value head = prefix + "DIAGN: Skip Player Pred because family:" + fn::string(s, family);
            RejectCandidate(s, kzl_Script_WLog, candidate, head + " is invalid: ", draw);
            continue;
        }
        kzl::CallScript(s, kzl_Script_DLog, prefix + "@Picked Pred: " + fn::object_get_name(s, candidate));
        return candidate;
    }
    return std::nullopt;
}

std::optional<Value> PickCompetitor(kzl::Scope& s, const PlayerWeb& web, const Value& prefix) {
    // The enemies list can hold the player's own species, which the loop skips, so a single entry
    // counts as no competitor. With fox and bobcat listed for a fox, only the bobcat can be
    // picked.
    if (WebListSize(s, web.enemies) <= 1) {
        if (ResolutionDiagn(s)) kzl::CallScript(s, kzl_Script_WLog, prefix + " DIAGN: Player has no real Enemies");
        return std::nullopt;
    }
    for (int draw = 0; draw < kResolutionDraws; ++draw) {
        const Value candidate = kzl::CallScript(s, kzl_Script_GetRandomListItem, web.enemies);
        if (candidate == web.object || IsBlackListed(s, candidate)) continue;
        const Value family = CatalogueFamily(s, candidate);
        if (family == kNoone || family == kPickNoFamily) {
            RejectCandidate(s, kzl_Script_WLog, candidate,
                            prefix + "DIAGN: Skip Player Competitor because family:" + fn::string(s, family) + " is: ",
                            draw);
            continue;
        }
        // A valid family is not enough for a competitor: kNoone under this second key rejects it
        // too, a check the other two roles do not make.
        if (kzl::CallScript(s, kzl_Script_MainGetUnitArr, candidate, kPickAggressivenessKey) == kNoone) {
            RejectCandidate(s, kzl_Script_WLog, candidate, prefix + "DIAGN: Player's Competitor has no _Fam: ", draw);
            continue;
        }
        kzl::CallScript(s, kzl_Script_DLog, prefix + "@Picked Comp: " + fn::object_get_name(s, candidate));
        return candidate;
    }
    return std::nullopt;
}

std::optional<Value> PickPrey(kzl::Scope& s, const PlayerWeb& web, const Value& prefix) {
    // There is no size check here: the caller must have ruled out an empty prey list, as
    // ResolveUnitKind does.
    for (int draw = 0; draw < kResolutionDraws; ++draw) {
        const Value candidate = kzl::CallScript(s, kzl_Script_GetRandomListItem, web.prey);
        if (IsBlackListed(s, candidate)) continue;
        const Value family = CatalogueFamily(s, candidate);
        if (family == kNoone || family == kPickNoFamily || family == kPickPondFamily || family == kPickPowerupFamily) {
            RejectCandidate(s, kzl_Script_DLog, candidate,
                            prefix + "DIAGN: Skip Player's Prey because family :" + fn::string(s, family) + " is: ",
                            draw);
            continue;
        }
        return candidate;
    }
    return std::nullopt;
}

}  // namespace

Value DemotePredatorRequest(kzl::Scope& s, const Value& object) {
    if (object != objects::ObjAbstractPred) return object;
    // Sections count from 0: with 5 sections the last is 4, and there a predator request is kept
    // whatever the list holds.
    const Value lastSection = Value(s.Global(var::LevelMaxSections)) - 1;
    if (Value(s.Global(var::LevelSection)) == lastSection) return object;
    const int64_t predators = WebListSize(s, ReadPlayerWeb(s).predators);
    // With 0 predators the request is always demoted, with 1 to 3 Chance decides, and with 4 or
    // more it stays and Chance is not called.
    if (predators == 0 || (predators <= kDemotionMostPredators && Chance(s, kDemotionPercent))) {
        return objects::ObjAbstractComp;
    }
    return object;
}

std::optional<Value> ResolveUnitKind(kzl::Scope& s, const Value& object, const Value& prefix, int attempt) {
    const PlayerWeb web = ReadPlayerWeb(s);
    Value kind = object;
    // Each step tests the result of the one before, so their order matters: a failed predator pick
    // becomes a competitor request on the next line and, if that fails too, a prey request. A
    // concrete object passes through all three unchanged.
    if (kind == objects::ObjAbstractPred) kind = PickPredator(s, web, prefix).value_or(objects::ObjAbstractComp);
    if (kind == objects::ObjAbstractComp) kind = PickCompetitor(s, web, prefix).value_or(objects::ObjAbstractPrey);
    if (kind == objects::ObjAbstractPrey) {
        if (WebListSize(s, web.prey) == 0) {
            if (ResolutionDiagn(s)) {
                kzl::CallScript(s, kzl_Script_ELog, prefix + "DIAGN: Player has no Prey. Nothing to do.");
            }
            return std::nullopt;
        }
        // A failed pick keeps the abstract prey, which the IsAbstractUnit test below turns into no
        // result.
        kind = PickPrey(s, web, prefix).value_or(kind);
    }
    // Runs after the picks, so it covers a species drawn from the web as well as one asked for
    // directly.
    if (web.object == kind) kind = kzl::CallScript(s, kzl_Script_GetAlternativeUnit, kind);
    if (kzl::CallScript(s, kzl_Script_IsAbstractUnit, kind)) {
        if (ResolutionDiagn(s)) {
            kzl::CallScript(s, kzl_Script_WLog, prefix + "DIAGN: Found no unit to place. Nothing to do. Try: ",
                            attempt);
        }
        return std::nullopt;
    }
    return kind;
}
