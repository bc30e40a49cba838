/*
 * Adds tables of built-ins to the function table row by row, and picks out the rows and argument
 * counts that one data version uses.
 */
#include "core/builtin_group.h"

void Function_AddGroup(std::span<const BuiltinSpec> group) {
    for (const BuiltinSpec& builtin : group) Function_Add(builtin.name, builtin.routine, builtin.argumentCount);
}

void Function_Math_Register() {
    for (std::span<const BuiltinSpec> group :
         {TypeBuiltins(), ArrayBuiltins(), MathBuiltins(), RandomBuiltins(), StringBuiltins()}) {
        Function_AddGroup(group);
    }
    Math_SetRealForms();
}

std::vector<BuiltinSpec> Builtins_ForDataVersion(std::span<const VersionedBuiltinSpec> specs, uint32_t dataVersion) {
    std::vector<BuiltinSpec> group;
    for (const VersionedBuiltinSpec& spec : specs) {
        // A row with count800 2 and count700 -2 is kept for version 800 and dropped for 799.
        const int32_t count = dataVersion >= 800 ? spec.count800 : spec.count700;
        if (count != kBuiltinAbsent) group.push_back({spec.name, spec.routine, count});
    }
    return group;
}
