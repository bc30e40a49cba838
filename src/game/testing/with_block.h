// For headless test games whose compiled code must act as an instance: a with block written as a function.
#pragma once

#include <cstdint>

#include "core/game_code.h"
#include "core/with_iteration.h"

namespace game_testing {

// Runs the body with self set to each instance the target names, as a with block does.
template <typename Body>
void With(kzl::Scope& s, int32_t target, Body body) {
    CInstance* self = s.self;
    CInstance* other = s.other;
    WithIterator it;
    if (With_Begin(&it, &self, &other, target) > 0) {
        do {
            kzl::Scope w(self, other, "with");
            body(w);
        } while (With_Next(&it, &self));
    }
    With_End(&it, &self, &other);
}

}  // namespace game_testing
