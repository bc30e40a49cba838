// The game-speed built-ins of the miscellaneous group.
#include <array>

#include "core/builtin_group.h"
#include "core/runtime_error.h"
#include "world/game_speed.h"

namespace {

// Type 0: frames per second; type 1: microseconds per frame. A value of 0 clears the speed whatever the type.
void game_set_speed(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const double value = QBGR(args, 0);
    const int32_t type = QBGI32(args, 1);
    if (value < 0.0) {
        Error_Show("game_set_speed() - game time can't run backwards", false);
        return;
    }
    if (value == 0.0) {
        GameSpeed_SetFPS(0.0);
    } else if (type == 0) {
        GameSpeed_SetFPS(value);
    } else if (type == 1) {
        GameSpeed_SetFPS(1000000.0 / value);
    }
}

// 0 while no speed is set; registered with 2 arguments, reads one.
void game_get_speed(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t type = QBGI32(args, 0);
    double speed = 0.0;
    if (GameSpeed.fps > 0.0) speed = type == 0 ? GameSpeed_GetFPS() : 1000000.0 / GameSpeed_GetFPS();
    Value_InitReal(&result, speed);
}

constexpr std::array kGameSpeedBuiltins = {
    BuiltinSpec{"game_set_speed", game_set_speed, 2},
    BuiltinSpec{"game_get_speed", game_get_speed, 2},
};

}  // namespace

std::span<const BuiltinSpec> GameSpeedBuiltins() { return kGameSpeedBuiltins; }
