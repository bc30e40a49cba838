#include "core/game_code.h"

#include <vector>

namespace kzl {

namespace {

// Filled while the game code's statics are constructed; the null pointer ends the list.
std::vector<BuiltinSlot*>& SlotList() {
    static std::vector<BuiltinSlot*> slots{nullptr};
    return slots;
}

}  // namespace


BuiltinSlot** BuiltinSlots() { return SlotList().data(); }

Builtin::Builtin(const char* name) : m_slot{name, -1} {
    std::vector<BuiltinSlot*>& slots = SlotList();
    slots.insert(slots.end() - 1, &m_slot);
}

}  // namespace kzl
