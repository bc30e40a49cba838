// Shapes the drawing built-ins do not offer directly, drawn at once from a Draw event; each answers 0.
// DrawHealthbarCircular(x, y, radius, start, percent, sprite) fills a ring of the sprite's frame-0 texture, as thick
// as the sprite is high, counter-clockwise from the start angle. DrawPie(sprite, x, y, angle, colour, wedges,
// maximum, value) draws rotated wedge sprites round (x + 24, y + 24), as many as value is of maximum, nothing while
// the player's animal is doomed. DrawLineDashed(x1, y1, x2, y2, dash) plots runs of dash points and gaps as long
// (below 1: every point). DrawArcProgress(x, y, inner, thickness, slices, count, start, sweep, direction, colour)
// fills count of the slices that make up sweep degrees of a ring, growing counter-clockwise for direction 1.
// DrawDashedLine(x1, y1, x2, y2, spacing, half, colour) draws dashes of length 2 × half centred every spacing
// pixels. The last two leave their working values (anglechange, i, cx, cy, dx, dy; j, xer1, yer1, xer2, yer2) with
// the caller.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_DrawHealthbarCircular(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                              TaggedValue** args);
TaggedValue& kzl_Script_DrawPie(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_DrawLineDashed(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
TaggedValue& kzl_Script_DrawArcProgress(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_DrawDashedLine(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                       TaggedValue** args);
