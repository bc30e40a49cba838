#include "game/game_builtins.h"

namespace fn {

kzl::Builtin string("string");
kzl::Builtin string_count("string_count");
kzl::Builtin show_debug_message("show_debug_message");
kzl::Builtin string_length("string_length");
kzl::Builtin string_char_at("string_char_at");
kzl::Builtin string_copy("string_copy");
kzl::Builtin string_delete("string_delete");
kzl::Builtin string_pos("string_pos");
kzl::Builtin string_digits("string_digits");
kzl::Builtin ord("ord");
kzl::Builtin real("real");
kzl::Builtin abs("abs");
kzl::Builtin round("round");
kzl::Builtin floor("floor");
kzl::Builtin max("max");
kzl::Builtin clamp("clamp");
kzl::Builtin arctan2("arctan2");
kzl::Builtin sin("sin");
kzl::Builtin degtorad("degtorad");
kzl::Builtin math_get_epsilon("math_get_epsilon");
kzl::Builtin random("random");
kzl::Builtin random_range("random_range");
kzl::Builtin irandom("irandom");
kzl::Builtin irandom_range("irandom_range");
kzl::Builtin choose("choose");
kzl::Builtin array_length_1d("array_length_1d");
kzl::Builtin ds_exists("ds_exists");
kzl::Builtin ds_list_create("ds_list_create");
kzl::Builtin ds_list_destroy("ds_list_destroy");
kzl::Builtin ds_list_clear("ds_list_clear");
kzl::Builtin ds_list_empty("ds_list_empty");
kzl::Builtin ds_list_size("ds_list_size");
kzl::Builtin ds_list_add("ds_list_add");
kzl::Builtin ds_list_set("ds_list_set");
kzl::Builtin ds_list_find_value("ds_list_find_value");
kzl::Builtin ds_list_write("ds_list_write");
kzl::Builtin ds_list_read("ds_list_read");
kzl::Builtin file_text_open_append("file_text_open_append");
kzl::Builtin file_text_write_string("file_text_write_string");
kzl::Builtin file_text_writeln("file_text_writeln");
kzl::Builtin file_text_close("file_text_close");

}  // namespace fn
