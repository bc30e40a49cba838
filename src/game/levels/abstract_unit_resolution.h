// How a request for "a predator, a competitor or a prey of the player" becomes a species of the player's food
// web, and how a request for the player's own species becomes another of a like role.
#pragma once

#include <optional>

#include "core/game_code.h"

// Once per placer call: an abstract predator asked outside the level's last section becomes an abstract competitor
// when the player has no predators, or at most three and a 35 percent chance succeeds. Other objects pass as they are.
kzl::Value DemotePredatorRequest(kzl::Scope& s, const kzl::Value& object);

// One try's resolution: the concrete object to place, or nothing when the placer call ends with 0 (the player has no
// prey for an abstract request, or the request stays abstract). prefix leads every line written; attempt is the try
// number the lines name.
std::optional<kzl::Value> ResolveUnitKind(kzl::Scope& s, const kzl::Value& object, const kzl::Value& prefix,
                                          int attempt);
