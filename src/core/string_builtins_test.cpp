/*
 * Calls the string built-ins by name and compares what they return with values worked out by hand.
 * Built-ins that return text run as tables of name, arguments and expected bytes through
 * ExpectTexts, while numeric answers are compared one at a time through Real. Expected texts are
 * spelled as UTF-8 bytes, so a mix-up of byte and character positions shows. Tests of failing
 * calls also hold a RaisedErrors object and read the message from it after the call. Substring
 * counting is checked against a slow reference count as well, on generated texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/utf8.h"

namespace string_builtins_test {

using namespace core_testing;

// Case mapping follows the user's locale: pinned here as on the test machines.
const bool kLocalePinned = setenv("LC_ALL", "C.UTF-8", 1) == 0;

struct TextCase {
    const char* name;
    std::vector<Arg> args;
    std::string expected;
};

// The pointers handed to CallValues refer to the arguments inside the table itself, so the table
// has to outlive the call.
void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        std::vector<TaggedValue*> pointers;
        for (const Arg& arg : c.args) pointers.push_back(const_cast<TaggedValue*>(&arg.v));
        Result r = CallValues(c.name, pointers);
        // A fatal failure leaves only this helper: the remaining rows are skipped, but the calling
        // test goes on with its next statement.
        ASSERT_EQ(r.v.kind, VALUE_STRING) << c.name;
        const char* text = Value_GetStringText(&r.v);
        // A string value may carry no text at all. It is read as "" here, so a row expecting ""
        // accepts both forms, and std::string is never built from null.
        EXPECT_EQ(std::string(text != nullptr ? text : ""), c.expected) << c.name << " case " << (&c - cases.data());
    }
}

TEST(StringBuiltins, CharactersAndCodePoints) {
    // The low bits decide for ansi_char: 0x141 keeps 0x41, which is 'A', and 256 keeps 0, which
    // gives an empty text. For chr, -191 ends in the bits 0x41 too.
    ExpectTexts({
        {"chr", {65}, "A"},
        {"chr", {0}, ""},
        {"chr", {0xE9}, "\xC3\xA9"},
        {"chr", {0x20AC}, "\xE2\x82\xAC"},
        {"chr", {0x1F600}, "\xF0\x9F\x98\x80"},
        {"chr", {-191}, "A"},  // negative values keep their low 7 bits
        {"ansi_char", {0x141}, "A"},
        {"ansi_char", {256}, ""},
    });
    EXPECT_EQ(Real("ord", {"\xE2\x82\xAC"}), 8364.0);
    EXPECT_EQ(Real("ord", {""}), 0.0);
    // Past the end the two readers differ: string_ord_at answers -1, while string_byte_at falls
    // back to the last byte, so index 99 of "abc" gives 'c'. Both take index 0 as the first
    // position.
    EXPECT_EQ(Real("string_ord_at", {"abc", 4}), -1.0);
    EXPECT_EQ(Real("string_ord_at", {"a\xC3\xA9", 2}), 0xE9);
    EXPECT_EQ(Real("string_ord_at", {"abc", 0}), 'a');
    EXPECT_EQ(Real("string_byte_at", {"a\xC3\xA9", 2}), 0xC3);
    EXPECT_EQ(Real("string_byte_at", {"abc", 0}), 'a');
    EXPECT_EQ(Real("string_byte_at", {"abc", 99}), 'c');
    EXPECT_EQ(Real("string_byte_at", {"", 1}), 0.0);
}

TEST(StringBuiltins, LengthsAndPositions) {
    EXPECT_EQ(Real("string_length", {"a\xC3\xA9"}), 2.0);
    EXPECT_EQ(Real("string_byte_length", {"a\xC3\xA9"}), 3.0);
    EXPECT_EQ(Real("string_length", {2.5}), 4.0);  // the text form "2.50"
    // Positions start at 1, which leaves 0 free to mean "not found"; an empty substring counts as
    // not found.
    EXPECT_EQ(Real("string_pos", {"lo", "hello"}), 4.0);
    EXPECT_EQ(Real("string_pos", {"x", "hello"}), 0.0);
    EXPECT_EQ(Real("string_pos", {"", "hello"}), 0.0);
    EXPECT_EQ(Real("string_pos", {"\xC3\xA9", "a\xC3\xA9"}), 2.0);
    // Matches may overlap: "aa" starts at positions 1, 2 and 3 of "aaaa".
    EXPECT_EQ(Real("string_count", {"aa", "aaaa"}), 3.0);
    EXPECT_EQ(Real("string_count", {"ab", "xabyab"}), 2.0);
    EXPECT_EQ(Real("string_count", {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"}), 2.0);
    EXPECT_EQ(Real("string_count", {"", "a\xC3\xA9"}), 3.0);  // an empty substring matches at every byte
    EXPECT_EQ(Real("string_count", {"a", ""}), 0.0);
}

// The count by its definition: the substring compared at every character of the text.
int32_t CountAtEveryCharacter(const std::string& substring, const std::string& text) {
    // The loop below would count characters here, 2 for "a\xC3\xA9", where the built-in answers 3,
    // the number of bytes.
    if (substring.empty()) return static_cast<int32_t>(text.size());
    const int32_t characters = Utf8_Length(substring.c_str());
    int32_t count = 0;
    // Decoding moves p on by one character whether or not it matched, which is what lets
    // overlapping matches count.
    for (const char* p = text.c_str(); *p != '\0'; Utf8_Decode(&p)) {
        if (Utf8_CompareN(p, substring.c_str(), characters) == 0) ++count;
    }
    return count;
}

TEST(StringBuiltins, CountTakesOneStepPerCharacter) {
    // Two equal texts of a mebibyte: compared anew at every position, this takes hours.
    const std::string mebibyte(1 << 20, 'a');
    EXPECT_EQ(Real("string_count", {mebibyte.c_str(), mebibyte.c_str()}), 1.0);
    const std::string half(1 << 19, 'a');
    // The shorter text fits at every offset from 0 to 2^20 - 2^19 inclusive, hence the one added
    // to 2^19.
    EXPECT_EQ(Real("string_count", {half.c_str(), mebibyte.c_str()}), (1 << 19) + 1.0);

    // Texts made of whole, cut and lone UTF-8 pieces and an overlong zero, counted as the definition counts them.
    const char* const pieces[] = {"a", "a", "b", "\xC3\xA9", "\xC3", "\xA9", "\xE2\x82\xAC", "\xC0\x80", "\xFF"};
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        // The upper half of the seed is used because the low bits of such a generator repeat after
        // short periods.
        return (seed >> 16) % below;
    };
    // Joins 0 to most pieces, so empty substrings and empty texts come up too. Neighbouring pieces
    // can combine: a lone "\xC3" followed by "\xA9" reads as one whole character. No piece holds a
    // zero byte, so c_str() passes the text on uncut.
    const auto make = [&](uint32_t most) {
        std::string text;
        for (uint32_t n = next(most + 1); n > 0; --n) text += pieces[next(std::size(pieces))];
        return text;
    };
    for (int k = 0; k < 3000; ++k) {
        const std::string substring = make(4);
        const std::string text = make(12);
        ASSERT_EQ(Real("string_count", {substring.c_str(), text.c_str()}), CountAtEveryCharacter(substring, text))
            << "substring " << testing::PrintToString(substring) << " text " << testing::PrintToString(text);
    }
}

TEST(StringBuiltins, PiecesOfText) {
    // Position 0 is treated differently by each built-in: string_copy and string_insert take it as
    // the start, string_delete leaves the text alone. Replaced text is not searched again, so
    // "aaa" with "a" to "aa" ends at six letters. A '#' directly after a backslash stays, together
    // with the backslash. The literal "a\xC3\xA9" "bc" is split because the hex escape would
    // otherwise swallow the b and c.
    ExpectTexts({
        {"string_copy", {"hello", 0, 2}, "he"},
        {"string_copy", {"hello", 4, 10}, "lo"},
        {"string_copy", {"hello", 9, 2}, ""},
        {"string_copy", {"hello", 2, -1}, ""},
        {"string_copy", {"a\xC3\xA9z", 2, 1}, "\xC3\xA9"},
        {"string_char_at", {"abc", 4}, ""},
        {"string_char_at", {"abc", 0}, "a"},
        {"string_char_at", {"a\xC3\xA9z", 3}, "z"},
        {"string_delete", {"abcdef", 2, 3}, "aef"},
        {"string_delete", {"abcdef", 0, 3}, "abcdef"},
        {"string_delete", {"abcdef", 5, 100}, "abcd"},
        {"string_delete", {"abcdef", 7, 1}, "abcdef"},
        {"string_delete", {"a\xC3\xA9" "bc", 2, 2}, "ac"},
        {"string_insert", {"X", "abc", 2}, "aXbc"},
        {"string_insert", {"X", "abc", 0}, "Xabc"},
        {"string_insert", {"X", "abc", 9}, "abcX"},
        {"string_insert", {"X", "\xC3\xA9z", 2}, "\xC3\xA9Xz"},
        {"string_repeat", {"ab", 3}, "ababab"},
        {"string_repeat", {"ab", 0}, ""},
        {"string_repeat", {"ab", -2}, ""},
        {"string_letters", {"a1-B2\xC3\xA9"}, "aB"},
        {"string_digits", {"a1-B2"}, "12"},
        {"string_lettersdigits", {"a1-B2 _z"}, "a1B2z"},
        {"string_replace", {"aXbXc", "X", "--"}, "a--bXc"},
        {"string_replace_all", {"aaa", "a", "aa"}, "aaaaaa"},
        {"string_replace_all", {"abc", "", "x"}, "abc"},
        {"string_replace_all", {"abc", "z", "x"}, "abc"},
        {"string_hash_to_newline", {"a#b"}, "a\r\nb"},
        {"string_hash_to_newline", {"a\\#b"}, "a\\#b"},
        {"string_hash_to_newline", {"\\\\#"}, "\\\\#"},
        {"string_hash_to_newline", {"#\\x#"}, "\r\n\\x\r\n"},
        {"string_hash_to_newline", {12.0}, "12"},
    });
}

TEST(StringBuiltins, SetByteAt) {
    RaisedErrors errors;
    ExpectTexts({
        {"string_set_byte_at", {"abc", 2, 'X'}, "aXc"},
        {"string_set_byte_at", {"abc", 2, 0x158}, "aXc"},  // the low 8 bits
        {"string_set_byte_at", {"abc", 2, 0}, "a"},        // a zero byte ends the text
    });
    // Has to come before the loop below, which raises errors: it shows that neither the oversized
    // value nor the zero byte was reported.
    EXPECT_EQ(errors.LastReport(), "");
    // Indexes start at 1, so 0 and 4 lie just outside "abc" on either side. The text comes back
    // unchanged along with the report.
    for (int index : {0, 4}) {
        ExpectTexts({{"string_set_byte_at", {"abc", index, 'X'}, "abc"}});
        EXPECT_NE(errors.LastReport().find("string_set_byte_at : index beyond end of string"), std::string::npos);
    }
}

TEST(StringBuiltins, FormatSizesItsOutput) {
    // The width is the second argument plus the decimals plus one for the point: 5, 2 gives 8
    // characters, four spaces and "3.14". With 0 decimals there is no point and the width is 5.
    // Longer numbers are not cut, and a string argument is returned as it is.
    ExpectTexts({
        {"string_format", {3.14159, 5, 2}, "    3.14"},
        {"string_format", {3.14159, 5, 0}, "    3"},
        {"string_format", {-2.5, 0, 1}, "-2.5"},
        {"string_format", {"text", 10, 2}, "text"},
        {"string_format", {1234567.0, -4, -1}, "1234567"},
        {"string_format", {2.0, 300, 3}, std::string(299, ' ') + "2.000"},
        {"string_format", {1e20, 0, 2}, "100000000000000000000.00"},
    });
    Result r = Call("string_format", {1.0 / 3.0, 0, 200});
    EXPECT_EQ(std::string(Value_GetStringText(&r.v)).size(), 202u);
}

TEST(StringBuiltins, FormatPadsTheZerosBeyondADoublesDigitsAndRefusesATextBeyondTheLargest) {
    // A double's exact decimal form ends within 1074 places; the places after it are zeros.
    const std::string tenth = "0.1000000000000000055511151231257827021181583404541015625";
    // The infinity is padded like a number: 2000 decimals and a point make 2001 characters, 1997
    // spaces and the four of "-inf".
    ExpectTexts({
        {"string_format", {0.5, 0, 1500}, "0.5" + std::string(1499, '0')},
        {"string_format", {0.1, 0, 1100}, tenth + std::string(1102 - tenth.size(), '0')},
        {"string_format", {-1.0 / 0.0, 0, 2000}, std::string(1997, ' ') + "-inf"},
    });
    // 5e-324 is stored as 2^-1074, whose last nonzero digit stands at place 1074. With 1080 places
    // six zeros follow it, so the text ends in "625" and "000000".
    Result smallest = Call("string_format", {5e-324, 0, 1080});
    const std::string digits = Value_GetStringText(&smallest.v);
    EXPECT_EQ(digits.size(), 1082u);
    EXPECT_EQ(digits.substr(0, 10), "0.00000000");
    EXPECT_EQ(digits.substr(digits.size() - 9), "625000000");

    // Digits and padding beyond the largest text the runtime holds: refused before anything is formatted.
    RaisedErrors errors;
    // The first needs 1 + 1 + 2147483645 = 2147483647 characters. In the second the decimals alone
    // would fit in an int32, but the 301 digits before the point take the sum over it.
    const struct {
        double x;
        int decimals;
    } huge[] = {{1.0, 2147483645}, {1e300, 2147483400}};
    for (const auto& c : huge) {
        ExpectTexts({{"string_format", {c.x, 0, c.decimals}, ""}});
        EXPECT_NE(errors.Last().find("Memory allocation failed"), std::string::npos) << c.x;
    }
}

TEST(StringBuiltins, CaseMapping) {
    // Stops here if the environment could not be set, since the accented rows depend on the
    // locale.
    ASSERT_TRUE(kLocalePinned);
    ExpectTexts({
        {"string_upper", {"abc\xC3\xA9z1"}, "ABC\xC3\x89Z1"},
        {"string_lower", {"ABC\xC3\x89Z1"}, "abc\xC3\xA9z1"},
        {"string_upper", {"\xF0\x90\x90\xA8"}, "\xF0\x90\x90\xA8"},  // beyond 16 bits: unchanged
        {"string_lower", {"\xF0\x90\x90\x80x"}, "\xF0\x90\x90\x80x"},
        {"string_upper", {""}, ""},
    });
}

}  // namespace string_builtins_test
