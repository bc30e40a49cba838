// Waiting for what another thread brings about: polls until the condition holds. The patience is only a guard
// against a hang, far beyond what a loaded machine takes, so a test never depends on how fast a thread runs.
#pragma once

#include <chrono>
#include <thread>

namespace core_testing {

inline constexpr auto kThreadPatience = std::chrono::minutes(2);

// True once done() holds; false when the patience ran out first.
template <typename Done>
bool WaitUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + kThreadPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace core_testing
