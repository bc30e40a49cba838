/*
 * Stores the entries of a priority queue and keeps two heaps of positions, highest and lowest
 * first, in step with them. A removal follows a fixed order: Unorder while the old entry is still
 * in its slot, then the last entry is moved into the gap, then Reorder, and m_count drops last.
 * Replacing the whole contents resets the heaps instead.
 */
#include "ds/ds_priority.h"

#include "ds/ds_common.h"

CDS_Priority::~CDS_Priority() { Clear(); }

void CDS_Priority::Add(const TaggedValue* v, const TaggedValue* priority) {
    if (m_count >= m_valueCapacity) {
        const int64_t capacity = int64_t{m_count} + 16;
        // The capacity rises by 16 (0, 16, 32) and only once both arrays have grown. If either
        // fails, the entry is dropped and count and capacity stay as they were.
        if (!DsValues_Grow(&m_values, capacity) || !DsValues_Grow(&m_priorities, capacity)) return;
        m_valueCapacity = m_priorityCapacity = static_cast<int32_t>(capacity);
    }
    DsValue_Store(&m_values[m_count], v);
    DsValue_Store(&m_priorities[m_count], priority);
    // The heaps are given the position of the new entry, so both slots must be filled first and
    // m_count raised afterwards.
    m_highest.Push(m_priorities, m_count);
    m_lowest.Push(m_priorities, m_count);
    ++m_count;
}

int32_t CDS_Priority::Best(int32_t sign) const {
    if (m_count == 0) return -1;
    // Asking for the top can rebuild a heap that was reset, so even the const finds may change the
    // heaps.
    return sign > 0 ? m_highest.Top(m_priorities, m_count) : m_lowest.Top(m_priorities, m_count);
}

void CDS_Priority::Unorder(int32_t position) {
    m_highest.Remove(m_priorities, position);
    m_lowest.Remove(m_priorities, position);
}

void CDS_Priority::Reorder(int32_t last, int32_t position) {
    // The removed entry was itself the last one: Unorder has already dropped it and nothing moved.
    if (last == position) return;
    m_highest.Move(m_priorities, last, position);
    m_lowest.Move(m_priorities, last, position);
}

void CDS_Priority::ResetOrder() {
    m_highest.Reset();
    m_lowest.Reset();
}

const TaggedValue* CDS_Priority::FindMax() const {
    const int32_t best = Best(1);
    return best >= 0 ? &m_values[best] : nullptr;
}

const TaggedValue* CDS_Priority::FindMin() const {
    const int32_t best = Best(-1);
    return best >= 0 ? &m_values[best] : nullptr;
}

void CDS_Priority::DeleteAt(int32_t position, TaggedValue* out) {
    // Set before the position is checked, so an empty queue, where Best gives -1, answers 0.
    Value_InitReal(out, 0.0);
    if (position < 0) return;
    Unorder(position);
    DsValue_Copy(out, &m_values[position]);
    // The slots are overwritten just below; only what they own needs releasing.
    if (!DsValue_IsPlain(m_values[position].kind)) DsValue_Release(&m_values[position]);
    if (!DsValue_IsPlain(m_priorities[position].kind)) DsValue_Release(&m_priorities[position]);
    const int32_t last = m_count - 1;
    // Of five entries, removing position 1 brings entry 4 into slot 1 and leaves a count of 4.
    m_values[position] = m_values[last];
    m_priorities[position] = m_priorities[last];
    if (last != position) {
        // The moved-from slots must not be released a second time.
        Value_InitReal(&m_values[last], 0.0);
        Value_InitReal(&m_priorities[last], 0.0);
    }
    Reorder(last, position);
    m_count = last;
}

void CDS_Priority::DeleteMax(TaggedValue* out) { DeleteAt(Best(1), out); }

void CDS_Priority::DeleteMin(TaggedValue* out) { DeleteAt(Best(-1), out); }

int32_t CDS_Priority::FindValue(const TaggedValue* v) const {
    for (int32_t i = 0; i < m_count; ++i) {
        // The first match wins, so with duplicate values ChangePriority and DeleteValue touch just
        // one entry.
        if (DsValue_Compare(&m_values[i], v) == 0) return i;
    }
    return -1;
}

const TaggedValue* CDS_Priority::FindPriority(const TaggedValue* v) const {
    const int32_t i = FindValue(v);
    return i >= 0 ? &m_priorities[i] : nullptr;
}

void CDS_Priority::ChangePriority(const TaggedValue* v, const TaggedValue* priority) {
    const int32_t i = FindValue(v);
    if (i < 0) return;
    DsValue_Store(&m_priorities[i], priority);
    // Update comes after the store because the heaps work from the priorities array.
    m_highest.Update(m_priorities, i);
    m_lowest.Update(m_priorities, i);
}

void CDS_Priority::DeleteValue(const TaggedValue* v) {
    const int32_t i = FindValue(v);
    if (i < 0) return;
    const int32_t last = m_count - 1;
    Unorder(i);
    // The last entry's slots keep their copies until overwritten or cleared.
    DsValue_Store(&m_values[i], &m_values[last]);
    DsValue_Store(&m_priorities[i], &m_priorities[last]);
    Reorder(last, i);
    m_count = last;
}

void CDS_Priority::Assign(const CDS_Priority* src) {
    if (src == this) return;
    if (src == nullptr) {
        Clear();
        return;
    }
    if (!DsValues_Grow(&m_values, src->m_valueCapacity) || !DsValues_Grow(&m_priorities, src->m_priorityCapacity)) {
        return;
    }
    // The capacity is lowered to the source's below, and Clear would then no longer reach these
    // slots: going from 48 to 16, slots 16 to 47 are released here.
    for (int32_t i = src->m_valueCapacity; i < m_valueCapacity; ++i) {
        DsValue_Release(&m_values[i]);
        DsValue_Release(&m_priorities[i]);
    }
    m_count = src->m_count;
    m_valueCapacity = src->m_valueCapacity;
    m_priorityCapacity = src->m_priorityCapacity;
    for (int32_t i = 0; i < m_valueCapacity; ++i) {
        DsValue_Store(&m_values[i], &src->m_values[i]);
    }
    for (int32_t i = 0; i < m_priorityCapacity; ++i) {
        DsValue_Store(&m_priorities[i], &src->m_priorities[i]);
    }
    // The old positions now name other entries.
    ResetOrder();
}

void CDS_Priority::Clear() {
    // Runs to the capacity, not the count, because DeleteValue leaves live copies past m_count.
    for (int32_t i = 0; i < m_valueCapacity; ++i) {
        DsValue_Release(&m_values[i]);
        DsValue_Release(&m_priorities[i]);
    }
    MemoryManager::Free(m_values);
    MemoryManager::Free(m_priorities);
    m_values = m_priorities = nullptr;
    m_count = m_valueCapacity = m_priorityCapacity = 0;
    ResetOrder();
}

// Every value and priority slot up to the capacities.
void CDS_Priority::GatherGCRefs(GCValueVisitor visit, void* context) const {
    for (int32_t i = 0; i < m_valueCapacity; ++i) {
        visit(&m_values[i], context);
    }
    for (int32_t i = 0; i < m_priorityCapacity; ++i) {
        visit(&m_priorities[i], context);
    }
}
