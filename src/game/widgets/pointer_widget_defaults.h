// The creation defaults that the widgets answering the pointer share (check box, radio, toggle, level tile, badge).
#pragma once

#include "core/game_code.h"

// On the widget layer (-100000), at (0, 0) in no parent, sized after the sprite, with no text, no `_id` and no
// callback, neither hovered nor pressed, active.
void PointerWidget_SetDefaults(kzl::Scope& s, int sprite);
