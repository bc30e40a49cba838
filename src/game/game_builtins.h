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
extern kzl::Builtin is_string;
extern kzl::Builtin chr;
extern kzl::Builtin string_ord_at;
extern kzl::Builtin show_error;
extern kzl::Builtin string_lower;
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
extern kzl::Builtin array_set_pre;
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
extern kzl::Builtin ds_list_replace;
extern kzl::Builtin ds_list_find_value;
extern kzl::Builtin ds_list_write;
extern kzl::Builtin ds_list_read;
extern kzl::Builtin ds_list_copy;
extern kzl::Builtin ds_map_empty;
extern kzl::Builtin ds_map_create;
extern kzl::Builtin ds_map_destroy;
extern kzl::Builtin ds_map_add;
extern kzl::Builtin ds_map_replace;
extern kzl::Builtin ds_map_set;
extern kzl::Builtin ds_map_clear;
extern kzl::Builtin ds_map_delete;
extern kzl::Builtin ds_map_add_map;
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
extern kzl::Builtin draw_rectangle;
extern kzl::Builtin draw_line_width;
extern kzl::Builtin draw_text;
extern kzl::Builtin draw_text_ext_transformed_colour;
extern kzl::Builtin draw_set_font;
extern kzl::Builtin draw_set_halign;
extern kzl::Builtin draw_set_valign;
extern kzl::Builtin draw_set_alpha;
extern kzl::Builtin draw_get_alpha;
extern kzl::Builtin draw_sprite_ext;
extern kzl::Builtin make_colour_rgb;
// Rooms, layers, views and cameras.
extern kzl::Builtin asset_get_index;
extern kzl::Builtin layer_force_draw_depth;
extern kzl::Builtin camera_create;
extern kzl::Builtin camera_get_view_x;
extern kzl::Builtin camera_get_view_y;
extern kzl::Builtin camera_get_view_width;
extern kzl::Builtin camera_get_view_height;
extern kzl::Builtin camera_get_view_angle;
extern kzl::Builtin camera_get_view_border_x;
extern kzl::Builtin camera_get_view_border_y;
extern kzl::Builtin camera_get_view_speed_x;
extern kzl::Builtin camera_get_view_speed_y;
extern kzl::Builtin camera_get_view_target;
extern kzl::Builtin camera_set_view_pos;
extern kzl::Builtin camera_set_view_size;
extern kzl::Builtin camera_set_view_angle;
extern kzl::Builtin camera_set_view_border;
extern kzl::Builtin camera_set_view_speed;
extern kzl::Builtin camera_set_view_target;
extern kzl::Builtin view_get_visible;
extern kzl::Builtin view_get_xport;
extern kzl::Builtin view_get_yport;
extern kzl::Builtin view_get_wport;
extern kzl::Builtin view_get_hport;
extern kzl::Builtin view_get_camera;
extern kzl::Builtin view_get_surface_id;
extern kzl::Builtin view_set_visible;
extern kzl::Builtin view_set_xport;
extern kzl::Builtin view_set_yport;
extern kzl::Builtin view_set_wport;
extern kzl::Builtin view_set_hport;
extern kzl::Builtin view_set_camera;
extern kzl::Builtin view_set_surface_id;
// Instance creation and collision queries.
extern kzl::Builtin instance_create_depth;
extern kzl::Builtin collision_line;
extern kzl::Builtin distance_to_object;
extern kzl::Builtin place_snapped;
extern kzl::Builtin object_get_parent;
extern kzl::Builtin instance_number;
// GPU state, vertex buffers and formats.
extern kzl::Builtin gpu_set_fog;
extern kzl::Builtin gpu_set_blendmode;
extern kzl::Builtin gpu_set_blendmode_ext;
extern kzl::Builtin vertex_create_buffer;
extern kzl::Builtin vertex_format_begin;
extern kzl::Builtin vertex_format_add_position_3d;
extern kzl::Builtin vertex_format_add_normal;
extern kzl::Builtin vertex_format_add_colour;
extern kzl::Builtin vertex_format_add_texcoord;
extern kzl::Builtin vertex_format_end;
// Sound.
extern kzl::Builtin audio_exists;
extern kzl::Builtin audio_play_sound;
extern kzl::Builtin audio_is_playing;
extern kzl::Builtin audio_sound_gain;
extern kzl::Builtin audio_stop_sound;
// The array-literal operator, "@@NewKZLArray@@".
extern kzl::Builtin NewKZLArray;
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
// Binary files, the file system, JSON and buffers.
extern kzl::Builtin file_exists;
extern kzl::Builtin file_delete;
// Ini files: one open at a time.
extern kzl::Builtin ini_open;
extern kzl::Builtin ini_close;
extern kzl::Builtin ini_read_string;
extern kzl::Builtin ini_read_real;
extern kzl::Builtin ini_write_string;
extern kzl::Builtin ini_write_real;
extern kzl::Builtin ini_section_exists;
extern kzl::Builtin ini_section_delete;
extern kzl::Builtin file_bin_open;
extern kzl::Builtin file_bin_size;
extern kzl::Builtin file_bin_seek;
extern kzl::Builtin file_bin_read_byte;
extern kzl::Builtin file_bin_write_byte;
extern kzl::Builtin file_bin_close;
extern kzl::Builtin json_encode;
extern kzl::Builtin json_decode;
extern kzl::Builtin sha1_string_utf8;
extern kzl::Builtin buffer_create;
extern kzl::Builtin buffer_write;
extern kzl::Builtin buffer_seek;
extern kzl::Builtin buffer_read;
extern kzl::Builtin buffer_delete;
// The platform.
extern kzl::Builtin os_get_language;
extern kzl::Builtin os_get_region;
extern kzl::Builtin display_get_width;
// The window and the system pointer.
extern kzl::Builtin window_get_fullscreen;
extern kzl::Builtin window_get_x;
extern kzl::Builtin window_get_y;
extern kzl::Builtin window_get_width;
extern kzl::Builtin window_get_height;
extern kzl::Builtin display_mouse_get_x;
extern kzl::Builtin display_mouse_get_y;
extern kzl::Builtin application_get_position;
extern kzl::Builtin display_get_height;
extern kzl::Builtin window_set_size;
extern kzl::Builtin window_set_fullscreen;
extern kzl::Builtin window_set_caption;
extern kzl::Builtin window_get_cursor;
extern kzl::Builtin window_set_cursor;
// Colours.
extern kzl::Builtin merge_color;
// Instances.
extern kzl::Builtin instance_destroy;
// Player input: the mouse devices, the keyboard and the gamepads.
extern kzl::Builtin device_mouse_x;
extern kzl::Builtin device_mouse_y;
extern kzl::Builtin device_mouse_check_button;
extern kzl::Builtin device_mouse_check_button_pressed;
extern kzl::Builtin device_mouse_check_button_released;
extern kzl::Builtin keyboard_check;
extern kzl::Builtin keyboard_check_released;
extern kzl::Builtin gamepad_is_connected;
extern kzl::Builtin gamepad_button_check;
extern kzl::Builtin gamepad_button_value;
// The board objects: the parent's handler, object names, owned grids and the catalogue's test.
extern kzl::Builtin event_inherited;
extern kzl::Builtin object_get_name;
extern kzl::Builtin ds_grid_destroy;
extern kzl::Builtin is_array;
// The unit catalogue's walk over the objects, and the first instance of an object.
extern kzl::Builtin object_exists;
extern kzl::Builtin instance_find;
// Taking a unit out of play and waking its own events.
extern kzl::Builtin instance_deactivate_object;
extern kzl::Builtin event_user;
// The main controller's start-up and room start.
extern kzl::Builtin random_set_seed;
extern kzl::Builtin randomize;
extern kzl::Builtin device_mouse_dbclick_enable;
extern kzl::Builtin window_set_colour;
extern kzl::Builtin show_debug_overlay;
// The player's control input.
extern kzl::Builtin keyboard_check_pressed;
extern kzl::Builtin place_free;
extern kzl::Builtin place_meeting;
extern kzl::Builtin point_in_rectangle;
// The unit debug displays.
extern kzl::Builtin draw_get_color;
extern kzl::Builtin draw_line_color;
// The main controller's steps and overlay: num lock, audio groups, room names, the pointer in the window, the
// window's place and the mouse's buttons.
extern kzl::Builtin keyboard_get_numlock;
extern kzl::Builtin keyboard_set_numlock;
extern kzl::Builtin audio_group_load_progress;
extern kzl::Builtin audio_group_load;
extern kzl::Builtin room_get_name;
extern kzl::Builtin window_mouse_get_x;
extern kzl::Builtin window_mouse_get_y;
extern kzl::Builtin window_set_position;
extern kzl::Builtin mouse_check_button;
// The debug copy of a unit's survival grid.
extern kzl::Builtin ds_grid_copy;
// The level's outcome, the game end, the controller's alarms and the gamepad events: all sound stopped, the room
// changed, the window centred, and a new gamepad's settings and name.
extern kzl::Builtin audio_stop_all;
extern kzl::Builtin room_goto;
extern kzl::Builtin window_center;
extern kzl::Builtin gamepad_set_axis_deadzone;
extern kzl::Builtin gamepad_set_button_threshold;
extern kzl::Builtin gamepad_get_description;
// Unit drawing and the vital bars: frame counts, tick lines, two-colour bars and the diagnostic message box.
extern kzl::Builtin sprite_get_number;
extern kzl::Builtin draw_line;
extern kzl::Builtin draw_healthbar;
extern kzl::Builtin ceil;
extern kzl::Builtin show_message;
// The perch test of a threatened bird.
extern kzl::Builtin position_meeting;

}  // namespace fn
