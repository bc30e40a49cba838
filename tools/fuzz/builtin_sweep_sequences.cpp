/*
 * Runs short scripted sequences of built-in calls that make, destroy and reuse resources, and
 * holds the table of those sequences with the numbers on offer for their argument v. RunPart has
 * ParsePart turn one part's text into PartCalls, and RunCall then evaluates the arguments, calls
 * the built-in and checks its answer. The calls share a SequenceContext, whose slots, written h0,
 * h1 and so on, carry a result to later calls, so the order of calls and parts matters.
 * SequenceTableFaults checks the table's spelling without calling a built-in. A failed check
 * during a run ends the process through ReportFault.
 */
#include "builtin_sweep_sequences.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/builtin_function.h"
#include "core/instance.h"
#include "core/runner_globals.h"
#include "core/shared_string.h"
#include "core/value_conversion.h"
#include "core/with_iteration.h"
#include "world/run_state.h"

namespace builtin_sweep {

namespace {

// The with target that names no instance.
constexpr int32_t kNoone = -4;

// Buffer kinds and types, and the primitive kind, as the built-ins number them: buffer_fixed 0, buffer_grow 1;
// buffer_u8 1, buffer_s16 4; pr_trianglelist 4. Object 0 is the sweep's object and object 2 its parent; event 3
// step, 8 draw, 4 collision. Room 0 is the physics room, 1 the plain one and 2 the indexed one.
const std::vector<SequenceTemplate> kTemplates = {
    // Data structures.
    {"data structures", "list: made, used, destroyed, used again",
     {"h0 = ds_list_create()", "ds_list_add(h0, v); ds_list_find_value(h0, 0); ds_list_insert(h0, v, v)",
      "ds_list_destroy(h0)", "ds_list_add(h0, v); ds_list_size(h0); ds_list_destroy(h0)"}},
    {"data structures", "map: its slot taken by a new map",
     {"h0 = ds_map_create(); ds_map_add(h0, \"k\", v)", "ds_map_destroy(h0); h1 = ds_map_create()",
      "ds_map_find_value(h0, \"k\"); ds_map_add(h1, \"k\", v)", "ds_map_destroy(h1); ds_map_size(h0)"}},
    {"data structures", "list holding itself",
     {"h0 = ds_list_create(); ds_list_add(h0, h0); ds_list_mark_as_list(h0, 0)",
      "ds_list_copy(h0, h0); h1 = ds_list_write(h0); ds_list_read(h0, h1)", "ds_list_destroy(h0)",
      "ds_list_size(h0); ds_list_find_value(h0, 0)"}},
    {"data structures", "map and list holding each other",
     {"h0 = ds_map_create(); h1 = ds_list_create(); ds_map_add_list(h0, \"l\", h1); ds_list_add(h1, h0); "
      "ds_list_mark_as_map(h1, 0)",
      "h2 = json_encode(h0); h3 = ds_map_write(h0); ds_map_copy(h0, h0)", "ds_map_destroy(h0)",
      "ds_list_size(h1); ds_list_find_value(h1, 0); ds_list_destroy(h1)"}},
    {"data structures", "grid, stack and priority queue holding and copying themselves",
     {"h0 = ds_grid_create(4, 4); ds_grid_set(h0, 1, 1, h0); h1 = ds_stack_create(); ds_stack_push(h1, h1); "
      "h2 = ds_priority_create(); ds_priority_add(h2, h2, v)",
      "ds_grid_copy(h0, h0); ds_stack_copy(h1, h1); ds_priority_copy(h2, h2); ds_grid_write(h0); ds_stack_write(h1); "
      "ds_priority_write(h2)",
      "ds_grid_destroy(h0); ds_stack_destroy(h1); ds_priority_destroy(h2)",
      "ds_grid_get(h0, 1, 1); ds_stack_pop(h1); ds_priority_find_max(h2)"}},
    {"data structures", "queue destroyed, its slot taken, copied from",
     {"h0 = ds_queue_create(); ds_queue_enqueue(h0, v)", "ds_queue_destroy(h0); h1 = ds_queue_create()",
      "ds_queue_dequeue(h0); ds_queue_copy(h1, h0); ds_queue_destroy(h1)", "ds_queue_size(h0); ds_queue_copy(h0, h0)"}},
    {"data structures", "the event's maps destroyed and their handles taken by new maps",
     {"ds_map_destroy(async_load); ds_map_destroy(event_data); h0 = ds_map_create(); ds_map_add(h0, \"k\", v)",
      "!ds_map_size(h0); ds_map_destroy(async_load); ds_map_destroy(event_data); h1 = ds_map_create()",
      "!ds_map_find_value(h0, \"k\"); !ds_map_size(h1); ds_map_destroy(h1)", "ds_map_destroy(h0)"}},
    {"data structures", "the list given to each collision list form destroyed by the events of the query's pose",
     {"h0 = ds_list_create(); collision_point_list(1, 1, 0, 1, 0, h0, 0)",
      "h0 = ds_list_create(); collision_rectangle_list(-8, -8, 8, 8, 0, 1, 0, h0, 1)",
      "h0 = ds_list_create(); collision_circle_list(1, 1, 8, 0, 1, 0, h0, 0)",
      "h0 = ds_list_create(); collision_ellipse_list(-8, -8, 8, 8, 0, 1, 0, h0, 1)",
      "h0 = ds_list_create(); collision_line_list(-8, -8, 8, 8, 0, 1, 0, h0, 0)",
      "h0 = ds_list_create(); instance_place_list(1, 1, 0, h0, 1)",
      "h0 = ds_list_create(); instance_position_list(v, 1, 0, h0, 0)"},
     "ds_list_destroy(h0)"},
    {"data structures", "the list given to each collision list form destroyed by the events of the query's pose, "
                        "a new list made under its handle",
     {"h0 = ds_list_create(); collision_point_list(1, 1, 0, 1, 0, h0, 0); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\"",
      "h0 = ds_list_create(); collision_rectangle_list(-8, -8, 8, 8, 0, 1, 0, h0, 1); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\"",
      "h0 = ds_list_create(); collision_circle_list(1, 1, 8, 0, 1, 0, h0, 0); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\"",
      "h0 = ds_list_create(); collision_ellipse_list(-8, -8, 8, 8, 0, 1, 0, h0, 1); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\"",
      "h0 = ds_list_create(); collision_line_list(-8, -8, 8, 8, 0, 1, 0, h0, 0); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\"",
      "h0 = ds_list_create(); instance_place_list(1, 1, 0, h0, 1); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\"",
      "h0 = ds_list_create(); instance_position_list(v, 1, 0, h0, 0); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\""},
     "ds_list_destroy(h0); h7 = ds_list_create(); ds_list_add(h7, \"game\")"},
    {"data structures", "the lists given to the collision list forms destroyed by the events of a query made in the "
                        "handler, which raises them again, three deep",
     {"h0 = ds_list_create(); collision_point_list(1, 1, 0, 1, 0, h0, 0); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\"",
      "h0 = ds_list_create(); collision_rectangle_list(-8, -8, 8, 8, 0, 1, 0, h0, 1); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\"",
      "h0 = ds_list_create(); collision_circle_list(1, 1, 8, 0, 1, 0, h0, 0); ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\""},
     "ds_list_destroy(h0); h7 = ds_list_create(); ds_list_add(h7, \"game\"); h0 = ds_list_create(); "
     "instance_place_list(1, 1, 0, h0, 0)",
     HandlerEvent::Pose, true, 3},
    {"data structures", "the list given to skeleton_find_slot destroyed by the events of the pose it makes, a new "
                        "list made under its handle",
     {"h0 = ds_list_create(); skeleton_find_slot(1, 1, h0); ds_list_size(h7) == 1; "
      "ds_list_find_value(h7, 0) == \"game\"",
      "skeleton_animation_set_frame(0, v); h0 = ds_list_create(); skeleton_find_slot(0, 0, h0); "
      "ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\"",
      "skeleton_animation_set(\"often\"); h0 = ds_list_create(); skeleton_find_slot(v, 1, h0); "
      "ds_list_size(h7) == 1; ds_list_find_value(h7, 0) == \"game\""},
     "ds_list_destroy(h0); h7 = ds_list_create(); ds_list_add(h7, \"game\")"},
    {"data structures", "every kind of resource destroyed by the events of a query's pose between its uses",
     {"h0 = ds_map_create(); h1 = ds_grid_create(4, 4); h2 = ds_priority_create(); h3 = buffer_create(64, 1, 1); "
      "distance_to_object(0); ds_map_add(h0, \"k\", v); ds_grid_set(h1, 1, 1, v); ds_priority_add(h2, v, 1); "
      "buffer_write(h3, 1, v)",
      "h1 = ds_stack_create(); h2 = ds_queue_create(); ds_stack_push(h1, v); ds_queue_enqueue(h2, v); "
      "distance_to_object(0); ds_stack_pop(h1); ds_queue_dequeue(h2)",
      "h4 = surface_create(16, 16); surface_set_target(h4); draw_self(); draw_rectangle(0, 0, v, v, 0); "
      "surface_reset_target(); draw_surface(h4, 0, 0)",
      "h5 = part_system_create(); part_system_depth(h5, -5); h6 = sprite_add(\"sweep_rig.json\", 1, 0, 0, 0, 0); "
      "variable_instance_set(self, \"sprite_index\", h6); skeleton_animation_set(\"often\"); distance_to_object(0)",
      "h7 = timeline_add(); timeline_moment_add_script(h7, 0, 0); variable_instance_set(self, \"timeline_index\", h7); "
      "variable_instance_set(self, \"timeline_running\", 1); distance_to_object(0)",
      "variable_instance_set(self, \"sprite_index\", rig); variable_instance_set(self, \"timeline_index\", -1); "
      "part_system_destroy(h5); sprite_delete(h6)"},
     "ds_map_destroy(h0); ds_stack_destroy(h1); ds_queue_destroy(h2); ds_grid_destroy(h1); ds_priority_destroy(h2); "
     "buffer_delete(h3); surface_free(h4); part_system_destroy(h5); sprite_delete(h6); timeline_delete(h7)"},
    // Buffers and vertex buffers.
    {"buffers", "buffer: made, used, deleted, used again",
     {"h0 = buffer_create(16, 1, 1); buffer_write(h0, 1, v)",
      "buffer_seek(h0, 0, v); buffer_read(h0, 1); buffer_copy(h0, 0, 16, h0, v); buffer_poke(h0, v, 1, 7)",
      "buffer_delete(h0)", "buffer_write(h0, 1, v); buffer_read(h0, 1); buffer_get_size(h0)"}},
    {"buffers", "buffer saved and loaded asynchronously, deleted while it waits",
     {"h0 = buffer_create(16, 0, 1); buffer_fill(h0, 0, 1, v, 16); buffer_save_async(h0, \"sequence.bin\", 0, 16)",
      "buffer_delete(h0); h1 = buffer_create(8, 1, 1); buffer_load_async(h1, \"sequence.bin\", 0, 16)",
      "buffer_delete(h1); buffer_get_size(h0)", "buffer_get_size(h1); buffer_peek(h1, v, 1)"}},
    {"buffers", "the buffers of asynchronous saves and loads and the event's map deleted by the Save/Load event",
     {"h0 = buffer_create(16, 0, 1); buffer_fill(h0, 0, 1, v, 16); buffer_save_async(h0, \"sequence.bin\", 0, 16)",
      "h1 = buffer_create(16, 1, 1); buffer_load_async(h1, \"sequence.bin\", 0, 16)",
      "h0 = buffer_create(16, 0, 1); buffer_async_group_begin(\"sweep\"); buffer_save_async(h0, \"grouped.bin\", 0, "
      "16); buffer_async_group_end(); h1 = buffer_create(8, 1, 1); buffer_load_async(h1, \"sequence.bin\", v, 16)",
      "!ds_map_size(h2); ds_map_destroy(h2); buffer_get_size(h1)"},
     "buffer_delete(h0); buffer_delete(h1); ds_map_destroy(async_load); h2 = ds_map_create(); ds_map_add(h2, \"k\", v)",
     HandlerEvent::SaveLoad},
    {"buffers", "the buffers of asynchronous saves and loads deleted by the Save/Load event, new buffers made under "
                "their handles",
     {"h0 = buffer_create(16, 0, 1); buffer_fill(h0, 0, 1, v, 16); buffer_save_async(h0, \"sequence.bin\", 0, 16); "
      "h1 = buffer_create(16, 1, 1); buffer_load_async(h1, \"sequence.bin\", 0, 16)",
      "h0 = buffer_create(16, 0, 1); buffer_async_group_begin(\"sweep\"); buffer_save_async(h0, \"grouped.bin\", 0, "
      "16); buffer_async_group_end(); h1 = buffer_create(8, 1, 1); buffer_load_async(h1, \"sequence.bin\", v, 16); "
      "buffer_get_size(h6) == 8; buffer_peek(h6, 0, 1) == 7; buffer_peek(h6, 7, 1) == 7",
      "h1 = buffer_create(16, 1, 1); buffer_load_async(h1, \"grouped.bin\", 0, 16); "
      "h0 = buffer_create(16, 1, 1); buffer_load_async(h0, \"sequence.bin\", 0, 16); buffer_get_size(h6) == 8; buffer_peek(h6, 0, 1) == 7; buffer_peek(h6, 7, 1) == 7",
      "buffer_get_size(h6) == 8; buffer_peek(h6, 0, 1) == 7; buffer_peek(h6, 7, 1) == 7"},
     "buffer_delete(h0); buffer_delete(h1); h6 = buffer_create(8, 0, 1); buffer_fill(h6, 0, 1, 7, 8)",
     HandlerEvent::SaveLoad},
    {"buffers", "vertex buffer: its format deleted while it is drawn",
     {"vertex_format_begin(); vertex_format_add_position(); vertex_format_add_colour(); h0 = vertex_format_end(); "
      "h1 = vertex_create_buffer(); vertex_begin(h1, h0); vertex_position(h1, v, v); vertex_colour(h1, 255, 1); "
      "vertex_position(h1, 1, v); vertex_colour(h1, 255, 1); vertex_position(h1, v, 1); vertex_colour(h1, 255, 1); "
      "vertex_end(h1)",
      "vertex_submit(h1, 4, -1)", "vertex_format_delete(h0); vertex_submit(h1, 4, -1)",
      "vertex_delete_buffer(h1); vertex_submit(h1, 4, -1); vertex_get_number(h1)"}},
    {"buffers", "vertex buffer left open across frames, then deleted",
     {"vertex_format_begin(); vertex_format_add_position(); h1 = vertex_format_end(); h0 = vertex_create_buffer(); "
      "vertex_begin(h0, h1); vertex_position(h0, v, v)",
      "vertex_position(h0, 1, 1); vertex_freeze(h0)", "vertex_delete_buffer(h0); vertex_end(h0)",
      "vertex_format_delete(h1); h2 = buffer_create(64, 0, 1); h3 = vertex_create_buffer_from_buffer(h2, h1); "
      "vertex_submit(h3, 4, -1); buffer_delete(h2); vertex_delete_buffer(h3)"}},
    // Surfaces.
    {"surfaces", "target freed while set",
     {"h0 = surface_create(16, 16); surface_set_target(h0); draw_rectangle(0, 0, v, v, 0)",
      "draw_circle(v, 1, 4, 0); surface_free(h0)", "surface_reset_target(); draw_surface(h0, 0, 0)",
      "surface_reset_target(); surface_getpixel(h0, v, 1)"}},
    {"surfaces", "the target freed by the events of the pose of a drawing and a query made on it, a new surface "
                 "made under its handle",
     {"h0 = surface_create(16, 16); surface_set_target(h0); draw_self(); surface_reset_target(); "
      "surface_get_width(h7) == 8",
      "h0 = surface_create(16, 16); surface_set_target(h0); distance_to_object(0); draw_rectangle(0, 0, v, v, 0); "
      "surface_reset_target(); surface_get_width(h7) == 8; surface_get_height(h7) == 8",
      "h0 = surface_create(16, 16); surface_set_target(h0); "
      "draw_skeleton_instance(self, \"often\", \"\", v, 0, 0, 1, 1, 0, 255, 1); surface_reset_target(); "
      "surface_get_width(h7) == 8"},
     "surface_free(h0); h7 = surface_create(8, 8)"},
    {"surfaces", "targets stacked and left set across frames",
     {"h0 = surface_create(16, 16); h1 = surface_create(8, 8); surface_set_target(h0); surface_set_target(h1)",
      "draw_point(v, v); surface_copy(h1, v, 1, h1)", "surface_free(h1); surface_reset_target()",
      "surface_set_target(h1); surface_reset_target(); surface_reset_target(); surface_free(h0)"}},
    {"surfaces", "a sprite and a buffer from a freed surface, its slot taken",
     {"h0 = surface_create(16, 16); h1 = sprite_create_from_surface(h0, 0, 0, 16, 16, 0, 0, 0, 0)",
      "surface_free(h0); h2 = surface_create(4, 4); sprite_add_from_surface(h1, h0, 0, 0, 16, 16, 0, 0)",
      "h3 = buffer_create(1024, 0, 1); buffer_get_surface(h3, h0, 0, 0, 0); surface_copy_part(h2, 0, 0, h0, v, v, 16, "
      "16)",
      "sprite_delete(h1); surface_free(h2); buffer_delete(h3); draw_surface(h2, 0, 0)"}},
    // Sprites and fonts.
    {"sprites and fonts", "a font's sprite deleted while the font is drawn",
     {"h0 = sprite_create_from_surface(surf, 0, 0, 16, 16, 0, 0, 0, 0); sprite_add_from_surface(h0, surf, 0, 0, 16, "
      "16, 0, 0); h1 = font_add_sprite(h0, 32, 1, 1); draw_set_font(h1)",
      "draw_text(v, 0, \"!A\"); string_width(\"!A\")", "sprite_delete(h0); draw_text(0, v, \"!A\")",
      "font_delete(h1); draw_text(0, 0, \"!A\"); string_height(\"!\"); draw_set_font(-1)"}},
    {"sprites and fonts", "a sprite merged into itself, deleted under the instance that shows it",
     {"h0 = sprite_duplicate(spr); sprite_merge(h0, h0); variable_instance_set(self, \"sprite_index\", h0); "
      "variable_instance_set(self, \"mask_index\", h0)",
      "sprite_set_offset(h0, v, v); sprite_collision_mask(h0, 1, 0, 0, 0, 15, 15, 0, 0); place_meeting(1, 1, 0)",
      "sprite_delete(h0); place_meeting(1, 1, 0); collision_point(1, 1, 0, 1, 0)",
      "variable_instance_set(self, \"sprite_index\", 0); variable_instance_set(self, \"mask_index\", -1)"}},
    // Audio.
    {"audio", "buffer sound whose buffer is deleted while it plays",
     {"h0 = buffer_create(512, 0, 1); h1 = audio_create_buffer_sound(h0, 4, 8000, 0, 512, 0); "
      "h2 = audio_play_sound(h1, 0, 1)",
      "buffer_delete(h0); audio_sound_gain(h2, v, 0)", "audio_free_buffer_sound(h1); audio_is_playing(h2)",
      "audio_stop_sound(h2); h3 = audio_play_sound(h1, 0, 0)"}},
    {"audio", "play queue freed while it plays",
     {"h0 = audio_create_play_queue(4, 8000, 0); h1 = buffer_create(512, 0, 1); audio_queue_sound(h0, h1, 0, 512); "
      "h2 = audio_play_sound(h0, 0, 0)",
      "buffer_delete(h1); audio_queue_sound(h0, h1, v, 512)", "audio_free_play_queue(h0)",
      "audio_is_playing(h2); audio_stop_sound(h2); audio_queue_sound(h0, sndbuf, 0, 256)"}},
    {"audio", "emitter and sync group freed while they play",
     {"h0 = audio_emitter_create(); h1 = audio_create_buffer_sound(sndbuf, 4, 8000, 0, 256, 0); "
      "h2 = audio_play_sound_on(h0, h1, 1, 0); h3 = audio_create_sync_group(1); audio_play_in_sync_group(h3, h1, 0, 1); "
      "audio_start_sync_group(h3)",
      "audio_emitter_free(h0); audio_emitter_position(h0, v, v, 0)",
      "audio_destroy_sync_group(h3); audio_start_sync_group(h3); audio_free_buffer_sound(h1)",
      "h0 = audio_emitter_create(); audio_play_sound_on(h0, h1, 0, 0); audio_emitter_free(h0)"}},
    // Paths and motion grids.
    {"paths and motion grids", "a path followed, deleted and its slot taken",
     {"h0 = path_add(); path_add_point(h0, 0, 0, 100); path_add_point(h0, v, 16, 100); path_start(h0, 1, 1, 0)",
      "path_append(h0, h0); path_assign(h0, h0); path_delete(h0); h1 = path_add()",
      "path_add_point(h1, v, v, 100); path_get_length(h0)", "path_end(); path_delete(h1); path_get_x(h1, 0.5)"}},
    {"paths and motion grids", "a motion grid searched and drawn, destroyed, searched again",
     {"h0 = mp_grid_create(0, 0, 8, 8, 16, 16); h1 = path_add(); mp_grid_add_instances(h0, 0, 1); "
      "mp_grid_add_cell(h0, 3, 3)",
      "mp_grid_path(h0, h1, 0, 0, v, v, 1); mp_grid_draw(h0)", "mp_grid_destroy(h0); mp_grid_path(h0, h1, 1, 1, 60, 60, 1)",
      "mp_grid_draw(h0); path_delete(h1); mp_grid_path(h0, h1, 1, 1, 2, 2, 0)"}},
    {"paths and motion grids", "steps toward far goals past the instances' masks",
     {"mp_linear_step(v, 1, 4, 0); mp_potential_step(1, v, 4, 1); move_towards_point(v, v, 4)",
      "move_contact_solid(v, 4); move_outside_all(v, 4); move_bounce_all(1)",
      "mp_linear_step_object(v, v, 4, 0); place_free(v, 1)", "instance_place(v, v, 0); distance_to_object(0)"}},
    {"paths and motion grids", "the motion grid and paths given to the planners destroyed by the events of their "
                               "placement tests' poses",
     {"h0 = mp_grid_create(0, 0, 10, 8, 16, 16); mp_grid_add_instances(h0, 0, 0)",
      "h0 = mp_grid_create(0, 0, 10, 8, 16, 16); mp_grid_add_instances(h0, 2, 1)",
      "h1 = path_add(); with(0) mp_linear_path(h1, 64, 1, 4, 1)",
      "h1 = path_add(); with(0) mp_potential_path(h1, 64, 1, 4, 4, 1)",
      "h1 = path_add(); with(0) mp_linear_path_object(h1, 64, 1, 4, 0)",
      "h1 = path_add(); with(0) mp_potential_path_object(h1, 64, 1, 4, 4, 0)"},
     "mp_grid_destroy(h0); path_delete(h1)"},
    {"paths and motion grids", "the motion grid and paths given to mp_grid_add_instances and the planners destroyed "
                               "by the events of their placement tests' poses, new ones made under their handles",
     {"h0 = mp_grid_create(0, 0, 10, 8, 16, 16); mp_grid_add_instances(h0, 0, 0); mp_grid_get_cell(h6, 0, 0) == 0; mp_grid_get_cell(h6, 9, 7) == -1",
      "h0 = mp_grid_create(0, 0, 10, 8, 16, 16); mp_grid_add_instances(h0, 2, 1); mp_grid_get_cell(h6, 0, 0) == 0; mp_grid_get_cell(h6, 9, 7) == -1",
      "h1 = path_add(); mp_linear_path(h1, 64, 1, 4, 1); path_get_number(h7) == 1; path_get_point_x(h7, 0) == 7",
      "h1 = path_add(); mp_potential_path(h1, 64, 1, 4, 4, 1); path_get_number(h7) == 1; path_get_point_x(h7, 0) == 7",
      "h1 = path_add(); mp_linear_path_object(h1, 64, 1, 4, 0); path_get_number(h7) == 1; path_get_point_x(h7, 0) == 7",
      "h1 = path_add(); mp_potential_path_object(h1, 64, 1, 4, 4, 0); path_get_number(h7) == 1; path_get_point_x(h7, 0) == 7"},
     "mp_grid_destroy(h0); h6 = mp_grid_create(0, 0, 10, 8, 16, 16); mp_grid_add_cell(h6, 9, 7); path_delete(h1); "
     "h7 = path_add(); path_add_point(h7, 7, 9, 100)"},
    {"paths and motion grids", "the instance at NaN and the infinities before the motion and path built-ins",
     {"variable_instance_set(self, \"x\", nan); variable_instance_set(self, \"y\", nan); "
      "mp_linear_step(64, 1, 4, 0); mp_potential_step(64, 1, 4, 1); mp_linear_step_object(64, 1, 4, 0); mp_potential_step_object(64, 1, 4, 0); move_towards_point(64, 1, 4); move_contact_all(0, 16); move_outside_all(0, 16); move_bounce_all(1); move_snap(16, 16); motion_add(v, 4); place_free(1, 1)",
      "variable_instance_set(self, \"x\", nan); variable_instance_set(self, \"y\", nan); "
      "h0 = path_add(); mp_linear_path(h0, 64, 1, 4, 1); mp_potential_path(h0, 64, 1, 4, 4, 1); mp_linear_path_object(h0, 64, 1, 4, 0); mp_potential_path_object(h0, 64, 1, 4, 4, 0); h1 = mp_grid_create(0, 0, 8, 8, 16, 16); mp_grid_path(h1, h0, nan, nan, 64, 1, 1); path_start(h0, 4, 0, 0)",
      "variable_instance_set(self, \"x\", inf); variable_instance_set(self, \"y\", inf); "
      "mp_linear_step(64, 1, 4, 0); mp_potential_step(64, 1, 4, 1); mp_linear_step_object(64, 1, 4, 0); mp_potential_step_object(64, 1, 4, 0); move_towards_point(64, 1, 4); move_contact_all(0, 16); move_outside_all(0, 16); move_bounce_all(1); move_snap(16, 16); motion_add(v, 4); place_free(1, 1)",
      "variable_instance_set(self, \"x\", inf); variable_instance_set(self, \"y\", inf); "
      "h0 = path_add(); mp_linear_path(h0, 64, 1, 4, 1); mp_potential_path(h0, 64, 1, 4, 4, 1); mp_linear_path_object(h0, 64, 1, 4, 0); mp_potential_path_object(h0, 64, 1, 4, 4, 0); h1 = mp_grid_create(0, 0, 8, 8, 16, 16); mp_grid_path(h1, h0, inf, inf, 64, 1, 1); path_start(h0, 4, 0, 0)",
      "variable_instance_set(self, \"x\", -inf); variable_instance_set(self, \"y\", -inf); "
      "mp_linear_step(64, 1, 4, 0); mp_potential_step(64, 1, 4, 1); mp_linear_step_object(64, 1, 4, 0); mp_potential_step_object(64, 1, 4, 0); move_towards_point(64, 1, 4); move_contact_all(0, 16); move_outside_all(0, 16); move_bounce_all(1); move_snap(16, 16); motion_add(v, 4); place_free(1, 1)",
      "variable_instance_set(self, \"x\", -inf); variable_instance_set(self, \"y\", -inf); "
      "h0 = path_add(); mp_linear_path(h0, 64, 1, 4, 1); mp_potential_path(h0, 64, 1, 4, 4, 1); mp_linear_path_object(h0, 64, 1, 4, 0); mp_potential_path_object(h0, 64, 1, 4, 4, 0); h1 = mp_grid_create(0, 0, 8, 8, 16, 16); mp_grid_path(h1, h0, -inf, -inf, 64, 1, 1); path_start(h0, 4, 0, 0)",
      "variable_instance_set(self, \"x\", 0); variable_instance_set(self, \"y\", 0); path_end(); "
      "variable_instance_set(self, \"speed\", 0)"}},
    {"paths and motion grids", "a path deleted and restarted from its own end event",
     {"h0 = path_add(); path_add_point(h0, 0, 0, 100); path_add_point(h0, 2, 0, 100); path_start(h0, 4, 0, 0)",
      "h0 = path_add(); path_add_point(h0, 0, 0, 100); path_add_point(h0, 2, 0, 100); path_start(h0, 4, 1, 0)",
      "h0 = path_add(); path_add_point(h0, 0, 0, 100); path_add_point(h0, v, 0, 100); path_start(h0, -4, 3, 1)",
      "path_end(); path_delete(h0)"},
     "h1 = variable_instance_get(self, \"path_index\"); path_delete(h1); path_add_point(h1, 1, 1, 100); "
     "path_start(h1, 4, 1, 0); path_delete(h0)",
     HandlerEvent::PathEnd},
    // Particles.
    {"particles", "a type destroyed while its particles live, its slot taken",
     {"h0 = part_system_create(); h1 = part_type_create(); part_type_life(h1, 30, 30); "
      "part_particles_create(h0, v, v, h1, 4)",
      "part_type_destroy(h1); part_system_update(h0); part_system_drawit(h0)",
      "h2 = part_type_create(); part_particles_create(h0, 1, 1, h1, 4)",
      "part_system_destroy(h0); part_particles_count(h0); part_type_destroy(h2)"}},
    {"particles", "an emitter streaming from a destroyed system",
     {"h0 = part_system_create(); h1 = part_type_create(); h2 = part_emitter_create(h0); "
      "part_emitter_region(h0, h2, 0, v, 0, v, 0, 0); part_emitter_stream(h0, h2, h1, 2)",
      "part_system_destroy(h0)", "part_emitter_burst(h0, h2, h1, 4); part_emitter_destroy(h0, h2)",
      "part_type_destroy(h1); h0 = part_system_create(); part_emitter_stream(h0, h2, h1, 2); part_system_destroy(h0)"}},
    {"particles", "two types that make each other when they die, one destroyed",
     {"h0 = part_system_create(); h1 = part_type_create(); h2 = part_type_create(); part_type_life(h1, 1, 1); "
      "part_type_life(h2, 1, 1); part_type_death(h1, 1, h2); part_type_death(h2, 1, h1); "
      "part_particles_create(h0, 0, 0, h1, 2)",
      "part_type_destroy(h2)", "part_system_drawit(h0)", "part_system_destroy(h0); part_type_destroy(h1)"}},
    // Physics.
    {"physics", "a fixture bound, deleted and bound again, its body destroyed",
     {"h0 = instance_create_depth(0, 0, 0, 0); h1 = physics_fixture_create(); physics_fixture_set_box_shape(h1, 4, 4); "
      "physics_fixture_bind(h1, h0)",
      "physics_fixture_delete(h1); physics_world_gravity(v, v)", "physics_fixture_bind(h1, h0); instance_destroy(h0)",
      "physics_fixture_bind(h1, h0); physics_world_gravity(0, 10)"}},
    {"physics", "a joint whose instances are destroyed",
     {"h0 = instance_create_depth(0, 0, 0, 0); h1 = instance_create_depth(8, 8, 0, 0); h2 = physics_fixture_create(); "
      "physics_fixture_set_circle_shape(h2, 4); physics_fixture_bind(h2, h0); physics_fixture_bind(h2, h1); "
      "h3 = physics_joint_distance_create(h0, h1, 0, 0, 8, 8, 0)",
      "instance_destroy(h0); physics_joint_get_value(h3, 0)", "physics_joint_delete(h3); physics_joint_delete(h3)",
      "instance_destroy(h1); physics_fixture_delete(h2); physics_joint_get_value(h3, v)"}},
    // Cameras and views.
    {"cameras and views", "a camera destroyed while a view shows it",
     {"h0 = camera_create_view(0, 0, 32, 32); view_set_camera(0, h0); view_set_visible(0, 1); "
      "camera_set_view_target(h0, self)",
      "camera_set_view_pos(h0, v, v); camera_apply(h0)", "camera_destroy(h0)",
      "camera_apply(h0); view_set_camera(0, h0); h1 = camera_create(); camera_destroy(h1); view_set_visible(0, 0)"}},
    {"cameras and views", "the default camera destroyed, its target gone",
     {"h0 = camera_create(); h1 = instance_create_depth(0, 0, 0, 0); camera_set_view_target(h0, h1); "
      "camera_set_view_border(h0, v, v); camera_set_default(h0)",
      "instance_destroy(h1); camera_apply(h0)", "camera_destroy(h0)", "h2 = camera_create(); camera_apply(h0); "
      "camera_set_default(h2); camera_destroy(h2)"}},
    // Layers and tiles.
    {"layers and tiles", "a layer destroyed under its elements",
     {"h0 = layer_create(v, \"sequence\"); h1 = layer_sprite_create(h0, 0, 0, spr); h2 = layer_background_create(h0, spr)",
      "layer_destroy(h0); layer_sprite_change(h1, spr)",
      "layer_sprite_destroy(h1); h3 = layer_create(1, \"sequence\"); layer_background_visible(h2, 1)",
      "layer_background_destroy(h2); layer_destroy(h3); layer_sprite_x(h1, v)"}},
    {"layers and tiles", "a tile map whose tile set and layer go",
     {"h0 = layer_create(1, \"sequence\"); h1 = background_create_color(16, 16, 255); h2 = layer_tilemap_create(h0, 0, 0, h1, 4, 4); "
      "tilemap_set(h2, 1, v, v)",
      "background_delete(h1); tilemap_get(h2, 1, 1)", "layer_tilemap_destroy(h2); tilemap_set_at_pixel(h2, 1, v, 1)",
      "layer_destroy(h0); tilemap_get_at_pixel(h2, 1, 1)"}},
    {"layers and tiles", "a tile deleted with its layer, then moved",
     {"h0 = tile_add(spr, 0, 0, 16, 16, v, v, 1)", "tile_layer_shift(1, v, v); tile_set_region(h0, v, 0, 16, 16)",
      "tile_delete(h0); tile_layer_delete(1)", "tile_set_position(h0, 1, 1); tile_get_ids()"}},
    {"layers and tiles", "in a game without layers, tiles deleted, added and moved by a Draw event with tiles still "
                         "to draw",
     {"h4 = background_create_color(16, 16, 255); h0 = tile_add(h4, 0, 0, 16, 16, 0, 0, -10); "
      "h1 = tile_add(h4, 0, 0, 16, 16, 4, 4, -20); h2 = tile_add(h4, 0, 0, 16, 16, 8, 8, -30); "
      "with(0) variable_instance_set(self, \"depth\", 100)",
      "tile_layer_delete(-10); tile_delete(h1)",
      "h3 = tile_add(h4, 0, 0, 16, 16, v, 0, -40); tile_layer_depth(-30, 200); tile_layer_shift(-40, v, v); "
      "tile_layer_depth(-40, -50); tile_set_position(h3, v, v)",
      "tile_add(h4, 0, 0, 16, 16, 0, 0, -60); tile_layer_hide(-50); tile_layer_delete(-50); tile_delete(h2); "
      "tile_delete(h3); tile_layer_delete(-60)",
      "tile_layer_delete(200); background_delete(h4); with(0) variable_instance_set(self, \"depth\", 0)"},
     nullptr, HandlerEvent::Pose, false},
    {"layers and tiles", "the instance's layer destroyed and changed while it is drawn",
     {"h0 = layer_create(50, \"sequence\"); variable_instance_set(self, \"layer\", h0)",
      "h1 = variable_instance_get(self, \"layer\"); layer_destroy(h1)",
      "h2 = layer_create(v, \"sequence\"); layer_add_instance(h2, self); layer_depth(h2, v)",
      "variable_instance_set(self, \"depth\", v); layer_destroy(h2); layer_destroy(h0)"}},
    // Timelines.
    {"timelines", "a timeline deleted while an instance runs it",
     {"h0 = timeline_add(); timeline_moment_add_script(h0, 1, 0); variable_instance_set(self, \"timeline_index\", h0); "
      "variable_instance_set(self, \"timeline_running\", 1)",
      "timeline_moment_add_script(h0, v, 0); timeline_max_moment(h0)", "timeline_delete(h0)",
      "h1 = timeline_add(); timeline_clear(h0); timeline_delete(h1); variable_instance_set(self, \"timeline_index\", "
      "-1)"}},
    {"timelines", "a timeline changed, cleared and deleted from its own moment",
     {"h0 = timeline_add(); timeline_moment_add_script(h0, 0, 0); timeline_moment_add_script(h0, 1, 0); "
      "h1 = timeline_add(); timeline_moment_add_script(h1, 0, 0); variable_instance_set(self, \"timeline_index\", h0); "
      "variable_instance_set(self, \"timeline_loop\", 1); variable_instance_set(self, \"timeline_running\", 1)",
      "variable_instance_set(self, \"timeline_index\", h1); variable_instance_set(self, \"timeline_running\", 1)",
      "h0 = timeline_add(); timeline_moment_add_script(h0, v, 0); variable_instance_set(self, \"timeline_index\", h0); "
      "variable_instance_set(self, \"timeline_position\", v); variable_instance_set(self, \"timeline_running\", 1)",
      "variable_instance_set(self, \"timeline_index\", -1); timeline_delete(h0); timeline_delete(h1)"},
     "timeline_moment_add_script(h0, 0, 0); timeline_moment_clear(h0, 1); "
     "variable_instance_set(self, \"timeline_position\", 0); timeline_clear(h1); timeline_delete(h0); "
     "variable_instance_set(self, \"timeline_index\", h1)",
     HandlerEvent::Moment},
    // Textures.
    {"textures", "the textures of a freed surface and a deleted sprite drawn",
     {"h0 = surface_create(16, 16); h1 = surface_get_texture(h0); h2 = sprite_duplicate(spr); "
      "h3 = sprite_get_texture(h2, 0)",
      "draw_primitive_begin_texture(4, h1); draw_vertex_texture(0, 0, 0, 0); draw_vertex_texture(v, 0, 1, 0); "
      "draw_vertex_texture(0, v, 0, 1); draw_primitive_end()",
      "surface_free(h0); sprite_delete(h2); texture_set_stage(0, h1); texture_get_width(h3)",
      "draw_primitive_begin_texture(4, h3); draw_vertex_texture(0, 0, 0, 0); draw_primitive_end(); "
      "texture_get_uvs(h3); texture_set_stage(0, -1)"}},
    {"textures", "a primitive, the matrix and state stacks left open across frames",
     {"draw_primitive_begin(4); draw_vertex(v, 0); h0 = matrix_build(v, 0, 0, 0, 0, 0, 1, 1, 1); "
      "matrix_stack_set(h0); matrix_stack_push(); gpu_push_state(); draw_set_alpha(0.5)",
      "draw_vertex(0, v); matrix_stack_push(); h1 = matrix_stack_top()",
      "draw_primitive_end(); matrix_stack_pop(); matrix_stack_pop(); gpu_pop_state(); gpu_pop_state()",
      "matrix_stack_pop(); matrix_stack_clear(); matrix_stack_set(h1); draw_set_alpha(1)"}},
    // Skeletons.
    {"skeletons", "skeleton calls on a sprite that is none, then deleted under them",
     {"h0 = sprite_duplicate(spr); variable_instance_set(self, \"sprite_index\", h0); skeleton_animation_set(\"walk\"); "
      "skeleton_animation_mix(\"a\", \"b\", v)",
      "skeleton_animation_set_frame(0, v); skeleton_animation_get_frame(0); "
      "draw_skeleton(h0, \"a\", \"s\", v, 0, 0, 1, 1, 0, 255, 1)",
      "sprite_delete(h0); skeleton_animation_get(); draw_skeleton_instance(self, \"a\", \"s\", 0, 0, 0, 1, 1, 0, 255, 1)",
      "variable_instance_set(self, \"sprite_index\", 0); skeleton_attachment_create(\"x\", h0, 0, 0, 0, 1, 1, 0)"}},
    {"skeletons", "the game's skeleton shown: animated, skinned, its bones and slots read and set, drawn",
     {"variable_instance_set(self, \"sprite_index\", skel); skeleton_animation_set(\"walk\"); "
      "skeleton_skin_set(\"armed\", 0); skeleton_animation_mix(\"walk\", \"idle\", v); "
      "skeleton_animation_set_ext(\"idle\", 1)",
      "skeleton_animation_set_frame(0, v); skeleton_animation_get_frame(1); h0 = ds_map_create(); "
      "skeleton_bone_state_get(\"upper\", h0); ds_map_replace(h0, \"angle\", v); "
      "skeleton_bone_state_set(\"lower\", h0); skeleton_bone_data_get(\"target\", h0); ds_map_replace(h0, \"x\", v); "
      "skeleton_bone_data_set(\"target\", h0); h1 = skeleton_get_minmax(); h2 = skeleton_get_bounds(v)",
      "h3 = ds_list_create(); skeleton_find_slot(v, v, h3); skeleton_slot_data_instance(h3); "
      "skeleton_attachment_create(\"made\", spr, 0, v, 0, 1, 1, v); skeleton_attachment_set(\"back\", \"made\"); "
      "skeleton_slot_colour_set(\"front\", v, v); skeleton_collision_draw_set(1); "
      "draw_skeleton_instance(self, \"walk\", \"armed\", v, v, 0, 1, 1, 0, 255, 1)",
      "skeleton_skin_set(\"default\", v); skeleton_animation_clear(1); "
      "draw_skeleton(skel, \"idle\", \"\", v, 0, 0, v, 1, v, 255, 1); "
      "draw_skeleton_time(skel, \"walk\", \"armed\", v, 0, 0, 1, 1, 0, 255, 1); "
      "draw_skeleton_collision(skel, \"walk\", v, 0, 0, 1, 1, 0, 255); skeleton_slot_data(skel, h3); "
      "ds_map_destroy(h0); ds_list_destroy(h3); variable_instance_set(self, \"sprite_index\", 0)"}},
    {"skeletons", "a skeleton sprite from files shown by two instances, replaced and deleted under them",
     {"h0 = sprite_add(\"sweep_rig.json\", 1, 0, 0, 0, 0); variable_instance_set(self, \"sprite_index\", h0); "
      "h1 = instance_create_depth(v, 0, 0, 0); variable_instance_set(h1, \"sprite_index\", h0); "
      "skeleton_animation_set(\"walk\")",
      "sprite_replace(h0, \"sweep_rig.json\", 1, 0, 0, 0, 0); skeleton_animation_get(); "
      "instance_deactivate_object(h1)",
      "sprite_delete(h0); skeleton_animation_get(); skeleton_get_minmax(); place_meeting(v, 1, 0); "
      "instance_activate_all()",
      "sprite_replace(h0, \"sweep_rig.json\", 1, 0, 0, 0, 0); skeleton_skin_get(0, 0); "
      "variable_instance_set(self, \"sprite_index\", 0); instance_destroy(h1); sprite_delete(h0)"}},
    {"skeletons", "the shown skeleton's animation set and cleared on its own track while it is posed",
     {"skeleton_animation_set(\"walk\"); skeleton_animation_get_frame(0)",
      "skeleton_animation_clear(0); skeleton_animation_set_ext(\"often\", 0)",
      "skeleton_animation_set_ext(\"idle\", 1); skeleton_animation_set_frame(0, v); skeleton_animation_set(\"often\")",
      "skeleton_animation_clear(1); skeleton_animation_mix(\"often\", \"walk\", v); skeleton_animation_set(\"walk\")"}},
    {"skeletons", "a skeleton sprite from files shown, deleted while its box is found",
     {"h0 = sprite_add(\"sweep_rig.json\", 1, 0, 0, 0, 0); variable_instance_set(self, \"sprite_index\", h0); "
      "skeleton_animation_set(\"often\")",
      "sprite_delete(h0); collision_point(1, 1, 0, 1, 0); variable_instance_get(self, \"bbox_left\")",
      "sprite_delete(rig); place_meeting(v, 1, 0); collision_rectangle(-8, -8, 8, 8, 0, 1, 0)",
      "variable_instance_set(self, \"sprite_index\", 0); distance_to_object(0)"}},
    {"skeletons", "a skeleton with a bounding box and a sprite instance far away, at the infinities and at NaN",
     {"variable_instance_set(self, \"sprite_index\", rig); skeleton_animation_set(\"often\"); "
      "h0 = instance_create_depth(0, 0, 0, 0); variable_instance_set(self, \"x\", 1e30); "
      "variable_instance_set(h0, \"x\", 1e30); place_meeting(1e30, 0, h0); instance_place(1e30, 0, 0)",
      "variable_instance_set(self, \"x\", -1e30); variable_instance_set(h0, \"x\", -1e30); "
      "collision_point(-1e30, 0, 0, 1, 1); place_meeting(-1e30, 0, h0)",
      "variable_instance_set(self, \"x\", inf); variable_instance_set(h0, \"x\", inf); place_meeting(inf, 0, h0); "
      "collision_rectangle(inf, 0, inf, 8, 0, 1, 1)",
      "variable_instance_set(self, \"x\", -inf); variable_instance_set(h0, \"x\", -inf); place_meeting(-inf, 0, h0)",
      "variable_instance_set(self, \"x\", 0); variable_instance_set(h0, \"x\", 0); "
      "variable_instance_set(self, \"y\", inf); variable_instance_set(h0, \"y\", inf); place_meeting(0, inf, h0)",
      "variable_instance_set(self, \"y\", nan); variable_instance_set(h0, \"y\", nan); place_meeting(0, nan, h0); "
      "variable_instance_set(self, \"x\", nan); variable_instance_set(h0, \"x\", nan); instance_place(nan, nan, 0)",
      "variable_instance_set(self, \"x\", v); variable_instance_set(self, \"y\", v); "
      "variable_instance_set(h0, \"x\", v); variable_instance_set(h0, \"y\", v); place_meeting(v, v, h0)",
      "variable_instance_set(self, \"x\", 0); variable_instance_set(self, \"y\", 0); "
      "variable_instance_set(self, \"sprite_index\", 0); instance_destroy(h0)"}},
    // Shaders.
    {"shaders", "the game's shader set across frames around skeleton and sprite draws, its uniforms set",
     {"shader_set(shd); h0 = shader_get_uniform(shd, \"tint\"); shader_set_uniform_f(h0, v, 1, 1, 1); "
      "h1 = shader_get_sampler_index(shd, \"zk_BaseTexture\"); texture_set_stage(h1, v)",
      "draw_skeleton(skel, \"walk\", \"armed\", v, 0, 0, 1, 1, 0, 255, 1); draw_sprite(spr, 0, v, 0); "
      "h2 = shader_get_uniform(shd, \"zk_SpineTintBlackColour\"); shader_set_uniform_f(h2, v, v, v, v)",
      "shader_reset(); shader_set(shd); shader_set_uniform_i(h0, v); "
      "draw_skeleton_time(skel, \"walk\", \"\", v, 0, 0, 1, 1, 0, 255, 1)",
      "shader_set_uniform_matrix(h0); shader_reset(); shader_is_compiled(shd); shader_current(); "
      "texture_set_stage(h1, -1)"}},
    // Rooms and objects.
    {"rooms and objects", "rooms made, duplicated and assigned, then queried",
     {"h0 = room_duplicate(0); place_meeting(1, 1, 0); collision_rectangle(-8, -8, 8, 8, 0, 1, 0)",
      "h1 = room_add(); room_assign(h1, 0); instance_place(v, 1, 0)",
      "room_assign(h0, h1); collision_point(1, 1, 0, 1, 0); instance_number(0)",
      "room_set_persistent(h0, 1); room_instance_add(h1, v, 0, 0); instance_position(1, 1, 0)"}},
    {"rooms and objects", "a room's record assigned twice while its instances are walked",
     {"room_assign(1, 0); instance_number(0)", "room_assign(1, 0); room_assign(1, 2); place_meeting(v, 1, 0)",
      "instance_nearest(v, v, 0); instance_number(0)", "room_assign(1, 0)"}},
    {"rooms and objects", "rooms changed, restarted and made persistent from inside events, then queried",
     {"variable_instance_set(self, \"persistent\", 1); room_goto(1); place_meeting(1, 1, 0); "
      "collision_point(1, 1, 0, 1, 0); instance_number(0)",
      "room_restart(); collision_rectangle(-8, -8, 8, 8, 0, 1, 0); instance_nearest(v, 1, 0)",
      "room_set_persistent(1, 1); room_set_persistent(2, 1); room_goto(2); instance_place(v, 1, 0); "
      "distance_to_object(0)",
      "room_goto(1); h0 = ds_list_create(); instance_place_list(1, 1, 0, h0, 0); ds_list_destroy(h0); "
      "h1 = mp_grid_create(0, 0, 8, 8, 16, 16); mp_grid_add_instances(h1, 0, 1); mp_grid_destroy(h1)",
      "room_set_persistent(1, 0); room_set_persistent(2, 0); with(0) variable_instance_set(self, \"persistent\", 0); "
      "room_goto(0)"}},
    {"rooms and objects", "children made for the object while its collision pairs are walked, a grid made, the "
                          "children taken from it",
     {"h0 = object_add(); object_set_parent(h0, 0); h1 = object_add(); object_set_parent(h1, 0); h2 = object_add(); "
      "object_set_parent(h2, 0); h3 = object_add(); object_set_parent(h3, 0); h4 = object_add(); "
      "object_set_parent(h4, h0); h7 = ds_grid_create(2, 5); ds_grid_set(h7, 1, 1, v)",
      "h5 = instance_create_depth(0, 0, 0, h0); h6 = instance_create_depth(v, 0, 0, h4); instance_number(0)",
      "object_set_parent(h4, -1); object_set_parent(h3, -1); object_set_parent(h2, -1); ds_grid_destroy(h7)",
      "object_set_parent(h1, -1); object_set_parent(h0, -1); instance_destroy(h5); instance_destroy(h6); "
      "object_event_clear(0, 4, 0)"}},
    {"rooms and objects", "the object's parent and events changed while its instances are walked",
     {"object_set_parent(0, 2); object_event_clear(0, 4, 0); h0 = instance_create_depth(0, 0, 0, 0)",
      "h1 = object_add(); object_set_parent(h1, 0); h2 = instance_create_depth(v, 0, 0, h1); instance_destroy(h0)",
      "object_set_parent(h1, -1); object_event_clear(0, 3, 0); instance_destroy(h2); instance_number(2)",
      "object_set_parent(0, -1); instance_number(2)"}},
    // Instances.
    // layer_has_instance answers 1 for an instance on the layer, -1 for one that is not.
    {"instances", "the layer an instance is made, copied or changed on destroyed by the Create event the built-in "
                  "runs, a new layer made under its handle",
     {"h0 = layer_create(10, \"made\"); h1 = instance_create_layer(0, 0, h0, 0); layer_get_depth(h7) == 77; "
      "layer_has_instance(h7, h1) == -1",
      "h0 = layer_create(10, \"made\"); variable_instance_set(self, \"layer\", h0); h2 = instance_copy(1); "
      "layer_get_depth(h7) == 77; layer_has_instance(h7, h2) == -1",
      "h0 = layer_create(10, \"made\"); h3 = instance_create_layer(v, 0, h0, 2); with(h3) instance_change(0, 1); "
      "layer_get_depth(h7) == 77; layer_has_instance(h7, h3) == -1",
      "h4 = ds_list_create(); instance_place_list(v, 1, 0, h4, 0); position_change(1, 1, 0, 1); ds_list_destroy(h4)",
      "variable_instance_set(self, \"layer\", layer); instance_destroy(h1); instance_destroy(h2); "
      "instance_destroy(h3)"},
     "layer_destroy(h0); h7 = layer_create(77, \"game\")",
     HandlerEvent::Create},
    {"instances", "an instance made, destroyed, used again",
     {"h0 = instance_create_depth(0, 0, 0, 0); variable_instance_set(h0, \"x\", v)",
      "instance_destroy(h0); variable_instance_get(h0, \"x\"); place_meeting(v, 1, h0)",
      "h1 = instance_create_depth(v, v, 0, 0); instance_destroy(h1); instance_destroy(h1)",
      "instance_exists(h0); instance_place(1, 1, h0); instance_nearest(v, v, 0)"}},
    {"instances", "instances deactivated across frames, destroyed while inactive",
     {"h0 = instance_create_depth(0, 0, 0, 0); instance_deactivate_object(h0)",
      "instance_activate_region(v, v, 16, 16, 1); instance_destroy(h0)", "instance_deactivate_all(1)",
      "instance_activate_all(); instance_exists(h0)"}},
    {"instances", "the region built-ins under the events of their tests' poses, which make instances and call them "
                  "again",
     {"h6 = object_add(); instance_deactivate_region(0, 0, 160, 120, 0, 1); instance_activate_all()",
      "instance_deactivate_region(0, 0, 160, 120, 1, 1); instance_activate_all()",
      "instance_deactivate_all(1); instance_activate_region(v, v, 160, 120, 1); instance_activate_all()",
      "instance_deactivate_region_special(0, 0, 160, 120, 1); instance_activate_all()", "instance_destroy(h6)"},
     "h7 = instance_create_depth(8, 8, 0, h6); h7 = instance_create_depth(8, 8, 0, h6); "
     "h7 = instance_create_depth(8, 8, 0, h6); h7 = instance_create_depth(8, 8, 0, h6); "
     "h7 = instance_create_depth(8, 8, 0, h6); h7 = instance_create_depth(8, 8, 0, h6); "
     "h7 = instance_create_depth(8, 8, 0, h6); h7 = instance_create_depth(8, 8, 0, h6); "
     "instance_deactivate_region(0, 0, 160, 120, 0, 1); instance_deactivate_region_special(0, 0, 160, 120, 1); "
     "instance_activate_region(0, 0, 160, 120, 1)"},
    {"instances", "a with loop over the colliding instances moving, querying, making and destroying them",
     {"with(0) variable_instance_set(self, \"x\", v); with(0) place_meeting(1, 1, 0); with(0) instance_place(v, 1, 0)",
      "h0 = instance_create_depth(4, 4, 0, 0); with(0) collision_point(1, 1, 0, 1, 1); "
      "with(h0) instance_destroy(self); with(0) instance_exists(h0)",
      "h1 = object_add(); with(0) instance_create_depth(v, 1, 0, h1); with(0) distance_to_object(h1)",
      "with(h1) instance_destroy(self); with(0) variable_instance_set(self, \"x\", 0)"}},
    {"instances", "alarms set again, cleared, and their instances changed, made and destroyed from inside them",
     {"alarm_set(0, 1); h0 = instance_create_depth(0, 0, 0, 0); with(h0) alarm_set(0, 1)", "with(0) alarm_set(0, 2)",
      "with(0) alarm_set(0, 1); with(0) alarm_set(0, -1); with(0) alarm_set(0, 1)", "with(0) alarm_set(0, -1)"},
     "alarm_set(0, v); alarm_set(0, 1); alarm_get(0); instance_change(0, 1); h1 = instance_create_depth(0, 0, 0, 0); "
     "instance_destroy(self)",
     HandlerEvent::Alarm},
    {"instances", "the instance changed into its own object, its events performed from inside them",
     {"h0 = instance_create_depth(0, 0, 0, 0); instance_change(0, 1); event_perform(3, 0)",
      "instance_destroy(h0); event_perform_object(0, 4, 0); event_perform(8, 0)",
      "h1 = instance_create_depth(v, v, 0, 0); variable_instance_set(h1, \"x\", v); instance_destroy(h1)",
      "instance_furthest(1, 1, 0); instance_number(0)"}},
    {"instances", "instances moved, resized, re-masked, made and destroyed, then queried",
     {"variable_instance_set(self, \"x\", v); variable_instance_set(self, \"image_xscale\", v); place_meeting(1, 1, 0)",
      "variable_instance_set(self, \"mask_index\", spr); h0 = instance_create_depth(0, 0, 0, 0); instance_destroy(h0); "
      "collision_point(1, 1, 0, 1, 0)",
      "h1 = instance_create_depth(v, 0, 0, 0); variable_instance_set(h1, \"image_yscale\", v); h2 = ds_list_create(); "
      "instance_place_list(1, 1, 0, h2, 0)",
      "instance_destroy(h1); ds_list_destroy(h2); variable_instance_set(self, \"mask_index\", -1); "
      "variable_instance_set(self, \"x\", 0); variable_instance_set(self, \"image_xscale\", 1)"}},
    // Counts and lengths.
    {"counts and lengths", "counts and lengths of 2^31-1 given with real arrays, texts, buffers, grids and lists",
     {"h0 = array_create(4, 7); h1 = array_create(4, 0); array_copy(h1, 0, h0, 0, 2147483647); "
      "array_copy(h1, 2147483647, h0, 0, 2); array_copy(h1, 0, h0, 2147483647, v); array_copy(h1, v, h0, v, v)",
      "string_copy(\"abcdef\", 2, 2147483647); string_copy(\"abcdef\", 2147483647, v); "
      "string_delete(\"abcdef\", 2, 2147483647); string_delete(\"abcdef\", v, v); "
      "string_insert(\"xy\", \"abcdef\", 2147483647); string_char_at(\"abcdef\", 2147483647); "
      "string_byte_at(\"abcdef\", v); string_ord_at(\"abcdef\", 2147483647); "
      "string_set_byte_at(\"abcdef\", 2147483647, 65); string_format(v, 2147483647, 2); "
      "string_format(1, 2, 2147483647); string_width_ext(\"ab cd\", 2147483647, v)",
      "h2 = buffer_create(16, 0, 1); buffer_fill(h2, 0, 1, v, 2147483647); buffer_copy(h2, 0, 2147483647, h2, 8); "
      "buffer_md5(h2, 0, 2147483647); buffer_sha1(h2, v, 2147483647); buffer_base64_encode(h2, 0, 2147483647); "
      "buffer_save_ext(h2, \"sequence.bin\", 2147483647, 2147483647); h3 = buffer_compress(h2, 0, 2147483647); "
      "buffer_delete(h3); buffer_delete(h2)",
      "h4 = ds_grid_create(4, 4); ds_grid_set_region(h4, 0, 0, 2147483647, 2147483647, v); "
      "ds_grid_get_sum(h4, 0, 0, 2147483647, v); ds_grid_add_grid_region(h4, h4, 0, 0, 2147483647, 2147483647, 1, 1); "
      "h5 = ds_list_create(); ds_list_delete(h5, 2147483647); ds_list_insert(h5, 2147483647, v); "
      "h6 = part_type_create(); part_particles_create(sys, 0, 0, h6, 2147483647); part_type_destroy(h6); "
      "ds_grid_destroy(h4); ds_list_destroy(h5)"}},
};

// Numbers on offer for v, each with a label. 2^31-1 and -2^31 are the two ends of int32_t, and a
// double holds both exactly, so a built-in meets the limit itself and not a rounded neighbour. The
// infinities are not in this list: a template that needs them writes inf or -inf as an argument,
// which strtod reads.
const std::vector<SequenceValue> kValues = {
    {"1", 1.0},           {"0", 0.0},
    {"-1", -1.0},         {"2^31-1", 2147483647.0},
    {"-2^31", -2147483648.0}, {"nan", std::numeric_limits<double>::quiet_NaN()},
};

// One call of a part: the slot it stores its result in (-1 for none), the built-in and the arguments' texts, and
// the target of the with loop it is made in (none: made once).
struct PartCall {
    // Index into the context's slots, taken by SlotOf from the name left of the =. For h1 =
    // path_add() it is 1. While it stays -1, RunCall releases the result instead of keeping it.
    int32_t slot = -1;
    // Set by a ! in front of the call. RunCall then treats an undefined answer or a raised runtime
    // error as a fault. Without the mark both are accepted, which the parts that go on using a
    // destroyed handle depend on.
    bool mustSucceed = false;
    std::string expected;  // what the call must answer (an argument's text), or empty
    // The text inside with(...), empty for a call made once. It is kept apart from the arguments
    // because the two are evaluated at different times: the target once before the loop, the
    // arguments again for each instance the loop visits.
    std::string withTarget;
    std::string name;
    // These stay texts until RunCall needs them, because a whole part is parsed before its first
    // call is made. In h0 = ds_list_create(); ds_list_size(h0) the slot is still unfilled at
    // parsing time, so a value taken then would be the old content of h0 and not the new list.
    std::vector<std::string> arguments;
};

// Cuts spaces from both ends by moving the bounds of the view. A tab or a line break is not cut
// and would become part of a name or argument. Nothing is copied, so the result points into the
// caller's text and lives no longer than it does; ParsePart therefore makes a std::string of each
// piece it keeps. A text of spaces alone comes back empty, and the empty() tests must stay in
// front, as front() and back() may not be called on an empty view.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Turns a slot's name into its index: h3 gives 3, while h, x3 and h10 give -1. The name has
// exactly two characters, so this spelling reaches ten slots at most, and the upper bound follows
// kSlotCount. The table uses names up to h7, so kSlotCount has to be at least 8; with fewer, h7
// would be no slot and SequenceTableFaults would list it wherever it is an argument.
int32_t SlotOf(std::string_view text) {
    return text.size() == 2 && text[0] == 'h' && text[1] >= '0' && text[1] < '0' + kSlotCount ? text[1] - '0' : -1;
}

// Cuts a part into calls at the semicolons and takes each piece apart in a set order: the expected
// answer behind ==, the slot before =, the ! mark, the with target, then the name and the
// arguments. The most a piece can hold looks like h0 = !with(0) f(v) == 1. The search knows
// neither quotation marks nor nesting, so a quoted text can hold no semicolon or comma, and an
// argument cannot itself be a call. Nothing is reported here: a misspelt piece still gives a
// PartCall, for SequenceTableFaults to judge.
std::vector<PartCall> ParsePart(std::string_view part) {
    std::vector<PartCall> calls;
    while (!part.empty()) {
        const size_t end = part.find(';');
        std::string_view text = Trimmed(part.substr(0, end));
        // Without a further semicolon the rest becomes empty and the loop ends after this piece. A
        // semicolon as the very last character adds no call, since nothing is left behind it, but
        // a space after that semicolon would add one more PartCall with an empty name.
        part = end == std::string_view::npos ? std::string_view() : part.substr(end + 1);
        // The reference is good only until the next emplace_back, which comes no sooner than the
        // next turn of the loop. Adding another element to calls further down in the same turn
        // could move the storage and leave call dangling.
        PartCall& call = calls.emplace_back();
        // The last == is a test only if no closing parenthesis follows it, so one inside the
        // argument list stays part of its argument. ds_list_size(h7) == 1 becomes the call
        // ds_list_size(h7) with 1 as the expected answer. This has to come before the arguments
        // are read: with the answer still attached, the piece would not end in a parenthesis and
        // its arguments would be dropped below.
        if (const size_t test = text.rfind("=="); test != std::string_view::npos && text.find(')', test) == text.npos) {
            call.expected = std::string(Trimmed(text.substr(test + 2)));
            text = Trimmed(text.substr(0, test));
        }
        const size_t equals = text.find('=');
        const size_t open = text.find('(');
        // An = names a slot only when it stands before the first parenthesis. In h0 =
        // ds_map_create() the = is at 3 and the parenthesis at 18, so slot 0 is set and the text
        // goes on as ds_map_create(). An = within the arguments lies behind the parenthesis and is
        // left alone. If there is no parenthesis, find gives npos, the largest size_t, and the =
        // still counts as lying before it.
        if (equals != std::string_view::npos && equals < open) {
            call.slot = SlotOf(Trimmed(text.substr(0, equals)));
            text = Trimmed(text.substr(equals + 1));
        }
        // Looked for once the slot is gone and before the with target is cut, so !ds_map_size(h0)
        // and !with(0) f() are both marked. Written behind with(0), the mark would not be seen
        // here and would stay as the first character of the name.
        if (text.starts_with('!')) {
            call.mustSucceed = true;
            text.remove_prefix(1);
        }
        // The 5 is the length of with( including its parenthesis, so the word must be written
        // without a space before it. In with(0) place_meeting(1, 1, 0) the first closing
        // parenthesis is at 6, which gives a target of one character, 0, and leaves
        // place_meeting(1, 1, 0) to be read below. Since the first closing parenthesis ends the
        // target, a target can hold none itself.
        if (text.starts_with("with(")) {
            const size_t close = text.find(')');
            call.withTarget = std::string(Trimmed(text.substr(5, close - 5)));
            text = Trimmed(text.substr(std::min(close + 1, text.size())));
        }
        // Searched anew because the text has been shortened since open was found. For h0 =
        // ds_map_create() the earlier position was 18, but in the remaining ds_map_create() the
        // parenthesis is at 13; the old number would cut the name in the wrong place.
        const size_t opening = text.find('(');
        call.name = std::string(text.substr(0, opening));
        // The order of the two tests matters: an empty piece has no parenthesis, so the first one
        // ends the turn before back() is called, which is not allowed on an empty view. A piece
        // that does not end in a closing parenthesis keeps its name but gets no arguments, and
        // SequenceTableFaults then reports the count if the built-in takes a set number above
        // zero.
        if (opening == std::string_view::npos || text.back() != ')') continue;
        // Of the characters from the opening parenthesis on, the 2 leaves out both parentheses.
        // path_get_x(h1, 0.5) has 19 characters with the opening one at 10, so 19 - 10 - 2 = 7
        // characters are taken from 11 on: h1, 0.5. Empty parentheses give a length of 0.
        std::string_view arguments = text.substr(opening + 1, text.size() - opening - 2);
        // Testing the trimmed rest makes () yield no argument instead of one empty argument. A gap
        // between two commas does become an argument with an empty text, which IsArgument turns
        // down, whereas a comma right at the end adds nothing. The arguments keep the order they
        // are written in, which is the order the built-in gets them in.
        while (!Trimmed(arguments).empty()) {
            const size_t comma = arguments.find(',');
            call.arguments.emplace_back(Trimmed(arguments.substr(0, comma)));
            arguments = comma == std::string_view::npos ? std::string_view() : arguments.substr(comma + 1);
        }
    }
    return calls;
}

// Accepts a text that strtod reads to its last character. That lets 0.5, 1e30, nan, inf and -inf
// through, all of which the table uses, while 16px stops at the p and is refused. Evaluate
// converts with the same function, so a number accepted here is not cut short there. The empty()
// test is needed because strtod leaves end at the start of an empty text, where the closing zero
// already stands.
bool IsNumber(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0';
}

// Tells whether Evaluate has a meaning for a text: a known word, a slot, a quoted text or a
// number. The check has to be made apart from Evaluate, which has no way to report anything: a
// word it does not know falls through to strtod and becomes 0, a number that can name a real
// object or resource, so a typing error would run as a different but valid call.
bool IsArgument(const std::string& text) {
    // This list and the comparisons in Evaluate have to hold the same words. A word added only
    // here would pass the table check and then be read as 0; a word added only there would work in
    // a run but be listed as no such argument.
    static const char* const kNames[] = {"v",     "self", "spr",  "surf", "sndbuf",    "sys",
                                         "layer", "skel", "shd",  "rig",  "async_load", "event_data"};
    for (const char* name : kNames) {
        if (text == name) return true;
    }
    // The length test turns away a lone quotation mark, which is its own first and last character.
    // Evaluate takes size() - 2 characters from a quoted text, so it needs at least the two marks.
    return SlotOf(text) >= 0 || (text.size() >= 2 && text.front() == '"' && text.back() == '"') || IsNumber(text);
}

// Fills value from an argument's text, trying a slot first, then a quoted text, then the known
// words and a number. The text must not be empty, because front() is called on it; the callers
// test expected and withTarget for that, and SequenceTableFaults lists an empty argument.
// Afterwards value belongs to the caller, who has to release it whichever way it was filled, as
// RunCall and RunPart do once for each call of this function.
void Evaluate(const std::string& text, const SequenceContext& context, CInstance* self, TaggedValue& value) {
    // Callers may hand over a TaggedValue they have not set, as RunCall does with expected and
    // RunPart with target. Setting it here gives each of the branches below a well-formed value to
    // start from.
    Value_InitUndefined(&value);
    if (const int32_t slot = SlotOf(text); slot >= 0) {
        // A slot no call has stored in still holds the undefined value from the constructor and is
        // passed on as that. Value_Copy is used instead of plain assignment because the slot keeps
        // its value while the argument is released after the call. With h0 holding the result of
        // array_create(4, 7), plain assignment would leave two holders and a single claim, and the
        // release would take the array from the slot.
        Value_Copy(&value, &context.slots[slot]);
    } else if (text.front() == '"') {
        // Drops the quotation marks and takes what lies between them as it stands, with no
        // escapes. The text "walk" has six characters with its marks, so substr(1, 4) gives walk.
        Value_MakeString(&value, text.substr(1, text.size() - 2).c_str());
    } else {
        // Each word is read at the moment of use and not when the part began. self follows the
        // instance passed in, so within a with loop it is the instance of the current turn, and
        // with no instance it gives -4, the number kNoone also has. async_load and event_data come
        // straight from the run state, so a handler that names them gets what those variables hold
        // while it runs. The last branch takes all that is left, which is why unknown words must
        // be caught beforehand.
        const double number = text == "v"        ? context.value
                              : text == "self"   ? (self != nullptr ? self->id : -4)
                              : text == "spr"    ? context.sprite
                              : text == "surf"   ? context.surface
                              : text == "sndbuf" ? context.soundBuffer
                              : text == "sys"    ? context.system
                              : text == "layer"  ? context.layer
                              : text == "skel"   ? context.skeletonSprite
                              : text == "shd"    ? context.shader
                              : text == "rig"    ? context.rig
                              : text == "async_load" ? run::asyncLoad
                              : text == "event_data" ? run::eventData
                                                 : std::strtod(text.c_str(), nullptr);
        // Numbers reach the built-in as reals, handles and instance ids included. A double holds
        // every int32_t exactly, so 2147483647 arrives without rounding. For the same reason a
        // number written as an expected answer is a real, which Text has to allow for when a
        // built-in answers with an integer kind.
        Value_InitReal(&value, number);
    }
}

}  // namespace

// The slots have to be well-formed before the first part runs, because RunCall releases a slot's
// old value before it stores a new one, the first time included. It also gives a meaning to slots
// read before they are filled: they are passed as undefined.
SequenceContext::SequenceContext() {
    for (TaggedValue& slot : slots) Value_InitUndefined(&slot);
}

// RunCall hands the ownership of its stored results to the slots, so whatever the last calls left
// there is released here. Calls that still use the context have to be over by then.
SequenceContext::~SequenceContext() {
    for (TaggedValue& slot : slots) Value_Release(&slot);
}

// Hands out the table itself and not a copy, so references into it stay good for as long as the
// program runs. The table is a vector filled during static initialisation, and the order of that
// across source files is not settled by the language, so a static initialiser elsewhere must not
// call this. The same goes for SequenceValues and SequenceTableFaults.
const std::vector<SequenceTemplate>& SequenceTemplates() { return kTemplates; }

const std::vector<SequenceValue>& SequenceValues() { return kValues; }

namespace {

// A value as the checks compare it: a number, a text, or the value's kind.
std::string Text(const TaggedValue& value) {
    // Brings numbers of different kinds to one spelling: 77 as a real, as an int32 and as an int64
    // all become 77. An expected answer written as a number is always a real, so without this a
    // built-in that answers 77 as an integer would count as wrong. The mask leaves only the bits
    // that name the kind, so other bits set in kind do not make two values differ.
    switch (value.kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL: {
            char number[32];
            // Seventeen significant digits are enough to tell any two different doubles apart, so
            // near misses are not taken for a match: 1.0 is written as 1, and 0.1 as
            // 0.10000000000000001. Comparing texts has two effects of its own: 0 and -0 differ,
            // and a NaN can match a NaN. The longest result, such as -1.7976931348623157e+308, has
            // 24 characters and fits in the 32 with its closing zero.
            std::snprintf(number, sizeof number, "%.17g", value.real);
            return number;
        }
        case VALUE_INT32: return std::to_string(value.i32);
        case VALUE_INT64: return std::to_string(value.i64);
        case VALUE_STRING: {
            // The quotation marks added below keep the text "1" apart from the number 1, which
            // would otherwise look the same. A null pointer is written as an empty text, since a
            // std::string may not be built from null.
            const char* text = Value_GetStringText(&value);
            return std::string("\"") + (text != nullptr ? text : "") + "\"";
        }
        // Values of the remaining kinds are compared by kind alone, whatever they hold. An
        // expected answer that is an unfilled slot therefore matches any undefined answer, and a
        // test against a value of another such kind says nothing about its contents.
        default: return "a value of kind " + std::to_string(value.kind & VALUE_KIND_MASK);
    }
}

// Makes one call, with self passed both as self and as other, then judges and stores the answer.
// The built-in may run events before it returns, and a handler among them may fill slots, so the
// order of the steps counts. The arguments are evaluated before the call and stay what they were;
// the expected answer, the slot to replace and the handler's state are looked at only after it.
// The part's text is used for the messages alone.
void RunCall(const PartCall& call, int32_t index, SequenceContext& context, CInstance* self, const char* part) {
    // Given its full size at once and not changed later, because pointers keeps the addresses of
    // its elements. Adding an element during the loop could move the others and leave the earlier
    // addresses dangling.
    std::vector<TaggedValue> arguments(call.arguments.size());
    std::vector<TaggedValue*> pointers;
    for (size_t i = 0; i < arguments.size(); ++i) {
        Evaluate(call.arguments[i], context, self, arguments[i]);
        pointers.push_back(&arguments[i]);
    }
    TaggedValue result;
    // Starting from undefined means that a built-in which leaves result untouched counts as not
    // having answered, which is what the ! mark tests. It also makes the value fit to be released
    // or stored in a slot in that case.
    Value_InitUndefined(&result);
    Builtin_CallByIndex(self, self, result, static_cast<int>(pointers.size()), index, pointers.data());
    // The arguments are this function's own, slot contents having been copied by Evaluate, so they
    // are released whatever the call did. The slots they came from keep their values for the calls
    // that follow.
    for (TaggedValue& argument : arguments) Value_Release(&argument);
    // Read here while ErrorRaised still tells about this call, before the last line clears it.
    // Only an undefined result counts as no answer: 0, -1 or an empty text is an answer, so a
    // built-in that signals failure with -1 still satisfies the ! mark. A raised error outweighs
    // any result.
    const bool answered = (result.kind & VALUE_KIND_MASK) != VALUE_UNDEFINED && !runner::ErrorRaised;
    std::string unexpected;
    if (!call.expected.empty()) {
        TaggedValue expected;
        // Evaluating this after the call lets it see what the call's own events put into the
        // slots. It also comes before the result is stored, so in h0 = f() == h0 the right side
        // would still be the old h0. Any argument is allowed here, v and quoted texts included.
        Evaluate(call.expected, context, self, expected);
        const std::string want = Text(expected);
        const std::string got = Text(result);
        // Stays empty on a match, so it serves as the flag as well as the message. If
        // ds_list_size(h7) == 1 were answered with 0, it would hold 0, not 1, and the report would
        // say that ds_list_size answered 0, not 1. It is only noted at this point, because whether
        // the answer may be judged is worked out further down.
        if (got != want) unexpected = got + ", not " + want;
        Value_Release(&expected);
    }
    if (call.slot >= 0) {
        // The old value is released after the call and not before it, so the slot is well-formed
        // while events run and may be read or replaced by them; whatever stands in it now is what
        // gets released. The slot then takes over result by plain assignment. Releasing result as
        // well would leave the slot holding a value that is already gone.
        Value_Release(&context.slots[call.slot]);
        context.slots[call.slot] = result;
    } else {
        // With no slot to take it over, the result has no other holder, and a text or array in it
        // would be lost without this.
        Value_Release(&result);
    }
    // The handler's slots are filled once it has run, in this part or before.
    const bool checked = !context.partMissed && (!context.handlerPending || HandlerRan());
    // Both checks depend on checked, because parts may read slots that only the handler fills. In
    // ds_list_size(h7) == 1, with h7 made by the handler, an answer given before the handler has
    // run says nothing about the built-in. The call itself is still made and its result still
    // stored; just the judgement is left out. The same holds for the rest of a context once
    // partMissed is set.
    if (call.mustSucceed && checked && !answered) {
        ReportFault(call.name + " answered nothing, or raised a runtime error, in the part \"" + part + "\"");
    }
    if (!unexpected.empty() && checked) {
        ReportFault(call.name + " answered " + unexpected + ", in the part \"" + part + "\"");
    }
    // Cleared after each call, so that an error raised by one is not charged to the next call
    // marked with !. It also means that a runtime error does not stop a part: the calls behind it
    // are still made.
    runner::ErrorRaised = false;
}

}  // namespace

// Runs the calls of a part from left to right. Each is finished, with its slot stored, before the
// next one has its arguments evaluated, so h0 = ds_map_create(); ds_map_destroy(h0) works within
// one part. The text is parsed afresh on each run and the list of calls belongs to that run, so
// running another part in the middle of a call does not disturb the loop here; only the context is
// shared.
void RunPart(const char* part, SequenceContext& context, CInstance* self) {
    for (const PartCall& call : ParsePart(part)) {
        int32_t index = -1;
        // A name that is not found is passed over in silence and the rest of the part goes on,
        // with the slot it would have filled left as it was. SequenceTableFaults is where such a
        // name shows up.
        if (!Function_Find(call.name.c_str(), index)) continue;
        if (call.withTarget.empty()) {
            RunCall(call, index, context, self, part);
            continue;
        }
        TaggedValue target;
        // The target is worked out once, with the outer self, before the loop begins. In with(h3)
        // instance_change(0, 1) the loop therefore walks what h3 held at this point, even if an
        // event run by the call stores something else in h3 meanwhile.
        Evaluate(call.withTarget, context, self, target);
        // Only a real picks instances, by object or by id; any other kind becomes kNoone. A with
        // over a slot that nothing has filled is undefined and so targets no instance. Without
        // this test the number would be read from a value that holds none, and could happen to
        // name an object.
        const int32_t targetId =
            (target.kind & VALUE_KIND_MASK) == VALUE_REAL ? Real_TruncateInt32(target.real) : kNoone;
        Value_Release(&target);
        WithIterator with;
        // Both start as self, and With_Begin gets their addresses so that it can put the first
        // instance of the loop in each. other is needed for With_Begin and With_End but goes no
        // further: RunCall passes each as both self and other.
        CInstance* each = self;
        CInstance* other = self;
        // With a result of 0 or less no call is made at all, so a target without instances gives
        // neither an answer nor a fault, even for a call marked with !. The test comes at the end
        // of the loop because With_Begin has already supplied the first instance and With_Next is
        // asked only for those after it.
        if (With_Begin(&with, &each, &other, targetId) > 0) {
            do {
                // Passing each as self makes the arguments evaluate anew on every turn: with(h1)
                // instance_destroy(self) names a different id each time and destroys the instances
                // the loop visits one by one. The checks also apply on each turn. A slot written
                // in front of the with ends up with the last turn's answer, since every turn
                // releases the one before.
                RunCall(call, index, context, each, part);
            } while (With_Next(&with, &each));
        }
        // Stands outside the if, so that With_End follows With_Begin even when there was no
        // instance to visit.
        With_End(&with, &each, &other);
    }
}

// Does not return, so callers need no path for going on afterwards. When RunCall reports, whatever
// it still had to do, such as clearing ErrorRaised, is not done, and no destructor runs; the
// process ends at the first fault found.
void ReportFault(const std::string& fault) {
    std::fprintf(stderr, "ERROR: builtin_sweep: %s\n", fault.c_str());
    // abort does not promise to write out buffered output, so the message is pushed out first in
    // case stderr has been given a buffer.
    std::fflush(stderr);
    std::abort();
}

// Walks the whole table, handlers included, and collects a line for each thing it cannot accept,
// so one run shows them all. An empty list means that each call names a built-in, has a fitting
// number of arguments and uses only texts that Evaluate understands. This is what makes spelling
// errors visible, since RunPart passes over unknown names and Evaluate reads unknown words as 0.
// It needs no context or instance, and it does not follow the slots: a part that reads h3 before
// anything is stored there is accepted.
std::vector<std::string> SequenceTableFaults() {
    std::vector<std::string> faults;
    for (const SequenceTemplate& sequence : kTemplates) {
        // A copy, so that the handler can be added at the end and go through the same checks
        // without changing the table. Only the pointers are copied; the texts they point to are
        // string literals and outlive the function.
        std::vector<const char*> lines = sequence.parts;
        if (sequence.handler != nullptr) lines.push_back(sequence.handler);
        for (const char* part : lines) {
            for (const PartCall& call : ParsePart(part)) {
                // Built before the lookup because every message below begins with it. A line reads
                // like list holding itself: ds_list_copy is no built-in, which gives the sequence
                // and the call but not the part, so the name has to be searched for within the
                // sequence.
                const std::string where = std::string(sequence.name) + ": " + call.name;
                int32_t index = -1;
                const char* name = nullptr;
                BuiltinRoutine routine = nullptr;
                int32_t count = 0;
                // Function_Get needs the index that Function_Find sets, and || keeps it from being
                // called when the name is not found. Of what it returns only count is used here.
                // The continue below matters: count would still be 0 for an unknown name, and
                // comparing it would add a second, misleading line about the number of arguments.
                if (!Function_Find(call.name.c_str(), index) || !Function_Get(index, name, routine, count)) {
                    faults.push_back(where + " is no built-in");
                    continue;
                }
                // A negative count sets no number to compare with, so any number of arguments is
                // accepted. The sign has to be tested before the cast: -1 as a size_t is the
                // largest value there is and would match no call.
                if (count >= 0 && static_cast<size_t>(count) != call.arguments.size()) {
                    faults.push_back(where + " takes " + std::to_string(count) + " arguments");
                }
                // Each unusable argument gets a line of its own, and a wrong count does not keep
                // the arguments from being looked at, so one call can add several lines.
                for (const std::string& argument : call.arguments) {
                    if (!IsArgument(argument)) faults.push_back(where + ": no such argument " + argument);
                }
                // The expected answer and, below it, the with target are optional, and empty
                // stands for not written. IsArgument refuses an empty text, so without the first
                // test every call that lacks one would be listed. An expected answer goes by the
                // same rules as an argument because RunCall hands it to the same Evaluate.
                if (!call.expected.empty() && !IsArgument(call.expected)) {
                    faults.push_back(where + ": no such expected answer " + call.expected);
                }
                if (!call.withTarget.empty() && !IsArgument(call.withTarget)) {
                    faults.push_back(where + ": no such with target " + call.withTarget);
                }
            }
        }
    }
    return faults;
}

}  // namespace builtin_sweep
