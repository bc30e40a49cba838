// The platform group: opening web pages, the user's language and region, the system and network, the display's
// density, the per-device mouse, virtual keys, and the achievement, advertising, cloud, analytics and rating
// services, which this platform does not have and answers with fixed values. Also the platform's read-only
// built-in variables, which follow the global group.
#pragma once

#include <span>

#include "core/builtin_group.h"
#include "core/builtin_variables.h"

std::span<const BuiltinSpec> PlatformBuiltins();
// os_type, os_device, os_version, os_browser, browser_width, browser_height, in that order.
std::span<const BuiltinVariableSpec> PlatformVariables();

// The platform code that os_type answers: 0 (os_windows), the value the game's scripts rely on.
constexpr double kOsType = 0;
