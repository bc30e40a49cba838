// `with (target) { body }` for the game's scripts: body runs once per instance the target selects, as that
// instance (the caller being its other), in a trace frame under the caller's name. A target that selects no
// instance runs nothing.
#pragma once

#include <cstdint>

#include "core/game_code.h"
#include "core/instance.h"
#include "core/with_iteration.h"

template <typename Body>
void WithEach(kzl::Scope& s, int32_t target, const char* name, Body body) {
    CInstance* withSelf = s.self;
    CInstance* withOther = s.other;
    WithIterator it;
    if (With_Begin(&it, &withSelf, &withOther, target) > 0) {
        do {
            kzl::Scope w(withSelf, withOther, name);
            body(w);
        } while (With_Next(&it, &withSelf));
    }
    With_End(&it, &withSelf, &withOther);
}

// The same with a target held in a value (an id, an object index or an instance).
template <typename Body>
void WithEach(kzl::Scope& s, const kzl::Value& target, const char* name, Body body) {
    WithEach(s, Value_GetTarget(target.Raw()), name, body);
}
