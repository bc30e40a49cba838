// Running the game until something comes about that takes real time, not a number of steps: a worker's answer, a
// sound played to its end, a screen that waits out seconds of the clock. No count of frames stands for that time, as
// frames run back to back on a quiet machine and slowly on a loaded one.
#pragma once

#include "core/testing/wait_until.h"
#include "shell/testing/runner_harness.h"
#include "world/run_state.h"

// Runs frames until done() holds, however many that takes; only the guard against a hang bounds the wait. False when
// it ran out, or the game ended, first.
template <typename Done>
bool RunFramesUntil(RunnerHarness& harness, Done done) {
    bool held = false;
    core_testing::WaitUntil([&] {
        harness.RunFrames(1);
        held = done();
        return held || !run::gameRunning;
    });
    return held;
}
