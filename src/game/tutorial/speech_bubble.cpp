#include "game/tutorial/speech_bubble.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/shell/player_settings.h"
#include "game/utility/view_geometry.h"
#include "game/utility/with_each.h"
#include "game_asset_indices.h"

using kzl::Value;

namespace {

constexpr int kBubbleStateReady = 1;
// In front of the board and its units; only the close button draws over it.
constexpr int kBubbleLayer = -10000000;

constexpr int kBubbleWidth = 100;
constexpr int kBubbleHeight = 100;
constexpr int kBubbleRadius = 20;
constexpr int kBubbleLifeSeconds = 5;
constexpr int kBubbleFont = 2;
constexpr int kBubbleRestoredFont = 1;

// The outline is drawn first, this much larger all round; the body covers it but for the rim.
constexpr int kBubbleOutlineMargin = 3;
// The pointer: circles from the box's centre to the tip, shrinking as they go.
constexpr double kPointerFirst = 0.0001;
constexpr double kPointerStep = 0.01;
// A target's cell: the tip goes to the side of it that faces the bubble.
constexpr int kBubbleTargetCell = 32;

// The text stands this far left of and above the text rectangle's corner, inside the rounded margin; the close
// button this far in from the right edge and above the top.
constexpr int kCaptionLeft = 12;
constexpr int kCaptionUp = 8;
constexpr int kCloseFromRight = 42;
constexpr int kCloseUp = 38;
// Where the close button waits while its bubble is hidden.
constexpr int kCloseParked = -100;

Value BubbleVX(kzl::Scope& s, const Value& offset) { return kzl::CallScript(s, kzl_Script_VX, offset); }
Value BubbleVY(kzl::Scope& s, const Value& offset) { return kzl::CallScript(s, kzl_Script_VY, offset); }

void MoveInstance(kzl::Scope& s, const Value& instance, const Value& x, const Value& y) {
    WithEach(s, instance, "kzl_Object_ObjBubbleFrame_Draw_0", [&](kzl::Scope& w) {
        w.SetVar(builtin_var::x, x);
        w.SetVar(builtin_var::y, y);
    });
}

// The box with its corners rounded r beyond the rectangle, and the pointer tapering from r + 2m at the box's
// centre to m at the tip.
void DrawBubbleShape(kzl::Scope& s, const Value& x1, const Value& y1, const Value& x2, const Value& y2,
                     const Value& r, const Value& m, const Value& tx, const Value& ty) {
    fn::draw_rectangle(s, x1, y1, x2, y2, false);
    if (!(r > 0)) return;
    fn::draw_circle(s, x1, y1, r, false);
    fn::draw_circle(s, x1, y2, r, false);
    fn::draw_circle(s, x2, y1, r, false);
    fn::draw_circle(s, x2, y2, r, false);
    fn::draw_rectangle(s, x1 - r, y1, x2 + r, y2, false);
    fn::draw_rectangle(s, x1, y1 - r, x2, y2 + r, false);
    const Value cx = (x1 + x2) / 2;
    const Value cy = (y1 + y2) / 2;
    s.Self(var::t) = kPointerFirst;
    while (Value(s.Self(var::t)) <= 1) {
        const Value t = s.Self(var::t);
        fn::draw_circle(s, cx + t * (tx - cx), cy + t * (ty - cy), m + r * (Value(1) - t), false);
        s.Self(var::t) = t + kPointerStep;
    }
}

}  // namespace

void kzl_Object_ObjBubbleFrame_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleFrame_PreCreate_0");
    fn::event_inherited(s);
}

void kzl_Object_ObjBubbleFrame_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleFrame_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kBubbleLayer);
    s.Self(var::_TopX) = s.Var(builtin_var::x);
    s.Self(var::_TopY) = s.Var(builtin_var::y);
    s.Self(var::_Width) = kBubbleWidth;
    s.Self(var::_Height) = kBubbleHeight;
    s.Self(var::_R) = kBubbleRadius;
    s.Self(var::_TargetInst) = kNoone;
    s.Self(var::_TargetX) = 0;
    s.Self(var::_TargetY) = 0;
    s.Self(var::_Interruptable) = 0;
    s.Self(var::_Caption) = "";
    s.Self(var::_OutlineColor) = kBlack;
    s.Self(var::_FillColor) = fn::make_colour_rgb(s, 240, 240, 0);
    s.Self(var::_TextColor) = fn::make_colour_rgb(s, 32, 8, 32);
    s.Self(var::_Font) = kBubbleFont;
    s.SetVar(builtin_var::alarm, s.Var(builtin_var::room_speed) * kBubbleLifeSeconds, 0);
    fn::instance_destroy(s, objects::ObjBubbleClose);
    s.Self(var::_ButtonCloseInst) = kzl::CallScript(s, kzl_Script_instance_create, s.Var(builtin_var::x),
                                                    s.Var(builtin_var::y), objects::ObjBubbleClose);
}

// The text goes at once; the instance at the next step's alarms.
void kzl_Object_ObjBubbleFrame_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleFrame_Step_0");
    if (!Value(s.Self(var::_Interruptable))) return;
    if (Value(s.Global(var::UnivPressed)) || Value(s.Global(var::UnivReleased))) {
        s.Self(var::_Caption) = "";
        s.SetVar(builtin_var::alarm, 1, 0);
    }
}

void kzl_Object_ObjBubbleFrame_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleFrame_Alarm_0");
    fn::instance_destroy(s);
}

void kzl_Object_ObjBubbleFrame_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleFrame_Destroy_0");
    fn::instance_destroy(s, objects::ObjBubbleClose);
    s.Self(var::_ButtonCloseInst) = kNoone;
}

// The room position follows the view before anything else, so it does so also while nothing is drawn. A target
// instance that is gone hides the bubble and parks its close button; gone inside the view, it closes the bubble.
void kzl_Object_ObjBubbleFrame_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjBubbleFrame_Draw_0");
    s.SetVar(builtin_var::x, BubbleVX(s, s.Self(var::_TopX)));
    s.SetVar(builtin_var::y, BubbleVY(s, s.Self(var::_TopY)));
    if (s.Global(var::GState) != kBubbleStateReady) return;
    if (Value(s.Self(var::_Caption)) == "") return;
    for (s.Self(var::j) = 0; Value(s.Self(var::j)) <= 1; s.Self(var::j) = Value(s.Self(var::j)) + 1) {
        const bool outline = Value(s.Self(var::j)) == 0;
        const Value m = outline ? kBubbleOutlineMargin : 0;
        const Value topX = s.Self(var::_TopX);
        const Value topY = s.Self(var::_TopY);
        const Value x1 = BubbleVX(s, topX - m);
        const Value y1 = BubbleVY(s, topY - m);
        const Value x2 = BubbleVX(s, topX + s.Self(var::_Width) + m);
        const Value y2 = BubbleVY(s, topY + s.Self(var::_Height) + m);
        const Value r = Value(s.Self(var::_R)) + m;
        Value tx = BubbleVX(s, s.Self(var::_TargetX));
        Value ty = BubbleVY(s, s.Self(var::_TargetY));
        const Value target = s.Self(var::_TargetInst);
        if (target != kNoone) {
            if (!fn::instance_exists(s, target)) {
                const Value closeButton = s.Self(var::_ButtonCloseInst);
                if (kzl::CallScript(s, kzl_Script_IsPointInView, s.Self(var::_TargetX), s.Self(var::_TargetY))) {
                    fn::instance_destroy(s);
                }
                if (fn::instance_exists(s, closeButton)) MoveInstance(s, closeButton, kCloseParked, kCloseParked);
                return;
            }
            const Value targetX = kzl::TargetVar(target, builtin_var::x);
            const Value targetY = kzl::TargetVar(target, builtin_var::y);
            tx = targetX < s.Var(builtin_var::x) ? targetX + kBubbleTargetCell : targetX;
            ty = targetY < s.Var(builtin_var::y) ? targetY + kBubbleTargetCell : targetY;
            s.Self(var::_TargetX) = tx;
            s.Self(var::_TargetY) = ty;
        }
        fn::draw_set_colour(s, outline ? Value(s.Self(var::_OutlineColor)) : Value(s.Self(var::_FillColor)));
        DrawBubbleShape(s, x1, y1, x2, y2, r, m, tx, ty);
    }
    fn::draw_set_font(s, s.Self(var::_Font));
    fn::draw_set_colour(s, s.Self(var::_TextColor));
    const Value x = s.Var(builtin_var::x);
    const Value y = s.Var(builtin_var::y);
    fn::draw_text(s, x - kCaptionLeft, y - kCaptionUp, fn::string_hash_to_newline(s, s.Self(var::_Caption)));
    const Value closeButton = s.Self(var::_ButtonCloseInst);
    if (fn::instance_exists(s, closeButton)) {
        MoveInstance(s, closeButton, x + s.Self(var::_Width) - kCloseFromRight, y - kCloseUp);
    }
    fn::draw_set_font(s, kBubbleRestoredFont);
}
