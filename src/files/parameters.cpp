// parameter_count and parameter_string: the command line the runner was started with, the program first.
#include <array>

#include "core/builtin_function.h"
#include "core/runner_globals.h"
#include "core/shared_string.h"
#include "files/file_builtins.h"

namespace {

void parameter_count(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The program itself counts, so a start with two arguments gives 3, and parameter_string
    // accepts 0 to 2.
    Value_InitReal(&result, static_cast<double>(runner::CommandLineArguments.size()));
}

void parameter_string(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t n = QBGI32(args, 0);
    // An index outside the list, such as -1 or the count itself, gives an empty string without an
    // error report.
    const bool inRange = n >= 0 && static_cast<size_t>(n) < runner::CommandLineArguments.size();
    Value_MakeString(&result, inRange ? runner::CommandLineArguments[static_cast<size_t>(n)].c_str() : "");
}

constexpr std::array kParameterBuiltins{
    FileBuiltin{"parameter_count", parameter_count, 0},
    FileBuiltin{"parameter_string", parameter_string, 1},
};

}  // namespace

// The span only views the array, which has static storage, so it stays valid after the call.
std::span<const FileBuiltin> ParameterBuiltins() { return kParameterBuiltins; }
