// For tests of the data structures: calling a built-in by name through the built-in table, with arguments and
// results that release what they hold.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/builtin_function.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/test_values.h"
#include "ds/ds_builtins.h"
#include "ds/ds_common.h"
#include "ds/ds_entry_points.h"

namespace ds_testing {

// The holders of the core's tests, copying and releasing as the data structures do (nesting marks kept).
using Arg = core_testing::ArgHolder<DsValue_Copy, DsValue_Release>;
using Result = core_testing::ResultHolder<DsValue_Copy, DsValue_Release>;

inline void EnsureRegistered() { core_testing::RegisterOnce("ds_exists", DataStructureFunctions_Register); }

// Calls the named built-in as compiled code would; the result is the caller's.
inline Result Call(const char* name, std::initializer_list<Arg> args = {}) {
    EnsureRegistered();
    return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
}

// Calls a built-in of another group that works with data structures, registering that group (known by one of its
// members) on first use.
inline Result CallInGroup(const char* member, void (*registerGroup)(), const char* name,
                          std::initializer_list<Arg> args) {
    core_testing::RegisterOnce(member, registerGroup);
    return Call(name, args);
}

inline double Real(const Result& h) {
    EXPECT_EQ(h.v.kind, VALUE_REAL);
    return h.v.kind == VALUE_REAL ? h.v.real : -999.0;
}

inline std::string Text(const Result& h) {
    const char* text = Value_GetStringText(&h.v);
    return text != nullptr ? text : "";
}

// The handle or number a built-in answered.
inline int Number(const Result& r) { return static_cast<int>(Real(r)); }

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
