// `target.name` for the game's own variables: a member slot read from the first instance the target names, one
// cell of it with an array index. A target that names no instance raises the runtime's error and reads as
// undefined, as the built-in variables' form does. `target.name = value` stores into every instance it names.
#pragma once

#include <cstdint>

#include "core/game_code.h"
#include "core/variable_names.h"
#include "game/game_variables.h"

namespace kzl {

inline Value Member(const Value& target, var::Slot slot, int32_t arrayIndex = ARRAY_INDEX_NONE) {
    const int32_t t = Value_GetInt32(target.Raw());
    Value out;
    if (!Variable_GetInstanceValue(t, slot, arrayIndex, out.Raw())) {
        Variable_TargetError(t, kVariableIdBase + slot, arrayIndex, out.Raw());
        out = Value();
    }
    return out;
}

inline void SetMember(const Value& target, var::Slot slot, const Value& value) {
    Variable_SetTargetValue(Value_GetInt32(target.Raw()), kVariableIdBase + slot, ARRAY_INDEX_NONE, value.Raw());
}

}  // namespace kzl
