/*
 * Paces and runs the game one frame at a time. Run_MainLoopStart sets the time marks; after it,
 * Run_Frame picks a speed, has Frame_Pace turn it into a sleep or a count of vertical blanks,
 * sleeps, runs the step and then acts on pendingRoomCode. The frame start is taken after the
 * sleep, so the next frame's elapsed time covers the work of this one. Times are in microseconds,
 * read through a clock that can be replaced.
 */
#include "graphics/draw_state.h"
#include "shell/frame_loop.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_hardware.h"
#include "collision/collision_tree.h"
#include "core/console.h"
#include "core/debugger_link.h"
#include "core/gc_collector.h"
#include "core/profiler_link.h"
#include "core/timing.h"
#include "core/value_conversion.h"
#include "datafile/game_data.h"
#include "graphics/debug_overlay.h"
#include "graphics/device.h"
#include "input/gamepad.h"
#include "input/io_state.h"
#include "platform/game_window.h"
#include "platform/process.h"
#include "shell/profiler.h"
#include "shell/room_transitions.h"
#include "shell/run_step.h"
#include "text/text.h"
#include "input/virtual_keys.h"
#include "world/event_dispatch.h"
#include "world/game_save.h"
#include "world/game_speed.h"
#include "world/gui_layer.h"
#include "world/room.h"
#include "world/run_state.h"
#include "world/window_position.h"

namespace {

constexpr int32_t kDefaultSpeed = 60;
// One second, the full period at speed 1.
constexpr int64_t kMaxWait = 1000000;

FrameClock g_clock = nullptr;
int64_t g_frameStartTime = 0;
int64_t g_fpsSecondStart = 0;
int32_t g_framesThisSecond = 0;

int64_t Now() { return g_clock != nullptr ? g_clock() : Timing_GetTime(); }

// The room speed divides the second: one below 1 is raised, and the room keeps it.
int32_t RoomSpeed() {
    if (CurrentRoom == nullptr) return kDefaultSpeed;
    if (CurrentRoom->speed < 1) CurrentRoom->speed = 1;
    return CurrentRoom->speed;
}

// The frame's speed, and whether the refresh rate may pace it. A game with no speed set runs at 60 and is not
// paced by the refresh rate (nor by a wait, see Run_Frame).
int32_t FrameSpeed(bool* matchingAllowed) {
    *matchingAllowed = true;
    if (!gameData.header.newFormat) return RoomSpeed();
    GameSpeed_Tick();
    // The cast drops the fraction, so 59.94 frames a second are paced as 59.
    if (GameSpeed.fps > 0.0) return static_cast<int32_t>(GameSpeed_GetFPS());
    *matchingAllowed = false;
    return kDefaultSpeed;
}

// The GUI layer covers the drawn area of the window; without a size of its own its units are window pixels.
VirtualKeyDrawArea VirtualKeyArea() {
    const DrawRect rect = Window_GetDrawRect();
    const auto width = static_cast<float>(display.clientWidth), height = static_cast<float>(display.clientHeight);
    const float guiWidth = guiSettings.width < 0 ? width : static_cast<float>(guiSettings.width);
    const float guiHeight = guiSettings.height < 0 ? height : static_cast<float>(guiSettings.height);
    return {guiWidth, guiHeight, width, height, static_cast<float>(rect.left), static_cast<float>(rect.top)};
}

}  // namespace

FramePacing Frame_Pace(int32_t speed, int64_t elapsed, float refreshRate, bool vsync, bool vblankMethod,
                       bool matchingAllowed) {
    // What is left of the period: at speed 60 with 4000 elapsed, 16666.67 - 4000 gives a wait of
    // 12666. A frame that overran its period waits 0, and the lost time is not carried over.
    float wait = 1000000.0f / static_cast<float>(speed) - static_cast<float>(elapsed);
    if (wait < 0.0f) wait = 0.0f;
    FramePacing pacing{static_cast<int64_t>(wait), 0};
    if (pacing.wait > kMaxWait) pacing.wait = kMaxWait;
    if (!vblankMethod) return pacing;
    pacing.vblankCount = vsync ? 1 : 0;
    if (!matchingAllowed) return pacing;
    const float ratio = refreshRate / static_cast<float>(speed);
    const float whole = std::floor(ratio);
    // Rounds to the nearest whole, a half going down. 59.94 Hz at 60 gives 0.999, nearest 1, and
    // matches; 144 Hz at 60 gives 2.4, which is 0.4 from 2, so the frame sleeps.
    const float nearest = ratio - whole > 0.5f ? whole + 1.0f : whole;
    if (std::fabs(ratio - nearest) < 0.1f && nearest < 5.0f) {
        pacing.wait = 0;
        pacing.vblankCount = std::max(pacing.vblankCount, static_cast<int32_t>(nearest));
    }
    return pacing;
}

void Frame_SetClock(FrameClock clock) {
    g_clock = clock;
    // The profiler gets the same clock, because Run_Frame subtracts its overhead from times read
    // here.
    Profiler::SetClock(clock);
}

void Run_MainLoopStart() {
    const int64_t now = Now();
    g_frameStartTime = now;
    run::fps = 0;
    g_framesThisSecond = 0;
    g_fpsSecondStart = now;
    Win32_ProcessMessages();
    releaseConsole.Output("**********************************.\n");
    releaseConsole.Output("Entering main loop.\n");
    releaseConsole.Output("**********************************.\n");
    run::lastStepTime = now;
}

int32_t Run_Frame() {
    // Texts that built-ins read from non-string arguments last until here.
    TextBuffer_Reset();
    // Programs the game started without waiting (a link's opener) that have ended since are not left zombies.
    Process_ReapEnded();
    Profiler::BeginFrame();
    const int64_t profilerOverhead = Profiler::TakeFrameOverhead();
    int64_t now = Now();
    // If the clock went back, elapsed would be negative and lengthen the wait; moving the start
    // makes it 0 before the overhead is taken off.
    if (now < g_frameStartTime) g_frameStartTime = now;

    bool matchingAllowed = false;
    const int32_t speed = FrameSpeed(&matchingAllowed);
    display.targetSpeed = speed;
    const int64_t elapsed = now - g_frameStartTime - (Profiler_On ? profilerOverhead : 0);
    const bool noWait = gameData.header.newFormat && !matchingAllowed;

    if (frameLimitEnabled) {
        const bool vblankMethod = display.timingMethod == 1 && !display.sleepTimingFallback;
        FramePacing pacing = Frame_Pace(speed, elapsed, display.refreshRate, display.vsync, vblankMethod,
                                        matchingAllowed);
        // Frame_Pace is still asked when no speed is set, for its blank count: with vsync the
        // present waits one blank although the frame does not sleep.
        if (noWait) pacing.wait = 0;
        if (vblankMethod) display.vblankCount = pacing.vblankCount;
        const ProfileSection section(kPS_RoomSpeedSync);
        const DebugTimerScope marker(0xFF804040u, "TimingWait");
        Timing_Sleep(pacing.wait);
    }
    if (!run::gameRunning) {
        // Closes the BeginFrame above on this early way out.
        Profiler::EndFrame();
        return kDefaultSpeed;
    }

    now = Now();
    // Taken after the sleep; taken before it, the sleep would count as work in the next frame and
    // shorten its wait.
    g_frameStartTime = now;
    if (now < g_fpsSecondStart) g_fpsSecondStart = now;
    // Compares whole seconds of the clock, not a span of one second: from 1900000 to 2010000 the
    // second goes from 1 to 2 and the count is published. This frame is then the first of the new
    // second.
    if (now / 1000000 > g_fpsSecondStart / 1000000) {
        run::fps = g_framesThisSecond;
        g_framesThisSecond = 0;
        g_fpsSecondStart = now;
    }
    ++g_framesThisSecond;

    {
        const ProfileSection section(kPS_SoundTick);
        Sound_Tick();
    }
    // A debugger pause skips the step, the present and the pending code, while pacing, the frame
    // count and sound go on.
    if (!run::debuggerPaused) {
        // Asked once, so that GR_BeginFrame and End_Frame stay paired whatever the step does.
        const bool device = GR_DeviceExists();
        if (device) GR_Display_RunResetCountdown();
        if (device) GR_BeginFrame();
        PointerRecords_CopyForFrame();
        Profiler::BeginStep();
        Run_Step(now);
        Profiler::EndStep();
        // Drawn after the step and before End_Frame, so the keys lie over what the step drew.
        if (device) IO_DrawVirtualKeys(VirtualKeyArea());
        if (device) End_Frame(pendingRoomCode < 0 && drawEventEnabled);
        // A requested game change overrides whatever code the step left, even a restart.
        if (!run::gameChangeRequest.file.empty()) pendingRoomCode = -400;
        switch (pendingRoomCode) {
            case -1:
                break;
            case -100:
            case -400:
                run::gameRunning = false;
                return kDefaultSpeed;
            case -200:
                Run_EndGame();
                Gamepad_AnnounceConnected();
                Run_GameStart();
                break;
            case -300:
                Run_LoadGame();
                break;
            default:
                // Any other code is passed on as the room to switch to.
                Run_RoomSwitch(pendingRoomCode);
                break;
        }
    }
    Profiler::EndFrame();
    Debug_PollFrame();
    // Read again after the step and any room change, so the answer can differ from the speed that
    // paced this frame.
    return gameData.header.newFormat ? static_cast<int32_t>(GameSpeed_GetFPS()) : RoomSpeed();
}

void Run_LoadGame() {
    // Cleared before the load, since clearing it afterwards would wipe a code set while loading.
    pendingRoomCode = -1;
    IO_Clear();
    GameLoad_ApplyQueued();
}

void Run_EndGame() {
    // The end events come first, while the rooms and their instances still exist. The full
    // collection comes last, when the freed rooms no longer hold on to anything.
    Run_RoomEnd(true);
    Run_FreeRunningRooms();
    CollisionTree_Reset();
    Text_ResetState();
    GC_FullCollect(nullptr);
}
