// For tests of game scripts: the runtime as a game load leaves it for compiled code (the built-in groups the
// game calls, drawing included, the game's variable table resolved against them, the global object with the game's
// slots), a save area of its own, the debug console's lines collected, and runtime errors collected rather than
// shown. Scripts run with the global object as self, as initialisation code does.
//
// The built-in variables the game reads that the runner does not have yet are stood in here: the clock, the
// alarms, the platform, the game's id and the working folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "audio/sound_builtins.h"
#include "buffers/buffer_builtins.h"
#include "collision/collision_builtins.h"
#include "core/builtin_function.h"
#include "core/builtin_group.h"
#include "core/builtin_variables.h"
#include "core/code.h"
#include "core/console.h"
#include "core/game_code.h"
#include "core/instance.h"
#include "core/runner_globals.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/raised_errors.h"
#include "core/variable_names.h"
#include "ds/ds_builtins.h"
#include "ds/ds_entry_points.h"
#include "ds/hash_builtins.h"
#include "files/file_builtins.h"
#include "files/testing/temp_sandbox.h"
#include "game/game_variables.h"
#include "graphics/gpu_builtins.h"
#include "graphics/vertex_builtins.h"
#include "particles/particle_builtins.h"
#include "input/gamepad_builtins.h"
#include "input/input_builtins.h"
#include "motion/instance_motion.h"
#include "motion/motion_builtins.h"
#include "motion/path_builtins.h"
#include "services/interaction_builtins.h"
#include "services/platform_builtins.h"
#include "shell/builtins_registration.h"
#include "shell/graphics_group.h"
#include "sprites/sprite_creation_builtins.h"
#include "sprites/sprite_property_builtins.h"
#include "world/event_builtins.h"
#include "world/game_builtins.h"
#include "world/instance_builtins.h"
#include "world/room_builtins.h"
#include "world/world_builtins.h"

namespace game_testing {

// What the stood-in clock variables read: current_time gives Clock and then advances it by ClockStep (a busy
// wait on it ends), the date and time variables give the local time of Date, os_type gives OsType, and
// working_directory gives the runner's working folder. os_device is -1, os_version gives OsVersion and game_id
// GameId.
inline double Clock = 0;
inline double ClockStep = 0;
inline time_t Date = 0;
inline double OsType = 0;
inline double OsVersion = 0;
inline double GameId = 0;

namespace detail {

template <int std::tm::*Field, int Offset>
bool DatePart(CInstance*, int32_t, TaggedValue* out) {
    std::tm local{};
    localtime_r(&Date, &local);
    Value_InitReal(out, local.*Field + Offset);
    return true;
}

// The alarm array of an instance: an index outside 0 to 11 names alarm 0, and a write stores the whole number
// below the value.
inline int32_t AlarmIndex(int32_t arrayIndex) {
    return arrayIndex >= 0 && arrayIndex < INSTANCE_ALARM_COUNT ? arrayIndex : 0;
}

}  // namespace detail

// Adds the stand-ins of built-in variables the runner lacks (after the table is filled).
inline void StandInBuiltinVariables() {
    const struct {
        const char* name;
        BuiltinVariableGetter getter;
        BuiltinVariableSetter setter;
    } standIns[] = {
        {"current_time",
         [](CInstance*, int32_t, TaggedValue* out) {
             Value_InitReal(out, Clock);
             Clock += ClockStep;
             return true;
         },
         nullptr},
        {"alarm",
         [](CInstance* self, int32_t i, TaggedValue* out) {
             Value_InitReal(out, self != nullptr ? self->alarms[detail::AlarmIndex(i)] : -1);
             return true;
         },
         [](CInstance* self, int32_t i, const TaggedValue* value) {
             if (self == nullptr) return false;
             self->alarms[detail::AlarmIndex(i)] = static_cast<int32_t>(std::floor(Value_GetReal(value)));
             return true;
         }},
        {"current_hour", detail::DatePart<&std::tm::tm_hour, 0>, nullptr},
        {"current_minute", detail::DatePart<&std::tm::tm_min, 0>, nullptr},
        {"current_second", detail::DatePart<&std::tm::tm_sec, 0>, nullptr},
        {"current_day", detail::DatePart<&std::tm::tm_mday, 0>, nullptr},
        {"current_month", detail::DatePart<&std::tm::tm_mon, 1>, nullptr},
        {"current_year", detail::DatePart<&std::tm::tm_year, 1900>, nullptr},
        {"os_type",
         [](CInstance*, int32_t, TaggedValue* out) {
             Value_InitReal(out, OsType);
             return true;
         },
         nullptr},
        {"os_device",
         [](CInstance*, int32_t, TaggedValue* out) {
             Value_InitReal(out, -1);
             return true;
         },
         nullptr},
        {"os_version",
         [](CInstance*, int32_t, TaggedValue* out) {
             Value_InitReal(out, OsVersion);
             return true;
         },
         nullptr},
        {"game_id",
         [](CInstance*, int32_t, TaggedValue* out) {
             Value_InitReal(out, GameId);
             return true;
         },
         nullptr},
        {"working_directory",
         [](CInstance*, int32_t, TaggedValue* out) {
             Value_MakeString(out, runner::WorkingDirectory.c_str());
             return true;
         },
         nullptr},
    };
    for (const auto& standIn : standIns) {
        if (BuiltinVariable_Find(standIn.name) < 0) BuiltinVariable_Add(standIn.name, standIn.getter, standIn.setter);
    }
}

// The compiled functions of a headless test game (code record i runs entry i); set before the harness starts.
inline std::span<const CompiledFunction> RunFunctions;

// The link of a headless test game: its functions with the game's variables and built-in slots.
inline void RunLink(CompiledCodeLink* link) {
    StandInBuiltinVariables();
    *link = CompiledCodeLink{nullptr,
                             0,
                             var::kSlotCount,
                             var::kSlotCount,
                             static_cast<int32_t>(RunFunctions.size()),
                             GameVariables(),
                             kzl::BuiltinSlots(),
                             RunFunctions.data(),
                             &ScriptTraceHead};
}

class GameCodeTest : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("string_count", Function_Math_Register);
        core_testing::RegisterOnce("date_get_week", [] { Function_Misc_Register(false); });
        core_testing::RegisterOnce("ds_exists", DataStructureFunctions_Register);
        core_testing::RegisterOnce("file_text_open_append", Function_File_Register);
        core_testing::RegisterOnce("path_add", [] { Function_AddGroup(PathBuiltins()); });
        core_testing::RegisterOnce("path_start", [] { Function_AddGroup(MotionBuiltins()); });
        core_testing::RegisterOnce("instance_exists", [] { Function_AddGroup(InstanceBuiltins(false)); });
        core_testing::RegisterOnce("draw_arrow", RegisterGraphicsFunctions);
        core_testing::RegisterOnce("asset_get_index", [] { Function_AddGroup(RoomBuiltins()); });
        core_testing::RegisterOnce("collision_line", [] { Function_AddGroup(CollisionBuiltins()); });
        core_testing::RegisterOnce("camera_create", Camera_Register);
        core_testing::RegisterOnce("layer_get_id", Room_Layers_Register);
        core_testing::RegisterOnce("gpu_set_fog", [] { Function_AddGroup(GpuStateBuiltins()); });
        core_testing::RegisterOnce("vertex_format_begin", [] { Function_AddGroup(VertexFormatBuiltins()); });
        core_testing::RegisterOnce("vertex_create_buffer", [] { Function_AddGroup(VertexBufferBuiltins()); });
        core_testing::RegisterOnce("@@NewKZLArray@@", [] { Function_AddGroup(ArrayLiteralBuiltins()); });
        core_testing::RegisterOnce("audio_exists", Function_Sound_Register);
        core_testing::RegisterOnce("show_error", [] { Function_AddGroup(InteractionBuiltins()); });
        core_testing::RegisterOnce("os_get_language", [] { Function_AddGroup(PlatformBuiltins()); });
        core_testing::RegisterOnce("sha1_string_utf8", [] { Function_AddGroup(HashBuiltins()); });
        core_testing::RegisterOnce("buffer_create", [] { Function_AddGroup(BufferHandleBuiltins()); });
        core_testing::RegisterOnce("sprite_exists", [] { Function_AddGroup(SpritePropertyBuiltins(true)); });
        core_testing::RegisterOnce("sprite_delete", [] { Function_AddGroup(SpriteCreationBuiltins(800)); });
        core_testing::RegisterOnce("object_get_parent", [] { Function_AddGroup(ObjectBuiltins()); });
        core_testing::RegisterOnce("event_inherited", [] { Function_AddGroup(EventBuiltins()); });
        core_testing::RegisterOnce("gamepad_is_connected", Gamepad_Register);
        core_testing::RegisterOnce("keyboard_get_numlock", [] { Function_AddGroup(SystemInputBuiltins()); });
        core_testing::RegisterOnce("room_goto", [] { Function_AddGroup(GameBuiltins()); });
        core_testing::RegisterOnce("script_execute", [] { Function_AddGroup(ScriptBuiltins()); });
        core_testing::RegisterOnce("sound_exists", [] { Function_AddGroup(SoundResourceBuiltins()); });
        core_testing::RegisterOnce("part_system_create", [] { Function_AddGroup(ParticleBuiltins()); });
        BuiltinVariables_Init();
        StandInBuiltinVariables();
        m_link = CompiledCodeLink{
            nullptr,         0, var::kSlotCount, var::kSlotCount, 0, GameVariables(), kzl::BuiltinSlots(), nullptr,
            &ScriptTraceHead};
        Code_SetCompiledLink(&m_link);
        Code_RegisterLinkVariables(false);
        m_savedGlobal = GlobalObject;
        GlobalObject = ZARaziduRira_Alloc(var::kSlotCount, VALUE_UNDEFINED, true);
        std::string error;
        ASSERT_TRUE(Code_ResolveLink(&error)) << error;
        // The game shell's defaults: information and above written, no log file, both counters at 0.
        Global(var::MsgLog) = 2;
        Global(var::LogOnFile) = 0;
        Global(var::RoomHeartBeat) = 0;
        Global(var::HeartBeat) = 0;
        Global(var::CfgStatStartTime) = 0;
        Lines().clear();
        Console_SetLinkHook([](const char* text) { Lines().emplace_back(text); });
        Clock = 0;
        ClockStep = 0;
        Date = 0;
        OsType = 0;
        OsVersion = 0;
        GameId = 0;
        DataStructures_FreeAll();
    }
    // The registrars of the built-in variable table go too, whoever set them: the next test's table holds only what
    // its own fixture asks for, so the stood-in clock answers there whatever ran before.
    void TearDown() override {
        DataStructures_FreeAll();
        Console_SetLinkHook(nullptr);
        ZARaziduRira_Release(GlobalObject, false);
        GlobalObject = m_savedGlobal;
        Code_Free();
        BuiltinVariables_Free();
        BuiltinVariables_SetGroups({});
    }

    // The self of the scripts run here.
    static CInstance* Self() { return reinterpret_cast<CInstance*>(GlobalObject); }

    // Runs a compiled script as game code calls it, with the global object or an instance as self.
    template <typename... A>
    kzl::Value Run(CompiledScript script, const A&... args) {
        return RunAs(Self(), script, args...);
    }
    template <typename... A>
    kzl::Value RunAs(CInstance* self, CompiledScript script, const A&... args) {
        kzl::Scope s(self, self, "test");
        return kzl::CallScript(s, script, args...);
    }

    // A global variable of the game.
    kzl::Slot Global(var::Slot slot) { return kzl::Slot(GlobalObject, slot); }

    // Each console output so far, line end included.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Whether a console line so far holds the text (a runtime error that is not fatal is reported there only).
    static bool Printed(const std::string& text) {
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The messages of the log lines written so far (what follows " - ").
    static std::vector<std::string> Logged() {
        std::vector<std::string> messages;
        for (const std::string& line : Lines()) messages.push_back(line.substr(line.find(" - ") + 3));
        return messages;
    }

    TempSandbox sandbox;
    RaisedErrors errors;

private:
    CompiledCodeLink m_link{};
    ZARaziduRira* m_savedGlobal = nullptr;
};

// The text of a value (empty for any kind but string).
inline std::string Text(const kzl::Value& v) { return v.Text() != nullptr ? v.Text() : ""; }

// A new array of the numbers, and the numbers of an array's first row.
inline kzl::Value Array(const std::vector<double>& numbers) {
    kzl::Value array;
    for (size_t i = 0; i < numbers.size(); ++i) kzl::SetElement(array, static_cast<int32_t>(i), numbers[i]);
    return array;
}
inline std::vector<double> Numbers(const kzl::Value& array) {
    std::vector<double> numbers;
    const TaggedValue* v = array.Raw();
    if (v->kind != VALUE_ARRAY || v->arr == nullptr || v->arr->rowCount == 0) return numbers;
    for (int32_t j = 0; j < v->arr->rows[0].length; ++j) numbers.push_back(Value_GetReal(&v->arr->rows[0].cells[j]));
    return numbers;
}

// A new list holding the values, and the items of a list.
inline kzl::Value List(std::initializer_list<core_testing::Arg> items) {
    core_testing::Result list = core_testing::Call("ds_list_create");
    for (const core_testing::Arg& item : items) core_testing::Call("ds_list_add", {core_testing::Arg(list.v), item});
    return kzl::Value(&list.v);
}
inline std::vector<kzl::Value> Items(const kzl::Value& list) {
    std::vector<kzl::Value> items;
    const double size = core_testing::Call("ds_list_size", {core_testing::Arg(*list.Raw())}).v.real;
    for (int i = 0; i < size; ++i) {
        const core_testing::Result item = core_testing::Call("ds_list_find_value", {core_testing::Arg(*list.Raw()), i});
        items.emplace_back(&item.v);
    }
    return items;
}

}  // namespace game_testing
