/*
 * Checks what callers of the pool rely on: zeroed frames aligned to their size and unknown to the
 * memory manager, and refusal of pointers that are not its frames. The pool is shared by the whole
 * process, so each test compares the frames in use with the number at its own start.
 */
#include "core/call_frame_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/memory_manager.h"

namespace call_frame_pool_test {

TEST(CallFramePoolTest, FramesAreZeroedAlignedAndOutsideTheManager) {
    const int32_t before = CallFrame_InUse();
    // More than one page's worth (31 frames a page).
    std::vector<void*> frames;
    for (int i = 0; i < 40; ++i) frames.push_back(CallFrame_Alloc());
    EXPECT_EQ(CallFrame_InUse(), before + 40);
    for (void* frame : frames) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(frame) % kCallFrameBytes, 0u);
        const auto* bytes = static_cast<const uint8_t*>(frame);
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[kCallFrameBytes - 1], 0);
        EXPECT_FALSE(MemoryManager::IsManaged(frame));
    }
    static_cast<uint8_t*>(frames[0])[100] = 7;
    for (void* frame : frames) EXPECT_TRUE(CallFrame_Free(frame));
    EXPECT_EQ(CallFrame_InUse(), before);
    // The last frame returned is the next handed out, zeroed again.
    void* again = CallFrame_Alloc();
    EXPECT_EQ(again, frames.back());
    EXPECT_TRUE(CallFrame_Free(again));
}

TEST(CallFramePoolTest, ForeignPointersAreRefused) {
    const int32_t before = CallFrame_InUse();
    // This block has exactly the size of a frame, so its size cannot be what gives it away; the
    // local variable covers an address on the stack.
    void* block = MemoryManager::Alloc(kCallFrameBytes, "CallFramePoolTest", __LINE__, false);
    int local = 0;
    EXPECT_FALSE(CallFrame_Free(block));
    EXPECT_FALSE(CallFrame_Free(&local));
    EXPECT_FALSE(CallFrame_Free(nullptr));
    EXPECT_EQ(CallFrame_InUse(), before);
    MemoryManager::Free(block);
}

}  // namespace call_frame_pool_test
