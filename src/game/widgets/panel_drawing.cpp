#include "game/widgets/panel_drawing.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/widgets/widget_arguments.h"
#include "game_asset_indices.h"

using kzl::Return;
using kzl::Value;

namespace {

constexpr int kShadowRows = 6;     // the panel sprite's bottom rows hold the shadow band
constexpr int kShadowLeft = 30;    // where the samples start in those rows
constexpr int kShadowSample = 90;  // the width of one sample
// More samples than this come only from a wrong size, and drawing them would hold the frame for good: such a band is
// reported and not drawn.
constexpr double kMostShadowSamples = 1000000;

// The compiled form hands the sprite and frame over as whole numbers and places and sizes as 32-bit floats.
double Whole(const Value& v) { return Value_GetInt32(v.Raw()); }
float Single(const Value& v) { return static_cast<float>(v.Real()); }

// The piece of the frame whose top-left corner in it is (left, top), w by h, drawn unscaled with its top-left
// corner at (x, y).
void DrawPiece(kzl::Scope& s, const Value& sprite, const Value& frame, const Value& left, const Value& top,
               const Value& w, const Value& h, const Value& x, const Value& y) {
    fn::draw_sprite_part(s, Whole(sprite), Whole(frame), Single(left), Single(top), Single(w), Single(h), Single(x),
                         Single(y));
}

void FillRectangle(kzl::Scope& s, const Value& x1, const Value& y1, const Value& x2, const Value& y2) {
    fn::draw_rectangle(s, Single(x1), Single(y1), Single(x2), Single(y2), false);
}

// The arguments of both bars: (sprite, frame, x, y, length along the bar, cap).
struct Bar {
    Value sprite, frame, x, y, length, cap;
};

Bar BarArguments(int argc, TaggedValue** args) {
    return {Widget_Argument(argc, args, 0), Widget_Argument(argc, args, 1), Widget_Argument(argc, args, 2),
            Widget_Argument(argc, args, 3), Widget_Argument(argc, args, 4), Widget_Argument(argc, args, 5)};
}

}  // namespace

TaggedValue& kzl_Script_lightui_draw_window_panel(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_draw_window_panel");
    const Value sprite = Widget_Argument(argc, args, 0);
    const Value g = Widget_Argument(argc, args, 2);
    const Value x = Widget_Argument(argc, args, 3);
    const Value y = Widget_Argument(argc, args, 4);
    const Value w = Widget_Argument(argc, args, 5);
    const Value h = Widget_Argument(argc, args, 6);
    const Value sw = fn::sprite_get_width(s, sprite);
    const Value sh = fn::sprite_get_height(s, sprite);
    const Value frame = 0;

    DrawPiece(s, sprite, frame, 0, 0, g, g, x, y);
    DrawPiece(s, sprite, frame, sw - g, 0, g, g, x + w - g, y);
    DrawPiece(s, sprite, frame, 0, sh - g, g, g, x, y + h - g);
    DrawPiece(s, sprite, frame, sw - g, sh - g, g, g, x + w - g, y + h - g);

    // Strips 10 pixels wide; the top one ends a pixel short of the bottom one, which leaves room for the shadow band.
    fn::draw_set_colour(s, kWhite);
    FillRectangle(s, x + g, y, x + w - 1 - g, y + 9);
    FillRectangle(s, x + g, y + h - 15, x + w - g, y + h - kShadowRows);
    FillRectangle(s, x, y + g, x + 9, y + h - g);
    FillRectangle(s, x + w - 1, y + g, x + w - 10, y + h - g);

    // The screens' own rooms go black outside the panel; over the board of a level the pause and food-web buttons
    // have already veiled the view, and a black fill would hide the board the veil leaves faintly visible.
    fn::draw_set_colour(s, kBlack);
    if (s.Var(builtin_var::room) != rooms::RoomGame) {
        const Value roomWidth = s.Var(builtin_var::room_width);
        const Value roomHeight = s.Var(builtin_var::room_height);
        FillRectangle(s, 0, 0, roomWidth, y);
        FillRectangle(s, 0, y + h, roomWidth, roomHeight);
        FillRectangle(s, 0, 0, x, roomHeight);
        FillRectangle(s, x + w, 0, roomWidth, roomHeight);
    }

    // Samples along the band between the bottom corners, the last one cut off at the bottom-right corner.
    s.Self(var::shadow_width) = w - 2 * g;
    s.Self(var::start_x) = x + g;
    s.Self(var::start_y) = y + h - kShadowRows;
    s.Self(var::grab_width) = kShadowSample;
    const Value samples = Value(s.Self(var::shadow_width)) / Value(s.Self(var::grab_width));
    if (samples.Real() > kMostShadowSamples) {
        Error_Raise("lightui_draw_window_panel: a panel %g pixels wide needs %g shadow samples (at most %.0f)",
                    w.Real(), samples.Real(), kMostShadowSamples);
        return Return(result, 0);
    }
    for (s.Self(var::iteration) = 0;
         Value(s.Self(var::iteration)) < Value(s.Self(var::shadow_width)) / Value(s.Self(var::grab_width));
         s.Self(var::iteration) = Value(s.Self(var::iteration)) + 1) {
        const Value grab = s.Self(var::grab_width);
        const Value sampleX = Value(s.Self(var::start_x)) + Value(s.Self(var::iteration)) * grab;
        s.Self(var::sample_width) = grab;
        if (sampleX + grab > x + w - g) s.Self(var::sample_width) = (x + w - g) - sampleX;
        DrawPiece(s, sprite, frame, kShadowLeft, sh - kShadowRows, s.Self(var::sample_width), kShadowRows, sampleX,
                  s.Self(var::start_y));
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_lightui_draw_sprite_repeat_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_draw_sprite_repeat_x");
    const Bar bar = BarArguments(argc, args);
    s.Self(var::width) = fn::sprite_get_width(s, bar.sprite);
    s.Self(var::height) = fn::sprite_get_height(s, bar.sprite);
    const Value height = s.Self(var::height);
    DrawPiece(s, bar.sprite, bar.frame, 0, 0, bar.cap, height, bar.x, bar.y);
    DrawPiece(s, bar.sprite, bar.frame, Value(s.Self(var::width)) - bar.cap, 0, bar.cap, height,
              bar.x + bar.length - bar.cap, bar.y);
    DrawPiece(s, bar.sprite, bar.frame, bar.cap, 0, bar.length - 2 * bar.cap, height, bar.x + bar.cap, bar.y);
    return Return(result, 0);
}

TaggedValue& kzl_Script_lightui_draw_sprite_repeat_y(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_lightui_draw_sprite_repeat_y");
    const Bar bar = BarArguments(argc, args);
    s.Self(var::height) = fn::sprite_get_height(s, bar.sprite);
    s.Self(var::width) = fn::sprite_get_width(s, bar.sprite);
    const Value width = s.Self(var::width);
    DrawPiece(s, bar.sprite, bar.frame, 0, 0, width, bar.cap, bar.x, bar.y);
    DrawPiece(s, bar.sprite, bar.frame, 0, Value(s.Self(var::height)) - bar.cap, width, bar.cap, bar.x,
              bar.y + bar.length - bar.cap);
    DrawPiece(s, bar.sprite, bar.frame, 0, bar.cap, width, bar.length - 2 * bar.cap, bar.x, bar.y + bar.cap);
    return Return(result, 0);
}
