/*
 * Fills in parts of a unit's species record that would otherwise be repeated from one species to
 * the next. Most steps write to the unit in the scope they are given, directly or through a
 * script; the sandy coat and the section limit only return a value, which the caller has to store.
 * No step calls another.
 */
#include "game/species/record_steps.h"

#include <cstdint>

#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_stats.h"

using kzl::Value;

// The unit states go over as whole numbers, as a record writes them.
void Record_RestMoveRestSleep(kzl::Scope& s, int firstRest, int move, int secondRest, const Value& sleep) {
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), firstRest, Value::Int64(unit::kMove),
                    move, Value::Int64(unit::kRest), secondRest, Value::Int64(unit::kSleep), sleep);
}

void Record_RestMoveRestMoveSleep(kzl::Scope& s, int firstRest, int firstMove, int secondRest, int secondMove,
                                  const Value& sleep) {
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, Value::Int64(unit::kRest), firstRest, Value::Int64(unit::kMove),
                    firstMove, Value::Int64(unit::kRest), secondRest, Value::Int64(unit::kMove), secondMove,
                    Value::Int64(unit::kSleep), sleep);
}

void Record_PairedFrames(kzl::Scope& s, double imageSpeed, double shadowScale) {
    // The first 0 is the style, the second is frame 0, where the rest pair begins.
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, imageSpeed, shadowScale);
}

void Record_TakeListedSprite(kzl::Scope& s) {
    // This comes first because the two lines below copy `_Spec`.
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
}

Value Record_SandyCoat(kzl::Scope& s) { return fn::make_colour_rgb(s, 220, 190, 165); }

void Record_GrabOffsets(kzl::Scope& s, int share) {
    s.Self(var::_NPCGrabOffsetX) = 0;
    // A box from 100 to 140 with share 4 gives an offset of 10.
    s.Self(var::_NPCGrabOffsetY) = kzl::Div(s.Var(builtin_var::bbox_bottom) - s.Var(builtin_var::bbox_top), share);
}

void Record_MarkKept(kzl::Scope& s) {
    constexpr int64_t kKeptAnimalBit = 0x2000;
    // The OR keeps the category's other bits, so 0x5 becomes 0x2005; a plain assignment to `_Cat`
    // afterwards would lose the mark.
    s.Self(var::_Cat) = Value::Int64(Value(s.Self(var::_Cat)).Int64() | kKeptAnimalBit);
}

Value Record_SectionLimitOfMode(kzl::Scope& s, std::span<const SectionLimitOfMode> limits, const Value& n) {
    const Value mode = s.Global(var::CfgMode);
    for (const SectionLimitOfMode& limit : limits) {
        // The first row of the mode decides. With mostOnBoard 10 and perSection 3, n = 10 still
        // gives 3 and n = 11 gives 1.
        if (mode == limit.mode) return n > limit.mostOnBoard ? 1 : limit.perSection;
    }
    return 1;
}
