// Sprites and text drawn with something extra, and the tooltip request. DrawSpriteOutline(sprite, frame, x, y,
// xscale, yscale, angle, colour, alpha, outline colour, offset) draws the sprite over four copies in the outline
// colour, offset pixels left, right, above and below. DrawTextShadow(x, y, text, colour, alpha, shadow colour,
// shadow alpha, distance, direction) draws the text (# breaks a line) over a copy of it distance pixels away in the
// direction; it leaves the text colour and an alpha of 1. ShowTooltip(x, y, text) asks the tooltip instance
// (ToolTipInst) to show the text at the point this step. Those answer 0. DrawSpriteClipExt(sprite, frame, x, y,
// xscale, yscale, colour, alpha, left, top, width, height) draws the part of the unrotated sprite that lies inside
// the clip rectangle; it answers 1 when the sprite's box touches the rectangle and 0 when it lies wholly outside.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_DrawSpriteOutline(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_DrawTextShadow(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_ShowTooltip(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_DrawSpriteClipExt(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
