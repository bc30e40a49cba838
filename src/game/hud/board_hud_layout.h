// The fixed layout of the board's in-game displays and the minimap's colours, which the board controller sets once
// when it is created and the vitals display and the minimaps read every frame.
#pragma once

#include "core/game_code.h"

namespace hud {

// On the board (self): the four vitals bars in one row at y 12 (stamina, hydration, food, health from x 50, 184
// apart), the score bar 10 pixels in from the view's right edge, the total-points display, and the minimap's scale
// and backdrop 4 pixels above the view's bottom edge, from the view size (ViewWidth, ViewHeight) and sprite 241.
void SetBoardHudLayout(kzl::Scope& board);

// The minimap's ten colour globals (MMplayerColor1 to MMportalColor).
void SetMinimapColours(kzl::Scope& s);

}  // namespace hud
