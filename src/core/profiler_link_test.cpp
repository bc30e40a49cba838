#include "core/profiler_link.h"

#include <gtest/gtest.h>

namespace profiler_link_test {

int g_pops = 0;

TEST(ProfilerLinkTest, SectionsCloseOnlyWhileProfiling) {
    Profiler_PopIfOn();  // no hook yet: nothing to call
    Profiler_SetPopHook([] { ++g_pops; });
    Profiler_PopIfOn();
    EXPECT_EQ(g_pops, 0);
    Profiler_On = true;
    Profiler_PopIfOn();
    Profiler_PopIfOn();
    EXPECT_EQ(g_pops, 2);
    Profiler_On = false;
    Profiler_SetPopHook(nullptr);
}

}  // namespace profiler_link_test
