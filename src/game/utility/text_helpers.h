// The game's small text scripts: numbers, truth values, positions, unit tags, lists, arrays and the platform as
// text for log lines, displays and the configuration file, and reading numbers out of texts, trimming, shortening,
// reversing, searching and splitting texts. Positions count UTF-8 characters from 1, as the string built-ins do.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// Takes a value of another kind as well as an array, because the argument is simply item 0 of a
// short-lived list. kzl_Script_StrToArray is the way back.
TaggedValue& kzl_Script_ArrayToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
// Only a value equal to 1 gives " True"; 2 gives "False". The leading blank makes both texts five
// characters long.
TaggedValue& kzl_Script_BoolToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
// The padding is chosen after rounding, so 9.5 becomes 10 and gets two blanks, not four. A
// negative number falls in the branch below 10: -5 gives four blanks and "-5%".
TaggedValue& kzl_Script_GetFormattedPercent(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                            TaggedValue** args);
// A sign or a decimal point is dropped with the other characters, so "-2.5" gives 25. A text
// without digits raises an error.
TaggedValue& kzl_Script_GetIndexFromString(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
TaggedValue& kzl_Script_GetStringFromIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
// The end is scanned on the text already cut at the front, and both scans are bounded by the
// length, so a text of blanks ends as "".
TaggedValue& kzl_Script_GetTrimText(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
TaggedValue& kzl_Script_IdToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_ListToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_NumToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_OsToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
// The order is text, then part, the reverse of string_pos. An empty part answers 0.
TaggedValue& kzl_Script_StrContains(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                    TaggedValue** args);
// Walks back from the last character: for "ab  " it stops at "b" with p at 1 and copies p + 1 = 2
// characters.
TaggedValue& kzl_Script_string_trim_trail(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_StringReverse(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);
// The piece so far is stored again after each character, so the last piece needs no step after the
// loop.
TaggedValue& kzl_Script_StringSplitToArray(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                           TaggedValue** args);
// Returns the handle it was given, so the list stays the caller's to destroy.
TaggedValue& kzl_Script_StringSplitToList(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                          TaggedValue** args);
TaggedValue& kzl_Script_StrLimit(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
// Overwrites the variable tempList, which still holds the destroyed list's handle afterwards.
TaggedValue& kzl_Script_StrToArray(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                   TaggedValue** args);
TaggedValue& kzl_Script_StrToNum(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
TaggedValue& kzl_Script_VectToStr(CInstance* self, CInstance* other, TaggedValue& result, int argc, TaggedValue** args);
