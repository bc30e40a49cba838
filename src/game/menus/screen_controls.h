// What the menu screens' controllers share: their labels, the close button at the top right of a screen's window,
// and the keyboard and gamepad way back out of the screen, which every screen's step tests the same way.
#pragma once

#include "core/game_code.h"
#include "game/game_variables.h"

// A label in font 1 at (x, y) in the widget the scope runs as, in the colour given.
void AddScreenLabel(kzl::Scope& parent, const char* name, const kzl::Value& x, const kzl::Value& y,
                    const kzl::Value& text, const kzl::Value& colour);

// The close button (frame 0 of the icon sheet) at (x, y) in the window the scope runs as, calling back with the id,
// its tooltip the text the global holds now.
void AddScreenCloseButton(kzl::Scope& window, const char* name, const kzl::Value& x, const kzl::Value& y,
                          const char* id, int callback, var::Slot tooltip);

// Escape pressed in this step, or else the unified confirm input held (the gamepad's first face button, or the
// space bar when no gamepad is present). Holding the confirm input while a screen opens leaves it in its first step.
bool ScreenLeavePressed(kzl::Scope& s);
