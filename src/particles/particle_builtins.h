// The particle built-ins (part_type_, part_system_, part_particles_, part_emitter_) and the three effect built-ins,
// one group in their registration order. A bad handle simply does nothing.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> ParticleBuiltins();
