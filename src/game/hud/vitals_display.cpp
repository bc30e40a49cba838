/*
 * Draws the player's vitals, score and level progress from three sources: values on the player's
 * instance, layout on the calling board, and colours and level data in globals. DisplayPlayerHPs()
 * sets the font, alignment and alpha, works out one blink phase for all bars, then runs the
 * helpers in order. Each helper turns the board's offsets into room positions before it draws.
 * Font, colour and alpha are drawing state shared by all these calls, so a helper sets what it
 * depends on and the default alignment script runs last.
 */
#include "game/hud/vitals_display.h"

#include <array>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/hud/named_colours.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/units/health_displays.h"
#include "game/units/unit_member.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/logic_helpers.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Div;
using kzl::Member;
using kzl::Return;
using kzl::Value;

namespace {

// Stands for no colour in both colour arguments of DrawHPTicks; a real colour is never negative,
// so the two can't collide.
constexpr int kNoHudColour = -4;
// Colours hold red in the low byte, then green, then blue: 255 + 255 * 256 = 65535 is full red and
// green.
constexpr int kHudYellow = 65535;

constexpr int kVitalBar = sprites::spr_233_vital_bar;
constexpr int kEmptyBarFrame = 0;
constexpr int kBarBodyFrame = 1;
constexpr double kHudAlpha = 0.95;
constexpr double kBarFillAlpha = 0.8;
// A bar whose value lies strictly between these blinks.
constexpr int kBlinkBelow = 20;
// Exclusive like the bound above it, so after rounding 2 to 19 blink, while 0, 1 and 20 keep the
// plain empty frame.
constexpr int kBlinkAbove = 1;
// A bar shows its number at or below this value, and when full.
constexpr int kNumberUpTo = 35;
// Matched exactly after rounding: 99.6 counts as full, while 99 or 101 shows no number.
constexpr int kFullVital = 100;
// Where the icon and the number sit, from the bar's top-left corner.
constexpr int kIconLeft = 30;
constexpr int kIconUp = 10;
constexpr int kNumberGap = 16;
constexpr int kThreeDigitShift = 8;
constexpr int kNumberUp = 2;
constexpr double kShadowAlpha = 0.8;
constexpr int kShadowDistance = 2;

constexpr int kHudNumberFont = 3;
constexpr int kNestNumberFont = 2;
constexpr int kDefaultHudFont = 1;
constexpr int kAlignLeftTop = 0;

// The score bar and the progress bar below it, both a fixed 150 pixels wide.
constexpr int kScoreBarPixels = 150;
constexpr int kScoreIcon = sprites::spr_247_hud_score_icon;
constexpr double kScoreAlpha = 0.8;
constexpr int kScoreBarBorder = 3;
constexpr int kScoreEmptyEnd = 4235519;
// The text is centred with this fixed width and is not measured, so it has to suit the font in
// use.
constexpr int kScoreTextCharWidth = 7;
constexpr int kScoreTextUp = 12;
constexpr int kScoreIconLeft = 36;
constexpr int kScoreIconUp = 13;
constexpr int kScoreShownStep = 5;
constexpr int kProgressLeft = 2;
constexpr int kProgressDown = 16;
constexpr int kProgressHeight = 4;
constexpr int kSectionPixels = 1024;
constexpr int kMarkerStep = 4;
constexpr int kMarkerHalfWidth = 2;
constexpr int kProgressBackShade = -80;
constexpr int kProgressFillShade = 50;

constexpr int kNestIcon = sprites::spr_246_hud_nest_icon_total_points_p;
constexpr int kNestNumberGap = 10;
constexpr int kNestNumberUp = 10;

// Ties one bar to its data, which lives in three places: vital is a slot of the player, xLoc and
// yLoc are slots of the board, and fillColour is a global. The icon's width also decides where the
// number goes.
struct VitalBar {
    var::Slot vital;
    var::Slot xLoc, yLoc;
    var::Slot fillColour;
    int icon;
    bool number;
};

// Health first, though the board lays the row out from stamina.
constexpr std::array<VitalBar, 4> kVitalBars = {{
    {var::_VitalHealth, var::_HealthBarXLoc, var::_HealthBarYLoc, var::HealthColor,
     sprites::spr_244_hud_health_icon, true},
    {var::_VitalFood, var::_FoodBarXLoc, var::_FoodBarYLoc, var::FoodColor, sprites::spr_243_hud_food_icon, true},
    {var::_VitalHydration, var::_HydrationBarXLoc, var::_HydrationBarYLoc, var::HydrationColor,
     sprites::spr_245_hud_hydration_icon, true},
    {var::_VitalStamina, var::_StaminaBarXLoc, var::_StaminaBarYLoc, var::StaminaColor,
     sprites::spr_248_hud_stamina_icon, false},
}};

// Offsets in view 0 become room positions here. The view can move between steps, so the result is
// worked out anew at each draw and not kept.
Value ViewX(kzl::Scope& s, const Value& offset) { return kzl::CallScript(s, kzl_Script_VX, offset); }
Value ViewY(kzl::Scope& s, const Value& offset) { return kzl::CallScript(s, kzl_Script_VY, offset); }

// Must run with the board as self. The vital is rounded once, and that one value drives the blink,
// the fill and the number, so they can't disagree.
void DrawVitalBar(kzl::Scope& s, const VitalBar& bar, const Value& player, bool blink) {
    const Value v = fn::round(s, Member(player, bar.vital));
    const Value x = ViewX(s, s.Self(bar.xLoc));
    const Value y = ViewY(s, s.Self(bar.yLoc));
    Value back = kNoHudColour;
    // 19 gives black or yellow by the blink phase; 20 keeps -4, which makes DrawHPTicks draw the
    // empty frame instead.
    if (v < kBlinkBelow && v > kBlinkAbove) back = blink ? kBlack : kHudYellow;
    kzl::CallScript(s, kzl_Script_DrawHPTicks, kVitalBar, x, y, v, 1, 1, Value(s.Global(bar.fillColour)), back,
                    kBarFillAlpha);
    fn::draw_sprite(s, bar.icon, 0, x - kIconLeft, y - kIconUp);
    if (!bar.number || !(v <= kNumberUpTo || v == kFullVital)) return;
    // With the bar at 902 and a 32-pixel icon the number starts at 902 - 32 - 16 = 854, and at 846
    // for 100, whose third digit needs the room.
    Value textX = x - fn::sprite_get_width(s, bar.icon) - kNumberGap;
    if (v == kFullVital) textX -= kThreeDigitShift;
    // The last 0 keeps the shadow at the number's own height: it is shifted 2 pixels to the right
    // only.
    kzl::CallScript(s, kzl_Script_DrawTextShadow, textX, y - kNumberUp, fn::string(s, v), kWhite, 1, kBlack,
                    kShadowAlpha, kShadowDistance, 0);
}

void DrawScoreBar(kzl::Scope& s, const Value& player) {
    const Value score = Member(player, var::_PlayerScore);
    const Value required = s.Global(var::LevelExitScoreRequired);
    // The share is not capped: 120 of 100 gives 120. It uses the exact score, not the stepped one
    // shown as text.
    const Value percent = fn::round(s, Value(100) * score / required);
    // Integer division cuts the score down to a multiple of 5: 37 becomes 7 * 5 = 35, and 99 of
    // 100 reads 95/100.
    s.Self(var::scoreDisplayStr) =
        fn::string(s, Div(score, kScoreShownStep) * kScoreShownStep) + "/" + fn::string(s, required);
    const Value x = ViewX(s, s.Self(var::_ScoreXLoc));
    const Value y = ViewY(s, s.Self(var::_ScoreYLoc));
    fn::draw_set_alpha(s, kScoreAlpha);
    kzl::CallScript(s, kzl_Script_DrawHP, kBlack, kHudYellow, fn::make_colour_rgb(s, 32, 32, 96), kScoreEmptyEnd,
                    Value(s.Global(var::ScoreColor)), x, y, kScoreBarPixels, Value(s.Self(var::_HPBarHeight)),
                    kScoreBarBorder, percent);
    Value frame = 0;
    // Below the required score the icon rests on frame 0. Above it a frame lasts an eighth of a
    // second: at 50 steps a second 50 div 8 = 6 steps, so step 13 shows frame 2. The lower limit
    // of 1 prevents a division by zero when the room runs below 8 steps a second.
    if (score >= required) {
        const Value speed = s.Var(builtin_var::room_speed);
        frame = kzl::CallScript(s, kzl_Script_GetMod, Div(s.Global(var::HeartBeat), fn::max(s, Div(speed, 8), 1)),
                                fn::sprite_get_number(s, kScoreIcon));
    }
    // draw_text takes the current colour, so white is set after the bar has been drawn.
    fn::draw_set_colour(s, kWhite);
    const Value text = s.Self(var::scoreDisplayStr);
    // For 120/100, seven characters, this is x + 75 - (49 div 2) = x + 51.
    const Value textX =
        x + Div(kScoreBarPixels, 2) - Div(fn::string_length(s, text) * kScoreTextCharWidth, 2);
    fn::draw_text(s, textX, y + s.Self(var::_HPBarHeight) - kScoreTextUp, fn::string_hash_to_newline(s, text));
    fn::draw_sprite_ext(s, kScoreIcon, frame, x - kScoreIconLeft, y - kScoreIconUp, 1, 1, 0, kWhite, kScoreAlpha);
}

// A level of n sections counts as n × 1024 pixels wide; the marker snaps to 4-pixel steps.
void DrawProgressBar(kzl::Scope& s, const Value& player) {
    const Value x = ViewX(s, s.Self(var::_ScoreXLoc)) - kProgressLeft;
    const Value y = ViewY(s, s.Self(var::_ScoreYLoc)) + kProgressDown;
    const Value sections = s.Global(var::LevelMaxSections);
    // Without sections both stay 0, which skips the division and leaves the marker at the left
    // end.
    Value m = 0;
    Value p = 0;
    if (sections > 0) {
        // In one section, x 95.5 gives 150 * 95.5 / 1024, rounded to 14, and 1400 div 150 = 9
        // percent.
        m = fn::round(s, Value(kScoreBarPixels) * kzl::TargetVar(player, builtin_var::x) / (sections * kSectionPixels));
        p = fn::round(s, Div(m * 100, kScoreBarPixels));
    }
    // The array is indexed by the level number itself, with nothing subtracted.
    const Value theme = kzl::Element(s.Global(var::LevelThemeColorArr),
                                     static_cast<int32_t>(Value(s.Global(var::CfgLevel)).Int64()));
    const Value back = kzl::CallScript(s, kzl_Script_DrawSetColorExt, theme, kProgressBackShade);
    const Value fill = kzl::CallScript(s, kzl_Script_DrawSetColorExt, theme, kProgressFillShade);
    // Both ends of the fill get the same colour, so it doesn't shift with the percentage.
    fn::draw_healthbar(s, x, y, x + kScoreBarPixels, y + kProgressHeight, p, back, fill, fill, 0, true, true);
    // Snapping comes after the percentage, which keeps the finer value: 14 becomes 3 * 4 + 1 = 13.
    // The full 150 ends at 149.
    m = Div(m, kMarkerStep) * kMarkerStep + 1;
    // The first pass draws the black outline, the second the yellow body over it. Yellow is left
    // as the drawing colour.
    for (int i = 0; i < 2; ++i) {
        fn::draw_set_colour(s, i == 0 ? kBlack : kHudYellow);
        fn::draw_rectangle(s, x + m - kMarkerHalfWidth, y - kMarkerHalfWidth, x + m + kMarkerHalfWidth,
                           y + kProgressHeight + kMarkerHalfWidth, i == 0);
    }
}

}  // namespace

// The blink follows the step counter: the first half of every room_speed steps shows yellow, the rest black.
TaggedValue& kzl_Script_DisplayPlayerHPs(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_DisplayPlayerHPs");
    Return(result, 0);
    fn::draw_set_font(s, kHudNumberFont);
    fn::draw_set_halign(s, kAlignLeftTop);
    fn::draw_set_valign(s, kAlignLeftTop);
    const Value speed = s.Var(builtin_var::room_speed);
    // The comparison is strict: at 50 steps a second, step 25 is still yellow and step 26 is
    // black.
    const bool blink = kzl::CallScript(s, kzl_Script_GetMod, Value(s.Global(var::HeartBeat)), speed) > Div(speed, 2);
    fn::draw_set_alpha(s, kHudAlpha);
    const Value player = s.Global(var::PlayerInst);
    for (const VitalBar& bar : kVitalBars) DrawVitalBar(s, bar, player, blink);
    DrawScoreBar(s, player);
    DrawProgressBar(s, player);
    // Has to stay last: the score bar leaves its own alpha behind and the marker its colour, and
    // later drawing expects font 1.
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    return result;
}

// The fill is the left part of frame 1 at its own size, so it grows from the bar's left edge.
TaggedValue& kzl_Script_DrawHPTicks(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    // Needs nothing from self: all it draws comes from its arguments, so it works for any sprite
    // with these two frames.
    kzl::Scope s(self, other, "kzl_Script_DrawHPTicks");
    Return(result, 0);
    const Value sprite = Argument(argc, args, 0);
    const Value x = Argument(argc, args, 1);
    const Value y = Argument(argc, args, 2);
    const Value percent = Argument(argc, args, 3);
    const Value xscale = Argument(argc, args, 4);
    const Value yscale = Argument(argc, args, 5);
    const Value fillColour = Argument(argc, args, 6);
    const Value backColour = Argument(argc, args, 7);
    const Value fillAlpha = Argument(argc, args, 8);
    // Measured in the sprite's own pixels, before scaling: 33 percent of 110 is cut to 36, and 50
    // percent at an xscale of 2 takes 55 pixels and covers 110.
    const Value w = Div(percent * fn::sprite_get_width(s, sprite), 100);
    const Value h = fn::sprite_get_height(s, sprite);
    if (backColour == kNoHudColour) {
        fn::draw_sprite_ext(s, sprite, kEmptyBarFrame, x, y, xscale, yscale, 0, kWhite, 1);
    } else {
        fn::draw_sprite_ext(s, sprite, kBarBodyFrame, x, y, xscale, yscale, 0, backColour, 1);
    }
    // A percentage of 0 still makes the call, with a width of 0. The alpha argument applies to the
    // fill alone; the background is opaque.
    if (fillColour != kNoHudColour) {
        fn::draw_sprite_part_ext(s, sprite, kBarBodyFrame, 0, 0, w, h, x, y, xscale, yscale, fillColour, fillAlpha);
    }
    return result;
}

// The number starts 10 pixels right of the icon, its top 10 pixels above the icon's middle; the gold stays set.
TaggedValue& kzl_Script_DisplayPlayerNest(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DisplayPlayerNest");
    Return(result, 0);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const Value value = Argument(argc, args, 2);
    // Comes first because the number's position assumes top-left alignment.
    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    fn::draw_sprite(s, kNestIcon, 0, ViewX(s, x), ViewY(s, y));
    fn::draw_set_font(s, kNestNumberFont);
    fn::draw_set_colour(s, fn::make_colour_rgb(s, 220, 180, 10));
    // The sum is made in view offsets and converted last: with x 760, a 32-pixel icon and the view
    // at 300 the text starts at 760 + 32 + 10 + 300 = 1102.
    fn::draw_text(s, ViewX(s, x + fn::sprite_get_width(s, kNestIcon) + kNestNumberGap),
                  ViewY(s, y + Div(fn::sprite_get_height(s, kNestIcon), 2) - kNestNumberUp),
                  fn::string_hash_to_newline(s, fn::string(s, value)));
    fn::draw_set_font(s, kDefaultHudFont);
    return result;
}
