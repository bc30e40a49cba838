// What the icon, menu and level buttons share. The button step answers the pointer: with a mouse, a press on the
// button (active, visible) arms it with the click sound and a release over it runs its callback; on a touch screen
// only the release counts, with no sound. The tooltip timer shows the button's tooltip once the pointer has rested
// on it for a second and a half.
#pragma once

#include "core/game_code.h"

enum class ButtonTooltip {
    kNone,   // the level button
    kTimed,  // the icon and menu buttons
};

// The step, in order: place and visibility from the parent, hover, the highlight while active, the tooltip timer,
// then the press and release. A callback runs inside it; afterwards the step only disarms the button.
void WidgetButton_Step(kzl::Scope& s, ButtonTooltip tooltip);
// Alarm 0: the tooltip is due.
void WidgetButton_TooltipDue(kzl::Scope& s);
// Draw End: while the button draws and its tooltip is due, the tooltip at the pointer.
void WidgetButton_DrawTooltip(kzl::Scope& s);
