// Kind tests, typeof and the conversion built-ins.
#include <array>

#include "core/builtin_group.h"
#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "core/shared_string.h"
#include "core/utf8.h"
#include "core/value_conversion.h"

namespace {

// The whole kind word is compared, so a kind with flag bits above the low 24 is no match. The answer is a real.
template <uint32_t Kind>
void KindTest(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Each Kind gets its own instance of this template, so the table below can list it as an
    // ordinary function.
    Value_InitReal(&result, args[0].kind == Kind ? 1.0 : 0.0);
}

// The argument as a number, or 0 when it is none: a failed conversion raises nothing.
double ProbeReal(TaggedValue* args) {
    // Both flags are saved because the conversion runs with CatchingErrors forced on and may
    // change ErrorRaised. Putting them back afterwards keeps a probe from disturbing a caller that
    // is itself catching errors.
    const bool catching = runner::CatchingErrors;
    const bool raised = runner::ErrorRaised;
    runner::CatchingErrors = true;
    const double x = QBGR(args, 0);
    runner::CatchingErrors = catching;
    runner::ErrorRaised = raised;
    return x;
}

void is_nan(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // A text such as "abc" or an undefined value probes as 0, which is neither NaN nor infinite,
    // so the answer is 0.0.
    Value_InitReal(&result, Real_IsNaN(ProbeReal(args)) ? 1.0 : 0.0);
}

void is_infinity(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, Real_IsInfinite(ProbeReal(args)) ? 1.0 : 0.0);
}

void typeof_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_SetString(&result, Value_KindName(&args[0]));
}

void real(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // A real is passed on as it is; other kinds go through Value_GetReal, which raises an error
    // for a text that is no number.
    Value_InitReal(&result, args[0].kind == VALUE_REAL ? args[0].real : Value_GetReal(&args[0]));
}

// The underscore is needed because bool is a C++ keyword; the table registers the plain name.
void bool_(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitBool(&result, Value_GetBool(&args[0]));
}

void int64(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitInt64(&result, Value_GetInt64(&args[0]));
}

void ptr(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // The address is read before the result is released, and the fields are written only after
    // that, so the release still sees the old kind and payload.
    const intptr_t address = Value_GetPointer(&args[0]);
    Value_Release(&result);
    result.ptr = reinterpret_cast<void*>(address);
    result.flags = 0;
    result.kind = VALUE_PTR;
}

void string(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // String_Format returns a new block owned by this function, so it is freed once the result has
    // been set from it.
    char* text = String_Format(&args[0]);
    Value_SetString(&result, text);
    MemoryManager::Free(text);
}

// Pairs each script name with its handler. The handlers read args[0] without a check, so each must
// be called with at least one argument.
constexpr std::array kTypeBuiltins = {
    BuiltinSpec{"is_real", KindTest<VALUE_REAL>, 1},
    BuiltinSpec{"is_string", KindTest<VALUE_STRING>, 1},
    BuiltinSpec{"is_array", KindTest<VALUE_ARRAY>, 1},
    BuiltinSpec{"is_ptr", KindTest<VALUE_PTR>, 1},
    BuiltinSpec{"is_vec3", KindTest<VALUE_VEC3>, 1},
    BuiltinSpec{"is_undefined", KindTest<VALUE_UNDEFINED>, 1},
    BuiltinSpec{"is_int32", KindTest<VALUE_INT32>, 1},
    BuiltinSpec{"is_vec4", KindTest<VALUE_VEC4>, 1},
    BuiltinSpec{"is_matrix", KindTest<VALUE_VEC44>, 1},
    BuiltinSpec{"is_int64", KindTest<VALUE_INT64>, 1},
    BuiltinSpec{"is_bool", KindTest<VALUE_BOOL>, 1},
    BuiltinSpec{"is_nan", is_nan, 1},
    BuiltinSpec{"is_infinity", is_infinity, 1},
    BuiltinSpec{"typeof", typeof_, 1},
    BuiltinSpec{"real", real, 1},
    BuiltinSpec{"bool", bool_, 1},
    BuiltinSpec{"int64", int64, 1},
    BuiltinSpec{"ptr", ptr, 1},
    BuiltinSpec{"string", string, 1},
};

}  // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run.
std::span<const BuiltinSpec> TypeBuiltins() { return kTypeBuiltins; }
