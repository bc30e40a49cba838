#include "game/hud/sprite_text_drawing.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/legacy_gpu_sound.h"
#include "game/utility/with_each.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// draw_text_ext's line separation and width that keep the font's own spacing and never wrap.
constexpr int kFontSpacing = -1;
constexpr int kNoWrap = -1;

// The tooltip's place is kept within 0 and this on both axes.
constexpr double kFarthest = 2147000000;

// What rectangle_in_rectangle answers for a box wholly inside the other and for one across its edge.
constexpr int kInside = 1;
constexpr int kAcrossEdge = 2;

}  // namespace

// The four copies are drawn fogged in the outline colour at the sprite's own alpha; there are no diagonal copies.
TaggedValue& kzl_Script_DrawSpriteOutline(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawSpriteOutline");
    Return(result, 0);
    const Value sprite = Argument(argc, args, 0);
    const Value frame = Argument(argc, args, 1);
    const Value x = Argument(argc, args, 2);
    const Value y = Argument(argc, args, 3);
    const Value xscale = Argument(argc, args, 4);
    const Value yscale = Argument(argc, args, 5);
    const Value angle = Argument(argc, args, 6);
    const Value colour = Argument(argc, args, 7);
    const Value alpha = Argument(argc, args, 8);
    const Value outline = Argument(argc, args, 9);
    const Value offset = Argument(argc, args, 10);
    kzl::CallScript(s, kzl_Script_d3d_set_fog, true, outline, 0, 1);
    fn::draw_sprite_ext(s, sprite, frame, x - offset, y, xscale, yscale, angle, colour, alpha);
    fn::draw_sprite_ext(s, sprite, frame, x + offset, y, xscale, yscale, angle, colour, alpha);
    fn::draw_sprite_ext(s, sprite, frame, x, y - offset, xscale, yscale, angle, colour, alpha);
    fn::draw_sprite_ext(s, sprite, frame, x, y + offset, xscale, yscale, angle, colour, alpha);
    kzl::CallScript(s, kzl_Script_d3d_set_fog, false, 0, 0, 0);
    fn::draw_sprite_ext(s, sprite, frame, x, y, xscale, yscale, angle, colour, alpha);
    return result;
}

// The font and alignment are the caller's.
TaggedValue& kzl_Script_DrawTextShadow(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawTextShadow");
    Return(result, 0);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const Value text = Argument(argc, args, 2);
    const Value colour = Argument(argc, args, 3);
    const Value alpha = Argument(argc, args, 4);
    const Value shadowColour = Argument(argc, args, 5);
    const Value shadowAlpha = Argument(argc, args, 6);
    const Value distance = Argument(argc, args, 7);
    const Value direction = Argument(argc, args, 8);
    fn::draw_set_colour(s, shadowColour);
    fn::draw_set_alpha(s, shadowAlpha);
    fn::draw_text_ext(s, x + fn::lengthdir_x(s, distance, direction), y + fn::lengthdir_y(s, distance, direction),
                      fn::string_hash_to_newline(s, text), kFontSpacing, kNoWrap);
    fn::draw_set_colour(s, colour);
    fn::draw_set_alpha(s, alpha);
    fn::draw_text_ext(s, x, y, fn::string_hash_to_newline(s, text), kFontSpacing, kNoWrap);
    fn::draw_set_alpha(s, 1);
    return result;
}

// The tooltip clears its request at the start of every step, so a caller asks again in each frame it should show;
// a later request in a frame replaces an earlier one. Without a tooltip instance nothing is asked.
TaggedValue& kzl_Script_ShowTooltip(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    static constexpr const char* kName = "kzl_Script_ShowTooltip";
    kzl::Scope s(self, other, kName);
    Return(result, 0);
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const Value text = Argument(argc, args, 2);
    WithEach(s, Value(s.Global(var::ToolTipInst)), kName, [&](kzl::Scope& tip) {
        tip.Self(var::_ShowTip) = 1;
        tip.Self(var::_XLoc) = fn::clamp(tip, x, 0, kFarthest);
        tip.Self(var::_YLoc) = fn::clamp(tip, y, 0, kFarthest);
        tip.Self(var::_Text) = text;
    });
    return result;
}

// The part is worked out in the sprite's own pixels. A zero scale on the clip's edge has no part to work out: it
// answers 1 and draws nothing.
TaggedValue& kzl_Script_DrawSpriteClipExt(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_DrawSpriteClipExt");
    const Value sprite = Argument(argc, args, 0);
    const Value frame = Argument(argc, args, 1);
    const Value x = Argument(argc, args, 2);
    const Value y = Argument(argc, args, 3);
    const Value xscale = Argument(argc, args, 4);
    const Value yscale = Argument(argc, args, 5);
    const Value colour = Argument(argc, args, 6);
    const Value alpha = Argument(argc, args, 7);
    const Value left = Argument(argc, args, 8);
    const Value top = Argument(argc, args, 9);
    const Value width = Argument(argc, args, 10);
    const Value height = Argument(argc, args, 11);
    const Value w = fn::sprite_get_width(s, sprite);
    const Value h = fn::sprite_get_height(s, sprite);
    const Value ox = fn::sprite_get_xoffset(s, sprite);
    const Value oy = fn::sprite_get_yoffset(s, sprite);
    const Value right = left + width;
    const Value bottom = top + height;
    const Value bl = x - ox * xscale;
    const Value bt = y - oy * yscale;
    const Value br = bl + w * xscale;
    const Value bb = bt + h * yscale;
    const Value r = fn::rectangle_in_rectangle(s, bl, bt, br, bb, left, top, right, bottom);
    if (r == kInside) {
        fn::draw_sprite_ext(s, sprite, frame, x, y, xscale, yscale, 0, colour, alpha);
        return Return(result, 1);
    }
    if (r != kAcrossEdge) return Return(result, 0);
    if (xscale == 0 || yscale == 0) return Return(result, 1);
    const Value partLeft = fn::max(s, 0, left - bl) / xscale;
    const Value partTop = fn::max(s, 0, top - bt) / yscale;
    const Value partRight = w + fn::min(s, 0, right - br) / xscale;
    const Value partBottom = h + fn::min(s, 0, bottom - bb) / yscale;
    fn::draw_sprite_part_ext(s, sprite, frame, partLeft, partTop, partRight - partLeft, partBottom - partTop,
                             x + (partLeft - ox) * xscale, y + (partTop - oy) * yscale, xscale, yscale, colour,
                             alpha);
    return Return(result, 1);
}
