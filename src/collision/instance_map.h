// InstanceMap: a value per instance, kept in one flat table with open addressing. Looking an instance up costs one
// probe into the table in the common case, where a node-based map costs a bucket and then a node, each a likely
// cache miss when thousands of instances are looked up once a step. Entries are added and never removed one by one:
// the map serves data kept for as long as its owner lives, or until it is emptied whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "collision/fetch_line.h"
#include "core/huge_pages.h"

class CInstance;

template <typename Value>
class InstanceMap {
public:
    // The instance's value, null when it has none.
    Value* Find(const CInstance* instance) {
        const size_t slot = SlotOf(instance);
        return slot == kNoSlot ? nullptr : &m_slots[slot].value;
    }
    const Value* Find(const CInstance* instance) const {
        const size_t slot = SlotOf(instance);
        return slot == kNoSlot ? nullptr : &m_slots[slot].value;
    }
    // Starts loading the place where the instance's value would be, for a Find a little later.
    void Fetch(const CInstance* instance) const {
        if (!m_slots.empty()) Collision_FetchLine(&m_slots[Home(instance)]);
    }
    // The instance's value, added as Value{} when it has none.
    Value& operator[](const CInstance* instance) {
        if (Value* value = Find(instance)) return *value;
        // Kept at most half full, so that probes stay short.
        if (2 * (m_count + 1) > m_slots.size()) Grow();
        ++m_count;
        return Place(instance, Value{});
    }
    size_t Size() const { return m_count; }
    // Removes every entry. The table keeps its size unless that is more than twice what the entries removed needed,
    // so that a map emptied every step costs what it holds, not the most it ever held.
    void Clear() {
        size_t needed = kFirstSlots;
        while (needed < 2 * m_count) needed *= 2;
        if (m_slots.size() > 2 * needed) {
            SetSize(needed);
        } else {
            std::fill(m_slots.begin(), m_slots.end(), Slot{});
        }
        m_count = 0;
    }

private:
    struct Slot {
        const CInstance* key = nullptr;
        Value value{};
    };

    // Looked up all over every step: a large table is kept on huge pages.
    using Slots = HugePageVector<Slot>;

    static constexpr size_t kNoSlot = SIZE_MAX;

    size_t SlotOf(const CInstance* instance) const {
        if (m_count == 0) return kNoSlot;
        for (size_t i = Home(instance);; i = (i + 1) & m_mask) {
            if (m_slots[i].key == instance) return i;
            if (m_slots[i].key == nullptr) return kNoSlot;
        }
    }

    // The multiply spreads every bit of the address over the top bits, which pick the slot: addresses that differ
    // only in their low bits (records of one pool) still land apart.
    size_t Home(const CInstance* instance) const {
        const uint64_t bits = reinterpret_cast<uintptr_t>(instance);
        return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    Value& Place(const CInstance* instance, const Value& value) {
        size_t i = Home(instance);
        while (m_slots[i].key != nullptr) i = (i + 1) & m_mask;
        m_slots[i].key = instance;
        m_slots[i].value = value;
        return m_slots[i].value;
    }

    // An empty table of size slots, a power of two; the entries it held are answered.
    Slots SetSize(size_t size) {
        Slots old(size);
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        m_shift = 64;
        for (size_t n = m_slots.size(); n > 1; n >>= 1) --m_shift;
        return old;
    }

    void Grow() {
        for (const Slot& slot : SetSize(m_slots.empty() ? kFirstSlots : 2 * m_slots.size())) {
            if (slot.key != nullptr) Place(slot.key, slot.value);
        }
    }

    static constexpr size_t kFirstSlots = 64;
    Slots m_slots;
    size_t m_mask = 0;
    int32_t m_shift = 64;
    size_t m_count = 0;
};
