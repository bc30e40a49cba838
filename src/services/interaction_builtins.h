// The interaction group: keyboard and mouse queries, the legacy high-score table, modal and asynchronous dialogs,
// file dialogs, and the legacy splash, message-style, GPIO and browser entries this platform accepts without acting
// on them.
#pragma once

#include <span>

#include "core/builtin_group.h"

std::span<const BuiltinSpec> InteractionBuiltins();
