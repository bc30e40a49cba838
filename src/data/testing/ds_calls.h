// For tests of the data structures: calling a built-in by name through the built-in table, with arguments that
// release what they hold.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/testing/test_values.h"
#include "data/ds_builtins.h"
#include "data/ds_common.h"
#include "data/ds_entry_points.h"

namespace ds_testing {

// One argument: a number, a text or a copy of any value.
struct Arg {
    TaggedValue v;
    Arg(double x) { Value_InitReal(&v, x); }
    Arg(int x) { Value_InitReal(&v, x); }
    Arg(const char* text) {
        Value_InitUndefined(&v);
        Value_MakeString(&v, text);
    }
    Arg(const TaggedValue& value) { DsValue_Copy(&v, &value); }
    Arg(const Arg& other) { DsValue_Copy(&v, &other.v); }
    Arg& operator=(const Arg&) = delete;
    ~Arg() { DsValue_Release(&v); }
};

// A built-in's result, released at the end of its scope; copies copy the value.
struct Result {
    TaggedValue v;
    Result() { Value_InitUndefined(&v); }
    Result(const Result& other) { DsValue_Copy(&v, &other.v); }
    Result& operator=(const Result& other) {
        if (this != &other) {
            DsValue_Release(&v);
            DsValue_Copy(&v, &other.v);
        }
        return *this;
    }
    ~Result() { DsValue_Release(&v); }
};

inline void EnsureRegistered() {
    int32_t id;
    if (!Function_Find("ds_exists", id)) DataStructureFunctions_Register();
}

// Calls the named built-in as compiled code would; the result is the caller's.
inline Result Call(const char* name, std::initializer_list<Arg> args = {}) {
    EnsureRegistered();
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, id)) << name;
    std::vector<TaggedValue*> pointers;
    for (const Arg& a : args) pointers.push_back(const_cast<TaggedValue*>(&a.v));
    Result result;
    Builtin_CallByIndex(nullptr, nullptr, result.v, static_cast<int>(pointers.size()), id, pointers.data());
    return result;
}

inline double Real(const Result& h) {
    EXPECT_EQ(h.v.kind, VALUE_REAL);
    return h.v.kind == VALUE_REAL ? h.v.real : -999.0;
}

inline std::string Text(const Result& h) {
    const char* text = Value_GetStringText(&h.v);
    return text != nullptr ? text : "";
}

inline bool IsUndefined(const Result& h) { return h.v.kind == VALUE_UNDEFINED; }

// The text of the last error report, which is then forgotten ("" when none was made).
inline std::string TakeLastReport() {
    std::string text = Error_LastText != nullptr && Error_LastText->text != nullptr ? Error_LastText->text : "";
    SharedString_Unref(Error_LastText);
    Error_LastText = nullptr;
    return text;
}

// True when the last error report was the handle error of the built-ins.
inline bool ReportedMissing() {
    return TakeLastReport().find("Data structure with index does not exist.") != std::string::npos;
}

}  // namespace ds_testing
