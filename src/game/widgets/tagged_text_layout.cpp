#include "game/widgets/tagged_text_layout.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/shell/game_log.h"
#include "game/utility/with_each.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

bool tagged_text::IsWord(const Value& record) { return kzl::Element(record, kKind) == "word"; }

namespace {

constexpr const char* kHashEscape = "\\#";  // a hash shown as itself, not as a line break

void Emit(kzl::Scope& s, const Value& list, const Value& entry) { fn::ds_list_add(s, list, entry); }

void EmitNewline(kzl::Scope& s, const Value& list) {
    Emit(s, list, kzl::CallScript(s, kzl_Script__ctb_create_tag, "newline", ""));
}

// Closes the tag the word holds ("[" and the tag's characters): a tag that is read empties the word, any other
// stays in it as plain text with its "]".
void CloseTag(kzl::Scope& s, const Value& list, Value& word) {
    const Value length = fn::string_length(s, word);
    const Value colon = fn::string_pos(s, ":", word);
    if (length > 2 && colon > 0 && colon != length) {
        const Value name = fn::string_lower(s, fn::string_copy(s, word, 2, colon - 2));
        const Value value = fn::string_copy(s, word, colon + 1, length - colon);
        if (Value(s.Self(var::tag_on))) {
            if (name == "c" || name == "color") {
                Emit(s, list, kzl::CallScript(s, kzl_Script__ctb_create_tag, "color",
                                              fn::ds_map_find_value(s, s.Global(var::CTB_Colors), value)));
                word = "";
            } else if (name == "f" || name == "font") {
                Emit(s, list, kzl::CallScript(s, kzl_Script__ctb_create_tag, "font",
                                              fn::ds_map_find_value(s, s.Global(var::CTB_Fonts), value)));
                word = "";
            } else if (name == "tag") {
                if (fn::string_lower(s, value) == "off") s.Self(var::tag_on) = false;
                word = "";
            } else if (fn::ds_map_exists(s, s.Global(var::CTB_Commands), name)) {
                Emit(s, list, kzl::CallScript(s, kzl_Script__ctb_create_tag, name, value));
                word = "";
            } else {
                word += "]";
            }
        } else if (name == "tag") {
            if (fn::string_lower(s, value) == "on") s.Self(var::tag_on) = true;
            word = "";
        } else {
            word += "]";
        }
        return;
    }
    if (length >= 2 && Value(s.Self(var::tag_on))) {
        const Value name = fn::string_lower(s, fn::string_copy(s, word, 2, length - 1));
        if (name == "n" || name == "newline") {
            EmitNewline(s, list);
            word = "";
        } else if (name == "#") {
            Emit(s, list, kHashEscape);
            word = "";
        } else {
            word += "]";
        }
        return;
    }
    word += "]";
}

// The layout's pen: where the next word goes in the message being filled, and the height of the line so far.
struct Pen {
    Value x = 0;
    Value y = 0;
    Value lineHeight = 0;
};

// Queues the message on the box and starts an empty one at the top-left corner.
void NextMessage(kzl::Scope& s, Value& message, Pen& pen) {
    fn::ds_queue_enqueue(s, s.Self(var::messages), message);
    message = fn::ds_list_create(s);
    pen = Pen{};
}

// Places one word. The fit tests are strict, so a word ending exactly at the right edge starts a new line; a line
// starts only inside the area, and a word that cannot start one goes to a new message. A word at least as high as
// the area fits nowhere: it stands alone at the top of a message of its own.
void PlaceWord(kzl::Scope& s, const Value& width, const Value& height, Value& message, Pen& pen, const Value& colour,
               const Value& font, Value text) {
    if (fn::string_pos(s, "#", text) > 0 && text != "#" && text != kHashEscape) {
        text = fn::string_replace(s, text, "#", kHashEscape);
    }
    const Value shown = fn::string_hash_to_newline(s, text);
    const Value w = fn::string_width(s, shown);
    const Value h = fn::string_height(s, shown);
    for (;;) {
        if (h > pen.lineHeight) pen.lineHeight = h;
        if (pen.x + w < width && pen.y + h < height) {
            fn::ds_list_add(s, message, kzl::CallScript(s, kzl_Script__ctb_create_word, pen.x, pen.y, colour, font, text));
            pen.x += w;
            return;
        }
        if (pen.y + pen.lineHeight < height) {
            pen.x = 0;
            pen.y += pen.lineHeight;
            pen.lineHeight = 0;
            fn::ds_list_add(s, message, kzl::CallScript(s, kzl_Script__ctb_create_word, 0, pen.y, colour, font, text));
            pen.x = w;
            return;
        }
        if (fn::ds_list_empty(s, message)) {
            fn::ds_list_add(s, message, kzl::CallScript(s, kzl_Script__ctb_create_word, 0, 0, colour, font, text));
            pen.x = w;
            return;
        }
        NextMessage(s, message, pen);
    }
}

}  // namespace

TaggedValue& kzl_Script_ctb_add_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_add_text");
    if (argc == 1) {
        kzl::CallScript(s, kzl_Script_ctb_parse_text, Argument(argc, args, 0));
        return Return(result, 0);
    }
    const Value text = Argument(argc, args, 1);
    WithEach(s, Argument(argc, args, 0), "kzl_Script_ctb_add_text",
             [&](kzl::Scope& box) { kzl::CallScript(box, kzl_Script_ctb_parse_text, text); });
    return Return(result, 0);
}

TaggedValue& kzl_Script_ctb_parse_text(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ctb_parse_text");
    const Value width = s.Var(builtin_var::sprite_width) - s.Self(var::padding_left) - s.Self(var::padding_right);
    const Value height = s.Var(builtin_var::sprite_height) - s.Self(var::padding_top) - s.Self(var::padding_bottom);
    if (width >= 1 && height >= 1) {
        const Value list = kzl::CallScript(s, kzl_Script__ctb_build_word_list, Argument(argc, args, 0));
        kzl::CallScript(s, kzl_Script__ctb_word_to_message, width, height, list);
        fn::ds_list_destroy(s, list);
    } else {
        kzl::CallScript(s, kzl_Script_ELog, " @ctb_parse_text() Textbox has invalid dimensions!");
    }
    return Return(result, 0);
}

// Words end at spaces (each space a word of its own, so two spaces hold an empty word between them), at a tag and at
// a "#" outside a tag. A tag ends at "]", or at a space, which leaves it as plain text; a "[" inside an open tag
// leaves what was open as plain text and opens a new tag.
TaggedValue& kzl_Script__ctb_build_word_list(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script__ctb_build_word_list");
    const Value text = Argument(argc, args, 0);
    const Value list = fn::ds_list_create(s);
    Value word = "";
    bool tagOpen = false;
    const Value length = fn::string_length(s, text);
    for (Value i = 1; i <= length; i += 1) {
        const Value c = fn::string_char_at(s, text, i);
        if (c == "]" && tagOpen) {
            CloseTag(s, list, word);
            tagOpen = false;
        } else if (c == "#" && !tagOpen) {
            if (word != "") Emit(s, list, word);
            word = "";
            EmitNewline(s, list);
        } else if (c != " " && c != "[") {
            word += c;
        } else if (c == " " && tagOpen) {
            tagOpen = false;
            Emit(s, list, word);
            Emit(s, list, " ");
            word = "";
        } else if (c == "[") {
            if (word != "") Emit(s, list, word);
            word = "[";
            tagOpen = true;
        } else {
            Emit(s, list, word);
            Emit(s, list, " ");
            word = "";
        }
    }
    if (word != "") Emit(s, list, word);
    return Return(result, list);
}

// Every text starts in the default colour and font, which carry on from one message into the next. A colour or font
// whose name was never registered keeps the current one. An empty message is not queued.
TaggedValue& kzl_Script__ctb_word_to_message(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script__ctb_word_to_message");
    const Value width = Argument(argc, args, 0);
    const Value height = Argument(argc, args, 1);
    const Value list = Argument(argc, args, 2);
    Pen pen;
    Value colour = fn::ds_map_find_value(s, s.Global(var::CTB_Colors), "default");
    Value font = fn::ds_map_find_value(s, s.Global(var::CTB_Fonts), "default");
    Value message = fn::ds_list_create(s);
    fn::draw_set_colour(s, colour);
    fn::draw_set_font(s, font);
    const Value size = fn::ds_list_size(s, list);
    for (Value i = 0; i < size; i += 1) {
        const Value entry = fn::ds_list_find_value(s, list, i);
        if (fn::is_string(s, entry)) {
            PlaceWord(s, width, height, message, pen, colour, font, entry);
        } else if (fn::is_array(s, entry)) {
            const Value kind = kzl::Element(entry, 0);
            const Value value = kzl::Element(entry, 1);
            if (kind == "color") {
                if (!fn::is_undefined(s, value)) colour = value;
                fn::draw_set_colour(s, colour);
            } else if (kind == "font") {
                if (!fn::is_undefined(s, value)) font = value;
                fn::draw_set_font(s, font);
            } else if (kind == "newline") {
                if (pen.y + pen.lineHeight < height) {
                    pen.x = 0;
                    pen.y += pen.lineHeight;
                } else {
                    NextMessage(s, message, pen);
                }
                pen.lineHeight = 0;
            } else {
                fn::ds_list_add(s, message, fn::NewKZLArray(s, kind, value));
            }
        }
    }
    if (fn::ds_list_size(s, message) > 0) {
        fn::ds_queue_enqueue(s, s.Self(var::messages), message);
    } else {
        fn::ds_list_destroy(s, message);
    }
    return Return(result, 0);
}

TaggedValue& kzl_Script__ctb_create_tag(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script__ctb_create_tag");
    return Return(result, fn::NewKZLArray(s, Argument(argc, args, 0), Argument(argc, args, 1)));
}

TaggedValue& kzl_Script__ctb_create_word(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script__ctb_create_word");
    return Return(result, fn::NewKZLArray(s, "word", Argument(argc, args, 0), Argument(argc, args, 1),
                                          Argument(argc, args, 2), Argument(argc, args, 3), Argument(argc, args, 4)));
}
