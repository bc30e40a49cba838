/*
 * Keeps the player's stock of power-ups in ObjInvToken instances, whose own variables hold the
 * spec, kind, count and duration, so the instances in the room are the inventory itself. Adding
 * runs with the collected unit as self and finds its token by walking those instances. Consuming
 * runs with the token as self and enters the player's animal through WithEach, where ApplyToken
 * changes its vitals or its timer array. The two scripts meet in the token's count, and
 * _TokenTimeout feeds both alarms they set.
 */
#include "game/hud/inventory_tokens.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/shell/game_log.h"
#include "game/units/unit_member.h"
#include "game/units/vitals.h"
#include "game/utility/sound_channels.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Member;
using kzl::Return;
using kzl::Value;

namespace {

// The kinds of power-up a token holds.
constexpr int kHealthToken = 0;
constexpr int kFoodToken = 1;
constexpr int kWaterToken = 2;
constexpr int kSupremeToken = 7;

constexpr int kMostTokenUses = 9;
// Upper bound of the clamp when a use is counted down; it lies far above 9, so there only the
// floor of 0 matters.
constexpr double kMostTokenCount = 2147000000;
constexpr int kVitalGainPerUse = 100;
// Indices into the token's alarm array: alarm 0 makes the token usable again, alarm 1 ends its
// flash.
constexpr int kAlarmCoolDown = 0;
constexpr int kAlarmFlash = 1;
// New tokens start outside the view; their own drawing moves them to their slot.
constexpr int kNewTokenPlace = -100;
constexpr int kSparkleX = 10;
constexpr int kSparkleY = 8;
constexpr int kSparkleSteps = 5;

// The setter is given the new value, not the gain, and limiting it is left to the setter: a vital
// at 40 is passed on as 140 and ends at 100.
void GainFromToken(kzl::Scope& animal, var::Slot vital, CompiledScript setter) {
    kzl::CallScript(animal, setter, Value(animal.Self(vital)) + kVitalGainPerUse);
}

// The kind's effect on the player's animal; false when a timed kind is refused because its timer still runs.
bool ApplyToken(kzl::Scope& animal, const Value& kind, const Value& duration) {
    if (kind == kHealthToken) {
        GainFromToken(animal, var::_VitalHealth, kzl_Script_SetUnitHealth);
    } else if (kind == kFoodToken) {
        GainFromToken(animal, var::_VitalFood, kzl_Script_SetUnitFood);
    } else if (kind == kWaterToken) {
        GainFromToken(animal, var::_VitalHydration, kzl_Script_SetUnitHydration);
    } else {
        const auto timer = static_cast<int32_t>(kind.Int64());
        // A timed kind's number is also its index in the timer array. The test comes before any
        // write, so a refused Supreme leaves the vitals alone too.
        if (kzl::Element(animal.Self(var::_PlayerPowerupCountArr), timer) > 0) return false;
        animal.Self(var::_PlayerPowerupCountArr).SetElement(timer, duration);
        if (kind == kSupremeToken) {
            GainFromToken(animal, var::_VitalHealth, kzl_Script_SetUnitHealth);
            GainFromToken(animal, var::_VitalFood, kzl_Script_SetUnitFood);
            GainFromToken(animal, var::_VitalHydration, kzl_Script_SetUnitHydration);
        }
    }
    return true;
}

// Guards ApplyToken, which takes any kind other than the three instant ones as an array index: 7
// passes, 9 does not.
bool IsKnownKind(const Value& kind) {
    for (int known = kHealthToken; known <= kSupremeToken; ++known) {
        if (kind == known) return true;
    }
    return false;
}

}  // namespace

// The tenth power-up of a spec is lost: the count stays at 9, yet the unit goes, the token flashes and the sound
// plays.
TaggedValue& kzl_Script_InventoryAddToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    static constexpr const char* kName = "kzl_Script_InventoryAddToken";
    kzl::Scope s(self, other, kName);
    Return(result, 0);
    const Value spec = Argument(argc, args, 0);
    const Value kind = Argument(argc, args, 1);
    const Value duration = Argument(argc, args, 2);
    const Value colour = Argument(argc, args, 3);
    Value token = kNoone;
    WithEach(s, objects::ObjInvToken, kName, [&](kzl::Scope& t) {
        // The first token of the spec wins; once it is found, the walk passes over the rest.
        if (token != kNoone || Value(t.Self(var::_TokenSpec)) != spec) return;
        token = t.Var(builtin_var::id);
        t.Self(var::_TokenCount) = fn::clamp(t, Value(t.Self(var::_TokenCount)) + 1, 0, kMostTokenUses);
    });
    // Must be settled before token is overwritten with the new instance's id.
    const bool created = token == kNoone;
    if (created) token = kzl::CallScript(s, kzl_Script_instance_create, kNewTokenPlace, kNewTokenPlace,
                                         objects::ObjInvToken);
    WithEach(s, token, kName, [&](kzl::Scope& t) {
        // Written once, so later pick-ups of the spec keep the first one's kind, duration and
        // colour. The count is not set here, as a new token already starts at 1.
        if (created) {
            t.Self(var::_TokenSpec) = spec;
            t.Self(var::_TokenIndex) = kind;
            t.Self(var::_TokenDuration) = duration;
            t.Self(var::_TokenColor) = colour;
        }
        // Each pick-up sets the alarm anew, so one during a flash makes it last the full timeout
        // from then on.
        t.SetVar(builtin_var::alarm, t.Self(var::_TokenTimeout), kAlarmFlash);
        t.Self(var::_TokenFlashing) = 1;
        t.Self(var::_TokenAlpha) = 1;
    });
    kzl::CallScript(s, kzl_Script_PlaySoundHi, sounds::snd_20_inventory_token_picked_u, 0, 1);
    fn::instance_destroy(s);
    return result;
}

// Without the player's animal a use does nothing, as while the animal is doomed: there is no one to apply it to.
TaggedValue& kzl_Script_InventoryConsumeToken(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args) {
    static constexpr const char* kName = "kzl_Script_InventoryConsumeToken";
    kzl::Scope s(self, other, kName);
    Return(result, 0);
    const Value kind = Argument(argc, args, 0);
    if (s.Self(var::_TokenCount) == 0) return result;
    const Value player = s.Global(var::PlayerInst);
    if (!fn::instance_exists(s, player)) return result;
    if (Member(player, var::_PlayerIsDoomed)) return result;
    if (s.Self(var::_TokenConsumeEnable) == 0) return result;
    s.Self(var::_TokenConsumeEnable) = 0;
    // Goes with the cleared flag above: without this alarm nothing here would make the token
    // usable again.
    s.SetVar(builtin_var::alarm, s.Self(var::_TokenTimeout), kAlarmCoolDown);
    const Value duration = s.Self(var::_TokenDuration);
    if (s.Self(var::_TokenCount) > 0) {
        if (IsKnownKind(kind)) {
            bool applied = true;
            WithEach(s, player, kName, [&](kzl::Scope& animal) { applied = ApplyToken(animal, kind, duration); });
            // Leaves before the sparkle, the countdown and the sound, so a refused use is not
            // spent.
            if (!applied) return result;
        } else if (Value(s.Global(var::Diagn))) {
            kzl::CallScript(s, kzl_Script_ELog, "Diagn: Token Spec Type Not Found: ", kind);
        }
    }
    s.Global(var::SparkleCountdown) = kSparkleSteps;
    kzl::CallScript(s, kzl_Script_instance_create, s.Var(builtin_var::x) + kSparkleX, s.Var(builtin_var::y) + kSparkleY,
                    objects::ObjSparkle);
    if (s.Self(var::_TokenCount) > 0) {
        s.Self(var::_TokenCount) = fn::clamp(s, Value(s.Self(var::_TokenCount)) - 1, 0, kMostTokenCount);
    }
    // A spent timed token stays at count 0, where the next pick-up of its spec finds it and counts
    // it up again.
    if (s.Self(var::_TokenCount) == 0 && s.Self(var::_TokenDuration) == 0) fn::instance_destroy(s);
    kzl::CallScript(s, kzl_Script_PlaySoundHi, sounds::snd_32_inventory_token_used, 0, 1);
    return result;
}
