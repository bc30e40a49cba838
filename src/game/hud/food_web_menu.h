// The food-web menu drawn over the paused board. DisplayFoodWebMenu() draws, each frame and from the globals alone,
// a grey web of lines and rings round (480, 268), gold and dark gold discs, the player's animal with its name, and
// four groups of labelled boxes read from the level's food-web arrays: predators top left, competitors bottom left,
// prey right and power-ups bottom. Positions are room coordinates of the 1024 x 600 view put at the origin; only the
// boxes go through VX and VY. It draws nothing while the game is running (GState 1) or without a living player's
// animal, and leaves font, colour and alpha changed. DisplayFoodCobweb(colour, cx, cy, left, top, right, bottom)
// draws the web's six straight lines. DisplayFoodWebUnit(sprite, frame, text, x, y, w, h, fill, frame colour, text
// colour, scale, alpha) draws one box: a filled and outlined rounded frame, the sprite and the shadowed label. Each
// answers 0.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_DisplayFoodWebMenu(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
TaggedValue& kzl_Script_DisplayFoodCobweb(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_DisplayFoodWebUnit(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
