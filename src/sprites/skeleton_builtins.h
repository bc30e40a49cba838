// The skeleton built-ins of the graphics group, in their registration order: drawing skeleton sprites, steering
// the calling instance's skeleton animation, and reading or changing its skins, attachments, slots, bones and
// bounds.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> SkeletonBuiltins();
