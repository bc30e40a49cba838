// For tests of the core's built-ins: calling a built-in by name through the built-in table as compiled code does,
// with arguments and results that release what they hold.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/builtin_group.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "core/value_array.h"

namespace core_testing {

// One argument: a number, a text or a copy of any value.
struct Arg {
    TaggedValue v;
    Arg(double x) { Value_InitReal(&v, x); }
    Arg(int x) { Value_InitReal(&v, x); }
    Arg(const char* text) {
        Value_InitUndefined(&v);
        Value_MakeString(&v, text);
    }
    Arg(const TaggedValue& value) { Value_Copy(&v, &value); }
    Arg(const Arg& other) { Value_Copy(&v, &other.v); }
    Arg& operator=(const Arg&) = delete;
    ~Arg() { Value_Release(&v); }
};

// A built-in's result, released at the end of its scope.
struct Result {
    TaggedValue v;
    Result() { Value_InitUndefined(&v); }
    Result(const Result& other) { Value_Copy(&v, &other.v); }
    Result& operator=(const Result&) = delete;
    ~Result() { Value_Release(&v); }
};

// Both core groups, registered once per test program (the external calls included).
inline void EnsureRegistered() {
    int32_t id;
    if (!Function_Find("string_count", id)) Function_Math_Register();
    if (!Function_Find("date_get_week", id)) Function_Misc_Register(false);
}

inline int32_t Id(const char* name) {
    EnsureRegistered();
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, id)) << name;
    return id;
}

// Calls the named built-in with the argument values given; self is the calling instance.
inline Result CallValues(const char* name, std::vector<TaggedValue*> args, CInstance* self = nullptr) {
    const int32_t id = Id(name);
    Result result;
    if (id >= 0) Builtin_CallByIndex(self, self, result.v, static_cast<int>(args.size()), id, args.data());
    return result;
}

inline Result Call(const char* name, std::initializer_list<Arg> args = {}, CInstance* self = nullptr) {
    std::vector<TaggedValue*> pointers;
    for (const Arg& a : args) pointers.push_back(const_cast<TaggedValue*>(&a.v));
    return CallValues(name, pointers, self);
}

// The real a built-in answers (NaN, with a failure, for any other kind).
inline double Real(const char* name, std::initializer_list<Arg> args = {}) {
    Result r = Call(name, args);
    EXPECT_EQ(r.v.kind, VALUE_REAL) << name;
    return r.v.kind == VALUE_REAL ? r.v.real : std::numeric_limits<double>::quiet_NaN();
}

// The text a built-in answers (with a failure for any other kind).
inline std::string Text(const char* name, std::initializer_list<Arg> args = {}) {
    Result r = Call(name, args);
    EXPECT_EQ(r.v.kind, VALUE_STRING) << name;
    const char* text = Value_GetStringText(&r.v);
    return text != nullptr ? text : "";
}

// Cell j of row i of an array value; null when there is none.
inline const TaggedValue* Cell(const TaggedValue& array, int32_t i, int32_t j) {
    if (array.kind != VALUE_ARRAY || array.arr == nullptr || i < 0 || i >= array.arr->rowCount) return nullptr;
    const ValueArrayRow& row = array.arr->rows[i];
    return j >= 0 && j < row.length ? &row.cells[j] : nullptr;
}

}  // namespace core_testing
