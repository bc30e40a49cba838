// The game speed that the frame loop paces itself by, and that animation, audio, physics and the speed built-ins
// read: a speed in frames per second, or, while none is set, the measured length of the last frame.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

struct GameSpeedRecord {
    int64_t total = 0;      // running sum of frame times, microseconds
    int64_t stamp = 0;      // time of the last tick (Timing_GetTime), 0 while no speed is set
    bool hold = false;      // while set, ticks do not add to total
    double fps = 0.0;       // 0 or less: the frame time is measured
    int64_t frameTime = 0;  // length of the last frame, microseconds
};

// All zero at program start (no speed set).
inline GameSpeedRecord GameSpeed;

// Resets the counters: total and frame time 0, hold off, the stamp taken from the clock when a speed is set (0
// otherwise).
void GameSpeed_Reset();
// Stores fps, then resets the counters.
void GameSpeed_SetFPS(double fps);
// Once per frame: with a speed set, game time moves on by exactly one nominal frame (whole microseconds);
// otherwise the stamp is the clock. The frame time is the step between the stamps, added to the total unless held.
void GameSpeed_Tick();
// The set speed when above 0; else 1,000,000 / the last frame time when one was measured; else 30.
double GameSpeed_GetFPS();

// game_set_speed, game_get_speed: members of the miscellaneous group.
std::span<const BuiltinSpec> GameSpeedBuiltins();
