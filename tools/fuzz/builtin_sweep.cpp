#include "builtin_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
// GCC 12 warns of a member of its own regular expressions' states that it thinks may be used uninitialized.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>
#include <stdexcept>

#include "collision/collision_tree.h"
#include "core/builtin_function.h"
#include "core/game_data_flags.h"
#include "core/instance_id_map.h"
#include "core/runner_globals.h"
#include "core/shared_string.h"
#include "core/testing/to_string_struct.h"
#include "particles/particle_system.h"
#include "builtin_sweep_game.h"
#include "builtin_sweep_sequences.h"
#include "core/instance.h"
#include "datafile/options_chunk.h"
#include "shell/frame_loop.h"
#include "shell/testing/runner_harness.h"
#include "world/room.h"
#include "world/run_state.h"

namespace builtin_sweep {

namespace {

const std::vector<LeftOut> kLeftOut = {
    {"game_end", "ends the game"},
    {"game_restart", "restarts the game"},
    {"action_end_game", "ends the game"},
    {"action_restart_game", "restarts the game"},
    {"show_message", "waits for a person"},
    {"show_question", "waits for a person"},
    {"show_error", "waits for a person, and may end the game"},
    {"show_info", "opens a window"},
    {"show_text", "opens a window"},
    {"show_image", "opens a window"},
    {"show_video", "opens a window"},
    {"show_message_async", "opens a window"},
    {"show_question_async", "opens a window"},
    {"get_integer", "waits for a person"},
    {"get_string", "waits for a person"},
    {"get_integer_async", "opens a window"},
    {"get_string_async", "opens a window"},
    {"get_login_async", "opens a window"},
    {"get_open_filename", "waits for a person"},
    {"get_open_filename_ext", "waits for a person"},
    {"get_save_filename", "waits for a person"},
    {"get_save_filename_ext", "waits for a person"},
    {"keyboard_wait", "waits for a person"},
    {"mouse_wait", "waits for a person"},
    {"highscore_show", "waits for a person"},
    {"highscore_show_ext", "waits for a person"},
    {"action_highscore_show", "waits for a person"},
    {"action_message", "waits for a person"},
    {"action_if_question", "waits for a person"},
    {"action_show_info", "opens a window"},
    {"action_show_video", "opens a window"},
    {"splash_show_image", "opens a window"},
    {"splash_show_text", "opens a window"},
    {"splash_show_video", "opens a window"},
    {"url_open", "opens a window (the browser)"},
    {"url_open_ext", "opens a window (the browser)"},
    {"action_webpage", "opens a window (the browser)"},
    {"execute_program", "starts another program"},
    {"execute_shell", "starts another program"},
};

// The built-ins whose prescribed cost grows with a distance: a goal or a reach far away is avoided at these
// argument positions.
struct FarReach {
    const char* name;
    int32_t positions[2];
};
const FarReach kFarReach[] = {
    {"mp_linear_path", {1, 2}},        {"mp_potential_path", {1, 2}},        {"mp_linear_path_object", {1, 2}},
    {"mp_potential_path_object", {1, 2}}, {"move_contact_all", {1, 1}},        {"move_contact_solid", {1, 1}},
    {"move_outside_all", {1, 1}},         {"move_outside_solid", {1, 1}},      {"action_move_contact", {1, 1}},
};
constexpr double kFarestReach = 1e6;

// sleep and action_sleep wait as long as they are asked: a finite duration above this (milliseconds, or seconds for
// the action) is avoided; NaN, negative and infinite ones are made.
const char* const kSleeps[] = {"sleep", "action_sleep"};
constexpr double kLongestSleep = 2;

// The built-ins that make as many cells, characters or bytes as an argument asks, up to the largest block there is
// (2^31 bytes): a count far above the ordinary but below that bound is served, in time that grows with it. Such
// counts are avoided at these positions; the ends of 32 bits and the counts past the bound, which must be refused,
// are not.
struct ServedSize {
    const char* name;
    int32_t positions[2];
};
const ServedSize kServedSizes[] = {
    {"array_create", {0, 0}},   {"ds_grid_create", {0, 1}}, {"ds_grid_resize", {1, 2}}, {"buffer_create", {0, 0}},
    {"buffer_resize", {1, 1}},  {"string_repeat", {1, 1}},  {"string_format", {1, 2}},
    {"ds_list_set", {1, 1}},    {"ds_list_set_pre", {1, 1}}, {"ds_list_set_post", {1, 1}},
    {"buffer_load_async", {2, 2}}, {"buffer_load_ext", {2, 2}}, {"buffer_load_partial", {4, 4}},
    {"buffer_copy", {4, 4}},
};
constexpr double kOrdinarySize = 1 << 20;
constexpr double kLargestBlock = 2147483647.0;

// A call whose runtime error is caught and forgotten.
double Invoke(const char* name, std::initializer_list<double> args, CInstance* self = nullptr) {
    const double answer = CallNumbers(name, args, self);
    runner::ErrorRaised = false;
    return answer;
}

// A call whose first argument is a text and the rest numbers.
double InvokeText(const char* name, const char* text, std::initializer_list<double> rest) {
    int32_t index = -1;
    if (!Function_Find(name, index)) return -1;
    std::vector<TaggedValue> values(rest.size() + 1);
    Value_InitUndefined(&values[0]);
    Value_MakeString(&values[0], text);
    size_t i = 1;
    for (double a : rest) Value_InitReal(&values[i++], a);
    std::vector<TaggedValue*> pointers;
    for (TaggedValue& value : values) pointers.push_back(&value);
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(pointers.size()), index, pointers.data());
    const double answer = result.kind == VALUE_REAL ? result.real : -1;
    Value_Release(&result);
    Value_Release(&values[0]);
    runner::ErrorRaised = false;
    return answer;
}

// What a batch's handles are made from: the room's first object, and helpers that live for the batch.
struct Helpers {
    double surface = -1;
    double sprite = -1;
    double soundBuffer = -1;
    double system = -1;
    double layer = -1;
    CInstance* self = nullptr;
    // The instances the joints' bodies belong to: a joint's deletion leaves them, and a room holding a body per
    // batch would make each step, and the game's end, slower with every batch.
    std::vector<double> jointBodies;
};

// A kind of handle: how one is made and freed, and the built-ins (by name prefix) that take one first. A struct's
// toString that makes a resource of the kind under a freed handle puts fill's content into it; state is what the
// built-ins read of it, which no later write of the call may change (none for the kinds whose handles are never
// given again, and those no built-in reads back).
struct HandleKind {
    const char* name;
    std::vector<const char*> prefixes;
    std::function<double(Helpers&)> make;
    std::function<void(Helpers&, double)> free;
    std::function<void(double)> fill = nullptr;
    std::function<std::string(double)> state = nullptr;
};

// The answer of a built-in called with numbers, as a text: a number, a text, an array's length or the value's kind.
std::string AnswerText(const char* name, std::initializer_list<double> args) {
    std::optional<TaggedValue> answer = CallWithNumbers(name, args, nullptr);
    if (!answer) return "?";
    TaggedValue& result = *answer;
    runner::ErrorRaised = false;
    std::string text;
    switch (result.kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL: {
            char number[32];
            std::snprintf(number, sizeof number, "%.17g", result.real);
            text = number;
            break;
        }
        case VALUE_STRING: text = Value_GetStringText(&result) != nullptr ? Value_GetStringText(&result) : ""; break;
        case VALUE_ARRAY: {
            TaggedValue* array = &result;
            TaggedValue length;
            Value_InitUndefined(&length);
            int32_t index = -1;
            Function_Find("array_length_1d", index);
            Builtin_CallByIndex(nullptr, nullptr, length, 1, index, &array);
            text = "array of " + std::to_string(static_cast<int64_t>(length.real));
            break;
        }
        default: text = "kind " + std::to_string(result.kind & VALUE_KIND_MASK);
    }
    Value_Release(&result);
    return text;
}

// The answers of getters that take the handle alone, in a row.
std::function<std::string(double)> Getters(std::initializer_list<const char*> names) {
    return [getters = std::vector<const char*>(names)](double h) {
        std::string text;
        for (const char* getter : getters) text += AnswerText(getter, {h}) + "; ";
        return text;
    };
}

// A motion grid's cells.
std::string GridCells(double grid) {
    std::string text;
    for (double y = 0; y < 8; ++y) {
        for (double x = 0; x < 8; ++x) text += AnswerText("mp_grid_get_cell", {grid, x, y}) == "0" ? '.' : '#';
    }
    return text;
}

std::string PathPoints(double path) {
    std::string text = Getters({"path_get_number", "path_get_length", "path_get_closed"})(path);
    for (const double point : {0.0, 1.0}) {
        text += AnswerText("path_get_point_x", {path, point}) + ", " + AnswerText("path_get_point_y", {path, point}) +
                "; ";
    }
    return text;
}

// An instance of the sweep's object over the origin, where the plausible coordinates (1, 1) land.
double MakeInstance(Helpers&) { return Invoke("instance_create_depth", {0, 0, 0, 0}); }

double MakeJointInstances(Helpers& h) {
    const double fixture = Invoke("physics_fixture_create", {});
    Invoke("physics_fixture_set_box_shape", {fixture, 4, 4});
    const double a = h.jointBodies.emplace_back(MakeInstance(h));
    const double b = h.jointBodies.emplace_back(MakeInstance(h));
    Invoke("physics_fixture_bind", {fixture, a});
    Invoke("physics_fixture_bind", {fixture, b});
    Invoke("physics_fixture_delete", {fixture});
    return Invoke("physics_joint_distance_create", {a, b, 8, 8, 12, 12, 0});
}

const std::vector<HandleKind>& Kinds() {
    static const std::vector<HandleKind> kinds = {
        {"list", {"ds_list_"}, [](Helpers&) { return Invoke("ds_list_create", {}); },
         [](Helpers&, double h) { Invoke("ds_list_destroy", {h}); },
         [](double h) { Invoke("ds_list_add", {h, 7}); }, Getters({"ds_list_write"})},
        {"map", {"ds_map_"}, [](Helpers&) { return Invoke("ds_map_create", {}); },
         [](Helpers&, double h) { Invoke("ds_map_destroy", {h}); },
         [](double h) { Invoke("ds_map_add", {h, 1, 7}); }, Getters({"ds_map_write"})},
        {"grid", {"ds_grid_"}, [](Helpers&) { return Invoke("ds_grid_create", {4, 4}); },
         [](Helpers&, double h) { Invoke("ds_grid_destroy", {h}); },
         [](double h) { Invoke("ds_grid_set", {h, 1, 2, 7}); }, Getters({"ds_grid_write"})},
        {"stack", {"ds_stack_"}, [](Helpers&) { return Invoke("ds_stack_create", {}); },
         [](Helpers&, double h) { Invoke("ds_stack_destroy", {h}); },
         [](double h) { Invoke("ds_stack_push", {h, 7}); }, Getters({"ds_stack_write"})},
        {"queue", {"ds_queue_"}, [](Helpers&) { return Invoke("ds_queue_create", {}); },
         [](Helpers&, double h) { Invoke("ds_queue_destroy", {h}); },
         [](double h) { Invoke("ds_queue_enqueue", {h, 7}); }, Getters({"ds_queue_write"})},
        {"priority queue", {"ds_priority_"}, [](Helpers&) { return Invoke("ds_priority_create", {}); },
         [](Helpers&, double h) { Invoke("ds_priority_destroy", {h}); },
         [](double h) { Invoke("ds_priority_add", {h, 7, 3}); }, Getters({"ds_priority_write"})},
        {"buffer", {"buffer_"}, [](Helpers&) { return Invoke("buffer_create", {256, 1, 1}); },
         [](Helpers&, double h) { Invoke("buffer_delete", {h}); },
         [](double h) { Invoke("buffer_fill", {h, 0, 1, 7, 256}); },
         [](double h) {
             return Getters({"buffer_get_size", "buffer_tell", "buffer_get_type"})(h) +
                    AnswerText("buffer_md5", {h, 0, 1 << 20});
         }},
        {"surface", {"surface_", "draw_surface"}, [](Helpers&) { return Invoke("surface_create", {16, 16}); },
         [](Helpers&, double h) { Invoke("surface_free", {h}); }, nullptr,
         Getters({"surface_get_width", "surface_get_height"})},
        {"sprite", {"sprite_", "draw_sprite", "skeleton_"},
         [](Helpers& k) { return Invoke("sprite_create_from_surface", {k.surface, 0, 0, 16, 16, 0, 0, 0, 0}); },
         [](Helpers&, double h) { Invoke("sprite_delete", {h}); },
         [](double h) { Invoke("sprite_set_offset", {h, 3, 5}); },
         Getters({"sprite_get_number", "sprite_get_width", "sprite_get_height", "sprite_get_xoffset",
                  "sprite_get_yoffset"})},
        {"background", {"background_", "draw_background"},
         [](Helpers&) { return Invoke("background_create_color", {16, 16, 255}); },
         [](Helpers&, double h) { Invoke("background_delete", {h}); }, nullptr,
         Getters({"background_get_width", "background_get_height"})},
        {"font", {"font_"}, [](Helpers& k) { return Invoke("font_add_sprite", {k.sprite, 32, 0, 0}); },
         [](Helpers&, double h) { Invoke("font_delete", {h}); }},
        {"path", {"path_", "mp_"},
         [](Helpers&) {
             const double path = Invoke("path_add", {});
             Invoke("path_add_point", {path, 0, 0, 100});
             Invoke("path_add_point", {path, 32, 16, 100});
             return path;
         },
         [](Helpers&, double h) { Invoke("path_delete", {h}); },
         [](double h) { Invoke("path_add_point", {h, 7, 9, 50}); }, PathPoints},
        {"timeline", {"timeline_"}, [](Helpers&) { return Invoke("timeline_add", {}); },
         [](Helpers&, double h) { Invoke("timeline_delete", {h}); },
         [](double h) { Invoke("timeline_moment_add_script", {h, 7, 0}); },
         Getters({"timeline_size", "timeline_max_moment"})},
        {"instance", {"instance_"}, MakeInstance,
         [](Helpers&, double h) { Invoke("instance_destroy", {h}); }},
        {"sound", {"audio_", "sound_"},
         [](Helpers& k) { return Invoke("audio_create_buffer_sound", {k.soundBuffer, 4, 8000, 0, 256, 0}); },
         [](Helpers&, double h) { Invoke("audio_free_buffer_sound", {h}); }},
        {"voice", {},
         [](Helpers& k) {
             const double sound = Invoke("audio_create_buffer_sound", {k.soundBuffer, 4, 8000, 0, 256, 0});
             return Invoke("audio_play_sound", {sound, 0, 1});
         },
         [](Helpers&, double h) { Invoke("audio_stop_sound", {h}); }},
        {"audio emitter", {"audio_emitter_"}, [](Helpers&) { return Invoke("audio_emitter_create", {}); },
         [](Helpers&, double h) { Invoke("audio_emitter_free", {h}); },
         [](double h) { Invoke("audio_emitter_position", {h, 7, 9, 0}); },
         Getters({"audio_emitter_get_x", "audio_emitter_get_y", "audio_emitter_get_gain"})},
        {"sync group", {"audio_sync_group", "audio_play_in_sync_group", "audio_start_sync_group",
                        "audio_stop_sync_group", "audio_pause_sync_group", "audio_resume_sync_group",
                        "audio_destroy_sync_group"},
         [](Helpers&) { return Invoke("audio_create_sync_group", {0}); },
         [](Helpers&, double h) { Invoke("audio_destroy_sync_group", {h}); }},
        {"play queue", {"audio_queue_", "audio_free_play_queue"},
         [](Helpers&) { return Invoke("audio_create_play_queue", {4, 8000, 0}); },
         [](Helpers&, double h) { Invoke("audio_free_play_queue", {h}); }},
        {"vertex format", {"vertex_format_"},
         [](Helpers&) {
             Invoke("vertex_format_begin", {});
             Invoke("vertex_format_add_position", {});
             Invoke("vertex_format_add_colour", {});
             return Invoke("vertex_format_end", {});
         },
         [](Helpers&, double h) { Invoke("vertex_format_delete", {h}); }},
        {"vertex buffer", {"vertex_"}, [](Helpers&) { return Invoke("vertex_create_buffer", {}); },
         [](Helpers&, double h) { Invoke("vertex_delete_buffer", {h}); }, nullptr,
         Getters({"vertex_get_number", "vertex_get_buffer_size"})},
        {"particle system", {"part_system_", "part_particles_", "part_emitter_"},
         [](Helpers&) { return Invoke("part_system_create", {}); },
         [](Helpers&, double h) { Invoke("part_system_destroy", {h}); }, nullptr,
         Getters({"part_particles_count"})},
        {"particle type", {"part_type_"}, [](Helpers&) { return Invoke("part_type_create", {}); },
         [](Helpers&, double h) { Invoke("part_type_destroy", {h}); }},
        {"particle emitter", {}, [](Helpers& k) { return Invoke("part_emitter_create", {k.system}); },
         [](Helpers& k, double h) { Invoke("part_emitter_destroy", {k.system, h}); }},
        {"physics fixture", {"physics_fixture_"},
         [](Helpers&) {
             const double fixture = Invoke("physics_fixture_create", {});
             Invoke("physics_fixture_set_circle_shape", {fixture, 4});
             return fixture;
         },
         [](Helpers&, double h) { Invoke("physics_fixture_delete", {h}); }},
        {"physics joint", {"physics_joint_"}, MakeJointInstances,
         [](Helpers&, double h) { Invoke("physics_joint_delete", {h}); }},
        {"camera", {"camera_"}, [](Helpers&) { return Invoke("camera_create", {}); },
         [](Helpers&, double h) { Invoke("camera_destroy", {h}); },
         [](double h) { Invoke("camera_set_view_pos", {h, 7, 9}); },
         Getters({"camera_get_view_x", "camera_get_view_y", "camera_get_view_width", "camera_get_view_height"})},
        {"layer", {"layer_"}, [](Helpers&) { return Invoke("layer_create", {50, 0}); },
         [](Helpers&, double h) { Invoke("layer_destroy", {h}); }, nullptr,
         Getters({"layer_get_depth", "layer_get_all_elements", "layer_get_x"})},
        {"layer sprite", {"layer_sprite_"}, [](Helpers& k) { return Invoke("layer_sprite_create", {k.layer, 0, 0, k.sprite}); },
         [](Helpers&, double h) { Invoke("layer_sprite_destroy", {h}); },
         [](double h) { Invoke("layer_sprite_x", {h, 7}); },
         Getters({"layer_sprite_get_x", "layer_sprite_get_y", "layer_sprite_get_sprite"})},
        {"text file", {"file_text_"}, [](Helpers&) { return InvokeText("file_text_open_write", "sweep.txt", {0}); },
         [](Helpers&, double h) { Invoke("file_text_close", {h}); }},
        {"binary file", {"file_bin_"}, [](Helpers&) { return InvokeText("file_bin_open", "sweep.bin", {2}); },
         [](Helpers&, double h) { Invoke("file_bin_close", {h}); },
         [](double h) { Invoke("file_bin_write_byte", {h, 7}); }, Getters({"file_bin_size", "file_bin_position"})},
        {"motion grid", {"mp_grid_"}, [](Helpers&) { return Invoke("mp_grid_create", {0, 0, 8, 8, 16, 16}); },
         [](Helpers&, double h) { Invoke("mp_grid_destroy", {h}); },
         [](double h) { Invoke("mp_grid_add_cell", {h, 5, 6}); }, GridCells},
        {"skeleton sprite", {}, [](Helpers&) { return InvokeText("sprite_add", kSkeletonFile, {1, 0, 0, 0, 0}); },
         [](Helpers&, double h) { Invoke("sprite_delete", {h}); }, nullptr,
         Getters({"sprite_get_number", "sprite_get_width", "sprite_get_xoffset"})},
        {"3-D model", {"d3d_model_"},
         [](Helpers&) {
             const double model = Invoke("d3d_model_create", {});
             Invoke("d3d_model_primitive_begin", {model, 4});
             Invoke("d3d_model_vertex", {model, 0, 0, 0});
             Invoke("d3d_model_vertex", {model, 16, 0, 0});
             Invoke("d3d_model_vertex", {model, 0, 16, 0});
             Invoke("d3d_model_primitive_end", {model});
             return model;
         },
         [](Helpers&, double h) { Invoke("d3d_model_destroy", {h}); }},
    };
    return kinds;
}

size_t KindIndex(std::string_view name) {
    const std::vector<HandleKind>& kinds = Kinds();
    size_t k = 0;
    while (k + 1 < kinds.size() && name != kinds[k].name) ++k;
    return k;
}

// The skeleton the animation places' instance shows, playing the animation whose events come every frame; its box
// is found at once, so that the queries that pick the instances they test by their boxes meet it (and pose it).
constexpr const char* kShowRig =
    "variable_instance_set(self, \"sprite_index\", rig); skeleton_animation_set(\"often\"); "
    "variable_instance_get(self, \"bbox_left\")";

// The argument positions that take a handle or resource of a kind, by built-in name: where a rule names a
// built-in, its plausible arguments follow the rules, else the first takes the kind its name's prefix says (Kinds).
// The resources are those the game's resource-name check lists by argument kind (sounds, sprites, objects, rooms,
// scripts), and shaders; an object, room, script or shader is the game's first (index 0: the sweep's object, its
// room, its script, which runs nothing outside a sequence, and its shader). The rest are the sweep's own kinds, at
// the positions past the first, and the skeleton sprite the skeleton built-ins take.
struct ArgumentRule {
    const char* names;  // a regular expression over the whole name
    std::vector<int32_t> positions;
    const char* kind;  // a HandleKind's name, or "resource 0"
};
constexpr const char* kFirstResource = "resource 0";
const ArgumentRule kArgumentRules[] = {
    // Sounds.
    {R"(audio_(exists|is_playing|is_paused|play_sound|play_sound_at|stop_sound|pause_sound|resume_sound|sound_\w+|)"
     R"(get_name|get_type|sound_length)|sound_(?!add$|global_volume$)\w+|action_(sound|end_sound|if_sound|)"
     R"(replace_sound))",
     {0}, "sound"},
    {R"(audio_play_sound_on|audio_play_in_sync_group)", {1}, "sound"},
    {R"(audio_play_sound_on)", {0}, "audio emitter"},
    {R"(audio_create_buffer_sound)", {0}, "buffer"},
    {R"(audio_queue_sound)", {0}, "play queue"},
    {R"(audio_queue_sound)", {1}, "buffer"},
    // Sprites (backgrounds are sprites).
    {R"(draw_sprite\w*|draw_background\w*|draw_skeleton(_collision|_time)?|draw_shape\w*|collision_shape|)"
     R"(sprite_(?!add$|add_alpha$|create_from_)\w+|background_(?!add|create_)\w+|font_add_sprite\w*|tile_add|)"
     R"(skeleton_(bone|skin|slot)_(list|data)|action_(sprite_set|set_sprite|draw_sprite|replace_sprite|set_cursor|)"
     R"(draw_background))",
     {0}, "sprite"},
    // The skeleton built-ins that take a sprite take the skeleton sprite of the game's files.
    {R"(draw_skeleton(_collision|_time)?|skeleton_(animation|bone|skin|slot)_(list|data))", {0}, "skeleton sprite"},
    {R"(sprite_set_alpha_from_sprite)", {0, 1}, "sprite"},
    {R"(layer_(background_(create|change|sprite)|sprite_change)|font_replace_sprite\w*|part_type_sprite|)"
     R"(skeleton_attachment_create|object_set_(sprite|mask))",
     {1}, "sprite"},
    {R"(physics_particle_draw\w*|action_draw_life_images)", {2}, "sprite"},
    {R"(layer_(sprite|tile|tilemap)_create)", {3}, "sprite"},
    {R"((sprite|background)_create_from_surface)", {0}, "surface"},
    {R"(sprite_add_from_surface)", {1}, "surface"},
    // Objects.
    {R"(instance_(exists|find|number|destroy|activate_object|deactivate_object|change)|object_(?!add$)\w+|)"
     R"(event_perform_object|distance_to_object|action_(change_object|create_object\w*|if_object|if_number))",
     {0}, kFirstResource},
    {R"(object_is_ancestor|object_set_parent)", {0, 1}, kFirstResource},
    {R"(action_create_object_random)", {0, 1, 2, 3}, kFirstResource},
    {R"(layer_has_instance|mp_grid_add_instances)", {1}, kFirstResource},
    {R"(instance_(create|place|position|nearest|furthest)(_list)?|place_meeting|place_empty|)"
     R"(position_(meeting|change)|collision_point(_list)?)",
     {2}, kFirstResource},
    {R"(collision_circle(_list)?|mp_(linear|potential)_step_object|instance_create_(depth|layer))", {3},
     kFirstResource},
    {R"(collision_(rectangle|ellipse|line)(_list)?|mp_linear_path_object)", {4}, kFirstResource},
    {R"(mp_potential_path_object)", {5}, kFirstResource},
    // Shaders: the game's one shader.
    {R"(shader_(set|get_name|get_uniform|get_sampler_index|is_compiled))", {0}, kFirstResource},
    // Rooms and scripts.
    {R"(room_(?!add$|goto_next$|goto_previous$|restart$)\w+|layer_set_target_room|action_another_room)", {0},
     kFirstResource},
    {R"(room_assign)", {0, 1}, kFirstResource},
    {R"(room_instance_add)", {0, 3}, kFirstResource},
    {R"(script_(execute|exists|get_name|get_text)|action_execute_script)", {0}, kFirstResource},
    {R"(layer_script_(begin|end))", {1}, kFirstResource},
    {R"(timeline_moment_add_script)", {2}, kFirstResource},
    // Instances.
    {R"(camera_set_view_target|layer_add_instance|physics_fixture_bind(_ext)?)", {1}, "instance"},
    {R"(physics_joint_\w+_create)", {0, 1}, "instance"},
    {R"(physics_fixture_bind(_ext)?)", {0}, "physics fixture"},
    // The rest of the sweep's kinds.
    {R"(layer_(sprite|background|tilemap)_create|layer_add_instance)", {0}, "layer"},
    {R"(part_particles_create\w*)", {3}, "particle type"},
    {R"(part_emitter_(burst|stream))", {2}, "particle type"},
    {R"(part_type_(death|step))", {2}, "particle type"},
    {R"(part_emitter_\w+)", {1}, "particle emitter"},
    {R"(vertex_begin|vertex_create_buffer_from_buffer(_ext)?)", {1}, "vertex format"},
    {R"(vertex_create_buffer_from_buffer(_ext)?)", {0}, "buffer"},
    {R"(buffer_copy_from_vertex_buffer)", {0}, "vertex buffer"},
    {R"(buffer_copy|buffer_copy_from_vertex_buffer)", {3}, "buffer"},
    {R"(buffer_(get|set)_surface)", {1}, "surface"},
    {R"(surface_copy(_part)?)", {3}, "surface"},
    {R"(ds_map_(add|replace)_list)", {2}, "list"},
    {R"(ds_map_(add|replace)_map)", {2}, "map"},
    {R"(view_set_camera)", {1}, "camera"},
    {R"(mp_grid_path)", {1}, "path"},
};

// The hostile values, by name.
struct Hostile {
    const char* name;
    double real;
};
const Hostile kHostileReals[] = {
    {"nan", std::numeric_limits<double>::quiet_NaN()},
    {"inf", std::numeric_limits<double>::infinity()},
    {"-inf", -std::numeric_limits<double>::infinity()},
    {"1e300", 1e300},
    {"-1e300", -1e300},
    {"2^31-1", 2147483647.0},
    {"-2^31", -2147483648.0},
    {"2^31", 2147483648.0},
    {"2^32-1", 4294967295.0},
    {"2^32", 4294967296.0},
    {"2^53", 9007199254740992.0},
    {"-2^53", -9007199254740992.0},
    {"1e9", 1e9},
    {"1e12", 1e12},
    {"-1e9", -1e9},
    {"-1", -1.0},
    {"0", 0.0},
    {"0.5", 0.5},
};
constexpr size_t kOneMebibyte = 1 << 20;

void MakeText(TaggedValue* v, const char* bytes, size_t length) {
    char* text = value_detail::AllocText(length);
    std::memcpy(text, bytes, length);
    text[length] = '\0';
    value_detail::AdoptText(v, text, static_cast<int32_t>(length));
}

Helpers g_helpers;

// The palette's two structs (their places hold undefined: a struct is made for each call, since the collector
// frees an object no game value holds).
constexpr const char* kDestroyingStruct = "struct whose toString destroys the resources";
constexpr const char* kRemakingStruct = "struct whose toString makes them anew";

// The files a batch keeps open beside its handles, which have none: the ini file and the legacy file.
constexpr const char* kIniFile = "sweep.ini";
constexpr const char* kMadeIniFile = "sweep_made.ini";
constexpr const char* kLegacyFile = "sweep_legacy.txt";

void OpenBatchFiles(const char* ini) {
    InvokeText("ini_open", ini, {});
    InvokeText("file_open_write", kLegacyFile, {});
}

void CloseBatchFiles() {
    Invoke("ini_close", {});
    Invoke("file_close", {});
}

// What the built-ins read of the ini file a struct's toString opened, by the plausible section and key (1 and 1)
// and the one it wrote.
std::string IniState() {
    std::string text;
    for (const char* section : {"1", "made"}) {
        text += std::to_string(InvokeText("ini_section_exists", section, {})) + "; ";
    }
    return text;
}

// The hostile values that are no handles, by name: made again for each game, since arrays belong to one.
void MakeFixedValues(std::vector<TaggedValue>& values, std::vector<std::string>& names) {
    names.clear();
    for (const Hostile& h : kHostileReals) {
        names.emplace_back(h.name);
        Value_InitReal(&values.emplace_back(), h.real);
    }
    names.emplace_back("int64 max");
    Value_InitInt64(&values.emplace_back(), std::numeric_limits<int64_t>::max());
    names.emplace_back("undefined");
    Value_InitUndefined(&values.emplace_back());
    names.emplace_back("\"\"");
    MakeText(&values.emplace_back(), "", 0);
    names.emplace_back("\"a\\0b\"");
    MakeText(&values.emplace_back(), "a\0b", 3);
    names.emplace_back("1 MiB text");
    MakeText(&values.emplace_back(), std::string(kOneMebibyte, 'x').c_str(), kOneMebibyte);
    names.emplace_back("\"sweep.txt\"");
    MakeText(&values.emplace_back(), "sweep.txt", 9);
    for (const char* name : {kDestroyingStruct, kRemakingStruct}) {
        names.emplace_back(name);
        Value_InitUndefined(&values.emplace_back());
    }
    for (const double size : {3.0, 0.0}) {
        names.emplace_back(size > 0 ? "array [1, 1, 1]" : "empty array");
        int32_t index = -1;
        Function_Find("array_create", index);
        TaggedValue arguments[2];
        Value_InitReal(&arguments[0], size);
        Value_InitReal(&arguments[1], 1);
        TaggedValue* pointers[] = {&arguments[0], &arguments[1]};
        TaggedValue& array = values.emplace_back();
        Value_InitUndefined(&array);
        Builtin_CallByIndex(nullptr, nullptr, array, 2, index, pointers);
    }
}

// The calls of a built-in with the count of arguments: one without arguments, else each position with each value,
// and with two or more every position at once with each value.
int64_t CallsOf(int32_t count, int64_t palette) {
    if (count == 0) return 1;
    return (count == 1 ? 1 : int64_t{count} + 1) * palette;
}

constexpr int32_t kNoKind = -1;
constexpr int32_t kFirstResourceKind = -2;

// The kind each of a built-in's argument positions takes: the rules that name it, else the kind of its prefix at
// the first position.
std::vector<int32_t> ArgumentKinds(std::string_view name, int32_t count) {
    static const std::vector<std::regex> rules = [] {
        std::vector<std::regex> compiled;
        for (const ArgumentRule& rule : kArgumentRules) compiled.emplace_back(rule.names);
        return compiled;
    }();
    const std::vector<HandleKind>& kinds = Kinds();
    const auto kindIndex = [&](std::string_view kind) {
        if (kind == kFirstResource) return kFirstResourceKind;
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (kind == kinds[k].name) return static_cast<int32_t>(k);
        }
        return kNoKind;
    };
    std::vector<int32_t> positions(static_cast<size_t>(count), kNoKind);
    bool named = false;
    const std::string text(name);
    for (size_t r = 0; r < rules.size(); ++r) {
        if (!std::regex_match(text, rules[r])) continue;
        named = true;
        for (int32_t position : kArgumentRules[r].positions) {
            if (position < count) positions[static_cast<size_t>(position)] = kindIndex(kArgumentRules[r].kind);
        }
    }
    if (named || count == 0) return positions;
    for (size_t k = 0; k < kinds.size(); ++k) {
        for (const char* prefix : kinds[k].prefixes) {
            if (name.starts_with(prefix)) positions[0] = static_cast<int32_t>(k);
        }
    }
    return positions;
}

// The value as a number, whatever its numeric kind; false for the kinds that are no number.
bool NumberOf(const TaggedValue& value, double& number) {
    switch (value.kind & VALUE_KIND_MASK) {
        case VALUE_REAL:
        case VALUE_BOOL: number = value.real; return true;
        case VALUE_INT32: number = value.i32; return true;
        case VALUE_INT64: number = static_cast<double>(value.i64); return true;
        default: return false;
    }
}

}  // namespace

const std::vector<LeftOut>& LeftOutBuiltins() { return kLeftOut; }

Sweep::Sweep() {
    StartGame(true);
    const std::vector<std::string> faults = SequenceTableFaults();
    for (int32_t i = 0; i < Function_Count(); ++i) {
        const char* name = nullptr;
        BuiltinRoutine routine = nullptr;
        int32_t count = 0;
        if (!Function_Get(i, name, routine, count) || routine == nullptr) continue;
        bool left = false;
        for (const LeftOut& out : kLeftOut) left = left || std::strcmp(out.name, name) == 0;
        if (left) continue;
        m_builtins.push_back(i);
        m_calls.builtins.emplace_back(name);
        m_calls.argumentCounts.push_back(count < 0 ? kVariadicArguments : count);
        m_argumentKinds.push_back(ArgumentKinds(name, m_calls.argumentCounts.back()));
    }
    m_calls.values = m_fixedNames;
    for (const HandleKind& kind : Kinds()) {
        m_calls.values.push_back(std::string("live ") + kind.name);
        m_calls.values.push_back(std::string("destroyed ") + kind.name);
    }
    m_calls.firstCall.push_back(0);
    for (int32_t count : m_calls.argumentCounts) {
        m_calls.firstCall.push_back(m_calls.firstCall.back() + CallsOf(count, PaletteSize()));
    }
    for (const SequenceTemplate& sequence : SequenceTemplates()) {
        m_calls.sequences.push_back(std::string(sequence.family) + ": " + sequence.name);
    }
    for (const SequenceValue& value : SequenceValues()) m_calls.sequenceValues.emplace_back(value.name);
    // A template that names no built-in, or calls one wrongly, would pass untried.
    if (!faults.empty()) {
        std::string text = "the sweep's sequences are wrong:";
        for (const std::string& fault : faults) text += "\n  " + fault;
        throw std::logic_error(text);
    }
}

Sweep::~Sweep() {
    for (TaggedValue& v : m_fixedValues) Value_Release(&v);
}

void Sweep::StartGame(bool layered) {
    for (TaggedValue& v : m_fixedValues) Value_Release(&v);
    m_fixedValues.clear();
    m_game.reset();
    m_game = std::make_unique<RunnerHarness>(GameImage(layered), GameLink);
    WriteSkeletonFiles();
    m_game->RunFrames(1);
    runner::CatchingErrors = true;
    frameLimitEnabled = false;
    MakeFixedValues(m_fixedValues, m_fixedNames);
    MakePhysicsWorld();
    m_witnessId = -1;
    RestoreGameShape();
}

void Sweep::MakePhysicsWorld() {
    Invoke("physics_world_create", {0.1});
    runner::ErrorRaised = false;
}

namespace {

// Turns the spatial index of collisions on or off, as games of the two kinds run: off, it lists no instance; on,
// it files the room's instances afresh.
void UseCollisionIndex(bool on) {
    if (gameOptions.CollisionIndexEnabled == on) return;
    gameOptions.CollisionIndexEnabled = on;
    if (!on) CollisionTree_Reset();
    CollisionTree_Rebuild(true);
}

}  // namespace

void Sweep::EnterRoom(int32_t room) {
    // The change comes at the end of a frame; a room end or start handler that fails may hold it back or end the game.
    constexpr int kFramesForRoom = 4;
    if (!run::gameRunning) return;
    if (run::currentRoomIndex != room) {
        Invoke("room_goto", {static_cast<double>(room)});
        for (int frame = 0; frame < kFramesForRoom && run::currentRoomIndex != room && run::gameRunning; ++frame) {
            m_game->RunFrames(1);
        }
        runner::ErrorRaised = false;
        // The room's world goes with the room.
        if (room == kPhysicsRoom) MakePhysicsWorld();
    }
    // Whichever room the game is in (a call may have changed it), the index is that room's.
    UseCollisionIndex(run::currentRoomIndex == kIndexedRoom);
}

// What the game's calls may have changed of its shape: ObjSweep's parent, the rooms' persistence, and the witness.
void Sweep::RestoreGameShape() {
    if (Invoke("object_get_parent", {0}) != kBaseObject) Invoke("object_set_parent", {0, kBaseObject});
    for (int32_t room = 0; room < kRoomCount; ++room) Invoke("room_set_persistent", {static_cast<double>(room), 0});
    if (Instance_FindById(m_witnessId) == nullptr) {
        m_witnessId = static_cast<int32_t>(Invoke("instance_create_depth", {0, 0, kWitnessDepth, kWitnessObject}));
    }
}

// True when the witness will be drawn by the frame's Draw events: it lives, active and visible, on a visible layer
// of the current room, whose views (if it has them) show one.
bool Sweep::WitnessShown() const {
    const CInstance* witness = Instance_FindById(m_witnessId);
    if (!run::gameRunning || CurrentRoom == nullptr || witness == nullptr || !Instance_IsActive(witness) ||
        (witness->flags & INSTANCE_VISIBLE) == 0 || Invoke("layer_get_visible", {static_cast<double>(witness->layer)}) != 1) {
        return false;
    }
    if (!CurrentRoom->viewsEnabled) return true;
    for (const RoomView& view : CurrentRoom->views) {
        if (view.visible) return true;
    }
    return false;
}

// A frame of a sequence, after which the witness has been drawn unless something hid it: a Draw event that stopped
// the drawing early would leave the layers after its own undrawn. A frame that ends in a room change draws nothing,
// whichever room comes next: a restarted room, or a kept one entered again, can be the same running room as before
// (or a new one where the old one was), so the witness's room start event, not the current room, tells it.
void Sweep::SequenceFrame(const char* sequence) {
    const bool shownBefore = WitnessShown();
    TakeWitnessDraws();
    TakeWitnessRoomStarts();
    m_game->RunFrames(1);
    runner::ErrorRaised = false;
    const bool roomEntered = TakeWitnessRoomStarts() > 0;
    if (shownBefore && WitnessShown() && !roomEntered && TakeWitnessDraws() == 0) {
        ReportFault(std::string("a frame of \"") + sequence + "\" drew no Draw event of the frontmost layer");
    }
}

int32_t Sweep::TableSize() const { return Function_Count(); }

int64_t CallTable::SequenceCount() const {
    return static_cast<int64_t>(sequences.size()) * kPlaceCount * static_cast<int64_t>(sequenceValues.size());
}

CallSite CallTable::Site(int64_t call) const {
    const auto next = std::upper_bound(firstCall.begin(), firstCall.end() - 1, call);
    CallSite site;
    site.builtin = static_cast<int32_t>(next - firstCall.begin() - 1);
    const size_t b = static_cast<size_t>(site.builtin);
    if (argumentCounts[b] == 0) return site;
    const int64_t within = call - firstCall[b];
    const int64_t palette = static_cast<int64_t>(values.size());
    site.position = static_cast<int32_t>(within / palette);
    if (site.position == argumentCounts[b]) site.position = kEveryPosition;
    site.value = static_cast<int32_t>(within % palette);
    return site;
}

SequenceSite CallTable::Sequence(int64_t number) const {
    const int64_t within = number - CallCount();
    const int64_t valueCount = static_cast<int64_t>(sequenceValues.size());
    SequenceSite site;
    site.sequence = static_cast<int32_t>(within / (kPlaceCount * valueCount));
    site.place = static_cast<int32_t>(within / valueCount % kPlaceCount);
    site.value = static_cast<int32_t>(within % valueCount);
    return site;
}

std::string CallTable::Describe(const CallSite& site) const {
    std::string text = builtins[static_cast<size_t>(site.builtin)];
    if (site.position == -1) return text + ", no arguments";
    const std::string& value = values[static_cast<size_t>(site.value)];
    if (site.position == kEveryPosition) return text + ", every argument = " + value;
    return text + ", argument " + std::to_string(site.position) + " = " + value;
}

std::string CallTable::Describe(const SequenceSite& site) const {
    return sequences[static_cast<size_t>(site.sequence)] + ", " + PlaceName(static_cast<Place>(site.place)) +
           ", with " + sequenceValues[static_cast<size_t>(site.value)];
}

std::string CallTable::Describe(int64_t number) const {
    return number < CallCount() ? Describe(Site(number)) : Describe(Sequence(number));
}

// The text: the counts, the built-ins with their argument counts, the palette, the templates and their values.
std::string CallTable::Text() const {
    std::ostringstream text;
    text << builtins.size() << ' ' << values.size() << ' ' << sequences.size() << ' ' << sequenceValues.size()
         << '\n';
    for (size_t b = 0; b < builtins.size(); ++b) text << builtins[b] << ' ' << argumentCounts[b] << '\n';
    for (const std::vector<std::string>* lines : {&values, &sequences, &sequenceValues}) {
        for (const std::string& line : *lines) text << line << '\n';
    }
    return text.str();
}

CallTable CallTable::FromText(const std::string& text) {
    std::istringstream in(text);
    CallTable table;
    size_t builtinCount = 0;
    size_t valueCount = 0;
    size_t sequenceCount = 0;
    size_t sequenceValueCount = 0;
    in >> builtinCount >> valueCount >> sequenceCount >> sequenceValueCount;
    table.firstCall.push_back(0);
    for (size_t b = 0; b < builtinCount && in; ++b) {
        int32_t count = 0;
        in >> table.builtins.emplace_back() >> count;
        table.argumentCounts.push_back(count);
        table.firstCall.push_back(table.firstCall.back() + CallsOf(count, static_cast<int64_t>(valueCount)));
    }
    in.ignore();
    const auto readLines = [&in](std::vector<std::string>& lines, size_t count) {
        std::string line;
        while (lines.size() < count && std::getline(in, line)) lines.push_back(line);
    };
    readLines(table.values, valueCount);
    readLines(table.sequences, sequenceCount);
    readLines(table.sequenceValues, sequenceValueCount);
    return table;
}

void Sweep::MakeHandles() {
    Helpers& h = g_helpers;
    h.surface = Invoke("surface_create", {16, 16});
    h.sprite = Invoke("sprite_create_from_surface", {h.surface, 0, 0, 16, 16, 0, 0, 0, 0});
    // A fixed buffer of 512 bytes of silence, as 16-bit samples.
    h.soundBuffer = Invoke("buffer_create", {512, 0, 1});
    Invoke("buffer_fill", {h.soundBuffer, 0, 1, 0, 512});
    h.system = Invoke("part_system_create", {});
    // A game without layers keeps its rooms without them: its batches make none.
    h.layer = LayerModeEnabled ? Invoke("layer_create", {60, 0}) : -1;
    m_selfId = static_cast<int32_t>(MakeInstance(h));
    m_otherId = static_cast<int32_t>(MakeInstance(h));
    m_live.clear();
    for (const HandleKind& kind : Kinds()) {
        if (!LayerModeEnabled && std::string_view(kind.name).starts_with("layer")) {
            Value_InitReal(&m_handleValues.emplace_back(), -1);
            Value_InitReal(&m_handleValues.emplace_back(), -1);
            m_live.push_back(-1);
            continue;
        }
        const double live = kind.make(h);
        const double destroyed = kind.make(h);
        kind.free(h, destroyed);
        Value_InitReal(&m_handleValues.emplace_back(), live);
        Value_InitReal(&m_handleValues.emplace_back(), destroyed);
        m_live.push_back(static_cast<int32_t>(live));
    }
    OpenBatchFiles(kIniFile);
    runner::ErrorRaised = false;
}

void Sweep::SetLive(size_t kind, double handle) {
    m_live[kind] = static_cast<int32_t>(handle);
    Value_InitReal(&m_handleValues[2 * kind], handle);
}

// A struct argument's toString, once a call: it destroys every live resource of the batch (so each the call was
// given, whatever its position) and closes the batch's files; remaking, it makes them anew.
void Sweep::ToStringRan(bool remake) {
    if (m_toStringRan) return;
    m_toStringRan = true;
    m_toStringRemade = remake;
    DestroyLive(remake);
}

// Every live resource of the batch destroyed and its files closed; remaking, a resource of each kind made again
// (taking the freed handle) and filled, and another ini file opened afresh, with what the built-ins read of each
// kept.
void Sweep::DestroyLive(bool remake) {
    Helpers& h = g_helpers;
    const std::vector<HandleKind>& kinds = Kinds();
    for (size_t i = kinds.size(); i-- > 0;) {
        if (m_live[i] >= 0) kinds[i].free(h, m_live[i]);
    }
    CloseBatchFiles();
    if (!remake) return;
    RemakeLive();
    InvokeText("file_delete", kMadeIniFile, {});
    OpenBatchFiles(kMadeIniFile);
    InvokeText("ini_write_real", "made", {1, 7});
    m_madeStates = MadeStates();
}

// What the built-ins read of the live resources (the kinds' order, then the ini file).
std::vector<std::string> Sweep::MadeStates() const {
    const std::vector<HandleKind>& kinds = Kinds();
    std::vector<std::string> states;
    for (size_t i = 0; i < kinds.size(); ++i) {
        states.push_back(kinds[i].state && m_live[i] >= 0 ? kinds[i].state(m_live[i]) : std::string());
    }
    states.push_back(IniState());
    return states;
}

// A live resource of each kind again, in the kinds' order (a kind's helpers first).
void Sweep::RemakeLive() {
    Helpers& h = g_helpers;
    const std::vector<HandleKind>& kinds = Kinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (m_live[i] < 0) continue;
        const double live = kinds[i].make(h);
        if (kinds[i].fill) kinds[i].fill(live);
        SetLive(i, live);
    }
    runner::ErrorRaised = false;
}

// After a call whose struct argument's toString ran, the batch has live resources again; those the toString made
// anew must be as it left them, since the call took the handles before. A built-in that reads every argument before
// it takes its resources works on the new ones, as a game that read the text first would have it: a change is then
// what the same call makes of fresh resources given the struct's text outright. Any other change is the call's
// write into a resource the game made under a handle the call had taken.
void Sweep::AfterToString(const CallSite& site) {
    if (!m_toStringRemade) {
        RemakeLive();
        OpenBatchFiles(kIniFile);
        return;
    }
    const std::vector<std::string> made = m_madeStates;
    const std::vector<std::string> after = MadeStates();
    if (after == made) return;
    DestroyLive(true);
    TaggedValue text;
    Value_InitUndefined(&text);
    Value_MakeString(&text, "struct");
    MakeCall(site, text);
    Value_Release(&text);
    const std::vector<std::string> outright = MadeStates();
    const std::vector<HandleKind>& kinds = Kinds();
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == made[i] || after[i] == outright[i]) continue;
        ReportFault(m_calls.Describe(site) + " changed the " + (i == kinds.size() ? "ini file" : kinds[i].name) +
                    " a struct's toString made in its middle, under the handle the call was given: \"" + made[i] +
                    "\" became \"" + after[i] + "\" (given the text outright, the call leaves \"" + outright[i] +
                    "\")");
    }
}

void Sweep::FreeHandles() {
    Helpers& h = g_helpers;
    const std::vector<HandleKind>& kinds = Kinds();
    // The handles that hold others go first.
    for (size_t i = kinds.size(); i-- > 0;) kinds[i].free(h, m_live[i]);
    CloseBatchFiles();
    for (const double body : h.jointBodies) Invoke("instance_destroy", {body});
    h.jointBodies.clear();
    Invoke("layer_destroy", {h.layer});
    Invoke("part_system_destroy", {h.system});
    // So do the systems the batch's calls made: particles left to live on would be updated at every later frame,
    // and a million of a type that spawns its own kind each report an error at every step.
    for (int32_t system = 0; system < ParticleSystem_CountSlots(); ++system) {
        if (ParticleSystem_Exists(system)) ParticleSystem_Destroy(system);
    }
    // A shader a call set would draw every later batch's frames.
    Invoke("shader_reset", {});
    Invoke("sprite_delete", {h.sprite});
    Invoke("surface_free", {h.surface});
    Invoke("buffer_delete", {h.soundBuffer});
    Invoke("instance_destroy", {static_cast<double>(m_selfId)});
    Invoke("instance_destroy", {static_cast<double>(m_otherId)});
    for (TaggedValue& v : m_handleValues) Value_Release(&v);
    m_handleValues.clear();
    m_selfId = m_otherId = -1;
    runner::ErrorRaised = false;
}

void Sweep::BeginBatch() { BeginBatchIn(kPhysicsRoom); }

void Sweep::BeginBatchIn(int32_t room) {
    EnterRoom(room);
    RestoreGameShape();
    MakeHandles();
}

void Sweep::EndBatch() {
    FreeHandles();
    m_game->RunFrames(1);
    runner::ErrorRaised = false;
    // A fatal error ends the game, as the runner does on one: the next batch meets a new game.
    if (!run::gameRunning) {
        ++m_gameStarts;
        StartGame(true);
    }
}

void Sweep::PlausibleArguments(int32_t builtin, int32_t count, std::vector<TaggedValue>& args) const {
    args.resize(static_cast<size_t>(count));
    const std::vector<int32_t>& kinds = m_argumentKinds[static_cast<size_t>(builtin)];
    for (size_t i = 0; i < args.size(); ++i) {
        const int32_t kind = kinds[i];
        const double value = kind == kFirstResourceKind ? 0 : kind == kNoKind ? 1 : m_live[static_cast<size_t>(kind)];
        Value_InitReal(&args[i], value);
    }
}

const TaggedValue& Sweep::PaletteValue(int32_t value) const {
    const size_t fixed = m_fixedValues.size();
    const size_t index = static_cast<size_t>(value);
    return index < fixed ? m_fixedValues[index] : m_handleValues[index - fixed];
}

bool Sweep::AvoidedAt(std::string_view name, int32_t position, const TaggedValue& value) const {
    double v = 0;
    if (!NumberOf(value, v)) return false;
    const auto at = [&](const char* builtin, const int32_t (&positions)[2]) {
        return name == builtin && (position == positions[0] || position == positions[1]);
    };
    if (!std::isfinite(v) || std::fabs(v) > kFarestReach) {
        for (const FarReach& far : kFarReach) {
            if (at(far.name, far.positions)) return true;
        }
    }
    if (v > kOrdinarySize && v < kLargestBlock) {
        for (const ServedSize& served : kServedSizes) {
            if (at(served.name, served.positions)) return true;
        }
    }
    if (std::isfinite(v) && v > kLongestSleep && position == 0) {
        for (const char* sleep : kSleeps) {
            if (name == sleep) return true;
        }
    }
    return false;
}

bool Sweep::Avoided(const CallSite& site) const {
    if (site.position == -1) return false;
    const std::string_view name = m_calls.builtins[static_cast<size_t>(site.builtin)];
    const TaggedValue& value = PaletteValue(site.value);
    if (site.position != kEveryPosition) return AvoidedAt(name, site.position, value);
    for (int32_t p = 0; p < m_calls.argumentCounts[static_cast<size_t>(site.builtin)]; ++p) {
        if (AvoidedAt(name, p, value)) return true;
    }
    return false;
}

bool Sweep::Call(const CallSite& site) {
    if (Avoided(site)) return false;
    // A struct of the palette is made for the call, and the call's arguments hold it.
    const std::string& valueName = m_calls.values[static_cast<size_t>(site.value)];
    m_toStringRan = false;
    if (valueName == kDestroyingStruct || valueName == kRemakingStruct) {
        const bool remake = valueName == kRemakingStruct;
        const core_testing::ToStringStruct text("struct", [this, remake] { ToStringRan(remake); });
        MakeCall(site, text.value);
    } else {
        MakeCall(site, PaletteValue(site.value));
    }
    if (m_toStringRan) AfterToString(site);
    return true;
}

// The call of the site, with the value at its positions and plausible arguments at the others.
void Sweep::MakeCall(const CallSite& site, const TaggedValue& value) {
    const int32_t count = m_calls.argumentCounts[static_cast<size_t>(site.builtin)];
    std::vector<TaggedValue> args;
    PlausibleArguments(site.builtin, count, args);
    for (int32_t p = 0; p < count; ++p) {
        if (site.position == p || site.position == kEveryPosition) args[static_cast<size_t>(p)] = value;
    }
    std::vector<TaggedValue*> pointers;
    for (TaggedValue& a : args) pointers.push_back(&a);
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(Instance_FindById(m_selfId), Instance_FindById(m_otherId), result, count,
                        m_builtins[static_cast<size_t>(site.builtin)], pointers.data());
    Value_Release(&result);
    runner::ErrorRaised = false;
}

bool Sweep::RunSequence(const SequenceSite& site) {
    // A part waits this many frames for its event: the asynchronous one comes a frame after it is queued.
    constexpr int kFramesForEvent = 4;
    const SequenceTemplate& sequence = SequenceTemplates()[static_cast<size_t>(site.sequence)];
    const Place place = static_cast<Place>(site.place);
    bool everyPartMade = true;
    // A template of the game without layers has that game to itself, which the next batch leaves again.
    if (!sequence.layered) StartGame(false);
    BeginBatchIn(RoomOf(place));
    {
        SequenceContext context;
        context.value = SequenceValues()[static_cast<size_t>(site.value)].value;
        context.sprite = g_helpers.sprite;
        context.surface = g_helpers.surface;
        context.soundBuffer = g_helpers.soundBuffer;
        context.system = g_helpers.system;
        context.layer = g_helpers.layer;
        context.skeletonSprite = kSkeletonSprite;
        context.shader = kSweepShader;
        context.rig = m_live[KindIndex("skeleton sprite")];
        // The animation places' events come from a skeleton the instance shows: drawn, it is posed every frame. A
        // handler of the pose's events has both of the batch's instances show it, so that each query refreshing
        // their boxes raises the events in its middle.
        const bool poseHandler = sequence.handler != nullptr && sequence.handlerEvent == HandlerEvent::Pose;
        if (place == Place::AnimationUpdate || place == Place::AnimationEvent || poseHandler) {
            RunPart(kShowRig, context, Instance_FindById(m_selfId));
        }
        if (poseHandler) RunPart(kShowRig, context, Instance_FindById(m_otherId));
        if (sequence.handler != nullptr) {
            SetHandler(sequence.handlerEvent, [&](CInstance* self) { RunPart(sequence.handler, context, self); },
                       sequence.handlerDepth);
        }
        m_handlerRuns = 0;
        for (const char* part : sequence.parts) {
            if (!run::gameRunning) break;
            m_handlerRuns += TakeHandlerRuns();
            context.handlerPending = sequence.handler != nullptr && m_handlerRuns == 0;
            if (place == Place::BetweenFrames) {
                RunPart(part, context, Instance_FindById(m_selfId));
            } else {
                AwaitEvent(place, [&](CInstance* self) { RunPart(part, context, self); });
                for (int frame = 0; frame < kFramesForEvent && EventAwaited() && run::gameRunning; ++frame) {
                    SequenceFrame(sequence.name);
                }
                // The parts after one that was not made meet slots it did not fill.
                context.partMissed = context.partMissed || EventAwaited();
                ForgetAwaited();
            }
            SequenceFrame(sequence.name);
        }
        m_handlerRuns += TakeHandlerRuns();
        ClearHandler();
        // A handler that never met its event played nothing of its shape.
        everyPartMade = !context.partMissed && (sequence.handler == nullptr || m_handlerRuns > 0);
    }
    EndBatch();
    if (!sequence.layered) StartGame(true);
    return everyPartMade;
}

}  // namespace builtin_sweep
