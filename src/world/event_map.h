// The open-addressing maps of an object: its event map (event key to CEvent) and its children map (child object
// index to child object). Both use Robin Hood displacement: an incoming entry takes the slot of an occupant that
// lies closer to its home slot, so probes stay short; a hash of 0 marks an empty slot.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "core/member_map.h"

class CEvent;
class CObject;

// The key of an event: the type in the upper 32 bits, the subtype sign-extended below it.
constexpr int64_t EventKey(int32_t type, int32_t subtype) {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32 |
                                static_cast<uint64_t>(static_cast<int64_t>(subtype)));
}
constexpr int32_t EventKey_Type(int64_t key) { return static_cast<int32_t>(static_cast<uint64_t>(key) >> 32); }
constexpr int32_t EventKey_Subtype(int64_t key) { return static_cast<int32_t>(key); }

struct EventKeyHash {
    static uint32_t Of(int64_t key) {
        const uint64_t product = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C55ull;
        return (static_cast<uint32_t>(product >> 32) + 1u) & 0x7FFFFFFFu;
    }
};

struct ChildKeyHash {
    static uint32_t Of(int32_t key) { return Hash_Int(key) & 0x7FFFFFFFu; }
};

template <typename Key, typename Value, typename Hash>
class RobinHoodMap {
public:
    struct Entry {
        Value value;
        Key key;
        uint32_t hash;  // 0: empty
    };

    explicit RobinHoodMap(int32_t capacity) { Allocate(capacity); }
    RobinHoodMap(const RobinHoodMap&) = delete;
    RobinHoodMap& operator=(const RobinHoodMap&) = delete;
    ~RobinHoodMap() { std::free(m_entries); }

    int32_t Capacity() const { return m_capacity; }
    int32_t Count() const { return m_count; }
    const Entry& At(int32_t slot) const { return m_entries[slot]; }
    bool Occupied(int32_t slot) const { return m_entries[slot].hash != 0; }

    // Inserts or, for a key already present, overwrites its value.
    void Insert(Key key, Value value) {
        if (m_count > m_threshold) Grow();
        ++m_count;
        Entry incoming{value, key, Hash::Of(key)};
        int32_t slot = static_cast<int32_t>(incoming.hash & m_mask);
        int32_t distance = 0;
        while (m_entries[slot].hash != 0) {
            Entry& occupant = m_entries[slot];
            const int32_t occupantDistance = Distance(slot);
            if (occupantDistance < distance) {
                std::swap(incoming, occupant);
                distance = occupantDistance;
            } else if (occupantDistance == distance && occupant.hash == incoming.hash && occupant.key == incoming.key) {
                occupant.value = incoming.value;
                --m_count;
                return;
            }
            slot = (slot + 1) & m_mask;
            ++distance;
        }
        m_entries[slot] = incoming;
    }

    // The slot of key, or -1.
    int32_t Find(Key key) const {
        const uint32_t hash = Hash::Of(key);
        int32_t slot = static_cast<int32_t>(hash & m_mask);
        for (int32_t i = 0;; ++i) {
            const Entry& entry = m_entries[slot];
            if (entry.hash == 0) return -1;
            if (entry.hash == hash && entry.key == key) return slot;
            if (i > Distance(slot)) return -1;
            slot = (slot + 1) & m_mask;
        }
    }

    Value Get(Key key) const {
        const int32_t slot = Find(key);
        return slot >= 0 ? m_entries[slot].value : Value{};
    }

    // Backward-shift removal: later entries of the probe run move one slot closer to home.
    void RemoveAt(int32_t slot) {
        for (int32_t next = (slot + 1) & m_mask; m_entries[next].hash != 0 && Distance(next) != 0;
             next = (next + 1) & m_mask) {
            m_entries[slot] = m_entries[next];
            slot = next;
        }
        m_entries[slot].hash = 0;
        --m_count;
    }

    // Empties the map, keeping its capacity.
    void Clear() {
        for (int32_t i = 0; i < m_capacity; ++i) m_entries[i].hash = 0;
        m_count = 0;
    }

private:
    int32_t Distance(int32_t slot) const {
        return (m_capacity + slot - static_cast<int32_t>(m_entries[slot].hash & m_mask)) & m_mask;
    }

    void Allocate(int32_t capacity) {
        m_entries = static_cast<Entry*>(std::calloc(static_cast<size_t>(capacity), sizeof(Entry)));
        if (m_entries == nullptr) throw std::bad_alloc();
        m_capacity = capacity;
        m_mask = capacity - 1;
        m_threshold = static_cast<int32_t>(static_cast<float>(capacity) * 0.6f);
        m_count = 0;
    }

    void Grow() {
        Entry* old = m_entries;
        const int32_t oldCapacity = m_capacity;
        Allocate(oldCapacity * 2);
        for (int32_t i = 0; i < oldCapacity; ++i) {
            if (old[i].hash != 0) Insert(old[i].key, old[i].value);
        }
        std::free(old);
    }

    Entry* m_entries = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_mask = 0;
    int32_t m_threshold = 0;
};

using EventMap = RobinHoodMap<int64_t, CEvent*, EventKeyHash>;
using ChildMap = RobinHoodMap<int32_t, CObject*, ChildKeyHash>;
