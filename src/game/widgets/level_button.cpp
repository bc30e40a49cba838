/*
 * Draws the level tile and the completion badge, each a sprite frame with a shadowed caption, from
 * variables that Create fills and Step places. Both Draw handlers copy _index to index, draw the
 * frame, and then call LevelWidgetCaption before LevelWidgetCaptionX, because the first stores the
 * text size that the second reads. The tile also varies with _active and _pressed, which its
 * button step works with, while the badge's step only positions it. Font and colour stay set after
 * either Draw, and alpha is left at 1.
 */
#include "game/widgets/level_button.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/widgets/pointer_widget_defaults.h"
#include "game/widgets/widget_button.h"
#include "game/widgets/widget_tree.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kLevelTileFont = 0;
constexpr double kLevelTileShadowAlpha = 0.45;
constexpr int kLevelTileDrop = 4;  // pixels a pressed tile drops
constexpr double kLevelTileTintAlpha = 0.65;
constexpr int kLevelTileMarkedFrame = 1;
constexpr int kLevelMarkerFrame = 1;
constexpr double kLevelMarkerScale = 0.65;
constexpr int kLevelMarkerRight = 2;  // the marker's place from the tile's bottom middle
constexpr int kLevelMarkerRise = 10;
constexpr double kLevelInactiveTextAlpha = 0.7;
constexpr int kLevelTextRise = 5;  // the text box above the tile's middle; its shadow 2 pixels lower
constexpr int kLevelShadowRise = 3;
constexpr int kBadgeCaptionDrop = 60;  // the caption's top below the badge's; its shadow 3 lower and 2 right
constexpr int kBadgeShadowDrop = 63;
constexpr int kBadgeShadowRight = 2;

// The defaults the tile and the badge share, sized after their sprite.
void LevelWidgetCreate(kzl::Scope& s, int sprite) {
    PointerWidget_SetDefaults(s, sprite);
    s.Self(var::_color) = fn::make_colour_rgb(s, 255, 255, 255);
    s.Self(var::_font) = kLevelTileFont;
    s.Self(var::_shadow_alpha) = kLevelTileShadowAlpha;
    // Red is the lowest byte of the packed colour: 120 + 18 * 256 + 21 * 65536 = 1380984.
    s.Self(var::_color_shadow) = fn::make_colour_rgb(s, 120, 18, 21);
}

// The text as drawn, in the widget's font, its size kept in text_width and text_height; a number becomes its text.
Value LevelWidgetCaption(kzl::Scope& s) {
    // Measuring depends on the current font, and the caller's draw_text relies on the same font
    // still being set.
    fn::draw_set_font(s, Value(s.Self(var::_font)));
    const Value caption = fn::string_hash_to_newline(s, fn::string(s, Value(s.Self(var::_t))));
    s.Self(var::text_width) = fn::string_width(s, caption);
    s.Self(var::text_height) = fn::string_height(s, caption);
    return caption;
}

// The x of a caption centred on the widget.
Value LevelWidgetCaptionX(kzl::Scope& s) {
    // A widget at 120, 96 wide, with a text 20 wide gives 120 + 38 = 158. A text wider than the
    // widget makes the offset negative, so it overhangs both sides equally.
    return Value(s.Self(var::button_x)) + (Value(s.Self(var::_w)) - Value(s.Self(var::text_width))) / 2;
}

// The marker's place uses whole-number halves of the scaled sizes.
void LevelTileMarker(kzl::Scope& s, const Value& top) {
    // The place is worked out from the sprite sizes, not from _w and _h, so resizing the widget
    // does not move the marker. For a 32 x 32 marker on a 96 x 96 tile at (120, 80), the scaled
    // size is 20.8: x is 120 + 37 + 2 = 159 and y is 176 - 10 - 10 = 156. The caller's top already
    // includes the pressed drop.
    const Value tileWidth = fn::sprite_get_width(s, sprites::spr_256_level_tile);
    const Value tileHeight = fn::sprite_get_height(s, sprites::spr_256_level_tile);
    const Value markerWidth = fn::sprite_get_width(s, sprites::spr_254_check_box_radio);
    const Value markerHeight = fn::sprite_get_height(s, sprites::spr_254_check_box_radio);
    const Value x =
        Value(s.Self(var::button_x)) + kzl::Div(tileWidth - markerWidth * kLevelMarkerScale, 2) + kLevelMarkerRight;
    const Value y = top + tileHeight - kzl::Div(markerHeight * kLevelMarkerScale, 2) - kLevelMarkerRise;
    fn::draw_sprite_ext(s, sprites::spr_254_check_box_radio, kLevelMarkerFrame, x, y, kLevelMarkerScale,
                        kLevelMarkerScale, 0, kWhite, 1);
}

}  // namespace

void kzl_Object_obj_lightui_level_button_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_level_button_Create_0");
    LevelWidgetCreate(s, sprites::spr_256_level_tile);
    s.Self(var::_blend) = fn::make_colour_rgb(s, 255, 255, 255);
}

void kzl_Object_obj_lightui_level_button_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_level_button_Step_0");
    WidgetButton_Step(s, ButtonTooltip::kNone);
}

void kzl_Object_obj_lightui_level_button_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_level_button_Draw_0");
    s.Self(var::index) = s.Self(var::_index);
    const Value frame = s.Self(var::index);
    // _pressed acts as a number here: 0 gives no drop and 1 gives 4 pixels.
    const Value drop = Value(s.Self(var::_pressed)) * kLevelTileDrop;
    const Value x = s.Self(var::button_x);
    const Value top = Value(s.Self(var::button_y)) + drop;
    fn::draw_sprite(s, sprites::spr_256_level_tile, frame, x, top);
    const bool active = static_cast<bool>(Value(s.Self(var::_active)));
    if (active) {
        // Drawn over the plain frame at alpha 0.65, the tint lets about a third of the untinted
        // picture show through.
        fn::draw_sprite_ext(s, sprites::spr_256_level_tile, frame, x, top, 1, 1, 0, Value(s.Self(var::_blend)),
                            kLevelTileTintAlpha);
        if (frame == kLevelTileMarkedFrame) LevelTileMarker(s, top);
    }
    // An inactive tile ignores its own _color and uses a fixed light grey.
    const Value colour = active ? Value(s.Self(var::_color)) : fn::make_colour_rgb(s, 240, 240, 240);
    const Value alpha = active ? Value(1) : Value(kLevelInactiveTextAlpha);
    const Value caption = LevelWidgetCaption(s);
    const Value textX = LevelWidgetCaptionX(s);
    // For button_y 80, height 96 and text height 10 this is 123, so the shadow goes to 120 and the
    // text to 118. The drop is added here because button_y itself does not change on a press.
    const Value middle =
        Value(s.Self(var::button_y)) + (Value(s.Self(var::_h)) - Value(s.Self(var::text_height))) / 2 + drop;
    // The shadow is drawn first so that the text covers it, and it keeps its own alpha even on an
    // inactive tile.
    fn::draw_set_alpha(s, Value(s.Self(var::_shadow_alpha)));
    fn::draw_set_colour(s, Value(s.Self(var::_color_shadow)));
    fn::draw_text(s, textX, middle - kLevelShadowRise, caption);
    fn::draw_set_alpha(s, alpha);
    fn::draw_set_colour(s, colour);
    fn::draw_text(s, textX, middle - kLevelTextRise, caption);
    // Alpha is global drawing state; without this, the 0.7 of an inactive tile would carry over to
    // whatever is drawn next.
    fn::draw_set_alpha(s, 1);
}

void kzl_Object_obj_lightui_level_complete_badge_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_level_complete_badge_Create_0");
    LevelWidgetCreate(s, sprites::spr_242_generic_look_fallback_specie);
}

void kzl_Object_obj_lightui_level_complete_badge_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_level_complete_badge_Step_0");
    kzl::CallScript(s, kzl_Script_lightui_object_positioning);
}

void kzl_Object_obj_lightui_level_complete_badge_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_obj_lightui_level_complete_badge_Draw_0");
    s.Self(var::index) = s.Self(var::_index);
    fn::draw_sprite(s, sprites::spr_242_generic_look_fallback_specie, Value(s.Self(var::index)),
                    Value(s.Self(var::button_x)), Value(s.Self(var::button_y)));
    const Value caption = LevelWidgetCaption(s);
    const Value captionX = LevelWidgetCaptionX(s);
    // The caption hangs from the badge's top, so text_height plays no part in its place.
    const Value top = s.Self(var::button_y);
    fn::draw_set_alpha(s, Value(s.Self(var::_shadow_alpha)));
    fn::draw_set_colour(s, Value(s.Self(var::_color_shadow)));
    fn::draw_text(s, captionX + kBadgeShadowRight, top + kBadgeShadowDrop, caption);
    // Setting alpha 1 for the text also leaves it so for later drawing, which is why no reset
    // follows.
    fn::draw_set_alpha(s, 1);
    fn::draw_set_colour(s, Value(s.Self(var::_color)));
    fn::draw_text(s, captionX, top + kBadgeCaptionDrop, caption);
}
