// `with (target) { body }` for the unit scripts: the body runs once for each instance the target selects, with
// that instance as self and the running instance as other. A target that selects no instance runs nothing.
#pragma once

#include "core/game_code.h"
#include "core/with_iteration.h"

namespace kzl {

template <typename Body>
void WithEach(Scope& s, const Value& target, const char* name, Body body) {
    CInstance* withSelf = s.self;
    CInstance* withOther = s.other;
    WithIterator it;
    if (With_Begin(&it, &withSelf, &withOther, Value_GetInt32(target.Raw())) > 0) {
        do {
            Scope unit(withSelf, withOther, name);
            body(unit);
        } while (With_Next(&it, &withSelf));
    }
    With_End(&it, &withSelf, &withOther);
}

}  // namespace kzl
