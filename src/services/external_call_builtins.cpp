// The external-call built-ins: functions of extension libraries defined and called by game code, and the options
// of extensions.
#include "services/external_call_builtins.h"

#include <array>

#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "files/ini_file.h"
#include "services/dll_functions.h"
#include "services/options_file.h"

namespace {

constexpr int32_t kTypeString = 1;  // ty_string; ty_real is 0

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

// Defines with call type 0; a failure is reported. Answers the id, or -1.
double Define(const char* dll, const char* name, int32_t callType, int32_t argc, const bool* stringArgs,
              bool stringResult) {
    // On failure DLL_Define has already written the particular reason to the console; the error
    // raised here is the general one.
    const int32_t id = DLL_Define(dll, name, callType, argc, stringArgs, stringResult);
    if (id == -1) Error_Report("Error defining an external function.", false);
    return id;
}

// (dll, name, call type, result type, argument count, argument type ...)
void external_define(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // Preset to failure, so the early returns below all answer -1.
    SetReal(result, -1.0);
    // Argument 4 is read only when it is there; otherwise the count is -1 and the next test
    // refuses the call.
    const int32_t count = argc > 4 ? QBGI32(args, 4) : -1;
    // The count must agree with the types that follow it: a count of 2 needs argc 7. The sum is
    // made in 64 bits because a count near the 32-bit maximum plus 5 would overflow. Past this
    // test count equals argc - 5, so it is not negative.
    if (argc <= 4 || argc != static_cast<int64_t>(count) + 5) {
        Error_Report("Wrong number of arguments to external_define()", false);
        return;
    }
    // Must come before the loop below, which writes one flag per argument into an array of
    // kDllMaxArguments.
    if (count > kDllMaxArguments) {
        Error_Report("DLL functions can have at most 16 arguments", false);
        return;
    }
    std::array<bool, kDllMaxArguments> stringArgs{};
    for (int32_t i = 0; i < count; ++i) stringArgs[static_cast<size_t>(i)] = QBGI32(args, 5 + i) == kTypeString;
    if (count > kDllMaxMixedArguments) {
        for (int32_t i = 0; i < count; ++i) {
            // Refuses every type but 0, while the flags above are set for type 1 alone. A type 2
            // therefore counts as a number among up to four arguments and is an error among more.
            if (QBGI32(args, 5 + i) == 0) continue;
            Error_Report("DLL functions with more than 4 arguments cannot have string arguments", false);
            return;
        }
    }
    const char* dll = QBGS(args, 0);
    const char* name = QBGS(args, 1);
    const int32_t callType = QBGI32(args, 2);
    const bool stringResult = QBGI32(args, 3) == kTypeString;
    SetReal(result, Define(dll, name, callType, count, stringArgs.data(), stringResult));
}

// external_define0 .. external_define4: (dll, name, argument type ..., result type).
template <int32_t N>
void ExternalDefineTyped(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // For N = 2 the argument types are at indices 2 and 3 and the result type at 4, which gives
    // the N + 3 arguments of the table entry.
    std::array<bool, kDllMaxArguments> stringArgs{};
    for (int32_t i = 0; i < N; ++i) stringArgs[static_cast<size_t>(i)] = QBGI32(args, 2 + i) == kTypeString;
    const bool stringResult = QBGI32(args, 2 + N) == kTypeString;
    SetReal(result, Define(QBGS(args, 0), QBGS(args, 1), 0, N, stringArgs.data(), stringResult));
}

// external_define5 .. external_define8: (dll, name, result type); every argument a number.
template <int32_t N>
void ExternalDefineReals(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // With every flag false, DLL_Define's refusal of texts among more than four arguments cannot
    // strike.
    const std::array<bool, kDllMaxArguments> stringArgs{};
    const bool stringResult = QBGI32(args, 2) == kTypeString;
    SetReal(result, Define(QBGS(args, 0), QBGS(args, 1), 0, N, stringArgs.data(), stringResult));
}

// (id, argument ...): a negative id calls nothing and answers -1. The arguments are copied into an area that
// holds the most a function can take; more are refused.
void external_call(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    // A call without arguments is treated like a negative id.
    const int32_t id = argc >= 1 ? QBGI32(args, 0) : -1;
    if (id < 0) {
        SetReal(result, -1.0);
        return;
    }
    // Keeps the copy below inside the area; argc - 1 leaves out the id.
    if (argc - 1 > kDllMaxArguments) {
        SetReal(result, -1.0);
        Error_Report("external_call() - an external function takes at most 16 arguments", false);
        return;
    }
    std::array<TaggedValue, kDllMaxArguments + 1> area{};
    for (int i = 1; i < argc; ++i) area[static_cast<size_t>(i - 1)] = args[i];
    // DLL_Call releases its result before writing it, so answer must hold a valid value
    // beforehand.
    TaggedValue answer;
    Value_InitUndefined(&answer);
    DLL_Call(id, argc - 1, area.data(), &answer);
    // The old result is let go only after the call has finished. The answer then passes to result
    // and is not released here, since result now holds it.
    Value_Release(&result);
    result = answer;
}

// external_call0 .. external_call8: (id, N arguments).
template <int32_t N>
void ExternalCallFixed(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    if (argc < 1) return;
    // Passes on at most N arguments: with N = 2, argc 4 gives 2 and argc 2 gives 1. Too few for
    // the definition fail DLL_Call's count check and the answer is 0. A negative id also answers 0
    // here, not the -1 of external_call.
    const int32_t given = argc - 1 < N ? argc - 1 : N;
    DLL_Call(QBGI32(args, 0), given, args + 1, &result);
}

// The name is mapped to a path as in DLL_Define, so the ".dll" and ".so" spellings free the same
// library. The result is left untouched.
void external_free(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { DLL_Free(QBGS(args, 0)); }

// (extension, option): the option's text from the extension's section of the options file, "<none>" when the
// section lacks it.
void extension_get_string(TaggedValue& result, CInstance*, CInstance*, int argc, TaggedValue* args) {
    Value_SetString(&result, "");
    if (argc != 2) {
        Error_Report("extension_get_string() - should be passed two parameters", false);
        return;
    }
    const char* extension = QBGS(args, 0);
    const char* option = QBGS(args, 1);
    // Having no options file at all is reported like an unknown extension; the null test must come
    // first.
    if (OptionsFile == nullptr || OptionsFile->GetSection(extension) == nullptr) {
        Error_Report("extension_get_string() - Extension not found, extension name not listed with options", false);
        return;
    }
    Value_SetString(&result, OptionsFile->ReadString(extension, option, "<none>"));
}

// The last value is the argument count, -1 for the two functions that check argc themselves. Typed
// definitions take N + 3, number-only definitions 3, and fixed calls N + 1.
constexpr std::array kExternalCallBuiltins = {
    BuiltinSpec{"external_define", external_define, -1},
    BuiltinSpec{"external_call", external_call, -1},
    BuiltinSpec{"external_free", external_free, 1},
    BuiltinSpec{"external_define0", ExternalDefineTyped<0>, 3},
    BuiltinSpec{"external_call0", ExternalCallFixed<0>, 1},
    BuiltinSpec{"external_define1", ExternalDefineTyped<1>, 4},
    BuiltinSpec{"external_call1", ExternalCallFixed<1>, 2},
    BuiltinSpec{"external_define2", ExternalDefineTyped<2>, 5},
    BuiltinSpec{"external_call2", ExternalCallFixed<2>, 3},
    BuiltinSpec{"external_define3", ExternalDefineTyped<3>, 6},
    BuiltinSpec{"external_call3", ExternalCallFixed<3>, 4},
    BuiltinSpec{"external_define4", ExternalDefineTyped<4>, 7},
    BuiltinSpec{"external_call4", ExternalCallFixed<4>, 5},
    BuiltinSpec{"external_define5", ExternalDefineReals<5>, 3},
    BuiltinSpec{"external_call5", ExternalCallFixed<5>, 6},
    BuiltinSpec{"external_define6", ExternalDefineReals<6>, 3},
    BuiltinSpec{"external_call6", ExternalCallFixed<6>, 7},
    BuiltinSpec{"external_define7", ExternalDefineReals<7>, 3},
    BuiltinSpec{"external_call7", ExternalCallFixed<7>, 8},
    BuiltinSpec{"external_define8", ExternalDefineReals<8>, 3},
    BuiltinSpec{"external_call8", ExternalCallFixed<8>, 9},
};

constexpr std::array kExtensionOptionBuiltins = {
    BuiltinSpec{"extension_get_string", extension_get_string, 2},
};

}  // namespace

// The span refers to a table with static storage, so it stays valid for the whole run.
std::span<const BuiltinSpec> ExternalCallBuiltins() { return kExternalCallBuiltins; }
std::span<const BuiltinSpec> ExtensionOptionBuiltins() { return kExtensionOptionBuiltins; }
