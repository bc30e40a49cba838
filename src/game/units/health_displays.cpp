#include "game/units/health_displays.h"

#include <cstdint>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/named_colours.h"
#include "game/units/unit_codes.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/with_each.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kNoBarColour = -4;

// A unit's bar: 40 x 5, 6 pixels left of and above the bounding box (38 above a sprite taller than a cell), dark
// grey behind, black round it. The player's animal's bar sits 4 right and one bar height lower, in a brown frame.
constexpr int kBarWidth = 40;
constexpr int kBarHeight = 5;
constexpr int kBarMargin = 6;
constexpr int kTallSpriteMargin = 38;
constexpr int kPlayerBarShift = 4;
constexpr int kBarBack = 4210752;
constexpr int kBarBorder = 0;
constexpr double kBarAlpha = 0.9;
constexpr int kBlinkColour = 65535;  // yellow, every other second while the vital is low

// The player's animal nearer than this on both axes brings up an NPC's bar.
constexpr int kNearby = 48;
// Bits of _Cat that never show a bar, besides the immobile food sources.
constexpr int64_t kNoBarCategory = 0x2;
// The transition alarm of a unit, -1 while it does not run.
constexpr int kTransitionAlarm = 11;

// Vital levels: a bar shows below kWounded; a low vital (at or below kLowBar) blinks on a filled background; the
// player's bar turns to food or water below kLowPlayerVital.
constexpr int kWounded = 50;
constexpr int kLowBar = 20;
constexpr int kLowPlayerVital = 20;

// The lower half of DrawHP works from its minimum colour darkened by this percentage.
constexpr int kLowerHalfShade = -35;

bool ShowsBar(kzl::Scope& s) {
    if (s.Self(var::_MouseOverCount) > s.Var(builtin_var::room_speed)) return true;
    const Value health = s.Self(var::_VitalHealth);
    if (Value(s.Self(var::_UnitType)).Int64() == unit::kPlayerKind) {
        return (Value(1) < health && health < kWounded) || s.Self(var::_VitalFood) < kLowPlayerVital ||
               s.Self(var::_VitalHydration) < kLowPlayerVital;
    }
    bool show = false;
    const Value ux = s.Var(builtin_var::x);
    const Value uy = s.Var(builtin_var::y);
    WithEach(s, Value(s.Global(var::PlayerInst)), "kzl_Script_DisplayNPCHPs", [&](kzl::Scope& p) {
        if (fn::abs(p, p.Var(builtin_var::x) - ux) < kNearby && fn::abs(p, p.Var(builtin_var::y) - uy) < kNearby) {
            show = true;
        }
    });
    return show || (Value(0.999) < health && health < kWounded);
}

}  // namespace

TaggedValue& kzl_Script_DisplayNPCHPs(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DisplayNPCHPs");
    Return(result, 0);
    if (!ShowsBar(s)) return result;
    const Value cat = s.Self(var::_Cat);
    if (unit::HasBit(cat, unit::kImmobileFood) || unit::HasBit(cat, kNoBarCategory) ||
        Value(s.Self(var::_SignalNPCAtNest)) || s.Var(builtin_var::alarm, kTransitionAlarm) != -1) {
        return result;
    }
    Value x = fn::round(s, s.Var(builtin_var::bbox_left)) - kBarMargin;
    Value y = fn::round(s, s.Var(builtin_var::bbox_top)) -
              (s.Var(builtin_var::sprite_height) <= unit::kCell ? kBarMargin : kTallSpriteMargin);
    Value border = kBarBorder;
    Value value = s.Self(var::_VitalHealth);
    Value colour = s.Global(var::HealthColor);
    if (Value(s.Self(var::_UnitType)).Int64() == unit::kPlayerKind) {
        x += kPlayerBarShift;
        y += kBarHeight;
        border = fn::make_colour_rgb(s, 100, 95, 8);
        // Food or water instead of health when it is low and not the highest of the three; food first.
        const Value health = s.Self(var::_VitalHealth);
        const Value food = s.Self(var::_VitalFood);
        const Value water = s.Self(var::_VitalHydration);
        if (food < kLowPlayerVital && (food < health || food < water)) {
            value = food;
            colour = s.Global(var::FoodColor);
        } else if (water < kLowPlayerVital && (water < health || water < food)) {
            value = water;
            colour = s.Global(var::HydrationColor);
        }
    }
    const Value blink = kzl::CallScript(
        s, kzl_Script_IsEven, unit::WholeDiv(s.Global(var::HeartBeat), s.Var(builtin_var::room_speed)));
    Value outline = 1;
    if (value <= kLowBar) {
        colour = kzl::CallScript(s, kzl_Script_Iff, blink, colour, kBlinkColour);
        outline = 0;
    }
    const Value fill = fn::round(s, Value(kBarWidth) * value / 100);
    kzl::CallScript(s, kzl_Script_DrawHealthBar, x, y, kBarWidth, kBarHeight, fill, 0, colour, kBarBack, border,
                    kBarAlpha, outline);
    return result;
}

// The fill is inset by a pixel from the top, bottom and left. A tick spacing below one pixel draws no ticks (it
// would never get past the first).
TaggedValue& kzl_Script_DrawHealthBar(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawHealthBar");
    Return(result, 0);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const Value w = Argument(argc, args, 2);
    const Value h = Argument(argc, args, 3);
    const Value fill = Argument(argc, args, 4);
    const Value sections = Argument(argc, args, 5);
    Value bar = Argument(argc, args, 6);
    const Value back = Argument(argc, args, 7);
    const Value border = Argument(argc, args, 8);
    const Value alpha = Argument(argc, args, 9);
    const Value outline = Argument(argc, args, 10);
    if (back != kNoBarColour) {
        fn::draw_set_alpha(s, alpha);
        fn::draw_set_colour(s, back);
        fn::draw_rectangle(s, x, y, x + w, y + h, outline);
    }
    if (border != kNoBarColour && border != back) {
        fn::draw_set_colour(s, border);
        fn::draw_rectangle(s, x, y, x + w, y + h, true);
    }
    fn::draw_set_alpha(s, alpha);
    if (bar == kNoBarColour) bar = 0;
    fn::draw_set_colour(s, bar);
    fn::draw_rectangle(s, x + 1, y + 1, x + fill - 1, y + h - 1, false);
    if (sections > 0) {
        fn::draw_set_alpha(s, fn::clamp(s, alpha - 0.2, 0, 1));
        fn::draw_set_colour(s, back);
        const Value step = fn::round(s, w / sections);
        if (step >= 1) {
            const Value end = fn::ceil(s, fill) - 1;
            for (Value i = 0; i < end; i += step) fn::draw_line(s, x + i + step, y, x + i + step, y + h);
        }
    }
    fn::draw_set_alpha(s, 1);
    return result;
}

// The frame's rings lie outside the bar, the outermost first: the outermost and innermost in the outer colour,
// those between in the inner one. The two halves of the bar overlap by a pixel.
TaggedValue& kzl_Script_DrawHP(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawHP");
    Return(result, 0);
    const Value outer = Argument(argc, args, 0);
    const Value inner = Argument(argc, args, 1);
    const Value back = Argument(argc, args, 2);
    Value minimum = Argument(argc, args, 3);
    const Value maximum = Argument(argc, args, 4);
    const Value x = Argument(argc, args, 5);
    const Value y = Argument(argc, args, 6);
    const Value w = Argument(argc, args, 7);
    const Value h = Argument(argc, args, 8);
    const Value b = Argument(argc, args, 9);
    const Value amount = Argument(argc, args, 10);
    const bool showBack = back != kNoBarColour;
    if (b != 1) {
        for (Value i = 0; i < b; i += 1) {
            const Value d = i - b;
            fn::draw_set_colour(s, i == 0 || i == b - 1 ? outer : inner);
            fn::draw_rectangle(s, x + d, y + d, x + w - d, y + h - d, true);
        }
    } else {
        fn::draw_set_colour(s, outer);
        fn::draw_rectangle(s, x - 1, y - 1, x + w + 1, y + h + 1, true);
    }
    fn::draw_healthbar(s, x, y, x + w, y + h / 2 + 1, amount, back, minimum, maximum, 0, showBack, 0);
    minimum = kzl::CallScript(s, kzl_Script_DrawSetColorExt, minimum, kLowerHalfShade);
    fn::draw_healthbar(s, x, y + h / 2, x + w, y + h, amount, back, minimum, maximum, 0, showBack, 0);
    return result;
}

// Only the first instance of the argument is looked at, and it passes only if its type is both an NPC's and the
// player's: no unit does, so the box never shows.
TaggedValue& kzl_Script_DisplayUnitHPStats(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayUnitHPStats");
    Return(result, 0);
    Value text = "";
    bool first = true;
    WithEach(s, Argument(argc, args, 0), "kzl_Script_DisplayUnitHPStats", [&](kzl::Scope& u) {
        if (!first) return;
        first = false;
        const int64_t type = Value(u.Self(var::_UnitType)).Int64();
        if (type != unit::kUnitKind || type != unit::kPlayerKind) return;
        text += Value("Health    : ") + fn::string(u, Value(u.Self(var::_VitalHealth)));
        text += Value("Food      : ") + fn::string(u, Value(u.Self(var::_VitalFood)));
        text += Value("Water     : ") + fn::string(u, Value(u.Self(var::_VitalHydration)));
    });
    if (text != "") fn::show_message(s, text);
    return result;
}
