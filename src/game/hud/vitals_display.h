// The player's part of the board's HUD. DisplayPlayerHPs() draws the strip at the top of view 0: the four vitals
// bars of the player's animal (health, food, hydration, stamina) with their icons, a number beside a low or full
// bar (never the stamina bar's) and a blinking background below 20; the score bar with its "score/required" text
// (kept in the board's scoreDisplayStr) and an icon that animates once the exit score is reached; and the level's
// progress bar with a marker at the animal's place. It runs with the board as self, reads the board's layout and
// needs PlayerInst to exist. DrawHPTicks(sprite, x, y, percent, xscale, yscale, fill colour, back colour, fill
// alpha) draws one bar: frame 1 tinted in the back colour (frame 0 in white for -4), then the left percent of
// frame 1 in the fill colour (nothing for -4). DisplayPlayerNest(x, y, value) draws sprite 246 with the value beside
// it in gold. Positions of the first and third are offsets in view 0, and both leave font 1 set; each answers 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_DisplayPlayerHPs(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_DrawHPTicks(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_DisplayPlayerNest(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
