// Shown virtual keys drawn over the frame: GUI units mapped into the drawn area of the window, entries without the
// shown bit left out.
#include "input/virtual_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/draw_primitives.h"
#include "graphics/testing/test_device.h"
#include "input/io_state.h"

namespace virtual_keys_draw_test {

TEST(VirtualKeysDraw, ShownEntriesAreWhiteRectanglesInTheDrawnArea) {
    if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
    IO_Init();
    VirtualKeyTable* table = VirtualKeys();
    ASSERT_NE(table, nullptr);
    // GUI of 64 x 48 over the 128 x 96 window with a drawn area inset by 8 and 4: x -> x * 112 / 64 + 8.
    table->entries[5] = VirtualKey{kVirtualKeyInUse | kVirtualKeyShown, 5, 0, 0, 16, 12, 16, 12, 0, 0, 'A', 0};
    table->entries[9] = VirtualKey{kVirtualKeyInUse, 9, 40, 30, 60, 44, 20, 14, 0, 0, 'B', 0};
    TestDevice_BeginFrame();
    GR_Draw_Clear(0xFF000000u);
    IO_DrawVirtualKeys({64.0f, 48.0f, 128.0f, 96.0f, 8.0f, 4.0f});
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    const auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * kTestDeviceWidth + x]; };
    EXPECT_EQ(at(10, 6), 0xFFFFFFFFu);   // just inside the top-left corner (8, 4)
    EXPECT_EQ(at(35, 25), 0xFFFFFFFFu);  // just inside the bottom-right corner (36, 26)
    EXPECT_EQ(at(6, 6), 0xFF000000u);
    EXPECT_EQ(at(38, 28), 0xFF000000u);
    EXPECT_EQ(at(100, 80), 0xFF000000u);  // the entry that is not shown
    IO_End();
}

}  // namespace virtual_keys_draw_test
