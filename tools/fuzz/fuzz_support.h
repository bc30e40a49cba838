// What the fuzz targets share: a headless runtime whose runtime errors only mark themselves (an input that makes
// a built-in complain is an answer, not a finding), every built-in registered, calls by name, and a sandbox of game
// and save folders for the readers that take files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/runner_globals.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "files/testing/temp_sandbox.h"
#include "shell/builtins_registration.h"

namespace fuzz {

// Once per process: headless, errors caught, the built-in table filled.
inline void Prepare() {
    static const bool prepared = [] {
        runner::Headless = true;
        runner::CatchingErrors = true;
        Builtins_RegisterAll();
        return true;
    }();
    (void)prepared;
    runner::ErrorRaised = false;
}

// An argument or result that releases what it holds.
struct Value {
    TaggedValue v;
    Value() { Value_InitUndefined(&v); }
    Value(double x) { Value_InitReal(&v, x); }
    Value(int x) { Value_InitReal(&v, x); }
    Value(const char* text) {
        Value_InitUndefined(&v);
        Value_MakeString(&v, text);
    }
    Value(const std::string& text) : Value(text.c_str()) {}
    Value(const Value& other) { Value_Copy(&v, &other.v); }
    Value& operator=(const Value&) = delete;
    ~Value() { Value_Release(&v); }

    double Real() const { return v.kind == VALUE_REAL ? v.real : -1.0; }
    int Handle() const { return static_cast<int>(Real()); }
};

// Calls a built-in by name as compiled code does; a name that is not registered answers undefined.
inline Value Call(const char* name, std::initializer_list<Value> args = {}) {
    std::vector<TaggedValue*> values;
    for (const Value& a : args) values.push_back(const_cast<TaggedValue*>(&a.v));
    Value result;
    int32_t id = -1;
    if (Function_Find(name, id)) {
        Builtin_CallByIndex(nullptr, nullptr, result.v, static_cast<int>(values.size()), id, values.data());
    }
    runner::ErrorRaised = false;
    return result;
}

inline std::string Text(const uint8_t* bytes, size_t size) {
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

// The sandbox lives for the whole run (each input overwrites its files): made once, so that a run does not spend
// its time making and deleting folders, and removed when the run ends.
inline TempSandbox& Sandbox() {
    static TempSandbox sandbox;
    return sandbox;
}

inline void PutFile(const std::string& path, const uint8_t* bytes, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes),
                                                                  static_cast<std::streamsize>(size));
}

}  // namespace fuzz
