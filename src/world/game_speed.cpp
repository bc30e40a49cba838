#include "world/game_speed.h"

#include "core/timing.h"

void GameSpeed_SetFPS(double fps) {
    GameSpeed.fps = fps;
    GameSpeed.total = 0;
    GameSpeed.stamp = fps > 0.0 ? Timing_GetTime() : 0;
    GameSpeed.frameTime = 0;
    GameSpeed.hold = false;
}

double GameSpeed_GetFPS() {
    if (GameSpeed.fps > 0.0) return GameSpeed.fps;
    if (GameSpeed.frameTime > 0) return 1000000.0 / static_cast<double>(GameSpeed.frameTime);
    return 30.0;
}
