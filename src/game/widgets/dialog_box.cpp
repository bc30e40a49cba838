#include "game/widgets/dialog_box.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_constants.h"
#include "game/game_variables.h"
#include "game/shell/player_settings.h"
#include "game/widgets/tagged_text_box.h"
#include "game/widgets/tagged_text_layout.h"
#include "game/widgets/text_box_backgrounds.h"
#include "game_asset_indices.h"

using kzl::Value;
using tagged_text::IsWord;

namespace {

constexpr int kDialogLayer = -10000000;  // over the game scene
constexpr int kDsTypeQueue = 4;
constexpr int kTextFont = 1;
constexpr int kOtherFont = 0;
constexpr int kBoxHeight = 100;
constexpr int kNarrowerThanView = 100;  // the box is this much narrower than the view
constexpr int kSecondsShown = 10;  // until alarm 0
constexpr int kPortraitX = 3;
constexpr int kPortraitY = 12;

// The record's text, or as much of it as has been typed, at its place in the text area, in its colour and font.
void DrawWord(kzl::Scope& s, const Value& record, const Value* typed) {
    fn::draw_set_colour(s, kzl::Element(record, tagged_text::kWordColour));
    fn::draw_set_font(s, kzl::Element(record, tagged_text::kWordFont));
    Value text = kzl::Element(record, tagged_text::kWordText);
    if (typed != nullptr) text = fn::string_copy(s, text, 1, *typed);
    fn::draw_text(s, s.Var(builtin_var::x) + s.Self(var::padding_left) + kzl::Element(record, tagged_text::kWordX),
                  s.Var(builtin_var::y) + s.Self(var::padding_top) + kzl::Element(record, tagged_text::kWordY),
                  fn::string_hash_to_newline(s, text));
}

// Draws the icon, when there is one, with its right and bottom edges inside the box by the paddings.
void DrawCornerIcon(kzl::Scope& s, const Value& icon) {
    if (icon == kNoone) return;
    fn::draw_sprite(s, icon, s.Self(var::icon_frame),
                    s.Var(builtin_var::x) + s.Var(builtin_var::sprite_width) - fn::sprite_get_width(s, icon) -
                        s.Self(var::padding_right),
                    s.Var(builtin_var::y) + s.Var(builtin_var::sprite_height) - fn::sprite_get_height(s, icon) -
                        s.Self(var::padding_bottom));
}

// The typing icon while records are left to reveal, the finished icon once all are; while the last record is a
// command not yet run, neither.
void DrawStateIcon(kzl::Scope& s, const Value& message, const Value& count) {
    const Value current = s.Self(var::current_word);
    if (current < count - 1) {
        DrawCornerIcon(s, s.Self(var::icon_typing));
    } else if (current == count - 1) {
        const Value record = fn::ds_list_find_value(s, message, current);
        if (!IsWord(record)) return;
        const bool typing = Value(s.Self(var::current_pos)) <
                            fn::string_length(s, kzl::Element(record, tagged_text::kWordText));
        if (typing && Value(s.Self(var::icon_typing)) != kNoone) {
            DrawCornerIcon(s, s.Self(var::icon_typing));
        } else {
            DrawCornerIcon(s, s.Self(var::icon_finished));
        }
    } else {
        DrawCornerIcon(s, s.Self(var::icon_finished));
    }
}

}  // namespace

void kzl_Object_ObjDialog_PreCreate_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDialog_PreCreate_0");
    fn::event_inherited(s);
}

// "char" is registered with the portrait's sprite index, which names no command script: "[char:...]" tags pass as
// command records, show no text and run nothing, and the portrait stays at frame 0.
void kzl_Object_ObjDialog_Create_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDialog_Create_0");
    kzl::CallScript(s, kzl_Script_SetLayerId, kDialogLayer);
    kzl::CallScript(s, kzl_Script_ctb_create);
    s.Self(var::icon_typing) = sprites::spr_299_dialog_typing_icon;
    s.Self(var::icon_finished) = sprites::spr_301_dialog_finished_icon;
    kzl::CallScript(s, kzl_Script_ctb_add_color, "default", kWhite);
    kzl::CallScript(s, kzl_Script_ctb_add_color, "white", kWhite);
    kzl::CallScript(s, kzl_Script_ctb_add_color, "blue", 0xFF0000);
    kzl::CallScript(s, kzl_Script_ctb_add_color, "yellow", 0x00FFFF);
    kzl::CallScript(s, kzl_Script_ctb_add_color, "red", 0x0000FF);
    kzl::CallScript(s, kzl_Script_ctb_add_font, "default", kTextFont);
    kzl::CallScript(s, kzl_Script_ctb_add_font, "normal", kTextFont);
    kzl::CallScript(s, kzl_Script_ctb_add_font, "other", kOtherFont);
    s.Self(var::char_sprite) = sprites::spr_300_dialog_portrait;
    kzl::CallScript(s, kzl_Script_ctb_add_command, "char", s.Self(var::char_sprite));
    kzl::CallScript(s, kzl_Script_ctb_set_padding, 70, 10, 10, 10);
    s.Self(var::_BoxWidth) = s.Global(var::ViewWidth) - kNarrowerThanView;
    s.Self(var::_BoxHeight) = kBoxHeight;
    s.SetVar(builtin_var::sprite_index, kzl::CallScript(s, kzl_Script_ctb_load_subimage,
                                                         sprites::spr_298_dialog_frame, s.Self(var::_BoxWidth),
                                                         s.Self(var::_BoxHeight)));
    s.Self(var::_text) = "";
    s.Self(var::_SelfDestruct) = false;
    s.Self(var::_timeout) = s.Var(builtin_var::room_speed) * kSecondsShown;
    s.SetVar(builtin_var::alarm, s.Self(var::_timeout), 0);
}

// A text is laid out by the step after it was set, and the typewriter starts on it in the same step.
void kzl_Object_ObjDialog_Step_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDialog_Step_0");
    if (Value(s.Self(var::_text)) != "") {
        kzl::CallScript(s, kzl_Script_ctb_parse_text, s.Self(var::_text));
        s.Self(var::_text) = "";
    }
    kzl::CallScript(s, kzl_Script_ctb_update);
}

// The word being typed is not drawn while the box is paused. Alignment and alpha are the drawing state's; the colour
// and font stay as the last word set them.
void kzl_Object_ObjDialog_Draw_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDialog_Draw_0");
    fn::draw_self(s);
    const Value message = s.Self(var::current_message);
    if (message != kNoone) {
        const Value count = fn::ds_list_size(s, message);
        const Value current = s.Self(var::current_word);
        for (Value i = 0; i < current && i < count; i += 1) {
            const Value record = fn::ds_list_find_value(s, message, i);
            if (IsWord(record)) DrawWord(s, record, nullptr);
        }
        if (!Value(s.Self(var::pause)) && current < count) {
            const Value record = fn::ds_list_find_value(s, message, current);
            const Value typed = fn::floor(s, s.Self(var::current_pos));
            if (IsWord(record)) DrawWord(s, record, &typed);
        }
        DrawStateIcon(s, message, count);
    }
    fn::draw_sprite(s, s.Self(var::char_sprite), 0, s.Var(builtin_var::x) + kPortraitX,
                    s.Var(builtin_var::y) + kPortraitY);
}

void kzl_Object_ObjDialog_Alarm_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDialog_Alarm_0");
    if (Value(s.Self(var::_SelfDestruct))) fn::instance_destroy(s);
}

// The messages still queued and the one shown go with the queue, and the frame sprite made for this dialog with it.
void kzl_Object_ObjDialog_Destroy_0(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDialog_Destroy_0");
    const Value messages = s.Self(var::messages);
    if (fn::ds_exists(s, messages, kDsTypeQueue)) {
        while (!fn::ds_queue_empty(s, messages)) fn::ds_list_destroy(s, fn::ds_queue_dequeue(s, messages));
        fn::ds_queue_destroy(s, messages);
    }
    if (Value(s.Self(var::current_message)) != kNoone) {
        fn::ds_list_destroy(s, s.Self(var::current_message));
        s.Self(var::current_message) = kNoone;
    }
    if (fn::sprite_exists(s, s.Var(builtin_var::sprite_index))) fn::sprite_delete(s, s.Var(builtin_var::sprite_index));
}

void kzl_Object_ObjDialog_Other_5(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDialog_Other_5");
    fn::instance_destroy(s);
}

void kzl_Object_ObjDialog_Other_3(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjDialog_Other_3");
    kzl::CallScript(s, kzl_Script_cbt_destroy);
    fn::instance_destroy(s);
}
