// The action built-ins (action_*): the runtime side of the ready-made event actions. Each runs for the calling
// instance; while the relative flag of the running event is set, the actions that honour it add their argument to
// the current value or self's position.
#pragma once

#include <span>

#include "core/builtin_group.h"

// Registers the whole family in its order, with the action particle system unmade and its slots empty.
void Function_Action_Register();

// Motion, instances, sprites, alarms, paths and timelines.
std::span<const BuiltinSpec> ActionMotionBuiltins();
// Questions, game flow, scores and dialogs.
std::span<const BuiltinSpec> ActionFlowBuiltins();
// Drawing, particles, sounds, the CD, resources and the obsolete names.
std::span<const BuiltinSpec> ActionDrawingBuiltins();
// No action particle system, every type and emitter slot empty (-1).
void ActionParticles_Reset();
