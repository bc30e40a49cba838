// The gamepad back end over SDL's joysticks: every joystick SDL sees is opened and reported with its raw buttons, axes
// and hats and its GUID; the mapping database turns them into the standard layout.
#pragma once

#include <memory>

#include "input/gamepad_devices.h"

// None when SDL's joystick subsystem does not start.
std::unique_ptr<GamepadBackend> SdlJoysticks_Open();
