/*
 * Checks the lookup on a variable the test sets and unsets itself: a UTF-8 value, an empty one, a
 * missing one, and a null name in place of any variable.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace environment_test {

TEST(Environment, ValueCopyOrNone) {
    setenv("RUNNER_ENV_TEST", "h\xC3\xA9llo", 1);
    EXPECT_EQ(GetEnvironmentVariableUtf8("RUNNER_ENV_TEST"), "h\xC3\xA9llo");
    setenv("RUNNER_ENV_TEST", "", 1);
    EXPECT_EQ(GetEnvironmentVariableUtf8("RUNNER_ENV_TEST"), "");  // set but empty is not missing
    unsetenv("RUNNER_ENV_TEST");
    EXPECT_EQ(GetEnvironmentVariableUtf8("RUNNER_ENV_TEST"), std::nullopt);
    EXPECT_EQ(GetEnvironmentVariableUtf8(nullptr), std::nullopt);
}

}  // namespace environment_test
