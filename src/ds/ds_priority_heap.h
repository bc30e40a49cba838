// The order of a priority queue's entries by priority, kept as a binary heap of their storage positions: the entry
// on top has the highest (sign 1) or lowest (sign -1) priority, and of equal priorities the lowest position, which
// is what a search from the first entry finds. Every operation is given the queue's priority array. The heap is
// built on the first Top and kept from then on, so a queue only ever asked for its lowest keeps one heap only. The
// priorities are the queue's values or, for a frontier that holds only reals, plain reals compared as values are.
#pragma once

#include <cstdint>
#include <vector>

#include "core/tagged_value.h"

template <int32_t Sign, typename Priority = TaggedValue>
class DsPriorityHeap {
public:
    // Forgets the order: the next Top builds it again.
    void Reset();
    // The position on top of count entries (count > 0).
    int32_t Top(const Priority* priorities, int32_t count) {
        if (!m_built) Build(priorities, count);
        return m_slots[0];
    }
    void Push(const Priority* priorities, int32_t position) {
        if (m_built) PushBuilt(priorities, position);
    }
    void Remove(const Priority* priorities, int32_t position) {
        if (m_built) RemoveBuilt(priorities, position);
    }
    // The entry at `from` has moved to the lower position `to` (whose own entry is no longer in the heap).
    void Move(const Priority* priorities, int32_t from, int32_t to) {
        if (m_built) MoveBuilt(priorities, from, to);
    }
    // The priority at position has changed.
    void Update(const Priority* priorities, int32_t position) {
        if (m_built) UpdateBuilt(priorities, position);
    }

private:
    // The operations on a built heap (the guards above are inline: a queue keeps one heap only, mostly).
    void Build(const Priority* priorities, int32_t count);
    void PushBuilt(const Priority* priorities, int32_t position);
    void RemoveBuilt(const Priority* priorities, int32_t position);
    void MoveBuilt(const Priority* priorities, int32_t from, int32_t to);
    void UpdateBuilt(const Priority* priorities, int32_t position);
    bool Before(const Priority* priorities, int32_t a, int32_t b) const;
    void Place(int32_t slot, int32_t position);
    void SiftUp(const Priority* priorities, int32_t slot);
    void SiftDown(const Priority* priorities, int32_t slot);

    bool m_built = false;          // the order is kept only once it is built
    std::vector<int32_t> m_slots;  // heap order: positions
    std::vector<int32_t> m_at;     // by position: its heap slot
};
