#include "builtin_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <sstream>

#include "core/builtin_function.h"
#include "core/instance_id_map.h"
#include "core/runner_globals.h"
#include "core/shared_string.h"
#include "fuzz_game.h"
#include "shell/frame_loop.h"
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
    {"sleep", "waits for as long as it is asked"},
    {"action_sleep", "waits for as long as it is asked"},
};

// The built-ins whose prescribed cost grows with a distance: a goal or a reach far away is avoided at these
// argument positions.
struct FarReach {
    const char* name;
    int32_t positions[2];
};
const FarReach kFarReach[] = {
    {"mp_linear_path", {1, 2}},        {"mp_potential_path", {1, 2}},        {"mp_linear_path_object", {1, 2}},
    {"mp_potential_path_object", {1, 2}}, {"move_contact_all", {1, 1}},
};
constexpr double kFarestReach = 1e6;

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
    {"ds_list_set", {1, 1}},    {"ds_list_set_pre", {1, 1}}, {"buffer_load_async", {2, 2}},
};
constexpr double kOrdinarySize = 1 << 20;
constexpr double kLargestBlock = 2147483647.0;

// A call with the game's instances as self and other; the result is released.
double Invoke(const char* name, std::initializer_list<double> args, CInstance* self = nullptr) {
    int32_t index = -1;
    if (!Function_Find(name, index)) return -1;
    std::vector<TaggedValue> values(args.size());
    std::vector<TaggedValue*> pointers;
    size_t i = 0;
    for (double a : args) {
        Value_InitReal(&values[i], a);
        pointers.push_back(&values[i++]);
    }
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(self, self, result, static_cast<int>(pointers.size()), index, pointers.data());
    const double answer = result.kind == VALUE_REAL ? result.real : -1;
    Value_Release(&result);
    runner::ErrorRaised = false;
    return answer;
}

double InvokeText(const char* name, const char* text, double second) {
    int32_t index = -1;
    if (!Function_Find(name, index)) return -1;
    TaggedValue values[2];
    Value_InitUndefined(&values[0]);
    Value_MakeString(&values[0], text);
    Value_InitReal(&values[1], second);
    TaggedValue* pointers[] = {&values[0], &values[1]};
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(nullptr, nullptr, result, 2, index, pointers);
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
};

// A kind of handle: how one is made and freed, and the built-ins (by name prefix) that take one first.
struct HandleKind {
    const char* name;
    std::vector<const char*> prefixes;
    std::function<double(Helpers&)> make;
    std::function<void(Helpers&, double)> free;
};

double MakeInstance(Helpers&) { return Invoke("instance_create", {8, 8, 0}); }

double MakeJointInstances(Helpers& h) {
    const double fixture = Invoke("physics_fixture_create", {});
    Invoke("physics_fixture_set_box_shape", {fixture, 4, 4});
    const double a = MakeInstance(h);
    const double b = MakeInstance(h);
    Invoke("physics_fixture_bind", {fixture, a});
    Invoke("physics_fixture_bind", {fixture, b});
    Invoke("physics_fixture_delete", {fixture});
    return Invoke("physics_joint_distance_create", {a, b, 8, 8, 12, 12, 0});
}

const std::vector<HandleKind>& Kinds() {
    static const std::vector<HandleKind> kinds = {
        {"list", {"ds_list_"}, [](Helpers&) { return Invoke("ds_list_create", {}); },
         [](Helpers&, double h) { Invoke("ds_list_destroy", {h}); }},
        {"map", {"ds_map_"}, [](Helpers&) { return Invoke("ds_map_create", {}); },
         [](Helpers&, double h) { Invoke("ds_map_destroy", {h}); }},
        {"grid", {"ds_grid_"}, [](Helpers&) { return Invoke("ds_grid_create", {4, 4}); },
         [](Helpers&, double h) { Invoke("ds_grid_destroy", {h}); }},
        {"stack", {"ds_stack_"}, [](Helpers&) { return Invoke("ds_stack_create", {}); },
         [](Helpers&, double h) { Invoke("ds_stack_destroy", {h}); }},
        {"queue", {"ds_queue_"}, [](Helpers&) { return Invoke("ds_queue_create", {}); },
         [](Helpers&, double h) { Invoke("ds_queue_destroy", {h}); }},
        {"priority queue", {"ds_priority_"}, [](Helpers&) { return Invoke("ds_priority_create", {}); },
         [](Helpers&, double h) { Invoke("ds_priority_destroy", {h}); }},
        {"buffer", {"buffer_"}, [](Helpers&) { return Invoke("buffer_create", {256, 1, 1}); },
         [](Helpers&, double h) { Invoke("buffer_delete", {h}); }},
        {"surface", {"surface_", "draw_surface"}, [](Helpers&) { return Invoke("surface_create", {16, 16}); },
         [](Helpers&, double h) { Invoke("surface_free", {h}); }},
        {"sprite", {"sprite_", "draw_sprite", "skeleton_"},
         [](Helpers& k) { return Invoke("sprite_create_from_surface", {k.surface, 0, 0, 16, 16, 0, 0, 0, 0}); },
         [](Helpers&, double h) { Invoke("sprite_delete", {h}); }},
        {"background", {"background_", "draw_background"},
         [](Helpers&) { return Invoke("background_create_color", {16, 16, 255}); },
         [](Helpers&, double h) { Invoke("background_delete", {h}); }},
        {"font", {"font_"}, [](Helpers& k) { return Invoke("font_add_sprite", {k.sprite, 32, 0, 0}); },
         [](Helpers&, double h) { Invoke("font_delete", {h}); }},
        {"path", {"path_", "mp_"},
         [](Helpers&) {
             const double path = Invoke("path_add", {});
             Invoke("path_add_point", {path, 0, 0, 100});
             Invoke("path_add_point", {path, 32, 16, 100});
             return path;
         },
         [](Helpers&, double h) { Invoke("path_delete", {h}); }},
        {"timeline", {"timeline_"}, [](Helpers&) { return Invoke("timeline_add", {}); },
         [](Helpers&, double h) { Invoke("timeline_delete", {h}); }},
        {"instance", {"instance_", "physics_fixture_bind"}, MakeInstance,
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
         [](Helpers&, double h) { Invoke("audio_emitter_free", {h}); }},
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
         [](Helpers&, double h) { Invoke("vertex_delete_buffer", {h}); }},
        {"particle system", {"part_system_", "part_particles_", "part_emitter_"},
         [](Helpers&) { return Invoke("part_system_create", {}); },
         [](Helpers&, double h) { Invoke("part_system_destroy", {h}); }},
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
        {"camera", {"camera_", "view_set_camera"}, [](Helpers&) { return Invoke("camera_create", {}); },
         [](Helpers&, double h) { Invoke("camera_destroy", {h}); }},
        {"layer", {"layer_"}, [](Helpers&) { return Invoke("layer_create", {50}); },
         [](Helpers&, double h) { Invoke("layer_destroy", {h}); }},
        {"layer sprite", {"layer_sprite_"}, [](Helpers& k) { return Invoke("layer_sprite_create", {k.layer, 0, 0, k.sprite}); },
         [](Helpers&, double h) { Invoke("layer_sprite_destroy", {h}); }},
        {"text file", {"file_text_"}, [](Helpers&) { return InvokeText("file_text_open_write", "sweep.txt", 0); },
         [](Helpers&, double h) { Invoke("file_text_close", {h}); }},
        {"binary file", {"file_bin_"}, [](Helpers&) { return InvokeText("file_bin_open", "sweep.bin", 2); },
         [](Helpers&, double h) { Invoke("file_bin_close", {h}); }},
        {"motion grid", {"mp_grid_"}, [](Helpers&) { return Invoke("mp_grid_create", {0, 0, 8, 8, 16, 16}); },
         [](Helpers&, double h) { Invoke("mp_grid_destroy", {h}); }},
    };
    return kinds;
}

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

}  // namespace

const std::vector<LeftOut>& LeftOutBuiltins() { return kLeftOut; }

Sweep::Sweep() {
    StartGame();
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
    }
    m_calls.values = m_fixedNames;
    for (const HandleKind& kind : Kinds()) {
        m_calls.values.push_back(std::string("live ") + kind.name);
        m_calls.values.push_back(std::string("destroyed ") + kind.name);
    }
    m_calls.firstCall.push_back(0);
    for (int32_t count : m_calls.argumentCounts) {
        m_calls.firstCall.push_back(m_calls.firstCall.back() + (count == 0 ? 1 : int64_t{count} * PaletteSize()));
    }
}

Sweep::~Sweep() {
    for (TaggedValue& v : m_fixedValues) Value_Release(&v);
}

void Sweep::StartGame() {
    for (TaggedValue& v : m_fixedValues) Value_Release(&v);
    m_fixedValues.clear();
    m_game.reset();
    m_game = std::make_unique<RunnerHarness>(fuzz::SmallGame(), fuzz::SmallGameLink);
    m_game->RunFrames(1);
    runner::CatchingErrors = true;
    frameLimitEnabled = false;
    MakeFixedValues(m_fixedValues, m_fixedNames);
    // Joints need the room's physics world.
    Invoke("physics_world_create", {0.1});
    runner::ErrorRaised = false;
}

int32_t Sweep::TableSize() const { return Function_Count(); }

CallSite CallTable::Site(int64_t call) const {
    const auto next = std::upper_bound(firstCall.begin(), firstCall.end() - 1, call);
    CallSite site;
    site.builtin = static_cast<int32_t>(next - firstCall.begin() - 1);
    const size_t b = static_cast<size_t>(site.builtin);
    if (argumentCounts[b] == 0) return site;
    const int64_t within = call - firstCall[b];
    const int64_t palette = static_cast<int64_t>(values.size());
    site.position = static_cast<int32_t>(within / palette);
    site.value = static_cast<int32_t>(within % palette);
    return site;
}

std::string CallTable::Describe(const CallSite& site) const {
    std::string text = builtins[static_cast<size_t>(site.builtin)];
    if (site.position < 0) return text + ", no arguments";
    return text + ", argument " + std::to_string(site.position) + " = " + values[static_cast<size_t>(site.value)];
}

std::string CallTable::Text() const {
    std::ostringstream text;
    text << builtins.size() << ' ' << values.size() << '\n';
    for (size_t b = 0; b < builtins.size(); ++b) text << builtins[b] << ' ' << argumentCounts[b] << '\n';
    for (const std::string& value : values) text << value << '\n';
    return text.str();
}

CallTable CallTable::FromText(const std::string& text) {
    std::istringstream in(text);
    CallTable table;
    size_t builtinCount = 0;
    size_t valueCount = 0;
    in >> builtinCount >> valueCount;
    table.firstCall.push_back(0);
    for (size_t b = 0; b < builtinCount && in; ++b) {
        int32_t count = 0;
        in >> table.builtins.emplace_back() >> count;
        table.argumentCounts.push_back(count);
        table.firstCall.push_back(table.firstCall.back() + (count == 0 ? 1 : int64_t{count} * int64_t(valueCount)));
    }
    in.ignore();
    std::string value;
    while (table.values.size() < valueCount && std::getline(in, value)) table.values.push_back(value);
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
    h.layer = Invoke("layer_create", {60});
    m_self = Instance_FindById(static_cast<int32_t>(MakeInstance(h)));
    m_other = Instance_FindById(static_cast<int32_t>(MakeInstance(h)));
    m_live.clear();
    for (const HandleKind& kind : Kinds()) {
        const double live = kind.make(h);
        const double destroyed = kind.make(h);
        kind.free(h, destroyed);
        Value_InitReal(&m_handleValues.emplace_back(), live);
        Value_InitReal(&m_handleValues.emplace_back(), destroyed);
        m_live.push_back(static_cast<int32_t>(live));
    }
    runner::ErrorRaised = false;
}

void Sweep::FreeHandles() {
    Helpers& h = g_helpers;
    const std::vector<HandleKind>& kinds = Kinds();
    // The handles that hold others go first.
    for (size_t i = kinds.size(); i-- > 0;) kinds[i].free(h, m_live[i]);
    Invoke("layer_destroy", {h.layer});
    Invoke("part_system_destroy", {h.system});
    Invoke("sprite_delete", {h.sprite});
    Invoke("surface_free", {h.surface});
    Invoke("buffer_delete", {h.soundBuffer});
    Invoke("instance_destroy", {}, m_self);
    Invoke("instance_destroy", {}, m_other);
    for (TaggedValue& v : m_handleValues) Value_Release(&v);
    m_handleValues.clear();
    m_self = m_other = nullptr;
    runner::ErrorRaised = false;
}

void Sweep::BeginBatch() { MakeHandles(); }

void Sweep::EndBatch() {
    FreeHandles();
    m_game->RunFrames(1);
    runner::ErrorRaised = false;
    // A fatal error ends the game, as the runner does on one: the next batch meets a new game.
    if (!run::gameRunning) {
        ++m_gameStarts;
        StartGame();
    }
}

void Sweep::PlausibleArguments(int32_t builtin, int32_t count, std::vector<TaggedValue>& args) const {
    args.resize(static_cast<size_t>(count));
    for (TaggedValue& a : args) Value_InitReal(&a, 1);
    if (count == 0) return;
    const std::string_view name = m_calls.builtins[static_cast<size_t>(builtin)];
    const std::vector<HandleKind>& kinds = Kinds();
    for (size_t k = 0; k < kinds.size(); ++k) {
        for (const char* prefix : kinds[k].prefixes) {
            if (name.starts_with(prefix)) Value_InitReal(&args[0], m_live[k]);
        }
    }
}

bool Sweep::Avoided(const CallSite& site) const {
    if (site.position < 0) return false;
    const size_t fixed = m_fixedValues.size();
    const size_t index = static_cast<size_t>(site.value);
    const TaggedValue& value = index < fixed ? m_fixedValues[index] : m_handleValues[index - fixed];
    if (value.kind != VALUE_REAL) return false;
    const double v = value.real;
    const std::string_view name = m_calls.builtins[static_cast<size_t>(site.builtin)];
    const auto at = [&](const char* builtin, const int32_t (&positions)[2]) {
        return name == builtin && (site.position == positions[0] || site.position == positions[1]);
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
    return false;
}

bool Sweep::Call(const CallSite& site) {
    if (Avoided(site)) return false;
    const int32_t count = m_calls.argumentCounts[static_cast<size_t>(site.builtin)];
    std::vector<TaggedValue> args;
    PlausibleArguments(site.builtin, count, args);
    if (site.position >= 0) {
        const size_t fixed = m_fixedValues.size();
        const size_t v = static_cast<size_t>(site.value);
        args[static_cast<size_t>(site.position)] = v < fixed ? m_fixedValues[v] : m_handleValues[v - fixed];
    }
    std::vector<TaggedValue*> pointers;
    for (TaggedValue& a : args) pointers.push_back(&a);
    TaggedValue result;
    Value_InitUndefined(&result);
    Builtin_CallByIndex(m_self, m_other, result, count, m_builtins[static_cast<size_t>(site.builtin)],
                        pointers.data());
    Value_Release(&result);
    runner::ErrorRaised = false;
    return true;
}

}  // namespace builtin_sweep
