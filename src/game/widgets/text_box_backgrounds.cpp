#include "game/widgets/text_box_backgrounds.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kNormalBlending = 0;
constexpr int kBlendZero = 1;  // factors of the extended blend mode
constexpr int kBlendOne = 2;
constexpr int kNoSprite = -1;

// More repeated pieces than this come only from a wrong size, and laying them out would hold the game for good.
constexpr double kMostPieces = 1000000;

// The borders of a nine-part layout (the sizes of the corners) and the step of the repeated edges and centre.
struct NineParts {
    Value left, right, top, bottom;
    Value across, down;
};

// A box that can be laid out: at least a pixel each way, pieces that advance, and not too many of them. Anything
// else is reported and nothing is made.
bool CanLayOut(const char* script, const Value& width, const Value& height, const NineParts& parts) {
    if (!(width.Real() >= 1 && height.Real() >= 1)) {
        Error_Raise("%s: a background must be at least 1 x 1 pixels, not %g x %g", script, width.Real(),
                    height.Real());
        return false;
    }
    if (!(parts.across.Real() > 0 && parts.down.Real() > 0)) {
        Error_Raise("%s: the repeated pieces must be at least 1 x 1 pixels, not %g x %g", script, parts.across.Real(),
                    parts.down.Real());
        return false;
    }
    const double pieces = (width.Real() / parts.across.Real() + 1) * (height.Real() / parts.down.Real() + 1);
    if (pieces > kMostPieces) {
        Error_Raise("%s: %.0f pieces are more than one background holds (at most %.0f)", script, pieces, kMostPieces);
        return false;
    }
    return true;
}

// A transparent surface of the size, made the draw target, with full alpha and white to draw with.
Value PrepareSurface(kzl::Scope& s, const Value& width, const Value& height) {
    const Value surface = fn::surface_create(s, width, height);
    fn::surface_set_target(s, surface);
    fn::draw_set_alpha(s, 1);
    fn::draw_set_colour(s, kWhite);
    fn::draw_clear_alpha(s, 0, 0);
    return surface;
}

// The surface back off the target stack and copied into a new sprite: whole, no background removed, not smoothed,
// origin at the top-left corner.
Value SpriteFromSurface(kzl::Scope& s, const Value& surface, const Value& width, const Value& height) {
    fn::surface_reset_target(s);
    return fn::sprite_create_from_surface(s, surface, 0, 0, width, height, false, false, 0, 0);
}

// Draws the nine pieces in reading order of the grid: the top-left corner, the top edge repeated, the top-right
// corner, the left edge repeated, the centre repeated column by column, the right edge repeated, then the bottom row
// as the top. A repeated piece that runs into the right column or bottom row is covered by the pieces drawn after it.
template <typename DrawPiece>
void LayOutNine(const Value& width, const Value& height, const NineParts& p, DrawPiece draw) {
    const Value right = width - p.right;
    const Value bottom = height - p.bottom;
    draw(0, 0, 0);
    for (Value i = 0; i < right; i += p.across) draw(1, p.left + i, 0);
    draw(2, right, 0);
    for (Value i = 0; i < bottom; i += p.down) draw(3, 0, p.top + i);
    for (Value i = 0; i < right; i += p.across) {
        for (Value j = 0; j < bottom; j += p.down) draw(4, p.left + i, p.top + j);
    }
    for (Value i = 0; i < bottom; i += p.down) draw(5, right, p.top + i);
    draw(6, 0, bottom);
    for (Value i = 0; i < right; i += p.across) draw(7, p.left + i, bottom);
    draw(8, right, bottom);
}

}  // namespace

TaggedValue& kzl_Script_ctb_load_normal(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_load_normal");
    const Value sprite = Argument(argc, args, 0);
    const Value w = Argument(argc, args, 1);
    const Value h = Argument(argc, args, 2);
    const Value surface = PrepareSurface(s, w, h);
    fn::draw_sprite_stretched(s, sprite, 0, 0, 0, w, h);
    const Value background = SpriteFromSurface(s, surface, w, h);
    fn::surface_free(s, surface);
    return Return(result, background);
}

// Every drawn pixel replaces the one below, alpha included, so transparent parts of a frame stay transparent.
TaggedValue& kzl_Script_ctb_load_subimage(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_load_subimage");
    const Value sprite = Argument(argc, args, 0);
    const Value w = Argument(argc, args, 1);
    const Value h = Argument(argc, args, 2);
    const Value sw = fn::sprite_get_width(s, sprite);
    const Value sh = fn::sprite_get_height(s, sprite);
    const NineParts frames{sw, sw, sh, sh, sw, sh};
    if (!CanLayOut("ctb_load_subimage", w, h, frames)) return Return(result, kNoSprite);
    const Value surface = PrepareSurface(s, w, h);
    fn::draw_set_blend_mode_ext(s, kBlendOne, kBlendZero);
    LayOutNine(w, h, frames,
               [&](int frame, const Value& x, const Value& y) { fn::draw_sprite(s, sprite, frame, x, y); });
    fn::draw_set_blend_mode(s, kNormalBlending);
    const Value background = SpriteFromSurface(s, surface, w, h);
    fn::surface_free(s, surface);
    return Return(result, background);
}

// Each slice is cut by drawing the whole frame on a surface of the slice's size, shifted so that only the slice's
// region lands on it.
TaggedValue& kzl_Script_ctb_load_slice9(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_load_slice9");
    const Value sprite = Argument(argc, args, 0);
    const Value l = Argument(argc, args, 1);
    const Value r = Argument(argc, args, 2);
    const Value t = Argument(argc, args, 3);
    const Value b = Argument(argc, args, 4);
    const Value w = Argument(argc, args, 5);
    const Value h = Argument(argc, args, 6);
    const Value sw = fn::sprite_get_width(s, sprite);
    const Value sh = fn::sprite_get_height(s, sprite);
    const Value cw = sw - l - r;
    const Value ch = sh - t - b;
    const NineParts slicing{l, r, t, b, cw, ch};
    if (!CanLayOut("ctb_load_slice9", w, h, slicing)) return Return(result, kNoSprite);
    fn::draw_set_colour(s, kWhite);
    fn::draw_set_alpha(s, 1);
    fn::draw_set_blend_mode_ext(s, kBlendOne, kBlendZero);
    const Value columnWidth[] = {l, cw, r};
    const Value rowHeight[] = {t, ch, b};
    const Value shiftX[] = {Value(0), Value(0) - l, r - sw};
    const Value shiftY[] = {Value(0), Value(0) - t, b - sh};
    Value slices[9];
    for (int k = 0; k < 9; ++k) {
        slices[k] = fn::surface_create(s, columnWidth[k % 3], rowHeight[k / 3]);
        fn::surface_set_target(s, slices[k]);
        fn::draw_clear_alpha(s, 0, 0);
        fn::draw_sprite(s, sprite, 0, shiftX[k % 3], shiftY[k / 3]);
        fn::surface_reset_target(s);
    }
    const Value surface = PrepareSurface(s, w, h);
    fn::draw_set_blend_mode_ext(s, kBlendOne, kBlendZero);
    LayOutNine(w, h, slicing,
               [&](int slice, const Value& x, const Value& y) { fn::draw_surface(s, slices[slice], x, y); });
    fn::draw_set_blend_mode(s, kNormalBlending);
    const Value background = SpriteFromSurface(s, surface, w, h);
    for (const Value& slice : slices) fn::surface_free(s, slice);
    fn::surface_free(s, surface);
    return Return(result, background);
}
