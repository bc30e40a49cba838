/*
 * Works on one shared record: a tick moves its stamp and keeps the step as the frame time, which
 * gives the speed while none is set.
 */
#include "world/game_speed.h"

#include "core/timing.h"
#include "core/value_conversion.h"

void GameSpeed_Reset() {
    GameSpeed.total = 0;
    GameSpeed.stamp = GameSpeed.fps > 0.0 ? Timing_GetTime() : 0;
    GameSpeed.frameTime = 0;
    GameSpeed.hold = false;
}

void GameSpeed_SetFPS(double fps) {
    GameSpeed.fps = fps;
    GameSpeed_Reset();
}

void GameSpeed_Tick() {
    // At 60 frames per second the step is 16666, the fraction dropped.
    const int64_t stamp = GameSpeed.fps > 0.0 ? GameSpeed.stamp + Real_TruncateInt64(1000000.0 / GameSpeed.fps)
                                              : Timing_GetTime();
    GameSpeed.frameTime = stamp - GameSpeed.stamp;
    if (!GameSpeed.hold) GameSpeed.total += GameSpeed.frameTime;
    // Moves even while held, so held time never reaches the total later.
    GameSpeed.stamp = stamp;
}

double GameSpeed_GetFPS() {
    if (GameSpeed.fps > 0.0) return GameSpeed.fps;
    if (GameSpeed.frameTime > 0) return 1000000.0 / static_cast<double>(GameSpeed.frameTime);
    return 30.0;
}
