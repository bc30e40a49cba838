// The clock game code reads (current_time, the dates), counted from the steps run: 20 ms a step (the game's room
// speed of 50) plus a millisecond at each read within a step, so that reads in one step still differ. What the game
// times by that clock (the start screen's fade, the units' choices) then happens at the same step in every run,
// however loaded the machine.
#pragma once

#include <cstdint>

#include "core/timing.h"
#include "world/run_state.h"

namespace game_testing {

class StepClock {
public:
    StepClock() {
        s_step = -1;
        Timing_SetGameClock(Millis, 0);
    }
    ~StepClock() { Timing_SetGameClock(nullptr, 0); }
    StepClock(const StepClock&) = delete;
    StepClock& operator=(const StepClock&) = delete;

private:
    static int64_t Millis() {
        if (run::stepCounter != s_step) {
            s_step = run::stepCounter;
            s_reads = 0;
        }
        return 20 * s_step + s_reads++;
    }

    static inline int64_t s_step = -1;
    static inline int64_t s_reads = 0;
};

}  // namespace game_testing
