/*
 * Overfills the debug queue by ten lines to check that the limit holds and a poll empties it.
 */
#include "core/debugger_link.h"

#include <gtest/gtest.h>

namespace debugger_link_test {

TEST(DebuggerLink, IsOffAndKeepsAtMostTheQueueLimitUntilTheFramePoll) {
    EXPECT_FALSE(Debug_IsConnected());
    // Drops lines queued earlier in the process.
    Debug_PollFrame();
    for (int32_t k = 0; k < kDebugQueueLimit + 10; ++k) Debug_QueueMessage(1, "line %d", k);
    EXPECT_EQ(Debug_QueuedCount(), kDebugQueueLimit);
    Debug_PollFrame();
    EXPECT_EQ(Debug_QueuedCount(), 0);
}

}  // namespace debugger_link_test
