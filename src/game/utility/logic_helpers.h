// Everyday logic and arithmetic of the game code: a value chooser, number tests, a guarded remainder, range tests,
// an eight-way direction step, the angle between two points, straight-line and piecewise-linear interpolation and
// a sine-smoothed turn. All are pure functions of their arguments; GetMod and GetPieceLinearY log their failures.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

TaggedValue& kzl_Script_GetAngleBetween2Points(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
TaggedValue& kzl_Script_GetLineFunctionY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_GetMod(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_GetPieceLinearY(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);
TaggedValue& kzl_Script_GetVectorFromAngle(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
TaggedValue& kzl_Script_Iff(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_IsDecimal(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_IsEven(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_IsOdd(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_IsWithinRange(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
TaggedValue& kzl_Script_smooth_direction(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
TaggedValue& kzl_Script_WrapAround(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
