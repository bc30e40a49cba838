#include "game/widgets/tagged_text_box.h"

#include <cmath>

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/utility/pointer_input.h"
#include "game/widgets/tagged_text_layout.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;
using tagged_text::IsWord;
using tagged_text::kCommandValue;
using tagged_text::kWordText;

namespace {

constexpr int kNoMessage = -4;
constexpr int kDsTypeMap = 1;
constexpr int kSpaceKey = 32;
constexpr int kGrey = 0x808080;   // the default colour
constexpr int kBuiltinFont = -4;  // the default font: none, so the built-in one

// The number at the start of a command's value, as the value model reads it; false when the value holds no digit or
// does not begin with a finite number (then the command changes nothing rather than raising a conversion error).
bool LeadingNumber(kzl::Scope& s, const Value& value, double& number) {
    if (fn::string_digits(s, value) == "") return false;
    if (value.Text() != nullptr) {
        bool failed = false;
        number = String_ToReal(value.Text(), false, &failed);
        if (failed) return false;
    } else {
        number = fn::real(s, value).Real();
    }
    return std::isfinite(number);
}

// Runs the command's script on the box when its name is registered to one of the three command scripts; an entry
// naming any other script (a table that holds the wrong kind of index) is passed over.
void RunCommand(kzl::Scope& s, const Value& record) {
    const Value name = kzl::Element(record, tagged_text::kKind);
    const Value commands = s.Global(var::CTB_Commands);
    if (!fn::ds_map_exists(s, commands, name)) return;
    const Value script = fn::ds_map_find_value(s, commands, name);
    const bool commandScript =
        script == scripts::ctb_cmd_pause || script == scripts::ctb_cmd_sound || script == scripts::ctb_cmd_speed;
    if (commandScript && fn::script_exists(s, script)) {
        fn::script_execute(s, script, kzl::Element(record, kCommandValue));
    } else if (!commandScript && Value(s.Global(var::Diagn))) {
        kzl::CallScript(s, kzl_Script_ELog, Value("Tagged text: not a command script: ") + fn::string(s, name));
    }
}

Value CurrentMessageSize(kzl::Scope& s) { return fn::ds_list_size(s, s.Self(var::current_message)); }

// Takes the next message off the queue, releasing the one it replaces.
void StartNextMessage(kzl::Scope& s) {
    if (Value(s.Self(var::current_message)) != kNoMessage) fn::ds_list_destroy(s, s.Self(var::current_message));
    s.Self(var::current_message) = fn::ds_queue_dequeue(s, s.Self(var::messages));
    s.Self(var::current_word) = 0;
    s.Self(var::current_pos) = 1;
}

// Reveals more of the record being typed: characters of a word (never stopping between a backslash and the hash it
// escapes), or, once the word is shown, the next word after running the commands before it.
void Reveal(kzl::Scope& s, const Value& message, const Value& count) {
    Value record = fn::ds_list_find_value(s, message, s.Self(var::current_word));
    if (!IsWord(record)) {
        RunCommand(s, record);
        s.Self(var::current_word) = Value(s.Self(var::current_word)) + 1;
        return;
    }
    const Value text = kzl::Element(record, kWordText);
    const Value length = fn::string_length(s, text);
    if (Value(s.Self(var::current_pos)) < length && text != " ") {
        s.Self(var::current_pos) = Value(s.Self(var::current_pos)) + Value(s.Self(var::text_speed));
        const Value shown = fn::floor(s, Value(s.Self(var::current_pos)));
        if (shown + 1 <= length && fn::string_copy(s, text, shown, 2) == "\\#") {
            s.Self(var::current_pos) = Value(s.Self(var::current_pos)) + 1;
        }
        return;
    }
    s.Self(var::current_word) = Value(s.Self(var::current_word)) + 1;
    while (Value(s.Self(var::current_word)) < count) {
        s.Self(var::current_pos) = 1;
        record = fn::ds_list_find_value(s, message, s.Self(var::current_word));
        if (IsWord(record)) break;
        RunCommand(s, record);
        s.Self(var::current_word) = Value(s.Self(var::current_word)) + 1;
    }
}

// Shows the whole message at once, running every command not yet reached.
void Complete(kzl::Scope& s, const Value& message, const Value& count) {
    for (; Value(s.Self(var::current_word)) < count;
         s.Self(var::current_word) = Value(s.Self(var::current_word)) + 1) {
        const Value record = fn::ds_list_find_value(s, message, s.Self(var::current_word));
        if (!IsWord(record)) RunCommand(s, record);
    }
    if (count < 1) return;
    const Value last = fn::ds_list_find_value(s, message, count - 1);
    s.Self(var::current_pos) = IsWord(last) ? fn::string_length(s, kzl::Element(last, kWordText)) : Value(2);
}

// The icons move on by whole delays, at most one frame a step, paused or not.
void AdvanceIcon(kzl::Scope& s) {
    const Value delay = Value(1000) / s.Var(builtin_var::room_speed) * (Value(1) / s.Self(var::icon_speed));
    if (s.Var(builtin_var::current_time) - s.Self(var::icon_last) >= delay) {
        s.Self(var::icon_frame) = Value(s.Self(var::icon_frame)) + 1;
        s.Self(var::icon_last) = Value(s.Self(var::icon_last)) + delay;
    }
}

}  // namespace

TaggedValue& kzl_Script_ctb_create(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ctb_create");
    if (!Value(s.Global(var::CBT_Init))) {
        s.Global(var::CTB_Colors) = fn::ds_map_create(s);
        fn::ds_map_add(s, s.Global(var::CTB_Colors), "default", kGrey);
        s.Global(var::CTB_Fonts) = fn::ds_map_create(s);
        fn::ds_map_add(s, s.Global(var::CTB_Fonts), "default", kBuiltinFont);
        s.Global(var::CTB_Sounds) = fn::ds_map_create(s);
        s.Global(var::CTB_Commands) = fn::ds_map_create(s);
        fn::ds_map_add(s, s.Global(var::CTB_Commands), "speed", scripts::ctb_cmd_speed);
        fn::ds_map_add(s, s.Global(var::CTB_Commands), "sound", scripts::ctb_cmd_sound);
        fn::ds_map_add(s, s.Global(var::CTB_Commands), "pause", scripts::ctb_cmd_pause);
        s.Global(var::CTB_NextMsg) = kSpaceKey;
        s.Global(var::CBT_Init) = true;
    }
    for (var::Slot padding : {var::padding_left, var::padding_right, var::padding_top, var::padding_bottom}) {
        s.Self(padding) = 8;
    }
    s.Self(var::text_speed) = 1;
    s.Self(var::pause) = false;
    s.Self(var::pause_timer) = -1;
    s.Self(var::messages) = fn::ds_queue_create(s);
    s.Self(var::current_message) = kNoMessage;
    s.Self(var::current_word) = 0;
    s.Self(var::current_pos) = 1;
    s.Self(var::tag_on) = true;
    s.Self(var::icon_typing) = -4;
    s.Self(var::icon_finished) = -4;
    s.Self(var::icon_frame) = 0;
    s.Self(var::icon_speed) = 2;
    s.Self(var::icon_last) = s.Var(builtin_var::current_time);
    return Return(result, 0);
}

TaggedValue& kzl_Script_ctb_add_color(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_add_color");
    fn::ds_map_set(s, s.Global(var::CTB_Colors), Argument(argc, args, 0), Argument(argc, args, 1));
    return Return(result, 0);
}

TaggedValue& kzl_Script_ctb_add_font(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_add_font");
    fn::ds_map_set(s, s.Global(var::CTB_Fonts), Argument(argc, args, 0), Argument(argc, args, 1));
    return Return(result, 0);
}

TaggedValue& kzl_Script_ctb_add_sound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_add_sound");
    fn::ds_map_set(s, s.Global(var::CTB_Sounds), Argument(argc, args, 0), Argument(argc, args, 1));
    return Return(result, 0);
}

TaggedValue& kzl_Script_ctb_add_command(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_add_command");
    fn::ds_map_set(s, s.Global(var::CTB_Commands), Argument(argc, args, 0), Argument(argc, args, 1));
    return Return(result, 0);
}

TaggedValue& kzl_Script_ctb_set_key(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_set_key");
    s.Global(var::CTB_NextMsg) = Argument(argc, args, 0);
    return Return(result, 0);
}

TaggedValue& kzl_Script_ctb_set_padding(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_set_padding");
    s.Self(var::padding_left) = Argument(argc, args, 0);
    s.Self(var::padding_right) = Argument(argc, args, 1);
    s.Self(var::padding_top) = Argument(argc, args, 2);
    s.Self(var::padding_bottom) = Argument(argc, args, 3);
    return Return(result, 0);
}

// A press ends a pause and nothing more; while typing it completes the message, and on a complete one it moves to the
// next message or, after the last, removes the box. Each message list goes when the box moves past it.
TaggedValue& kzl_Script_ctb_update(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ctb_update");
    bool next = static_cast<bool>(kzl::CallScript(s, kzl_Script_IsInputPressed));
    if (!next) next = static_cast<bool>(fn::keyboard_check_pressed(s, s.Global(var::CTB_NextMsg)));
    if (Value(s.Self(var::pause))) {
        s.Self(var::pause_timer) = Value(s.Self(var::pause_timer)) - 1;
        if (Value(s.Self(var::pause_timer)) <= 0 || next) s.Self(var::pause) = false;
    } else {
        if (Value(s.Self(var::current_message)) == kNoMessage && !fn::ds_queue_empty(s, s.Self(var::messages))) {
            StartNextMessage(s);
        }
        const Value message = s.Self(var::current_message);
        if (message != kNoMessage) {
            const Value count = CurrentMessageSize(s);
            if (Value(s.Self(var::current_word)) < count) Reveal(s, message, count);
            if (Value(s.Self(var::current_word)) < count) {
                if (next) Complete(s, message, count);
            } else if (next) {
                if (fn::ds_queue_empty(s, s.Self(var::messages))) {
                    fn::ds_list_destroy(s, message);
                    s.Self(var::current_message) = kNoMessage;
                    fn::instance_destroy(s);
                } else {
                    StartNextMessage(s);
                }
            }
        }
    }
    AdvanceIcon(s);
    return Return(result, 0);
}

// A speed of 0 or less becomes 1 after the debug line, which shows the value as read.
TaggedValue& kzl_Script_ctb_cmd_speed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_cmd_speed");
    double speed = 0;
    if (!LeadingNumber(s, Argument(argc, args, 0), speed)) return Return(result, 0);
    s.Self(var::text_speed) = speed;
    fn::show_debug_message(s, Value("Changed text speed to ") + fn::string(s, s.Self(var::text_speed)));
    if (Value(s.Self(var::text_speed)) <= 0) s.Self(var::text_speed) = 1;
    return Return(result, 0);
}

// Names are matched exactly as written.
TaggedValue& kzl_Script_ctb_cmd_sound(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_cmd_sound");
    const Value name = Argument(argc, args, 0);
    if (!fn::ds_map_exists(s, s.Global(var::CTB_Sounds), name)) return Return(result, 0);
    const Value sound = fn::ds_map_find_value(s, s.Global(var::CTB_Sounds), name);
    if (fn::sound_exists(s, sound)) fn::audio_play_sound(s, sound, 1, false);
    return Return(result, 0);
}

// A pause that is the last record of its message does nothing: there is nothing left to hold back.
TaggedValue& kzl_Script_ctb_cmd_pause(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_cmd_pause");
    double steps = 0;
    if (!LeadingNumber(s, Argument(argc, args, 0), steps)) return Return(result, 0);
    if (Value(s.Self(var::current_word)) + 1 < CurrentMessageSize(s)) {
        s.Self(var::pause_timer) = steps;
        s.Self(var::pause) = true;
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script_cbt_destroy(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_cbt_destroy");
    for (var::Slot table : {var::CTB_Colors, var::CTB_Fonts, var::CTB_Sounds, var::CTB_Commands}) {
        if (fn::ds_exists(s, s.Global(table), kDsTypeMap)) fn::ds_map_destroy(s, s.Global(table));
    }
    return Return(result, 0);
}
