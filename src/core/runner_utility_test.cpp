/*
 * Checks the support routines with small worked cases, chosen at the edges where a count, a
 * rounding or a limit could slip.
 */
#include "core/runner_utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "core/testing/test_values.h"

TEST(RunnerUtilityTest, NextPowerOfTwo) {
    struct Case {
        // 0x80000000 is the largest power of two that 32 bits hold, so it must answer itself.
        uint32_t n, expected;
    } cases[] = {{0, 0}, {1, 1}, {5, 8}, {64, 64}, {65, 128}, {0x80000000u, 0x80000000u}};
    for (const Case& c : cases) EXPECT_EQ(NextPowerOfTwo(c.n), c.expected) << c.n;
}

TEST(RunnerUtilityTest, HashToNewlineOnOlderData) {
    struct Case {
        const char* in;
        const char* out;
        int32_t count;
    } cases[] = {{"a#b", "a\nb", 3}, {"a\\#b", "a#b", 3}, {"\xC3\xA9#", "\xC3\xA9\n", 2}, {"#", "\n", 1}};
    for (const Case& c : cases) {
        // A fresh copy, because the routine edits the text in place.
        std::string text = c.in;
        EXPECT_EQ(Text_HashToNewline(text.data()), c.count) << c.in;
        EXPECT_STREQ(text.c_str(), c.out) << c.in;
    }
    runner::ConsoleFoldLineEnds = true;  // newer data: left alone
    std::string text = "a#\xC3\xA9";
    EXPECT_EQ(Text_HashToNewline(text.data()), 3);
    EXPECT_EQ(text, "a#\xC3\xA9");
    // The flag is shared by the whole process, so it is put back for the tests that follow.
    runner::ConsoleFoldLineEnds = false;
}

TEST(RunnerUtilityTest, EllipseContainsPoint) {
    EllipseRect r{0, 0, 10, 10};
    EXPECT_TRUE(Ellipse_ContainsPoint(r, 5, 5));
    // Centre 5 and radius 5 put this point exactly at 1.0, which counts as inside; the corner (10,
    // 10) gives 2.0.
    EXPECT_TRUE(Ellipse_ContainsPoint(r, 10, 5));
    EXPECT_FALSE(Ellipse_ContainsPoint(r, 10, 10));
}

TEST(RunnerUtilityTest, TextsAndBuffers) {
    char* wide = String_FromWide(u"A\u0142z");
    // 0x0142 keeps only its low byte, 0x42.
    EXPECT_STREQ(wide, "A\x42z");
    MemoryManager::Free(wide);

    test_values::Held v(test_values::Real(2.5));
    char* out = nullptr;
    char* text = Value_ToNewText(&v.v, 2, &out);
    EXPECT_EQ(text, out);
    EXPECT_STREQ(text, "2.50");
    MemoryManager::Free(text);

    ByteBuffer buffer{nullptr, 0, 0};
    ByteBuffer_Grow(&buffer, 10);
    EXPECT_EQ(buffer.capacity, 15);
    buffer.used = 15;
    ByteBuffer_Grow(&buffer, 1);
    EXPECT_EQ(buffer.capacity, 22);
    ByteBuffer_Grow(&buffer, 100);
    // One and a half times 22 is 33, less than the 115 needed, so the size comes from the need
    // instead: 172.
    EXPECT_EQ(buffer.capacity, (15 + 100) * 3 / 2);
    free(buffer.data);
}
