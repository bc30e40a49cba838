#include "game/utility/text_helpers.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

// The kind number of lists in ds_exists.
constexpr int kDsTypeList = 2;

// Tab, line feed, vertical tab, form feed, carriage return and blank.
bool IsWhiteSpace(const Value& code) { return (code > 8 && code < 14) || code == 32; }

// The character code at a position of the text (0 when there is no character).
Value CodeAt(kzl::Scope& s, const Value& text, const Value& position) {
    return fn::ord(s, fn::string_char_at(s, text, position));
}

}  // namespace

// The list text of a one-item list holding the value: the form the configuration file stores arrays in.
TaggedValue& kzl_Script_ArrayToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ArrayToStr");
    const Value list = fn::ds_list_create(s);
    fn::ds_list_set(s, list, 0, Argument(argc, args, 0));
    const Value text = fn::ds_list_write(s, list);
    fn::ds_list_destroy(s, list);
    return Return(result, text);
}

// Item 0 of the list read from list text; text that is not list text leaves the list empty (undefined).
TaggedValue& kzl_Script_StrToArray(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_StrToArray");
    s.Self(var::tempList) = fn::ds_list_create(s);
    fn::ds_list_read(s, s.Self(var::tempList), Argument(argc, args, 0));
    const Value item = fn::ds_list_find_value(s, s.Self(var::tempList), 0);
    fn::ds_list_destroy(s, s.Self(var::tempList));
    return Return(result, item);
}

TaggedValue& kzl_Script_BoolToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_BoolToStr");
    return Return(result, Argument(argc, args, 0) == 1 ? " True" : "False");
}

// The rounded percentage right-aligned in four places: "    7%", "  42%", "100%".
TaggedValue& kzl_Script_GetFormattedPercent(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetFormattedPercent");
    const Value percent = fn::round(s, Argument(argc, args, 0));
    const char* blanks = percent < 10 ? "    " : percent < 100 ? "  " : "";
    return Return(result, Value(blanks) + fn::string(s, percent) + "%");
}

// The number made of the text's digits, in order: "a1b2" gives 12.
TaggedValue& kzl_Script_GetIndexFromString(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetIndexFromString");
    return Return(result, fn::real(s, fn::string_digits(s, Argument(argc, args, 0))));
}

TaggedValue& kzl_Script_GetStringFromIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetStringFromIndex");
    return Return(result, fn::real(s, fn::string_digits(s, Argument(argc, args, 0))));
}

// Removes white space (codes 9 to 13 and 32) at both ends.
TaggedValue& kzl_Script_GetTrimText(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_GetTrimText");
    Value text = Argument(argc, args, 0);
    if (text == "") return Return(result, text);
    const Value length = fn::string_length(s, text);
    Value first = 1;
    for (int64_t repeat = length.Int64(); repeat > 0 && IsWhiteSpace(CodeAt(s, text, first)); --repeat) first += 1;
    text = fn::string_copy(s, text, first, length - first + 1);
    Value last = fn::string_length(s, text);
    for (int64_t repeat = last.Int64(); repeat > 0 && IsWhiteSpace(CodeAt(s, text, last)); --repeat) last -= 1;
    return Return(result, fn::string_copy(s, text, 1, last));
}

// The calling instance's tag with the id passed: " Fox id:5 ".
TaggedValue& kzl_Script_IdToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_IdToStr");
    return Return(result, Value(" ") + s.Self(var::_Tag) + " id:" + fn::string(s, Argument(argc, args, 0)) + " ");
}

// "List: " and the items joined by commas; a handle that names no list gives "List: " without an error.
TaggedValue& kzl_Script_ListToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_ListToStr");
    const Value list = Argument(argc, args, 0);
    Value items("");
    if (fn::ds_exists(s, list, kDsTypeList) > 0.5 && !fn::ds_list_empty(s, list)) {
        for (Value i = 0; i < fn::ds_list_size(s, list); i += 1) {
            if (i > 0) items += ",";
            items += fn::string(s, fn::ds_list_find_value(s, list, i));
        }
    }
    return Return(result, Value("List: ") + items);
}

// The whole number below: 3.7 gives "3", -0.5 gives "-1".
TaggedValue& kzl_Script_NumToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_NumToStr");
    return Return(result, fn::string(s, fn::floor(s, Argument(argc, args, 0))));
}

// The platform's name by os_type, first match in this order.
TaggedValue& kzl_Script_OsToStr(CInstance* self, CInstance* other, TaggedValue& result, int, TaggedValue**) {
    struct Platform {
        int osType;
        const char* name;
    };
    static constexpr Platform kPlatforms[] = {
        {0, "Windows"}, {9, "Windows 8"}, {7, "Windows 8 Phone"}, {15, "XBox One"}, {6, "Linux"}, {1, "Mac OS X"},
        {3, "iOS"},     {4, "Android"},   {8, "Tizen"},           {16, "SP 3"},     {14, "SP 4"}, {12, "SP VITA"},
    };
    kzl::Scope s(self, other, "kzl_Script_OsToStr");
    const Value osType = s.Var(builtin_var::os_type);
    for (const Platform& platform : kPlatforms) {
        if (osType == platform.osType) return Return(result, platform.name);
    }
    return Return(result, "Unknown OS");
}

// Whether the part (argument 1) occurs in the text (argument 0).
TaggedValue& kzl_Script_StrContains(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_StrContains");
    return Return(result, fn::string_pos(s, Argument(argc, args, 1), Argument(argc, args, 0)) != 0 ? 1 : 0);
}

TaggedValue& kzl_Script_StringReverse(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_StringReverse");
    const Value text = Argument(argc, args, 0);
    const Value n = fn::string_length(s, text);
    Value reversed("");
    for (Value i = 1; !(i > n); i += 1) reversed += fn::string_char_at(s, text, n - i + 1);
    return Return(result, reversed);
}

// Splits at a separator of any length into the list (cleared first); the piece after the last separator is
// always added, also when it is empty.
TaggedValue& kzl_Script_StringSplitToList(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_StringSplitToList");
    Value text = Argument(argc, args, 0);
    const Value separator = Argument(argc, args, 1);
    const Value list = Argument(argc, args, 2);
    fn::ds_list_clear(s, list);
    Value p = fn::string_pos(s, separator, text);
    const Value separatorLength = fn::string_length(s, separator);
    if (separatorLength > 0) {
        while (p) {
            p -= 1;
            fn::ds_list_add(s, list, fn::string_copy(s, text, 1, p));
            text = fn::string_delete(s, text, 1, p + separatorLength);
            p = fn::string_pos(s, separator, text);
        }
    }
    fn::ds_list_add(s, list, text);
    return Return(result, list);
}

// Splits at a one-character separator into a new array; no piece follows a final separator, and the empty text
// gives undefined.
TaggedValue& kzl_Script_StringSplitToArray(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_StringSplitToArray");
    const Value text = Argument(argc, args, 0);
    const Value separator = Argument(argc, args, 1);
    int32_t count = 0;
    Value piece("");
    Value pieces;
    for (Value i = 1; i < fn::string_length(s, text) + 1; i += 1) {
        const Value c = fn::string_copy(s, text, i, 1);
        if (c != separator) {
            piece += c;
            kzl::SetElement(pieces, count, piece);
        } else {
            kzl::SetElement(pieces, count, piece);
            count += 1;
            piece = "";
        }
    }
    return Return(result, pieces);
}

// A text longer than the limit loses characters at its end until it fits with the suffix; the limit is never
// taken below the suffix's length.
TaggedValue& kzl_Script_StrLimit(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_StrLimit");
    Value text = Argument(argc, args, 0);
    const Value suffix = Argument(argc, args, 2);
    const Value limit = fn::max(s, Argument(argc, args, 1), fn::string_length(s, suffix));
    if (!(fn::string_length(s, text) > limit)) return Return(result, text);
    while (fn::string_length(s, text + suffix) > limit) {
        text = fn::string_delete(s, text, fn::string_length(s, text), 1);
    }
    return Return(result, text + suffix);
}

TaggedValue& kzl_Script_StrToNum(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_StrToNum");
    return Return(result, fn::real(s, Argument(argc, args, 0)));
}

// " @XY[96,128]".
TaggedValue& kzl_Script_VectToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                  TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_VectToStr");
    return Return(result, Value(" @XY[") + fn::string(s, Argument(argc, args, 0)) + "," +
                              fn::string(s, Argument(argc, args, 1)) + "]");
}

// Removes copies of one character (a blank unless given) from the end of the text. The whole second argument is
// compared with single characters, so a longer one removes nothing.
TaggedValue& kzl_Script_string_trim_trail(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_string_trim_trail");
    const Value text = Argument(argc, args, 0);
    const Value character = argc > 1 ? Argument(argc, args, 1) : Value(" ");
    Value p = fn::string_length(s, text);
    Value c;
    do {
        c = fn::string_char_at(s, text, p);
        p -= 1;
    } while (c == character && !(p < 0));
    if (p < 0) return Return(result, "");
    return Return(result, fn::string_copy(s, text, 1, p + 1));
}
