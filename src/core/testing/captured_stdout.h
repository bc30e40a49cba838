// What a piece of code prints to standard output while it runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

inline std::string CapturedStdout(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}
