// The frame loop: one frame chooses its speed, waits out the rest of the frame period (or lets the present pace
// it when the display refresh is a near whole multiple of the speed), runs one step between the device's frame
// start and present, and acts on a pending room change or end code.
#pragma once

#include <cstdint>

// The pacing of one frame: how long to sleep and how many vertical blanks the present waits.
struct FramePacing {
    int64_t wait;
    int32_t vblankCount;
};

// The wait of a frame at speed whose step began elapsed microseconds ago. In the vertical-blank counting method,
// when matching is allowed and the refresh rate is within 0.1 of a whole multiple n < 5 of the speed, the frame
// does not sleep and the present waits at least n blanks.
FramePacing Frame_Pace(int32_t speed, int64_t elapsed, float refreshRate, bool vsync, bool vblankMethod,
                       bool matchingAllowed);

// When 0, frames neither wait nor match the refresh rate (the debugger link switches it).
inline bool frameLimitEnabled = true;

// The clock the frame loop reads; none restores Timing_GetTime (tests drive a fake clock).
using FrameClock = int64_t (*)();
void Frame_SetClock(FrameClock clock);

void Run_MainLoopStart();
// Runs one frame; answers its speed.
int32_t Run_Frame();
// The game-end path: room end and game end events, every running room destroyed, the game state reset.
void Run_EndGame();
// The room-change code for loading a game: the input is cleared and the queued saved game applied at once.
void Run_LoadGame();
