// For tests of the sound group: its built-ins called by name as compiled code calls them, with the group and the
// resource group's sound members registered once per test program.
#pragma once

#include <initializer_list>
#include <limits>
#include <string>

#include "audio/sound_builtins.h"
#include "core/testing/builtin_calls.h"

namespace audio_testing {

using core_testing::Arg;
using core_testing::Result;

inline Result SoundCall(const char* name, std::initializer_list<Arg> args = {}) {
    core_testing::RegisterOnce("audio_exists", Function_Sound_Register);
    core_testing::RegisterOnce("sound_add", [] { Function_AddGroup(SoundResourceBuiltins()); });
    return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
}

// The real a built-in answers (NaN, with a failure, for any other kind).
inline double SoundReal(const char* name, std::initializer_list<Arg> args = {}) {
    const Result r = SoundCall(name, args);
    EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
    return r.v.kind == VALUE_REAL ? r.v.real : std::numeric_limits<double>::quiet_NaN();
}

inline std::string SoundText(const char* name, std::initializer_list<Arg> args = {}) {
    const Result r = SoundCall(name, args);
    const char* text = Value_GetStringText(&r.v);
    EXPECT_NE(text, nullptr) << name;
    return text != nullptr ? text : "";
}

}  // namespace audio_testing
