// For tests of the physics built-ins: calling them by name through the built-in table as compiled code does, the
// physics groups registered on first use.
#pragma once

#include <initializer_list>

#include "core/builtin_group.h"
#include "core/testing/builtin_calls.h"
#include "physics/physics_builtins.h"

namespace physics_testing {

inline core_testing::Result Call(const char* name, std::initializer_list<core_testing::Arg> args = {},
                                 CInstance* self = nullptr) {
    core_testing::RegisterOnce("physics_world_create", [] {
        Function_AddGroup(PhysicsBuiltins());
        Function_AddGroup(PhysicsJointBuiltins());
        Function_AddGroup(PhysicsParticleBuiltins());
    });
    return core_testing::CallByName<core_testing::Result>(name, core_testing::ValuesOf(args), self);
}

// The real a built-in answers; NaN for any other kind.
inline double Real(const char* name, std::initializer_list<core_testing::Arg> args = {}, CInstance* self = nullptr) {
    const core_testing::Result r = physics_testing::Call(name, args, self);
    return r.v.kind == VALUE_REAL ? r.v.real : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace physics_testing
