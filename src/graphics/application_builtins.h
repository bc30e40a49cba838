// The miscellaneous group's members that reach the game window and the process: the window and device handles,
// the program priority, the title, and the clipboard.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> WindowHandleBuiltins();  // window_handle, window_device
std::span<const BuiltinSpec> ApplicationBuiltins();   // set_program_priority, set_application_title
std::span<const BuiltinSpec> ClipboardBuiltins();     // clipboard_has_text, clipboard_set_text, clipboard_get_text
