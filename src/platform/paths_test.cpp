/*
 * Checks that the folder ends in '/' and that the executable's path begins with it.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

TEST(Paths, ExecutableFolderEndsWithSeparatorAndHoldsTheExecutable) {
    std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(platform::ExecutablePath().rfind(folder, 0), 0u);
}
