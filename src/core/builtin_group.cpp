#include "core/builtin_group.h"

void Function_AddGroup(std::span<const BuiltinSpec> group) {
    for (const BuiltinSpec& builtin : group) Function_Add(builtin.name, builtin.routine, builtin.argumentCount);
}

void Function_Math_Register() {
    for (std::span<const BuiltinSpec> group :
         {TypeBuiltins(), ArrayBuiltins(), MathBuiltins(), RandomBuiltins(), StringBuiltins()}) {
        Function_AddGroup(group);
    }
}
