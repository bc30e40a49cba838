// Waiting for what another thread brings about: polls until the condition holds. The patience is only a guard
// against a hang, far beyond what a loaded machine takes, so a test never depends on how fast a thread runs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace core_testing {

inline constexpr auto kThreadPatience = std::chrono::minutes(2);

// True once done() holds; false when the patience ran out first.
template <typename Done>
bool WaitUntil(Done done, std::chrono::milliseconds patience = kThreadPatience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs work on a thread of its own and waits for it to end under the same guard. Work still running when the
// patience runs out cannot be stopped, and it goes on using what the test set up: the program ends there, failing,
// rather than hang. A shorter patience suits work that ends at once when sound but takes many seconds when not.
template <typename Work>
void RunUnderHangGuard(const char* what, Work work, std::chrono::milliseconds patience = kThreadPatience) {
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    if (!WaitUntil([&] { return done.load(); }, patience)) {
        std::fprintf(stderr, "%s: still running after %lld ms, ended as a hang\n", what,
                     static_cast<long long>(patience.count()));
        std::abort();
    }
    worker.join();
}

}  // namespace core_testing
