// Colour values (0xBBGGRR): the palette of 119 named colours as globals (c_indred to c_drkstgray), and the shading
// of a colour by a signed percentage.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// CreateNewColors(): sets every global of the palette to its colour, in palette order. Answers 0.
TaggedValue& kzl_Script_CreateNewColors(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);

// DrawSetColorExt(colour, percent): the colour darkened (percent below 0, -100 gives black) or lightened (above 0,
// 100 doubles each channel up to 255). Only computes: the draw colour is left alone.
TaggedValue& kzl_Script_DrawSetColorExt(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
