/*
 * Keeps storage positions in heap order in m_slots and, in m_at, the slot of each position, so an
 * entry can be found by position without a search. Priorities are not copied: each comparison
 * reads the caller's array, which must already hold the current priority of every position still
 * in the heap. The sifts carry one entry along a path, and Place records each step in both arrays.
 * Build, push, remove, move and update are all made of these sifts.
 */
#include "ds/ds_priority_heap.h"

#include "ds/ds_common.h"

namespace {

int32_t ComparePriorities(const TaggedValue& a, const TaggedValue& b) { return DsValue_Compare(&a, &b); }
int32_t ComparePriorities(double a, double b) { return Real_Compare(a, b, DsPrecision); }

}  // namespace

// Inline: the sifts compare at every level.
template <int32_t Sign, typename Priority>
inline bool DsPriorityHeap<Sign, Priority>::Before(const Priority* priorities, int32_t a, int32_t b) const {
    // Multiplying by Sign turns one comparison into either order: with Sign -1, comparing 2 with 5
    // gives a negative result that becomes positive, so the 2 goes above.
    const int32_t order = ComparePriorities(priorities[a], priorities[b]) * Sign;
    return order > 0 || (order == 0 && a < b);
}

template <int32_t Sign, typename Priority>
void DsPriorityHeap<Sign, Priority>::Place(int32_t slot, int32_t position) {
    m_slots[static_cast<size_t>(slot)] = position;
    m_at[static_cast<size_t>(position)] = slot;
}

// The moving entry is held in a local while worse ancestors drop one slot each, and it is written
// once at the end.
template <int32_t Sign, typename Priority>
void DsPriorityHeap<Sign, Priority>::SiftUp(const Priority* priorities, int32_t slot) {
    const int32_t position = m_slots[static_cast<size_t>(slot)];
    while (slot > 0) {
        const int32_t parent = (slot - 1) / 2;
        const int32_t above = m_slots[static_cast<size_t>(parent)];
        if (!Before(priorities, position, above)) break;
        Place(slot, above);
        slot = parent;
    }
    // Runs even when nothing moved: PushBuilt relies on it to record the new position in m_at.
    Place(slot, position);
}

template <int32_t Sign, typename Priority>
void DsPriorityHeap<Sign, Priority>::SiftDown(const Priority* priorities, int32_t slot) {
    const auto size = static_cast<int32_t>(m_slots.size());
    const int32_t position = m_slots[static_cast<size_t>(slot)];
    for (;;) {
        int32_t child = 2 * slot + 1;
        if (child >= size) break;
        // The better child must rise, or it would end up below its sibling. The last parent may
        // have one child only.
        if (child + 1 < size &&
            Before(priorities, m_slots[static_cast<size_t>(child + 1)], m_slots[static_cast<size_t>(child)])) {
            ++child;
        }
        const int32_t below = m_slots[static_cast<size_t>(child)];
        if (!Before(priorities, below, position)) break;
        Place(slot, below);
        slot = child;
    }
    Place(slot, position);
}

template <int32_t Sign, typename Priority>
void DsPriorityHeap<Sign, Priority>::Reset() {
    m_built = false;
    m_slots.clear();
    m_at.clear();
}

template <int32_t Sign, typename Priority>
void DsPriorityHeap<Sign, Priority>::Build(const Priority* priorities, int32_t count) {
    m_slots.resize(static_cast<size_t>(count));
    m_at.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) Place(i, i);
    // Starts at the last parent, since leaves are heaps already: with count 5, slots 1 and 0 are
    // sifted.
    for (int32_t slot = count / 2 - 1; slot >= 0; --slot) SiftDown(priorities, slot);
    m_built = true;
}

template <int32_t Sign, typename Priority>
void DsPriorityHeap<Sign, Priority>::PushBuilt(const Priority* priorities, int32_t position) {
    // A removal leaves m_at at its length, so a reused position already has room.
    if (m_at.size() <= static_cast<size_t>(position)) m_at.resize(static_cast<size_t>(position) + 1);
    m_slots.push_back(position);
    SiftUp(priorities, static_cast<int32_t>(m_slots.size()) - 1);
}

template <int32_t Sign, typename Priority>
void DsPriorityHeap<Sign, Priority>::RemoveBuilt(const Priority* priorities, int32_t position) {
    const int32_t slot = m_at[static_cast<size_t>(position)];
    const int32_t last = m_slots.back();
    m_slots.pop_back();
    // The removed entry was in the last slot, so there is no gap to fill.
    if (slot == static_cast<int32_t>(m_slots.size())) return;
    Place(slot, last);
    // Taken from the top (what a delete of the highest or lowest does), the last entry can only go down.
    if (slot > 0) SiftUp(priorities, slot);
    // The slot is looked up again because SiftUp may have moved the entry.
    SiftDown(priorities, m_at[static_cast<size_t>(last)]);
}

template <int32_t Sign, typename Priority>
void DsPriorityHeap<Sign, Priority>::MoveBuilt(const Priority* priorities, int32_t from, int32_t to) {
    // The priority must already stand at `to`. Going up is enough: the priority is the same, and a
    // lower position can only win more ties.
    Place(m_at[static_cast<size_t>(from)], to);
    SiftUp(priorities, m_at[static_cast<size_t>(to)]);
}

template <int32_t Sign, typename Priority>
void DsPriorityHeap<Sign, Priority>::UpdateBuilt(const Priority* priorities, int32_t position) {
    SiftUp(priorities, m_at[static_cast<size_t>(position)]);
    SiftDown(priorities, m_at[static_cast<size_t>(position)]);
}

// The member definitions are in this source file, so a combination of Sign and Priority not listed
// here fails to link.
template class DsPriorityHeap<1>;
template class DsPriorityHeap<-1>;
template class DsPriorityHeap<-1, double>;
