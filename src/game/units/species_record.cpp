/*
 * Fills the acting unit's variables from script arguments, one setter for each group of its
 * record. The setters share no state but the unit itself and the level's globals. Two orders
 * matter: the vitals setter reads the tag for its message, so the identity setter belongs before
 * it, and the image setter counts the frames of the unit's current sprite for a still, so the
 * sprite must be set by then.
 */
#include "game/units/species_record.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/units/unit_predicates.h"
#include "game/units/vitals.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/random_helpers.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// Exclusive bound: families 0 to 22 pass the check in SetUnitId.
constexpr int kFamilyCount = 23;
constexpr int64_t kCategoryLimit = 0x40000;
// The longest inactive period, in steps.
constexpr double kLongestPeriod = 2147000000;
// No tint: the sprite's own colours.
constexpr double kNoTint = 16777215;

// The twelve frame variables in the order of SetUnitImageStyle's arguments 1 to 12.
constexpr var::Slot kFrameSlots[] = {
    var::_ImageRestStart,   var::_ImageRestEnd, var::_ImageMoveStart, var::_ImageMoveEnd,
    var::_ImageSleepStart,  var::_ImageSleepEnd, var::_ImageAttackStart, var::_ImageAttackEnd,
    var::_ImageUpStart,     var::_ImageUpEnd,   var::_ImageDnStart,     var::_ImageDnEnd,
};
// The frames compared with the first resting frame to tell an animated unit: the attack frames take no part.
constexpr var::Slot kAnimatedSlots[] = {
    var::_ImageRestEnd,    var::_ImageMoveStart, var::_ImageMoveEnd, var::_ImageSleepStart, var::_ImageSleepEnd,
    var::_ImageUpStart,    var::_ImageUpEnd,     var::_ImageDnStart, var::_ImageDnEnd,
};

// A period given in seconds, in whole steps of the room.
Value PeriodInSteps(kzl::Scope& s, const Value& seconds) {
    // The clamp comes before the rounding, and both limits are whole, so rounding cannot leave the
    // range. At a room speed of 50, 1.3 seconds give 65 steps and -1 second gives 0.
    return fn::round(s, fn::clamp(s, seconds * s.Var(builtin_var::room_speed), 0, kLongestPeriod));
}

// A figure of the NPC that must lie within 0 to 100: logged whatever Diagn is, and replaced.
void CheckNpcFigure(kzl::Scope& s, var::Slot slot, const char* name, int replacement) {
    const Value figure = s.Self(slot);
    if (!(figure < 0 || figure > 100)) return;
    kzl::CallScript(s, kzl_Script_ELog, Value(" Diagn: @SetUnitIntel() Incorrect: ") + "DIAGNOSTICS: " + name +
                                            " assignment: " + fn::string(s, figure));
    s.Self(slot) = replacement;
}

}  // namespace

// All four arguments are stored before any check, and the checks do no more than log, so a value
// that draws a warning still stays in the unit.
TaggedValue& kzl_Script_SetUnitId(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitId");
    s.Self(var::_Tag) = Argument(argc, args, 0);
    s.Self(var::_Spec) = Argument(argc, args, 1);
    s.Self(var::_Fam) = Argument(argc, args, 2);
    s.Self(var::_Cat) = Argument(argc, args, 3);
    if (!Value(s.Global(var::Diagn))) return Return(result, 0);
    const Value prefix = "@SetUnitId() ";
    const Value tag = s.Self(var::_Tag);
    if (!fn::is_string(s, tag)) {
        kzl::CallScript(s, kzl_Script_WLog, Value("DIAGN: ") + prefix + "Incorrect _Tag assignment: " + fn::string(s, tag));
    }
    const Value spec = s.Self(var::_Spec);
    if (!fn::sprite_exists(s, spec)) {
        kzl::CallScript(s, kzl_Script_WLog,
                        Value("Diagn: ") + prefix + "Species Sprite does not exist " + fn::string(s, spec));
    }
    // The bounds are whole numbers: a fraction is dropped before the comparison.
    const Value family = s.Self(var::_Fam);
    if (family.Int64() < 0 || family.Int64() >= kFamilyCount) {
        kzl::CallScript(s, kzl_Script_WLog,
                        Value("Diagn: ") + prefix + "Incorrect Family assignment: " + fn::string(s, family));
    }
    const Value category = s.Self(var::_Cat);
    if (category.Int64() < 0 || category.Int64() >= kCategoryLimit) {
        kzl::CallScript(s, kzl_Script_WLog,
                        Value("Diagn: ") + prefix + "Incorrect Cat assignment: " + fn::string(s, category));
    }
    return Return(result, 0);
}

// The speed is corrected silently, while reaction and endurance go through CheckNpcFigure, which
// logs and substitutes a default. One speed argument fills both axes.
TaggedValue& kzl_Script_SetUnitIntel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitIntel");
    s.Self(var::_Vision) = Argument(argc, args, 0);
    s.Self(var::_XSpeed) = Argument(argc, args, 1);
    s.Self(var::_YSpeed) = Argument(argc, args, 1);
    s.Self(var::_NPCReaction) = Argument(argc, args, 2);
    s.Self(var::_NPCEndurance) = Argument(argc, args, 3);
    s.Self(var::_NPCEnableDiag) = Argument(argc, args, 4);
    s.Self(var::_ScorePart) = Argument(argc, args, 5);
    s.Self(var::_ScoreMax) = Argument(argc, args, 6);
    s.Self(var::_XSpeed) = fn::clamp(s, s.Self(var::_XSpeed), 0, 32);
    s.Self(var::_YSpeed) = fn::clamp(s, s.Self(var::_YSpeed), 0, 32);
    CheckNpcFigure(s, var::_NPCReaction, "_NPCReaction", 2);
    CheckNpcFigure(s, var::_NPCEndurance, "_NPCEndurance", 10);
    // Asked after the clamp, so that the answer rests on the final speeds: an argument of -1 is 0
    // by now, and the unit gets _Sense 0 instead of 3.
    const Value immovable = kzl::CallScript(s, kzl_Script_IsImmovable, s.Var(builtin_var::id));
    s.Self(var::_Sense) = kzl::CallScript(s, kzl_Script_Iff, immovable, 0, 3);
    return Return(result, 0);
}

TaggedValue& kzl_Script_SetUnitCounters(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitCounters");
    // An argument of 0 becomes 1 and 99 becomes 30. A fraction is not rounded here, unlike the two
    // periods.
    s.Self(var::_UnitPerSectionMax) = fn::clamp(s, Argument(argc, args, 0), 1, 30);
    s.Self(var::_PredInactiveMax) = PeriodInSteps(s, Argument(argc, args, 1));
    s.Self(var::_PreyInactiveMax) = PeriodInSteps(s, Argument(argc, args, 2));
    return Return(result, 0);
}

// The rates are fixed here: a later change of the level's base rates does not reach the unit.
TaggedValue& kzl_Script_SetUnitVitals(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitVitals");
    // Arguments 0 to 2 are factors on the level's rates: a base of 0.5 with a factor of 2 stores
    // 1.
    s.Self(var::_VitalRateHealthGain) = s.Global(var::HealthGainRate) * Argument(argc, args, 0);
    s.Self(var::_VitalRateFoodLoss) = s.Global(var::FoodLossRate) * Argument(argc, args, 1);
    s.Self(var::_VitalRateHydrationLoss) = s.Global(var::HydrationLossRate) * Argument(argc, args, 2);
    s.Self(var::_HPAttack) = Argument(argc, args, 3);
    s.Self(var::_HPDefense) = Argument(argc, args, 4);
    s.Self(var::_HPXpFactor) = Argument(argc, args, 5);
    s.Self(var::_AggressivePerc) = Argument(argc, args, 6);
    // An excess percentage is logged but kept, so 120 stays 120. This check waits for Diagn,
    // unlike the ones in SetUnitIntel.
    if (Value(s.Global(var::Diagn)) && s.Self(var::_AggressivePerc) > 100) {
        kzl::CallScript(s, kzl_Script_ELog,
                        Value("DIAGN: _AggressivePerc Invalid for: ") + fn::string(s, s.Self(var::_Tag)));
    }
    kzl::CallScript(s, kzl_Script_SetUnitHealth, 100);
    kzl::CallScript(s, kzl_Script_SetUnitFood, 100);
    kzl::CallScript(s, kzl_Script_SetUnitHydration, 100);
    return Return(result, 0);
}

// Style 0 copies the frames from the arguments, style 1 freezes the unit on one frame of its
// sprite, and another style keeps the frames already stored. The part after the branches runs for
// all of them and judges the frames as they then stand.
TaggedValue& kzl_Script_SetUnitImageStyle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitImageStyle");
    s.Self(var::_ImageStyle) = Argument(argc, args, 0);
    s.Self(var::_ShadowScale) = Argument(argc, args, 14);
    const Value style = s.Self(var::_ImageStyle);
    if (style == 0) {
        for (int i = 0; i < 12; ++i) s.Self(kFrameSlots[i]) = Argument(argc, args, i + 1);
        s.Self(var::_ImageSpeed) = Argument(argc, args, 13);
    } else if (style == 1) {
        const Value frames = s.Var(builtin_var::image_number);
        Value frame = 0;
        // The upper bound is inclusive, so a sprite of 5 frames yields 0 to 4. With one frame or
        // none the draw is skipped and frame 0 stays.
        if (frames > 1) frame = kzl::CallScript(s, kzl_Script_IR, 0, frames - 1);
        for (var::Slot slot : kFrameSlots) s.Self(slot) = frame;
        s.Self(var::_ImageSpeed) = 0;
    }
    const Value restStart = s.Self(var::_ImageRestStart);
    bool animated = false;
    for (var::Slot slot : kAnimatedSlots) {
        // One difference settles it. With all other frames at 2, attack frames of -1 and 7 leave
        // the unit unanimated, but an _ImageDnEnd of 3 makes it animated.
        if (restStart != s.Self(slot)) {
            animated = true;
            break;
        }
    }
    s.Self(var::_ImageAnimated) = animated;
    // The current range and the shown frame return to rest, even when the style left the frames
    // alone.
    s.Self(var::_ImageIndexStart) = restStart;
    s.Self(var::_ImageIndexEnd) = s.Self(var::_ImageRestEnd);
    s.SetVar(builtin_var::image_index, restStart);
    return Return(result, 0);
}

TaggedValue& kzl_Script_SetUnitInactiveCount(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitInactiveCount");
    // A tie rounds to the even neighbour, so 54.5 becomes 54.
    s.Self(var::_InactiveCountStart) = fn::round(s, Argument(argc, args, 0));
    s.Self(var::_InactiveCount) = s.Self(var::_InactiveCountStart);
    s.Self(var::_InactiveType) = Argument(argc, args, 1);
    s.Self(var::_InactiveAnim) = Argument(argc, args, 2);
    return Return(result, 0);
}

// Each call starts from no tint, so a unit that calls it again may lose or change its tint. Without a colour
// nothing is drawn from the generator.
TaggedValue& kzl_Script_SetUnitBlend(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitBlend");
    const Value percent = fn::clamp(s, Argument(argc, args, 0), 0, 100);
    s.Self(var::_ImageBlend) = kNoTint;
    if (argc >= 2 && kzl::CallScript(s, kzl_Script_Chance, percent)) {
        // Index 0 holds the percentage, so the draw starts at 1: with two colours it gives 1 or 2.
        const int64_t pick = kzl::CallScript(s, kzl_Script_IR, 1, argc - 1).Int64();
        s.Self(var::_ImageBlend) = Argument(argc, args, static_cast<int>(pick));
    }
    return Return(result, s.Self(var::_ImageBlend));
}

// The choice follows the level's own percentage, not a draw, so every unit of a level given the same arguments
// takes the same colour: the level's percentage falls into one of n - 1 equal bands below the tint level.
TaggedValue& kzl_Script_SetUnitBlendLevel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_SetUnitBlendLevel");
    s.Self(var::_ImageBlend) = kNoTint;
    if (argc < 2) return Return(result, s.Self(var::_ImageBlend));
    const Value level = fn::clamp(s, Argument(argc, args, 0), 0, 100);
    const Value percent = s.Global(var::LevelRandomPercent);
    // A level of at least argc keeps the band below at 1 or more; level 2 with two colours gives
    // no tint. A percentage equal to the level is already outside.
    if (level < argc || percent >= level) return Return(result, s.Self(var::_ImageBlend));
    // Whole-number division: level 40 with two colours gives bands of 20, so percentages up to 20
    // take the first colour and 21 to 39 the second.
    const int64_t band = level.Int64() / (argc - 1);
    for (int i = 1; i < argc; ++i) {
        // Each band includes its upper edge. A remainder of the division lies above the last edge
        // and keeps no tint: level 50 with three colours has edges 16, 32 and 48, so 49 stays
        // untinted.
        if (percent > static_cast<double>(i * band)) continue;
        s.Self(var::_ImageBlend) = Argument(argc, args, i);
        break;
    }
    return Return(result, s.Self(var::_ImageBlend));
}
