#include "game/units/board_queries.h"

#include <cmath>
#include <utility>

#include "core/game_code.h"
#include "core/with_iteration.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/food_web.h"
#include "game/units/unit_codes.h"
#include "game/utility/grid_geometry.h"
#include "game/utility/random_helpers.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kNoInstance = -4;
constexpr double kFar = 2147000000;
// Search modes.
constexpr int64_t kPrey = 2;
constexpr int64_t kPredators = 4;
// A candidate this close that is also the nearest so far ends the search.
constexpr int kClose = 48;
// The pond's family; a unit this well watered does not look for it.
constexpr int kPondFamily = 8;
constexpr int kWellWatered = 85;
// The carnivore's look of a power-up and the look for any other player's animal.
constexpr int kCarnivorePowerup = sprites::spr_044_power_up_kind_food;
constexpr int kOtherPowerup = sprites::spr_045_food_power_up_as_seen_by_a_n;

constexpr const char* kBearText =
    "Bear \r\nIt is a large heavyset mammal with thick fur, long-snouted head and a stumpy tail.\r\nAlthough it looks "
    "massive, clumsy, and has short legs, it can run very fast, swim well, and climb trees.\r\nIts color varies from "
    "black to brown.\r\nIt feeds on fruit, fish, and mammals. It uses its long claw to strike while standing up.\r\n"
    "It lives in wooded lands that provide food and cover. It hibernates in its den for five to seven months every "
    "year.";
constexpr const char* kPumaText =
    "Puma or Cougar or Mountain Lion, it is a big cat with a long body, long tail and small head.\r\nIts color "
    "varies from red to brown yellow.\r\nIts diet consists of deer and other large mammals. It hunts at night and "
    "often travels widely in search of food. It leaps on its prey from trees or cliffs.\r\nIt can be found "
    "throughout the American West, in mountains, deserts, tropical forests, and swamps.";

// Whether the candidate (self of c) is passed over; me is the searching unit (other of c).
bool SkipPredator(kzl::Scope& c, kzl::Scope& me) {
    if (c.Self(var::_UState) == unit::kSleep || Value(c.Self(var::_SignalNPCAtNest))) return true;
    // A flyer mostly ignores predators that cannot fly.
    return kzl::CallScript(c, kzl_Script_Chance, 85) && !unit::HasBit(c.Self(var::_Cat), unit::kFlyer) &&
           unit::HasBit(me.Self(var::_Cat), unit::kFlyer);
}

bool SkipPrey(kzl::Scope& c, kzl::Scope& me) {
    const Value cat = c.Self(var::_Cat);
    const bool asleep = c.Self(var::_UState) == unit::kSleep;
    if (unit::HasBit(cat, unit::kImmobileFood) && asleep) return true;
    if (unit::HasBit(cat, unit::kFlyer) && !asleep && !unit::HasBit(me.Self(var::_Cat), unit::kFlyer)) return true;
    if (Value(c.Self(var::_SignalNPCAtNest))) return true;
    return c.Self(var::_Fam) == kPondFamily && me.Self(var::_VitalHydration) > kWellWatered;
}

}  // namespace

// Instances of the target are visited in the runner's order; only a strictly nearer one replaces the best, so of
// two at the same distance the first wins. A preferred object is taken at once when met.
TaggedValue& kzl_Script_GetNearestUnitInstance(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetNearestUnitInstance");
    const Value target = Argument(argc, args, 0);
    const int64_t mode = static_cast<int64_t>(std::trunc(Argument(argc, args, 1).Real()));
    const Value preferred = Argument(argc, args, 2);
    const Value range = Argument(argc, args, 3);
    if (mode != kPrey && mode != kPredators) return Return(result, kNoInstance);
    Value nearest = kNoInstance;
    Value best = kFar;
    const Value meObject = s.Var(builtin_var::object_index);
    const Value meId = s.Var(builtin_var::id);
    CInstance* withSelf = s.self;
    CInstance* withOther = s.other;
    WithIterator it;
    if (With_Begin(&it, &withSelf, &withOther, Value_GetInt32(target.Raw())) > 0) {
        do {
            kzl::Scope c(withSelf, withOther, "kzl_Script_GetNearestUnitInstance");
            if (c.Var(builtin_var::object_index) == meObject) continue;
            const Value d = kzl::CallScript(c, kzl_Script_DistanceToObject, meId, range, range);
            if (d > range) continue;
            const bool predators = mode == kPredators;
            const Value related = predators ? kzl::CallScript(c, kzl_Script_IsMyPrey, meObject, 1)
                                            : kzl::CallScript(c, kzl_Script_IsMyPred, meObject, 1);
            if (!related) continue;
            if (predators ? SkipPredator(c, s) : SkipPrey(c, s)) continue;
            if (c.Var(builtin_var::object_index) == preferred) {
                nearest = c.Var(builtin_var::id);
                break;
            }
            if (d < best) {
                nearest = c.Var(builtin_var::id);
                best = d;
                // For predators a preferred object keeps the search going.
                if (!(d > kClose) && (!predators || preferred == kNoInstance)) break;
            }
        } while (With_Next(&it, &withSelf));
    }
    With_End(&it, &withSelf, &withOther);
    return Return(result, nearest);
}

// Down, up, right, left, y growing downwards; the stage's last column and row are left out.
TaggedValue& kzl_Script_GetFreeGridCelXY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetFreeGridCelXY");
    const Value cx = Argument(argc, args, 0);
    const Value cy = Argument(argc, args, 1);
    Value cell;
    kzl::SetElement(cell, 0, unit::kNotSet);
    kzl::SetElement(cell, 1, unit::kNotSet);
    constexpr std::pair<int, int> kNeighbours[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const auto& [ox, oy] : kNeighbours) {
        const Value nx = cx + ox;
        const Value px = nx * unit::kCell;
        if (!(s.Global(var::StageLeft) <= px && px <= Value(s.Global(var::StageRight)) - unit::kCell)) continue;
        const Value ny = cy + oy;
        const Value py = ny * unit::kCell;
        if (!(s.Global(var::StageTop) <= py && py <= Value(s.Global(var::StageBottom)) - unit::kCell)) continue;
        if (fn::ds_grid_get(s, s.Global(var::BlockGrid), nx, ny) != 1) {
            kzl::SetElement(cell, 0, nx);
            kzl::SetElement(cell, 1, ny);
            break;
        }
    }
    return Return(result, cell);
}

// A unit on a cell takes that cell as its short target.
TaggedValue& kzl_Script_GetUnitSnapped(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetUnitSnapped");
    if (!fn::place_snapped(s, unit::kCell, unit::kCell)) return Return(result, 0);
    s.Self(var::_STargetX) = s.Var(builtin_var::x);
    s.Self(var::_STargetY) = s.Var(builtin_var::y);
    return Return(result, 1);
}

// IR draws a whole step from the low bound, so a spread below 0.5 always gives 1 - AIDiversity.
TaggedValue& kzl_Script_GetAIDiversityRatio(CInstance* self, CInstance* other, TaggedValue& result, int,
                                            TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_GetAIDiversityRatio");
    const Value diversity = s.Global(var::AIDiversity);
    if (!(diversity > 0)) return Return(result, 1);
    return Return(result, kzl::CallScript(s, kzl_Script_IR, Value(1) - diversity, Value(1) + diversity));
}

TaggedValue& kzl_Script_GetPowerupSprite(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetPowerupSprite");
    const Value sprite = Argument(argc, args, 0);
    if (fn::sprite_exists(s, sprite) && sprite == kCarnivorePowerup &&
        !kzl::CallScript(s, kzl_Script_IsCarnivore, s.Global(var::PlayerInst))) {
        return Return(result, kOtherPowerup);
    }
    return Return(result, sprite);
}

// Any object without a text is logged as an error whatever Diagn says.
TaggedValue& kzl_Script_GetUnitPortrait(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetUnitPortrait");
    const Value object = Argument(argc, args, 0);
    Value text = "";
    if (object == objects::ObjBear) {
        text = kBearText;
    } else if (object == objects::ObjPuma) {
        text = kPumaText;
    } else {
        kzl::CallScript(s, kzl_Script_ELog, "@GetUnitPortrait() Unit Object Id not found: ", object);
    }
    return Return(result, text);
}
