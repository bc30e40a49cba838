/*
 * Runs the play button from creation to room change and paints it. Create notes where the button
 * was made, Step turns a release into a start of play through the difficulty callback, and Draw
 * picks one animal index and looks up the face, portrait frame and name by it. The pointer's
 * animal and the player's own animal are globals read afresh on each draw, so the picture follows
 * them without any message. In Draw the highlight has to come first, because the later offsets use
 * the size it leaves.
 */
#include "game/menus/play_button.h"

#include <cmath>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/hud/sprite_text_drawing.h"
#include "game/levels/level_build_state.h"
#include "game/menus/option_callbacks.h"
#include "game/shell/player_settings.h"
#include "game/utility/drawing_helpers.h"
#include "game/utility/sound_channels.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kPlayButtonLayer = -100000;
constexpr int kPlayButtonClickSound = sounds::snd_16_button_press_click;
// The marker is compared exactly. An index of -1 is not the marker: it counts as hovered, then
// fails the range test in Draw, and nothing is painted.
constexpr double kNoAnimalHovered = 999999999;
constexpr int kPlayButtonPortraitSprite = sprites::spr_218_animal_portraits_main_menu_a;
constexpr int kPlayButtonBadgeSprite = sprites::spr_277_play_button_badge;
constexpr double kPlayButtonPortraitAlpha = 0.9;
constexpr int kPlayButtonLineSpacing = 32;
// Any id string serves: the mode callback does not read it.
constexpr const char* kPlayButtonCallbackId = "ObjBButton";

// Integer division toward zero of a truncated difference, as the button's offsets are computed.
int PlayButtonHalf(double difference) { return static_cast<int>(std::trunc(difference)) / 2; }

// The portrait is doubled when small on both sides, otherwise drawn at 1.5.
double PlayButtonPortraitScale(double width, double height) {
    const double across = width <= 32 ? 2 : 1.5;
    const double down = height <= 32 ? 2 : 1.5;
    // The smaller factor serves both directions, which keeps the proportions: 32 by 40 gives 2 and
    // 1.5, so 1.5 is used.
    return across < down ? across : down;
}

// The word carries its own trailing space, so the caller can join it straight to the level label.
// Modes other than 0 and 2 give an empty string, and the line then starts with the label, as in
// "Level 1".
Value PlayButtonDifficultyWord(kzl::Scope& s) {
    const Value mode = s.Global(var::CfgMode);
    if (mode == 0) return Value(s.Global(var::TextGameDifficultyEasy)) + Value(" ");
    if (mode == 2) return Value(s.Global(var::TextGameDifficultyHard)) + Value(" ");
    return Value("");
}

// Text passes through the hash conversion, so a # in a name or label starts a new line.
void PlayButtonDrawText(kzl::Scope& s, double x, double y, const Value& text) {
    fn::draw_text(s, x, y, fn::string_hash_to_newline(s, text));
}

}  // namespace

void kzl_Object_ObjBButton_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBButton_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjBButton_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBButton_Create_0");
    fn::event_inherited(s);
    kzl::CallScript(s, kzl_Script_SetLayerId, kPlayButtonLayer);
    s.Self(var::_LeaveTheRoom) = 0;
    s.Self(var::_tooltipText) = s.Global(var::TextTooltipPlay);
    s.Self(var::_tooltipShow) = 1;
    // The text lines in Draw hang on this stored place, while the portrait, badge and tooltip use
    // the current x and y.
    s.Self(var::_OriginalX) = s.Var(builtin_var::x);
    s.Self(var::_OriginalY) = s.Var(builtin_var::y);
}

// A click is a release over the button, wherever the press began; the room change ends the screen, so the flag stays.
void kzl_Object_ObjBButton_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBButton_Step_0");
    fn::event_inherited(s);
    // The base's step has already run, so this sees the state it left. An inactive button neither
    // takes a release nor acts on a flag set earlier.
    if (!static_cast<bool>(Value(s.Self(var::_active)))) return;
    if (static_cast<bool>(Value(s.Self(var::_hover))) && static_cast<bool>(Value(s.Global(var::UnivReleased)))) {
        kzl::CallScript(s, kzl_Script_PlaySoundLo, kPlayButtonClickSound, 0);
        s.Self(var::_LeaveTheRoom) = 1;
    }
    // Tested in the same step that sets it, so play starts without waiting a frame.
    if (Value(s.Self(var::_LeaveTheRoom)) == 1) {
        // Handing back the current mode leaves the difficulty as it was: mode 2 is still 2 in the
        // game room.
        kzl::CallScript(s, kzl_Script_RoomOptionsModeRadioButtonCallback, kPlayButtonCallbackId,
                        s.Global(var::CfgMode));
    }
}

void kzl_Object_ObjBButton_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBButton_Draw_0");
    // Sets the scale that sprite_width and sprite_height below reflect: 96 pixels become 100.8
    // under the pointer.
    kzl::CallScript(s, kzl_Script_lightuiHighLight);
    const bool hovering = Value(s.Global(var::DoruzuHoverIndex)) != kNoAnimalHovered;
    const Value shown = hovering ? Value(s.Global(var::DoruzuHoverIndex)) : Value(s.Global(var::CfgDoruzuIndex));
    // Valid indices run from 0 to the map's size less one. Leaving here also skips the tooltip.
    if (shown < 0 || shown >= fn::ds_map_size(s, s.Global(var::SelectSpec))) return;
    // Compares the indices, not the hover state, so pointing at the icon of the player's own
    // animal still gives the full text.
    const bool own = shown == Value(s.Global(var::CfgDoruzuIndex));
    const double x = s.Var(builtin_var::x).Real();
    const double y = s.Var(builtin_var::y).Real();
    const double width = s.Var(builtin_var::sprite_width).Real();
    const double height = s.Var(builtin_var::sprite_height).Real();

    // Must precede draw_self, which paints the frame held in image_index.
    s.SetVar(builtin_var::image_index, fn::ds_map_find_value(s, s.Global(var::SelectBButton), shown));
    fn::draw_self(s);

    const double portraitWidth = fn::sprite_get_width(s, kPlayButtonPortraitSprite).Real();
    const double portraitHeight = fn::sprite_get_height(s, kPlayButtonPortraitSprite).Real();
    const double scale = PlayButtonPortraitScale(portraitWidth, portraitHeight);
    // The offset is halved here and again when drawing, to allow for the enlargement. A portrait
    // 32 wide on a 96 wide button gives 32, then 16; doubled to 64 it leaves 16 on either side.
    const int dx = PlayButtonHalf(width - portraitWidth);
    int dy = PlayButtonHalf(height - portraitHeight);
    // Because dy is halved below, this lowers the larger portraits by 16 pixels, not 32. The exact
    // comparison holds since the scale is one of two literals.
    if (scale == 1.5) dy += 32;
    fn::draw_sprite_ext(s, kPlayButtonPortraitSprite, shown, x + dx / 2, y + dy / 2, scale, scale, 0, 0xFFFFFF,
                        kPlayButtonPortraitAlpha);

    kzl::CallScript(s, kzl_Script_SetDefaultAlignment);
    fn::draw_set_colour(s, fn::make_colour_rgb(s, 255, 244, 222));
    const double tx = Value(s.Self(var::_OriginalX)).Real();
    // Made at y 250 and 96 high, the button has its name at 250 + 96 - 2 = 344; grown to 100.8 it
    // moves to 348.8. The lines for the player's own animal follow at steps of 32.
    double ty = Value(s.Self(var::_OriginalY)).Real() + height - 2;
    PlayButtonDrawText(s, tx, ty, fn::ds_map_find_value(s, s.Global(var::SelectTag), shown));
    if (own) {
        ty += kPlayButtonLineSpacing;
        PlayButtonDrawText(s, tx, ty,
                           PlayButtonDifficultyWord(s) + Value(s.Global(var::TextLevelLabel)) + Value(" ") +
                               kzl::CallScript(s, kzl_Script_LevelToStr));
        ty += kPlayButtonLineSpacing;
        const bool autoPlay = static_cast<bool>(Value(s.Global(var::CfgIdlePlay)));
        PlayButtonDrawText(s, tx - 4, ty, s.Global(autoPlay ? var::TextAutoPlayOn : var::TextAutoPlayOff));
    }

    // The difference loses its fraction before the halving: 100.8 - 32 = 68.8 becomes 68, then 34.
    const int badgeX = PlayButtonHalf(width - 32);
    const int badgeY = PlayButtonHalf(height - 48) + (own ? 8 : 48);
    // The stronger opacity answers to an animal icon being hovered, not to the pointer resting on
    // this button.
    fn::draw_sprite_ext(s, kPlayButtonBadgeSprite, own ? 0 : 1, x + badgeX, y + badgeY, 1, 1, 0,
                        s.Var(builtin_var::image_blend), hovering ? 0.9 : 0.4);

    // Placed from the grown width, so it shifts with the highlight: 600 + 96 - 26 = 670 at rest,
    // 674.8 when hovered.
    if (static_cast<bool>(Value(s.Self(var::_tooltipShow)))) {
        kzl::CallScript(s, kzl_Script_ShowTooltip, x + width - 26, y - 8, s.Self(var::_tooltipText));
    }
}
