// The runner's built-ins the game code calls, one slot each, resolved by name at load: fn::round(s, x) is the
// script's round(x).
#pragma once

#include "core/game_code.h"

namespace fn {

// Values and text.
extern kzl::Builtin string;
extern kzl::Builtin string_count;
extern kzl::Builtin show_debug_message;
extern kzl::Builtin is_undefined;
extern kzl::Builtin string_length;
extern kzl::Builtin string_char_at;
extern kzl::Builtin string_copy;
extern kzl::Builtin string_delete;
extern kzl::Builtin string_pos;
extern kzl::Builtin string_digits;
extern kzl::Builtin string_hash_to_newline;
extern kzl::Builtin ord;
extern kzl::Builtin real;
extern kzl::Builtin is_real;
// Arithmetic.
extern kzl::Builtin abs;
extern kzl::Builtin round;
extern kzl::Builtin floor;
extern kzl::Builtin sign;
extern kzl::Builtin max;
extern kzl::Builtin min;
extern kzl::Builtin clamp;
extern kzl::Builtin arctan2;
extern kzl::Builtin sin;
extern kzl::Builtin degtorad;
extern kzl::Builtin lengthdir_x;
extern kzl::Builtin lengthdir_y;
extern kzl::Builtin math_get_epsilon;
extern kzl::Builtin point_distance;
extern kzl::Builtin point_direction;
// The random generator.
extern kzl::Builtin random;
extern kzl::Builtin random_range;
extern kzl::Builtin irandom;
extern kzl::Builtin irandom_range;
extern kzl::Builtin choose;
// Arrays and lists.
extern kzl::Builtin array_length_1d;
extern kzl::Builtin array_height_2d;
extern kzl::Builtin array_length_2d;
extern kzl::Builtin ds_exists;
extern kzl::Builtin ds_list_create;
extern kzl::Builtin ds_list_destroy;
extern kzl::Builtin ds_list_clear;
extern kzl::Builtin ds_list_empty;
extern kzl::Builtin ds_list_find_index;
extern kzl::Builtin ds_list_delete;
extern kzl::Builtin ds_list_size;
extern kzl::Builtin ds_list_add;
extern kzl::Builtin ds_list_set;
extern kzl::Builtin ds_list_find_value;
extern kzl::Builtin ds_list_write;
extern kzl::Builtin ds_list_read;
extern kzl::Builtin ds_list_copy;
extern kzl::Builtin ds_map_empty;
extern kzl::Builtin ds_map_create;
extern kzl::Builtin ds_map_destroy;
extern kzl::Builtin ds_map_add;
extern kzl::Builtin ds_map_replace;
extern kzl::Builtin ds_map_exists;
extern kzl::Builtin ds_map_size;
extern kzl::Builtin ds_map_find_first;
extern kzl::Builtin ds_map_find_next;
extern kzl::Builtin ds_map_find_value;
extern kzl::Builtin ds_grid_width;
extern kzl::Builtin ds_grid_height;
extern kzl::Builtin ds_grid_create;
extern kzl::Builtin ds_grid_get;
extern kzl::Builtin ds_grid_set;
extern kzl::Builtin ds_grid_set_region;
// Queues and priority queues.
extern kzl::Builtin ds_queue_create;
extern kzl::Builtin ds_queue_destroy;
extern kzl::Builtin ds_queue_empty;
extern kzl::Builtin ds_queue_enqueue;
extern kzl::Builtin ds_queue_dequeue;
extern kzl::Builtin ds_priority_create;
extern kzl::Builtin ds_priority_destroy;
extern kzl::Builtin ds_priority_empty;
extern kzl::Builtin ds_priority_add;
extern kzl::Builtin ds_priority_delete_min;
// Instances and paths.
extern kzl::Builtin instance_exists;
extern kzl::Builtin path_add;
extern kzl::Builtin path_add_point;
// Layers and their background and tile elements.
extern kzl::Builtin layer_get_all;
extern kzl::Builtin layer_get_all_elements;
extern kzl::Builtin layer_get_element_type;
extern kzl::Builtin layer_get_element_layer;
extern kzl::Builtin layer_create;
extern kzl::Builtin layer_destroy;
extern kzl::Builtin layer_get_name;
extern kzl::Builtin layer_get_depth;
extern kzl::Builtin layer_depth;
extern kzl::Builtin layer_get_visible;
extern kzl::Builtin layer_set_visible;
extern kzl::Builtin layer_get_x;
extern kzl::Builtin layer_x;
extern kzl::Builtin layer_get_y;
extern kzl::Builtin layer_y;
extern kzl::Builtin layer_get_hspeed;
extern kzl::Builtin layer_hspeed;
extern kzl::Builtin layer_get_vspeed;
extern kzl::Builtin layer_vspeed;
extern kzl::Builtin layer_background_create;
extern kzl::Builtin layer_background_exists;
extern kzl::Builtin layer_background_get_visible;
extern kzl::Builtin layer_background_visible;
extern kzl::Builtin layer_background_get_sprite;
extern kzl::Builtin layer_background_change;
extern kzl::Builtin layer_background_get_htiled;
extern kzl::Builtin layer_background_htiled;
extern kzl::Builtin layer_background_get_vtiled;
extern kzl::Builtin layer_background_vtiled;
extern kzl::Builtin layer_background_get_xscale;
extern kzl::Builtin layer_background_xscale;
extern kzl::Builtin layer_background_get_yscale;
extern kzl::Builtin layer_background_yscale;
extern kzl::Builtin layer_background_get_stretch;
extern kzl::Builtin layer_background_stretch;
extern kzl::Builtin layer_background_get_blend;
extern kzl::Builtin layer_background_blend;
extern kzl::Builtin layer_background_get_alpha;
extern kzl::Builtin layer_background_alpha;
extern kzl::Builtin layer_tile_create;
extern kzl::Builtin layer_tile_destroy;
extern kzl::Builtin layer_tile_get_sprite;
extern kzl::Builtin layer_tile_get_x;
extern kzl::Builtin layer_tile_get_y;
extern kzl::Builtin layer_tile_get_region;
extern kzl::Builtin layer_tile_get_xscale;
extern kzl::Builtin layer_tile_xscale;
extern kzl::Builtin layer_tile_get_yscale;
extern kzl::Builtin layer_tile_yscale;
extern kzl::Builtin layer_tile_get_alpha;
extern kzl::Builtin layer_tile_alpha;
extern kzl::Builtin layer_tile_get_blend;
extern kzl::Builtin layer_tile_blend;
// Sprites.
extern kzl::Builtin sprite_exists;
extern kzl::Builtin sprite_get_name;
extern kzl::Builtin sprite_get_width;
extern kzl::Builtin sprite_get_height;
// Drawing.
extern kzl::Builtin draw_set_colour;
extern kzl::Builtin draw_circle;
extern kzl::Builtin draw_arrow;
extern kzl::Builtin draw_line_width;
extern kzl::Builtin draw_text;
extern kzl::Builtin draw_text_ext_transformed_colour;
// Text files.
extern kzl::Builtin file_text_open_read;
extern kzl::Builtin file_text_open_write;
extern kzl::Builtin file_text_eof;
extern kzl::Builtin file_text_read_string;
extern kzl::Builtin file_text_readln;
extern kzl::Builtin file_text_open_append;
extern kzl::Builtin file_text_write_string;
extern kzl::Builtin file_text_writeln;
extern kzl::Builtin file_text_close;

}  // namespace fn
