// The caller of a built-in as an instance. The global scripts, the game-end code and (with the collector on) room
// creation code run with the global object as self and other; it has none of an instance's fields, so a built-in
// that reads or writes its caller as an instance treats that caller as no instance.
#pragma once

#include "core/builtin_function.h"
#include "core/instance.h"

// The caller when it is an instance, else null.
inline CInstance* Self_Instance(CInstance* self) {
    return self != nullptr && self->objectKind == OBJECT_KIND_INSTANCE ? self : nullptr;
}
inline const CInstance* Self_Instance(const CInstance* self) { return Self_Instance(const_cast<CInstance*>(self)); }

// The routine of a built-in that acts on its caller alone: called by anything but an instance it does nothing and
// answers undefined.
template <BuiltinRoutine routine>
void OnSelfInstance(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args) {
    if (Self_Instance(self) != nullptr) routine(result, self, other, argc, args);
}
