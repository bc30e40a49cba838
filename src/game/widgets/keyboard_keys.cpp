#include "game/widgets/keyboard_keys.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/units/unit_member.h"
#include "game/widgets/interface_helpers.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kKeyAlignCentre = 1;
constexpr int kKeyAlignMiddle = 1;
constexpr int kIconSprite = sprites::spr_276_on_screen_keyboard_key_icons;
constexpr int kShiftIcon = 0;
constexpr int kBackspaceIcon = 1;
constexpr double kIconSide = 64;  // the key side at which an icon is drawn at scale 1
constexpr int kBubbleSprite = sprites::spr_273_on_screen_keyboard_key_previ;
constexpr double kBubbleTextRise = 40;  // how far above the key the bubble's text stands, in scaled pixels

// The key's label icon, centred on the key and scaled with its longer side; the scale is left in the caller's sc.
void DrawIcon(kzl::Scope& s, int frame, const Value& x, const Value& y, const Value& w, const Value& h) {
    s.Self(var::sc) = fn::max(s, w, h) / kIconSide;
    fn::draw_sprite_ext(s, kIconSprite, frame, x + w / 2, y + h / 2, s.Self(var::sc), s.Self(var::sc), 0, kWhite,
                        s.Self(var::ease_fase));
}

// The key's text in white at the current alignment and font, at the given alpha.
void DrawWhiteText(kzl::Scope& s, const Value& x, const Value& y, const Value& text, const Value& alpha) {
    fn::draw_text_color(s, x, y, fn::string_hash_to_newline(s, text), kWhite, kWhite, kWhite, kWhite, alpha);
}

}  // namespace

// The later input tests override the earlier: a step in which the button goes down gives 1, one in which it goes
// up gives 2. The draw alpha is left at ease_fase and the text alignment at centre and middle.
TaggedValue& kzl_Script_key_button(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_key_button");
    const Value x = Argument(argc, args, 0);
    const Value y = Argument(argc, args, 1);
    const Value w = Argument(argc, args, 2);
    const Value h = Argument(argc, args, 3);
    const Value text = Argument(argc, args, 4);
    const Value colour1 = Argument(argc, args, 5);
    const Value colour2 = Argument(argc, args, 6);
    const Value kind = Argument(argc, args, 7);
    int state = kKeyButtonIdle;
    if (kzl::CallScript(s, kzl_Script_in_rectangle, x, y, x + w, y + h)) {
        if (Value(s.Global(var::UnivPressing))) state = kKeyButtonHeld;
        if (Value(s.Global(var::UnivPressed))) state = kKeyButtonPressed;
        if (Value(s.Global(var::UnivReleased))) {
            state = kKeyButtonReleased;
            if (kind == kKeyButtonCharacter) s.Self(var::_KeyString) = Value(s.Self(var::_KeyString)) + text;
        }
    }
    const Value fade = s.Self(var::ease_fase);
    fn::draw_set_alpha(s, Value(1) * fade);
    fn::draw_rectangle_color(s, x, y, x + w, y + h, colour1, colour2, colour2, colour2, false);
    if (state != kKeyButtonIdle) {
        fn::draw_rectangle_color(s, x, y, x + w, y + h, s.Self(var::highlight_a), s.Self(var::highlight_a),
                                 s.Self(var::highlight_b), s.Self(var::highlight_b), false);
    }
    fn::draw_set_alpha(s, Value(0.5) * fade);
    fn::draw_line_width_color(s, x, y, x + w, y, 1, kWhite, kWhite);
    fn::draw_line_width_color(s, x, y + h, x + w, y + h, 1, kBlack, kBlack);
    fn::draw_set_alpha(s, Value(1) * fade);
    fn::draw_set_halign(s, kKeyAlignCentre);
    fn::draw_set_valign(s, kKeyAlignMiddle);
    if (text == "SHIFT") {
        DrawIcon(s, kShiftIcon, x, y, w, h);
    } else if (text == "BACKSPACE") {
        DrawIcon(s, kBackspaceIcon, x, y, w, h);
    } else {
        DrawWhiteText(s, x + w / 2, y + h / 2, text, Value(1) * fade);
    }
    if (kind == kKeyButtonCharacter && state != kKeyButtonIdle && text != " ") {
        const Value scale = s.Self(var::global_dpi);
        fn::draw_sprite_ext(s, kBubbleSprite, 0, x + w / 2, y, scale, scale, 0, kWhite, Value(1) * fade);
        DrawWhiteText(s, x + w / 2, y - Value(kBubbleTextRise) * scale, text, Value(1) * fade);
    }
    return Return(result, state);
}

TaggedValue& kzl_Script_open_keyboard(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_open_keyboard");
    s.Self(var::obj) = kzl::CallScript(s, kzl_Script_instance_create, 0, 0, objects::ObjRoomUsersVkb);
    kzl::SetMember(s.Self(var::obj), var::children, Argument(argc, args, 0));
    kzl::SetMember(s.Self(var::obj), var::_KeyString, Argument(argc, args, 1));
    return Return(result, s.Self(var::obj));
}
