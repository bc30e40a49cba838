#include "game/storage/code_lists.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

// One element per character: its Unicode code point.
TaggedValue& kzl_Script_stringToList(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_stringToList");
    const Value text = Argument(argc, args, 0);
    const Value list = fn::ds_list_create(s);
    for (Value i = 0; i < fn::string_length(s, text); i += 1) {
        fn::ds_list_set(s, list, i, fn::ord(s, fn::string_char_at(s, text, i + 1)));
    }
    return Return(result, list);
}

// Each code becomes its character (UTF-8 above 127); a 0 adds nothing.
TaggedValue& kzl_Script_listToString(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_listToString");
    const Value list = Argument(argc, args, 0);
    Value text("");
    for (Value i = 0; i < fn::ds_list_size(s, list); i += 1) text += fn::chr(s, fn::ds_list_find_value(s, list, i));
    return Return(result, text);
}

// Replaces the file with one byte per element, its lowest 8 bits. A file that does not open (its open has already
// said so) is left deleted: writing on to the failed handle would only repeat the complaint once per byte.
TaggedValue& kzl_Script_list_to_file(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_list_to_file");
    const Value name = Argument(argc, args, 0);
    const Value list = Argument(argc, args, 1);
    const Value n = fn::ds_list_size(s, list);
    if (fn::file_exists(s, name)) fn::file_delete(s, name);
    const Value file = fn::file_bin_open(s, name, 1);
    if (file < 0) return Return(result, 0);
    for (Value i = 0; i < n; i += 1) fn::file_bin_write_byte(s, file, fn::ds_list_find_value(s, list, i));
    fn::file_bin_close(s, file);
    return Return(result, 0);
}

// The file's bytes, counted in the caller's i; a missing file gives an empty list and leaves i alone. A file that
// exists but does not open (its open has already said so) gives an empty list too: its size would not be a number.
TaggedValue& kzl_Script_file_to_list(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                     TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_file_to_list");
    const Value name = Argument(argc, args, 0);
    const Value list = fn::ds_list_create(s);
    if (fn::file_exists(s, name)) {
        const Value file = fn::file_bin_open(s, name, 0);
        if (file < 0) return Return(result, list);
        const Value size = fn::file_bin_size(s, file);
        fn::file_bin_seek(s, file, 0);
        for (s.Self(var::i) = 0; Value(s.Self(var::i)) < size; s.Self(var::i) = Value(s.Self(var::i)) + 1) {
            fn::ds_list_add(s, list, fn::file_bin_read_byte(s, file));
        }
        fn::file_bin_close(s, file);
    }
    return Return(result, list);
}

// Every line with its line end. A file that exists but does not open reads as the empty string: reading on from
// the failed handle would never reach its end.
TaggedValue& kzl_Script_file_text_read_all(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_file_text_read_all");
    const Value name = Argument(argc, args, 0);
    if (!fn::file_exists(s, name)) {
        fn::show_debug_message(s, Value("Could not load file: ") + fn::string(s, name));
        return Return(result, "");
    }
    const Value file = fn::file_text_open_read(s, name);
    if (file < 0) return Return(result, "");
    Value text("");
    while (!fn::file_text_eof(s, file)) text += fn::file_text_readln(s, file);
    fn::file_text_close(s, file);
    return Return(result, text);
}
