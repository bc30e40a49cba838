// The physics group of built-ins: the world, fixture-definition, binding and body built-ins, the joint built-ins
// and the particle built-ins; and the phy_* rows of the instance group of built-in variables.
#pragma once

#include <span>

#include "core/builtin_group.h"
#include "core/builtin_variables.h"

std::span<const BuiltinSpec> PhysicsBuiltins();
std::span<const BuiltinSpec> PhysicsJointBuiltins();
std::span<const BuiltinSpec> PhysicsParticleBuiltins();
// phy_rotation to phy_col_normal_y, between the two parts of the instance group.
std::span<const BuiltinVariableSpec> PhysicsInstanceVariables();
