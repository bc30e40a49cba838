// For tests of the core's built-ins: calling a built-in by name through the built-in table as compiled code does,
// with arguments and results that release what they hold.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/builtin_function.h"
#include "core/builtin_group.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "core/value_array.h"
#include "shell/builtins_registration.h"

namespace core_testing {

// How an argument or result holder copies and releases its value. The holders of these tests use the value model's
// own calls; tests of other groups may hand in theirs (the data structures keep the nesting marks of their values).
using CopyValue = void (*)(TaggedValue*, const TaggedValue*);
using ReleaseValue = void (*)(TaggedValue*);

// One argument: a number, a text or a copy of any value.
template <CopyValue Copy, ReleaseValue Release>
struct ArgHolder {
    TaggedValue v;
    ArgHolder(double x) { Value_InitReal(&v, x); }
    ArgHolder(int x) { Value_InitReal(&v, x); }
    ArgHolder(const char* text) {
        Value_InitUndefined(&v);
        Value_MakeString(&v, text);
    }
    ArgHolder(const TaggedValue& value) { Copy(&v, &value); }
    ArgHolder(const ArgHolder& other) { Copy(&v, &other.v); }
    ArgHolder& operator=(const ArgHolder&) = delete;
    ~ArgHolder() { Release(&v); }
};

// A built-in's result, released at the end of its scope; copies copy the value.
template <CopyValue Copy, ReleaseValue Release>
struct ResultHolder {
    TaggedValue v;
    ResultHolder() { Value_InitUndefined(&v); }
    ResultHolder(const ResultHolder& other) { Copy(&v, &other.v); }
    ResultHolder& operator=(const ResultHolder& other) {
        if (this != &other) {
            Release(&v);
            Copy(&v, &other.v);
        }
        return *this;
    }
    ~ResultHolder() { Release(&v); }
};

using Arg = ArgHolder<Value_Copy, Value_Release>;
using Result = ResultHolder<Value_Copy, Value_Release>;

// Registers a group of built-ins unless the named member of it is in the table already.
inline void RegisterOnce(const char* member, void (*registerGroup)()) {
    int32_t id;
    if (!Function_Find(member, id)) registerGroup();
}

// Calls the named built-in as compiled code does, with the argument values given; self is the calling instance.
// A name missing from the table is a failure and leaves the result undefined.
template <class ResultType>
ResultType CallByName(const char* name, std::vector<TaggedValue*> args, CInstance* self = nullptr) {
    int32_t id = -1;
    EXPECT_TRUE(Function_Find(name, id)) << name;
    ResultType result;
    if (id >= 0) Builtin_CallByIndex(self, self, result.v, static_cast<int>(args.size()), id, args.data());
    return result;
}

// The values the arguments hold, in order, as a built-in takes them (from a list, or a table's vector of them).
template <class Args>
std::vector<TaggedValue*> ValuesIn(const Args& args) {
    std::vector<TaggedValue*> pointers;
    for (const auto& a : args) pointers.push_back(const_cast<TaggedValue*>(&a.v));
    return pointers;
}
template <class ArgType>
std::vector<TaggedValue*> ValuesOf(std::initializer_list<ArgType> args) {
    return ValuesIn(args);
}
template <class ArgType>
std::vector<TaggedValue*> ValuesOf(const std::vector<ArgType>& args) {
    return ValuesIn(args);
}

// Both core groups, registered once per test program (the external calls included).
inline void EnsureRegistered() {
    RegisterOnce("string_count", Function_Math_Register);
    RegisterOnce("date_get_week", [] { Function_Misc_Register(false); });
}

// Calls the named built-in of the core groups with the argument values given; self is the calling instance.
inline Result CallValues(const char* name, std::vector<TaggedValue*> args, CInstance* self = nullptr) {
    EnsureRegistered();
    return CallByName<Result>(name, std::move(args), self);
}

inline Result Call(const char* name, std::initializer_list<Arg> args = {}, CInstance* self = nullptr) {
    return CallValues(name, ValuesOf(args), self);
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
