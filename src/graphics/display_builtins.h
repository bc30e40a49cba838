// The display and window built-ins of the graphics group: the display's size and modes, the frame timing switches,
// and the game window's caption, colour, cursor, position, size and the mouse in window coordinates.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> DisplayBuiltins();
std::span<const BuiltinSpec> WindowBuiltins();

// The mouse through the views, answered by the world (room coordinates) once it registers itself: device 0's
// position in the room and through one view.
struct WindowMouseHooks {
    int32_t (*viewsMouseX)(int32_t device) = nullptr;
    int32_t (*viewsMouseY)(int32_t device) = nullptr;
    int32_t (*viewMouseX)(int32_t view) = nullptr;
    int32_t (*viewMouseY)(int32_t view) = nullptr;
};
void WindowBuiltins_SetMouseHooks(const WindowMouseHooks& hooks);
