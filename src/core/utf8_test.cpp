/*
 * Checks the UTF-8 helpers, then the string buffer and shared string functions they are used with.
 * Inputs are spelled as escaped bytes, so the tests don't depend on the source file's encoding,
 * and they include stray and cut sequences, whose results are fixed by the lead byte rule.
 * Functions that return or replace owned blocks are tested through OwnedText, which frees the
 * block when the test leaves its scope. Buffers filled directly are freed by hand.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "core/string_buffer.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"

namespace utf8_test {

// Owns a memory-manager text.
struct OwnedText {
    char* text = nullptr;
    OwnedText() = default;
    explicit OwnedText(char* t) : text(t) {}
    // A copy would free the same block a second time, so copying is ruled out.
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;
    ~OwnedText() { MemoryManager::Free(text); }
    // Null reads as "<null>", so a missing result can't pass for an empty text.
    std::string str() const { return text != nullptr ? text : "<null>"; }
};

TEST(Utf8, DecodeByLeadByte) {
    struct Case {
        const char* text;
        uint32_t code;
        int32_t bytes;
    };
    // The expected codes of the stray bytes follow the decoder's arithmetic: 0x85 keeps its low
    // five bits, 0x05, and takes six more from 'x'.
    const Case cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\x85x", (0x05u << 6) | ('x' & 0x3F), 2},  // a stray continuation byte leads two bytes
        {"\xA5xy", (0x05u << 12) | (('x' & 0x3F) << 6) | ('y' & 0x3F), 3},
        {"", 0, 1},  // the terminator is stepped over like a one-byte character
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        EXPECT_EQ(Utf8_Decode(&p), c.code) << c.text;
        EXPECT_EQ(p - c.text, c.bytes) << c.text;
    }
}

TEST(Utf8, ACutSequenceStopsAtTheTerminator) {
    // The last character announces three bytes but has two. Decoding from index 1 must stop at
    // index 3, on the terminator.
    const char text[] = "a\xE2\x82";
    const char* p = text + 1;
    EXPECT_EQ(Utf8_Decode(&p), 0xFFFDu);
    EXPECT_EQ(p, text + 3);
    EXPECT_EQ(*p, '\0');
    // The cut character still counts as one, after the 'a'.
    EXPECT_EQ(Utf8_Length(text), 2);
    EXPECT_EQ(Utf8_Length("\xF0"), 1);
    EXPECT_EQ(String_Pos("x", "\xF0"), -1);
}

TEST(Utf8, EncodeRoundTrips) {
    // Includes the values on both sides of two length changes: 0x7FF and 0x800, 0xFFFF and
    // 0x10000.
    for (uint32_t c : {0x41u, 0xE9u, 0x7FFu, 0x800u, 0x20ACu, 0xFFFFu, 0x10000u, 0x1F600u}) {
        // Zero-filled because Utf8_Encode writes no terminator.
        char buffer[8] = {};
        char* out = buffer;
        Utf8_Encode(&out, c);
        EXPECT_EQ(Utf8_DecodeAt(buffer), c);
        EXPECT_EQ(out - buffer, c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4);
    }
    EXPECT_EQ(Utf8_DecodeAt(nullptr), 0u);
}

TEST(Utf8, LengthAndComparisons) {
    EXPECT_EQ(Utf8_Length(""), 0);
    EXPECT_EQ(Utf8_Length("a\xC3\xA9"), 2);
    EXPECT_EQ(Utf8_CompareN("abc", "abd", 2), 0);
    EXPECT_LT(Utf8_CompareN("abc", "abd", 3), 0);
    // The end of "ab" counts as 0, which is below 'c'.
    EXPECT_LT(Utf8_CompareN("ab", "abc", 3), 0);
    EXPECT_EQ(Utf8_CompareN("x", "y", 0), 0);
    EXPECT_EQ(Utf8_CompareNoCase("Hello", "hELLO"), 0);
    EXPECT_LT(Utf8_CompareNoCase("abc", "abd"), 0);
    EXPECT_GT(Utf8_CompareNoCase("abc", "ab"), 0);
}

TEST(Utf8, Searches) {
    EXPECT_EQ(String_Pos("lo", "hello"), 3);
    EXPECT_EQ(String_Pos("x", "hello"), -1);
    EXPECT_EQ(String_Pos("", "hello"), -1);
    // The literal is split because a hex escape takes every hex digit that follows, and 'b' is
    // one. The answer is 1, in characters, although the byte offset is 2.
    EXPECT_EQ(String_Pos("b", "\xC3\xA9" "b"), 1);
    const char* text = "hello";
    EXPECT_EQ(Utf8_FindSubstring(text, "ll"), text + 2);
    EXPECT_EQ(Utf8_FindSubstring("", "a"), nullptr);
    const char* path = "a/b\\c";
    // Both separators occur; the later one, the backslash at offset 3, wins.
    EXPECT_EQ(Utf8_FindLastOfEither(path, '/', '\\'), path + 3);
    EXPECT_EQ(Utf8_FindLastOfEither("abc", '/', '\\'), nullptr);
}

TEST(Utf8, OwnedTextResults) {
    OwnedText sub;
    // Three characters from character 1 are four bytes here, as the first takes two.
    Utf8_Substring(&sub.text, "h\xC3\xA9llo", 1, 3);
    EXPECT_EQ(sub.str(), "\xC3\xA9ll");
    // Reuses the filled slot, so the call also has to free the earlier result.
    Utf8_Substring(&sub.text, "abc", 5, 2);
    EXPECT_EQ(sub.str(), "");

    OwnedText appended;
    String_Append(&appended.text, "ab");
    String_Append(&appended.text, "cd");
    EXPECT_EQ(appended.str(), "abcd");

    struct Case {
        const char* text;
        const char* substring;
        const char* replacement;
        bool all;
        const char* result;
    };
    // Covers a replacement that contains the substring, an empty substring that changes nothing, a
    // result that becomes empty, and multi-byte matches.
    const Case cases[] = {
        {"hello world", "o", "0", false, "hell0 world"},
        {"hello world", "o", "0", true, "hell0 w0rld"},
        {"aaa", "a", "aa", true, "aaaaaa"},
        {"abc", "x", "y", true, "abc"},
        {"abc", "", "y", true, "abc"},
        {"abc", "abc", "", false, ""},
        {"", "a", "b", true, ""},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", "e", true, "ete"},
    };
    for (const Case& c : cases) {
        OwnedText out;
        String_Replace(&out.text, c.text, c.substring, c.replacement, c.all);
        EXPECT_EQ(out.str(), c.result) << c.text << " " << c.substring;
    }
    // A null text must leave the output as it was, here still null.
    OwnedText untouched;
    String_Replace(&untouched.text, nullptr, "a", "b", true);
    EXPECT_EQ(untouched.text, nullptr);
}

TEST(Utf8, FormatGivesTheTextForm) {
    test_values::Held v(test_values::Real(2.5));
    OwnedText text(String_Format(&v.v));
    EXPECT_EQ(text.str(), "2.50");
}

TEST(StringBuffer, ReserveGrowsByHalf) {
    StringBuffer buffer{};
    StringBuffer_Reserve(&buffer, 10);
    // Capacity is one and a half times the size needed: 10 gives 15.
    EXPECT_EQ(buffer.capacity, 15);
    buffer.used = 10;
    // 10 used plus 4 is 14, which still fits.
    StringBuffer_Reserve(&buffer, 4);
    EXPECT_EQ(buffer.capacity, 15);
    // 10 plus 5 equals the capacity of 15 and already makes it grow, to 15 * 3 / 2 = 22 with the
    // half dropped.
    StringBuffer_Reserve(&buffer, 5);
    EXPECT_EQ(buffer.capacity, 22);
    MemoryManager::Free(buffer.data);
}

TEST(StringBuffer, AppendsTextsAndValues) {
    RaisedErrors errors;
    StringBuffer buffer{};
    StringBuilder::Append(&buffer, "n=");
    // Appending null adds nothing.
    StringBuilder::Append(&buffer, nullptr);
    test_values::Held n(test_values::Real(4));
    StringBuilder_AppendValue(&buffer, &n.v);
    test_values::Held undefined(test_values::Undefined());
    // Undefined raises an error and leaves the buffer at "n=4".
    StringBuilder_AppendValue(&buffer, &undefined.v);
    EXPECT_EQ(std::string(buffer.data, buffer.used), "n=4");
    EXPECT_EQ(errors.Last(), "unable to add undefined to a string");
    MemoryManager::Free(buffer.data);
}

TEST(SharedString, TextHelpers) {
    OwnedText concat(String_Concat(nullptr, "abc"));
    EXPECT_EQ(concat.str(), "abc");
    EXPECT_EQ(String_Concat(nullptr, nullptr), nullptr);
    OwnedText both(String_Concat("ab", "cd"));
    EXPECT_EQ(both.str(), "abcd");
    // Starts at a value no length can have, so the check shows that the call wrote it.
    int32_t length = -1;
    OwnedText dup(String_Duplicate("hello", &length));
    EXPECT_EQ(length, 5);
    EXPECT_EQ(String_Dup(nullptr), nullptr);
    EXPECT_EQ(String_LengthBounded("abc", 10), 3);
    EXPECT_EQ(String_LengthBounded("abcdef", 4), 4);

    struct Case {
        const char* text;
        int32_t position;
        int32_t count;
        const char* result;
    };
    // Positions are 1-based and count characters: deleting 2 from position 2 takes the two-byte
    // character and 'b'. Position 0 and positions beyond the end change nothing, and a count that
    // is too large stops at the end.
    const Case cases[] = {
        {"a\xC3\xA9" "bc", 2, 2, "ac"}, {"abcdef", 2, 3, "aef"},  {"abcdef", 0, 1, "abcdef"},
        {"abcdef", 5, 100, "abcd"},     {"abcdef", 7, 1, "abcdef"}, {"abc", 1, 0, "abc"},
    };
    for (const Case& c : cases) {
        OwnedText text(String_Dup(c.text));
        String_DeleteUtf8Range(&text.text, c.position, c.count);
        EXPECT_EQ(text.str(), c.result) << c.text << " " << c.position;
    }
}

TEST(SharedString, ValuesAndRecords) {
    TaggedValue v;
    Value_InitUndefined(&v);
    Value_SetString(&v, "first");
    // Setting a value from its own text.
    Value_SetString(&v, Value_GetStringText(&v));
    // Holds only if the new text is secured before the old one is let go.
    EXPECT_STREQ(Value_GetStringText(&v), "first");
    Value_SetString(&v, nullptr);
    // A null text still makes a string value, not an undefined one.
    EXPECT_EQ(v.kind, VALUE_STRING);
    EXPECT_EQ(Value_GetStringText(&v), nullptr);

    auto* record = new SharedString;
    RefString_Create(record, "kept");
    Value_SetStringRecord(&v, record);
    // One reference belongs to the creator and one to the value, which shares the record.
    EXPECT_EQ(record->refCount, 2);
    EXPECT_STREQ(Value_GetStringText(&v), "kept");
    Value_Release(&v);
    // Releasing the value gives back only its own reference, so the record is still there to be
    // destroyed by its creator.
    EXPECT_EQ(record->refCount, 1);
    SharedString_Destroy(record);
    SharedString_Unref(nullptr);
}

}  // namespace utf8_test
