// For tests of game scripts that read or write an instance's own built-in variables (x, y, depth, the image
// variables): while it lives, the built-in variable table made at each fixture set-up holds the instance group.
// The global group stays out, so the fixture's stood-in clock and platform variables still answer. Declare it as a
// member of the fixture: it is made before SetUp and goes after TearDown.
#pragma once

#include "core/builtin_variables.h"
#include "shell/builtins_registration.h"

namespace game_testing {

class InstanceBuiltinVariables {
public:
    InstanceBuiltinVariables() { BuiltinVariables_SetGroups({BuiltinInstanceVariables_Register, nullptr}); }
    InstanceBuiltinVariables(const InstanceBuiltinVariables&) = delete;
    InstanceBuiltinVariables& operator=(const InstanceBuiltinVariables&) = delete;
    ~InstanceBuiltinVariables() { BuiltinVariables_SetGroups({}); }
};

}  // namespace game_testing
