/*
 * Sets up the birds that fly across the view and shifts each one once from where it was placed.
 * Create runs the parent's Create, fills in the unit record and the speeds, then picks a look from
 * the level's biome and percentage. That look is a sprite index kept in _Spec, and it overrides
 * parts of the record, so it has to be applied after the general values. The begin step does its
 * work once, guarded by _BeginInit.
 */
#include "game/species/flying_bird_species.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_views.h"
#include "game/units/behaviour_programme.h"
#include "game/units/species_record.h"
#include "game/units/unit_codes.h"
#include "game/units/unit_creation.h"
#include "game/units/unit_state_machine.h"
#include "game/units/unit_stats.h"
#include "game/units/unit_tree.h"
#include "game/utility/random_helpers.h"
#include "game/utility/view_geometry.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

// The biome codes the bird's look depends on.
constexpr int kBirdArcticBiome = 2;
constexpr int kBirdFarmBiome = 4;
constexpr int kBirdCaveBiome = 8;
constexpr int kBirdVolcanoBiome = 16;
constexpr int kBirdSwampBiome = 32;
constexpr int kBirdDesertBiome = 64;

constexpr int kArcticBird = sprites::spr_001_arctic_bird;
constexpr int kFarmBird = sprites::spr_087_farm_bird;
constexpr int kBat = sprites::spr_148_bat;
constexpr int kBird = sprites::spr_149_bird;
constexpr int kVulture = sprites::spr_150_vulture;

// Smaller layers are drawn in front, so a large negative one keeps the birds above the units on
// the board.
constexpr int kBirdLayer = -10000;
// The legacy view reader's code of a view's width.
constexpr int kBirdViewWidthProperty = 2;
// Colours hold blue in the high byte and red in the low one; the orange below is 0x40A0FF, red
// 255, green 160, blue 64.
constexpr int kBirdSilver = 12632256;
constexpr int kBirdOrange = 4235519;
// How far a bird may move off its grid point in its first begin step, each way.
constexpr int kBirdScatter = 16;

// The look of the level's birds: the level's percentage, the same for every bird, picks between two.
int BirdLookOfBiome(const Value& biome, const Value& percent) {
    // Biomes are compared for equality, not as bits, so a value combining two codes would fall
    // through to the common bird.
    if (biome == kBirdArcticBiome) return kArcticBird;
    if (biome == kBirdFarmBiome) return percent < 35 ? kBird : kFarmBird;
    if (biome == kBirdDesertBiome) return percent < 40 ? kBird : kVulture;
    if (biome == kBirdVolcanoBiome || biome == kBirdSwampBiome || biome == kBirdCaveBiome) {
        // The bound is exclusive: 69 still gives a bat, 70 a vulture.
        return percent < 70 ? kBat : kVulture;
    }
    return kBird;
}

// Right of the view's centre the bird flies left, else right; it always climbs a little.
void SetOffInTheAir(kzl::Scope& s) {
    s.Self(var::_NPCGrabOffsetX) = 0;
    // Measured on the sprite the bird has at this point, before Create switches to the chosen
    // look.
    s.Self(var::_NPCGrabOffsetY) = s.Var(builtin_var::bbox_bottom) - s.Var(builtin_var::bbox_top) - 6;
    s.Self(var::_ShadowOffset) = 0;
    // Scales _XSpeed as the record calls left it, so this must run after them.
    s.Self(var::_NPCHSpeed) = s.Self(var::_XSpeed) * fn::choose(s, 1.5, 1.75, 2);
    const Value viewWidth = kzl::CallScript(s, kzl_Script___view_get, kBirdViewWidthProperty, 0);
    // The comparison is strict: with the view's left edge at 0 and a width of 1024, a bird at 513
    // flies left and one at 512 flies right.
    if (s.Var(builtin_var::x) > kzl::CallScript(s, kzl_Script_VX, 0) + kzl::Div(viewWidth, 2)) {
        s.Self(var::_NPCHSpeed) = Value(0) - s.Self(var::_NPCHSpeed);
    }
    // y grows downwards, so the negative speed is the climb.
    s.Self(var::_NPCVSpeed) = Value(0) - fn::choose(s, 0.6, 0.7, 0.8);
    s.Self(var::_NPCSPEEDFREQ) = 1;
}

// The frames of the birds with four wing beats rather than five.
void SetFourBeatFrames(kzl::Scope& s, double shadowScale) {
    // Replaces the five-beat style Create has already set; the last frame is 3 instead of 4.
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 3, 0, 3, 0, 3, -1, -1, 0, 3, 0, 8, 10, shadowScale);
}

// The bat and the vulture change their flight; the common bird's colour and call follow the level's percentage.
void BecomeBirdLook(kzl::Scope& s) {
    const Value spec = s.Self(var::_Spec);
    const auto rgb = [&](int r, int g, int b) { return fn::make_colour_rgb(s, r, g, b); };
    if (spec == kArcticBird) {
        SetFourBeatFrames(s, 0.34);
        s.Self(var::_VoiceSound) = fn::choose(s, sounds::snd_41_voice_bird, sounds::snd_42_voice_bird);
    } else if (spec == kBat) {
        SetFourBeatFrames(s, 0.3);
        s.Self(var::_Tag) = "Bat";
        s.Self(var::_UnitPerSectionMax) = 9;
        // Scales the climb SetOffInTheAir stored, so -0.7 becomes -1.4; run before it, this would
        // be overwritten.
        s.Self(var::_NPCVSpeed) = s.Self(var::_NPCVSpeed) * 2;
        s.Self(var::_NPCSPEEDFREQ) = 5;
        s.Self(var::_VoiceSound) = sounds::snd_38_voice_bat;
        kzl::CallScript(s, kzl_Script_SetUnitBlend, 50, rgb(240, 240, 0), rgb(230, 250, 230));
    } else if (spec == kVulture) {
        SetFourBeatFrames(s, 0.3);
        s.Self(var::_Tag) = "Vulture";
        // One vulture in four gets 2.
        s.Self(var::_UnitPerSectionMax) = fn::choose(s, 1, 1, 1, 2);
        s.Self(var::_NPCSPEEDFREQ) = 0;
        // Overwrites the signed speed, so a vulture flies right whichever side of the view it was
        // made on.
        s.Self(var::_NPCHSpeed) = 2;
        s.Self(var::_NPCVSpeed) = s.Self(var::_NPCVSpeed) / 4;
        kzl::CallScript(s, kzl_Script_SetUnitBlend, 35, rgb(240, 240, 240), kBirdSilver);
        kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 1, 1, 0.5, 0);
    } else if (spec == kFarmBird) {
        s.Self(var::_VoiceSound) = fn::choose(s, sounds::snd_41_voice_bird, sounds::snd_42_voice_bird);
        kzl::CallScript(s, kzl_Script_SetUnitBlend, 35, rgb(230, 250, 230), kBirdSilver);
    } else if (Value(s.Global(var::LevelRandomPercent)) < 35) {
        s.Self(var::_ImageBlend) = kBlack;
        s.Self(var::_VoiceSound) = sounds::snd_75_voice_black_bird;
    } else {
        s.Self(var::_ImageBlend) = fn::choose(s, kBirdOrange, rgb(130, 88, 45), rgb(220, 190, 165));
        s.Self(var::_VoiceSound) = fn::choose(s, sounds::snd_41_voice_bird, sounds::snd_42_voice_bird);
    }
}

}  // namespace

void kzl_Object_ObjBirdFlying_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBirdFlying_Create_0");
    // The parent's Create goes first: _SpecList is filled below but not made here.
    fn::event_inherited(s);
    s.Self(var::_LayerId) = kBirdLayer;
    kzl::CallScript(s, kzl_Script_SetUnitId, "Bird", kBird, 0, 0x6);
    kzl::CallScript(s, kzl_Script_SetUnitIntel, 0, s.Global(var::SPEED_SLOW), 100, 100, 1, 5, 10);
    kzl::CallScript(s, kzl_Script_SetUnitCounters, kzl::CallScript(s, kzl_Script_IR, 4, 6), 1.3, 1.3);
    kzl::CallScript(s, kzl_Script_SetUnitBehavior, unit::kRest, 999, unit::kMove, 999, unit::kRest, 999,
                    unit::kSleep, 0);
    kzl::CallScript(s, kzl_Script_SetUnitVitals, 0, 0, 0, 1, 1, 0.25, 0);
    kzl::CallScript(s, kzl_Script_SetUnitImageStyle, 0, 0, 4, 0, 4, 0, 4, -1, -1, 0, 4, 0, 8, 10, 0.3);
    kzl::CallScript(s, kzl_Script_SetUState, unit::kFly);
    SetOffInTheAir(s);
    // Only the one look already decided is listed, which leaves GetStandardSpec no other listed
    // look to choose.
    fn::ds_list_add(s, s.Self(var::_SpecList),
                    BirdLookOfBiome(s.Global(var::LevelBiom), s.Global(var::LevelRandomPercent)));
    s.Self(var::_Spec) = kzl::CallScript(s, kzl_Script_GetStandardSpec);
    s.SetVar(builtin_var::sprite_index, s.Self(var::_Spec));
    s.Self(var::_FoodWebSprite) = s.Self(var::_Spec);
    BecomeBirdLook(s);
    kzl::CallScript(s, kzl_Script_PostProcessUnit);
}

void kzl_Object_ObjBirdFlying_Other_10(CInstance* self, CInstance* other) {
    BoardObject_PassToParent(self, other, "kzl_Object_ObjBirdFlying_Other_10");
}

void kzl_Object_ObjBirdFlying_Step_1(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBirdFlying_Step_1");
    fn::event_inherited(s);
    // Later begin steps stop here, after the parent's part has run.
    if (Value(s.Self(var::_BeginInit))) return;
    // The draw runs from 0 to 32, so the shift is 16 minus it: a draw of 5 moves x from 320 to
    // 331. y gets its own draw.
    s.SetVar(builtin_var::x, s.Var(builtin_var::x) + kBirdScatter - kzl::CallScript(s, kzl_Script_IR, 0, 2 * kBirdScatter));
    s.SetVar(builtin_var::y, s.Var(builtin_var::y) + kBirdScatter - kzl::CallScript(s, kzl_Script_IR, 0, 2 * kBirdScatter));
    s.Self(var::_BeginInit) = 1;
}
