// The runner's microsecond clock and its sleep.
#pragma once

#include <cstdint>
#include <ctime>

void Timing_Init();
int64_t Timing_GetTime();              // microseconds since Timing_Init
int64_t Timing_Sleep(int64_t micros);  // the clock reading at which it stopped, 0 when it did not wait
int64_t Timing_Sleep_Wrapper(int64_t micros);

// Milliseconds of every sleep spent polling instead of waiting on the timer; 10 at start, negative taken as 0.
void Timing_SetSleepMargin(int32_t ms);
int32_t Timing_GetSleepMargin();

// The window's message pump, run while a sleep polls on the main thread (Thread_IsMain); none until the window
// exists. Other threads own no window and poll the clock only.
using MessagePumpHook = void (*)();
void Timing_SetMessagePump(MessagePumpHook hook);

// Test seam of Timing_Sleep: the clock it reads (microseconds) and the relative timer it waits on (milliseconds).
// Null restores the real ones (Timing_GetTime and clock_nanosleep on CLOCK_MONOTONIC).
using SleepClock = int64_t (*)();
using SleepTimer = void (*)(int64_t milliseconds);
void Timing_SetSleepSeam(SleepClock clock, SleepTimer timer);

// The clock game code reads (current_time, the dates). A replay puts its own in place so that runs repeat: the
// milliseconds since the run started, counted from a fixed calendar start. Null restores the real clocks.
using GameClock = int64_t (*)();
void Timing_SetGameClock(GameClock clock, time_t startDate);
// Milliseconds for current_time.
int64_t Timing_GameMillis();
// Seconds since 1970 for the dates.
time_t Timing_GameDateNow();

// Calendar fields of now, in local time or UTC as the date built-ins' time-zone setting says.
void Date_SetUseLocalTime(bool local);
bool Date_GetUseLocalTime();
struct tm Date_CurrentTime();
