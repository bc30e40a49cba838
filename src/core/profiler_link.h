// The in-game profiler belongs to the shell; lower floors close its sections through the hook it registers.
#pragma once

// On while the profiler measures (the shell sets it).
inline bool Profiler_On = false;

using ProfilerPopHook = void (*)();
void Profiler_SetPopHook(ProfilerPopHook pop);

// Closes the innermost profiler section when profiling is on: on the way out of a measured section, also when an
// exception leaves it.
void Profiler_PopIfOn();
