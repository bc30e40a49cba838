// Where the caret goes in a line of text: the character boundary nearest to a screen x (or the one right or left of
// it), the character just before that boundary, and the run of like characters (spaces, letters and digits, or
// anything else) around a position. Positions count characters before the caret, 0 to the text's length, and
// widths are those of the current drawing font.
#pragma once

#include "core/code_link.h"
#include "core/game_code.h"
#include "core/tagged_value.h"

// The width of the first count characters of text in the current font ('#' breaking the line as drawn text does).
kzl::Value WidthOfFirst(kzl::Scope& s, const kzl::Value& text, const kzl::Value& count);

// (s, x0, xt, mode): with s drawn from screen x x0, the boundary nearest to xt (mode 0, a tie going to the left
// one), the one right of xt (mode above 0) or the one left of it (mode below 0).
TaggedValue& kzl_Script_string_find_position_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                               TaggedValue** args);
// (s, x0, xt): the character just before the boundary nearest to xt (the first character at boundary 0).
TaggedValue& kzl_Script_string_find_character_x(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                TaggedValue** args);
// (s, pos): [start, end], the run around pos of the class of the character just before pos.
TaggedValue& kzl_Script_string_find_word_endpoints(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                   TaggedValue** args);
