// The text built-ins. Positions and lengths count UTF-8 characters from 1, except the byte built-ins, which count
// bytes. Every routine works on its own copy and answers a new string; no argument is changed.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <wctype.h>

#include "core/builtin_group.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/user_locale.h"
#include "core/utf8.h"
#include "core/value_conversion.h"

namespace {

// Makes result a string value that takes over text (a memory-manager block, or null for the empty text).
void SetOwnedText(TaggedValue& result, char* text) {
    Value_Release(&result);
    if (text == nullptr) {
        Value_MakeString(&result, "");
        return;
    }
    value_detail::AdoptText(&result, text, static_cast<int32_t>(std::strlen(text)));
}

void SetText(TaggedValue& result, const char* text) { Value_SetString(&result, text); }

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

// The byte position of the 0-based character index, or the terminator when the text is shorter.
const char* CharacterAt(const char* text, int64_t index) {
    while (index-- > 0 && *text != '\0') Utf8_Decode(&text);
    return text;
}

// A 1-based character position as a 0-based index; 0 and below act as 1.
int64_t StartIndex(int32_t position) { return position < 1 ? 0 : static_cast<int64_t>(position) - 1; }

void chr(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t c = QBGI32(args, 0);
    const auto u = static_cast<uint32_t>(c);
    uint8_t bytes[5] = {};
    if (c <= 0x7F) {
        bytes[0] = static_cast<uint8_t>(u & 0x7F);
    } else if (c <= 0x7FF) {
        bytes[0] = static_cast<uint8_t>(0xC0 | ((u >> 6) & 0x1F));
        bytes[1] = static_cast<uint8_t>(0x80 | (u & 0x3F));
    } else if (c <= 0xFFFF) {
        bytes[0] = static_cast<uint8_t>(0xE0 | ((u >> 12) & 0x0F));
        bytes[1] = static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F));
        bytes[2] = static_cast<uint8_t>(0x80 | (u & 0x3F));
    } else {
        bytes[0] = static_cast<uint8_t>(0xF0 | ((u >> 18) & 0x07));
        bytes[1] = static_cast<uint8_t>(0x80 | ((u >> 12) & 0x3F));
        bytes[2] = static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F));
        bytes[3] = static_cast<uint8_t>(0x80 | (u & 0x3F));
    }
    SetText(result, reinterpret_cast<const char*>(bytes));
}

void ansi_char(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char bytes[2] = {static_cast<char>(QBGI32(args, 0) & 0xFF), '\0'};
    SetText(result, bytes);
}

void ord(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, Utf8_DecodeAt(QBGS(args, 0)));
}

// Digits after the point of a double's exact decimal form: at most 1074 (the smallest subnormal, 2^-1074). Any
// further digit is a zero, so it is padded here rather than asked of the C library, which would build the whole
// text in a work buffer of its own.
constexpr int32_t kDoubleFractionDigits = 1074;
// The longest fixed-point text of a double at that precision: a sign, 309 digits, the point and the fraction.
constexpr int32_t kDoubleTextSize = 1 + 309 + 1 + kDoubleFractionDigits + 1;

// Fixed-point text of at least total + decimals (+ 1 for the point) characters, padded with spaces on the left;
// the output is sized to the number, so no width or magnitude is cut. A size beyond the largest text raises the
// size error before anything is formatted.
void string_format(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (args[0].kind == VALUE_STRING) {
        SetText(result, QBGS(args, 0));
        return;
    }
    const double x = QBGR(args, 0);
    int32_t total = QBGI32(args, 1);
    int32_t decimals = QBGI32(args, 2);
    if (total < 0) total = 0;
    if (decimals < 0) decimals = 0;
    const int64_t width = static_cast<int64_t>(total) + decimals + (decimals > 0 ? 1 : 0);
    const int32_t precision = std::min(decimals, kDoubleFractionDigits);
    std::array<char, kDoubleTextSize> number{};
    const int length = std::snprintf(number.data(), number.size(), "%.*f", precision, x);
    const int64_t zeros = std::isfinite(x) ? decimals - precision : 0;
    const int64_t digits = length + zeros;
    const int64_t size = std::max(width, digits);
    char* text = value_detail::AllocText(static_cast<uint64_t>(size));  // raises the size error beyond the largest
    if (text != nullptr) {
        std::memset(text, ' ', static_cast<size_t>(size - digits));
        std::memcpy(text + (size - digits), number.data(), static_cast<size_t>(length));
        std::memset(text + (size - zeros), '0', static_cast<size_t>(zeros));
    }
    SetOwnedText(result, text);
}

void string_length(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, Utf8_Length(QBGS(args, 0)));
}

void string_byte_length(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetReal(result, static_cast<double>(std::strlen(QBGS(args, 0))));
}

void string_pos(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* substring = QBGS(args, 0);
    SetReal(result, String_Pos(substring, QBGS(args, 1)) + 1);
}

void string_copy(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    const int64_t start = StartIndex(QBGI32(args, 1));
    const int32_t count = QBGI32(args, 2);
    const char* from = CharacterAt(text, start);
    const char* to = CharacterAt(from, count < 0 ? 0 : count);
    char* copy = value_detail::AllocText(static_cast<uint64_t>(to - from));
    if (copy != nullptr) std::memcpy(copy, from, static_cast<size_t>(to - from));
    SetOwnedText(result, copy);
}

void string_char_at(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    const char* from = CharacterAt(text, StartIndex(QBGI32(args, 1)));
    const char* to = CharacterAt(from, 1);
    char* copy = value_detail::AllocText(static_cast<uint64_t>(to - from));
    if (copy != nullptr) std::memcpy(copy, from, static_cast<size_t>(to - from));
    SetOwnedText(result, copy);
}

void string_ord_at(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    const char* at = CharacterAt(text, StartIndex(QBGI32(args, 1)));
    SetReal(result, *at == '\0' ? -1.0 : static_cast<double>(Utf8_DecodeAt(at)));
}

// The byte index is held to 1 .. the last byte; an empty text has no byte and answers 0.
void string_byte_at(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    int32_t index = QBGI32(args, 1);
    const auto length = static_cast<int64_t>(std::strlen(text));
    if (length == 0) {
        SetReal(result, 0.0);
        return;
    }
    const int64_t at = index < 1 ? 1 : (index > length ? length : index);
    SetReal(result, static_cast<uint8_t>(text[at - 1]));
}

// A byte set to 0 ends the answer there.
void string_set_byte_at(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    const int32_t index = QBGI32(args, 1);
    const int32_t value = QBGI32(args, 2);
    char* copy = String_Dup(text);
    const auto length = static_cast<int64_t>(std::strlen(text));
    if (index < 1 || index > length) {
        Error_Report("string_set_byte_at : index beyond end of string", false);
    } else {
        copy[index - 1] = static_cast<char>(value & 0xFF);
    }
    SetText(result, copy);
    MemoryManager::Free(copy);
}

void string_delete(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    char* copy = String_Dup(QBGS(args, 0));
    const int32_t index = QBGI32(args, 1);
    String_DeleteUtf8Range(&copy, index, QBGI32(args, 2));
    SetOwnedText(result, copy);
}

// Inserted before the character at index; 1 and below insert at the start, beyond the end appends.
void string_insert(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* substring = QBGS(args, 0);
    const char* text = QBGS(args, 1);
    const char* at = CharacterAt(text, StartIndex(QBGI32(args, 2)));
    const size_t head = static_cast<size_t>(at - text);
    const size_t middle = std::strlen(substring);
    const size_t tail = std::strlen(at);
    char* joined = value_detail::AllocText(head + middle + tail);
    if (joined != nullptr) {
        std::memcpy(joined, text, head);
        std::memcpy(joined + head, substring, middle);
        std::memcpy(joined + head + middle, at, tail);
    }
    SetOwnedText(result, joined);
}

// A character of the mapped class becomes its mapped form. Characters beyond the 16-bit range, and mappings
// that would leave it, pass through unchanged.
uint32_t MapCase(uint32_t c, bool upper, locale_t locale) {
    if (c > 0xFFFF) return c;
    const auto wc = static_cast<wint_t>(c);
    wint_t mapped = wc;
    if (upper && iswlower_l(wc, locale)) mapped = towupper_l(wc, locale);
    if (!upper && iswupper_l(wc, locale)) mapped = towlower_l(wc, locale);
    return mapped <= 0xFFFF ? static_cast<uint32_t>(mapped) : c;
}

void ChangeCase(TaggedValue& result, const char* text, bool upper) {
    const locale_t locale = User_Locale();
    uint64_t size = 0;
    char encoded[4];
    for (const char* p = text; *p != '\0';) {
        char* end = encoded;
        Utf8_Encode(&end, MapCase(Utf8_Decode(&p), upper, locale));
        size += static_cast<uint64_t>(end - encoded);
    }
    char* mapped = value_detail::AllocText(size);
    if (mapped != nullptr) {
        char* out = mapped;
        for (const char* p = text; *p != '\0';) Utf8_Encode(&out, MapCase(Utf8_Decode(&p), upper, locale));
    }
    SetOwnedText(result, mapped);
}

void string_lower(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ChangeCase(result, QBGS(args, 0), false);
}

void string_upper(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    ChangeCase(result, QBGS(args, 0), true);
}

void string_repeat(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    const int32_t n = QBGI32(args, 1);
    const size_t length = std::strlen(text);
    if (n <= 0 || length == 0) {
        SetText(result, "");
        return;
    }
    char* repeated = value_detail::AllocText(static_cast<uint64_t>(length) * static_cast<uint64_t>(n));
    if (repeated != nullptr) {
        for (int32_t k = 0; k < n; ++k) std::memcpy(repeated + length * static_cast<size_t>(k), text, length);
    }
    SetOwnedText(result, repeated);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return IsLetter(c) || IsDigit(c); }

template <bool (*Keep)(char)>
void KeepOnly(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* text = QBGS(args, 0);
    char* kept = value_detail::AllocText(std::strlen(text));
    if (kept != nullptr) {
        char* out = kept;
        for (const char* p = text; *p != '\0'; ++p) {
            if (Keep(*p)) *out++ = *p;
        }
        *out = '\0';
    }
    SetOwnedText(result, kept);
}

void Replace(TaggedValue& result, TaggedValue* args, bool all) {
    const char* text = QBGS(args, 0);
    const char* substring = QBGS(args, 1);
    const char* replacement = QBGS(args, 2);
    char* replaced = nullptr;
    String_Replace(&replaced, text, substring, replacement, all);
    SetOwnedText(result, replaced);
}

void string_replace(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Replace(result, args, false);
}

void string_replace_all(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Replace(result, args, true);
}

// The start of every match of pattern in the text's code points, in one pass with a prefix function. The text
// reads as its code points followed by one 0 for its end; a match starts at a character of the text.
int32_t CountMatches(const std::vector<uint32_t>& pattern, const char* text, int32_t textLength) {
    const size_t n = pattern.size();
    std::vector<uint32_t> border(n, 0);
    for (uint32_t i = 1, k = 0; i < n; ++i) {
        while (k > 0 && pattern[i] != pattern[k]) k = border[k - 1];
        if (pattern[i] == pattern[k]) ++k;
        border[i] = k;
    }
    int32_t count = 0;
    size_t matched = 0;
    const char* p = text;
    for (int64_t position = 0; position <= textLength; ++position) {
        const uint32_t c = position < textLength ? Utf8_Decode(&p) : 0;
        while (matched > 0 && c != pattern[matched]) matched = border[matched - 1];
        if (c == pattern[matched]) ++matched;
        if (matched == n) {
            if (position + 1 - static_cast<int64_t>(n) < textLength) ++count;
            matched = border[matched - 1];
        }
    }
    return count;
}

// Overlapping occurrences count ('aa' occurs three times in 'aaaa'): every character of the text is a candidate
// start. Characters compare as Utf8_CompareN compares them: the text's end reads as 0, and a pair of zero code
// points (an overlong zero in the substring) ends the comparison as a match, so the substring counts up to and
// including its first zero. An empty substring matches at every byte.
void string_count(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* substring = QBGS(args, 0);
    const char* text = QBGS(args, 1);
    if (*substring == '\0') {
        SetReal(result, static_cast<double>(std::strlen(text)));
        return;
    }
    const int32_t textLength = Utf8_Length(text);
    std::vector<uint32_t> pattern;
    for (const char* p = substring; *p != '\0' && (pattern.empty() || pattern.back() != 0);) {
        // A substring longer than the text and its end cannot match.
        if (pattern.size() > static_cast<size_t>(textLength)) {
            SetReal(result, 0.0);
            return;
        }
        pattern.push_back(Utf8_Decode(&p));
    }
    SetReal(result, CountMatches(pattern, text, textLength));
}

// A number sign becomes CR LF unless a backslash stands directly before it; the backslash is kept.
void string_hash_to_newline(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    char* formatted = nullptr;
    const char* text = nullptr;
    if (args[0].kind == VALUE_STRING) {
        text = Value_GetStringText(&args[0]);
    } else {
        formatted = String_Format(&args[0]);
        text = formatted;
    }
    if (text == nullptr) text = "";
    char* converted = value_detail::AllocText(std::strlen(text) * 2);
    if (converted != nullptr) {
        char* out = converted;
        bool afterBackslash = false;
        for (const char* p = text; *p != '\0'; ++p) {
            if (*p == '#' && !afterBackslash) {
                *out++ = '\r';
                *out++ = '\n';
            } else {
                *out++ = *p;
            }
            afterBackslash = *p == '\\';
        }
        *out = '\0';
    }
    MemoryManager::Free(formatted);
    SetOwnedText(result, converted);
}

// "string" itself is registered with the conversions.
constexpr std::array kStringBuiltins = {
    BuiltinSpec{"chr", chr, 1},
    BuiltinSpec{"ansi_char", ansi_char, 1},
    BuiltinSpec{"ord", ord, 1},
    BuiltinSpec{"string_format", string_format, 3},
    BuiltinSpec{"string_length", string_length, 1},
    BuiltinSpec{"string_byte_length", string_byte_length, 1},
    BuiltinSpec{"string_pos", string_pos, 2},
    BuiltinSpec{"string_copy", string_copy, 3},
    BuiltinSpec{"string_char_at", string_char_at, 2},
    BuiltinSpec{"string_ord_at", string_ord_at, 2},
    BuiltinSpec{"string_byte_at", string_byte_at, 2},
    BuiltinSpec{"string_set_byte_at", string_set_byte_at, 3},
    BuiltinSpec{"string_delete", string_delete, 3},
    BuiltinSpec{"string_insert", string_insert, 3},
    BuiltinSpec{"string_lower", string_lower, 1},
    BuiltinSpec{"string_upper", string_upper, 1},
    BuiltinSpec{"string_repeat", string_repeat, 2},
    BuiltinSpec{"string_letters", KeepOnly<IsLetter>, 1},
    BuiltinSpec{"string_digits", KeepOnly<IsDigit>, 1},
    BuiltinSpec{"string_lettersdigits", KeepOnly<IsLetterOrDigit>, 1},
    BuiltinSpec{"string_replace", string_replace, 3},
    BuiltinSpec{"string_replace_all", string_replace_all, 3},
    BuiltinSpec{"string_count", string_count, 2},
    BuiltinSpec{"string_hash_to_newline", string_hash_to_newline, 1},
};

}  // namespace

std::span<const BuiltinSpec> StringBuiltins() { return kStringBuiltins; }
