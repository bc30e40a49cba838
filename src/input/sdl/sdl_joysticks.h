// The gamepad back end over SDL's joysticks: every joystick SDL sees is opened and reported with its raw buttons, axes
// and hats, its GUID, and SDL's own mapping line for it when SDL knows the pad; the mapping database (or that line)
// turns them into the standard layout.
#pragma once

#include <memory>

#include "input/gamepad_devices.h"

// None when SDL's game controller subsystem (and with it the joysticks) does not start.
std::unique_ptr<GamepadBackend> SdlJoysticks_Open();
