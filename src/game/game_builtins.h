// The runner's built-ins the game code calls, one slot each, resolved by name at load: fn::round(s, x) is the
// script's round(x).
#pragma once

#include "core/game_code.h"

namespace fn {

// Values and text.
extern kzl::Builtin string;
extern kzl::Builtin string_count;
extern kzl::Builtin show_debug_message;
// Arithmetic.
extern kzl::Builtin abs;
extern kzl::Builtin round;
extern kzl::Builtin clamp;
extern kzl::Builtin arctan2;
extern kzl::Builtin sin;
extern kzl::Builtin degtorad;
extern kzl::Builtin math_get_epsilon;
// The random generator.
extern kzl::Builtin random;
extern kzl::Builtin random_range;
extern kzl::Builtin irandom;
extern kzl::Builtin irandom_range;
extern kzl::Builtin choose;
// Arrays and lists.
extern kzl::Builtin array_length_1d;
extern kzl::Builtin ds_list_size;
extern kzl::Builtin ds_list_find_value;
// Text files.
extern kzl::Builtin file_text_open_append;
extern kzl::Builtin file_text_write_string;
extern kzl::Builtin file_text_writeln;
extern kzl::Builtin file_text_close;

}  // namespace fn
