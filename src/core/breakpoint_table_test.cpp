/*
 * Checks listing, the full table, clearing and arming against a plain vector standing in for
 * bytecode. The table and the suspended flag are global, so the fixture resets them around each
 * test.
 */
#include "core/breakpoint_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace breakpoint_table_test {

class BreakpointTableTest : public ::testing::Test {
protected:
    void SetUp() override { Breakpoint_Clear(); }
    void TearDown() override {
        // The entries point into code, which is destroyed after this, so they must not stay
        // listed.
        Breakpoint_Clear();
        Breakpoint_Suspended = false;
    }

    int32_t Listed() const {
        int32_t n = 0;
        for (int32_t i = 0; i < kBreakpointCount; ++i) n += Breakpoint_Get(i).address != nullptr ? 1 : 0;
        return n;
    }

    // 300 words are more than the 256 entries, enough to overfill the table. The vector is never
    // resized, so the listed addresses stay valid.
    std::vector<uint32_t> code = std::vector<uint32_t>(300, 0);
};

TEST_F(BreakpointTableTest, AWordIsListedOnceWithTheInstructionItHeld) {
    code[4] = 0x12345678u;
    Breakpoint_Add(&code[4], 7, 9);
    // The second add must change neither value.
    Breakpoint_Add(&code[4], 1, 2);
    EXPECT_EQ(Listed(), 1);
    const Breakpoint& b = Breakpoint_Get(0);
    EXPECT_EQ(b.address, &code[4]);
    EXPECT_EQ(b.savedWord, 0x12345678u);
    EXPECT_EQ(b.value1, 7);
    EXPECT_EQ(b.value2, 9);
}

TEST_F(BreakpointTableTest, AFullTableIgnoresMoreAndAClearedOneTakesThemAgain) {
    // The last 10 of these 266 adds find no free entry.
    for (int32_t i = 0; i < kBreakpointCount + 10; ++i) Breakpoint_Add(&code[i], i, 0);
    EXPECT_EQ(Listed(), kBreakpointCount);
    EXPECT_EQ(Breakpoint_Get(kBreakpointCount - 1).address, &code[kBreakpointCount - 1]);
    Breakpoint_Clear();
    EXPECT_EQ(Listed(), 0);
    EXPECT_EQ(Breakpoint_Get(0).savedWord, 0u);
    Breakpoint_Add(&code[299], 0, 0);
    EXPECT_EQ(Breakpoint_Get(0).address, &code[299]);
}

TEST_F(BreakpointTableTest, ArmingWritesTheBreakInstructionUnlessSuspended) {
    code[1] = 11;
    code[3] = 33;
    Breakpoint_Add(&code[1], 0, 0);
    Breakpoint_Add(&code[3], 0, 0);
    Breakpoint_Suspended = true;
    Breakpoint_ArmAll();
    EXPECT_EQ(code[1], 11u);
    Breakpoint_Suspended = false;
    Breakpoint_ArmAll();
    EXPECT_EQ(code[1], kBreakInstruction);
    EXPECT_EQ(code[2], 0u);
    EXPECT_EQ(code[3], kBreakInstruction);
    // Arming overwrites the code word but not the saved one.
    EXPECT_EQ(Breakpoint_Get(1).savedWord, 33u);
}

}  // namespace breakpoint_table_test
