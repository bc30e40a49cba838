// CDS_Priority: the script priority queue. Entries (value, priority) stay in two parallel arrays in insertion order;
// of equal highest (lowest) priorities the first in storage order wins. Deleting moves the last entry into the
// freed position, so later ties are decided on the new order. Heaps of positions find the highest and the lowest
// without a search; finding an entry by its value is a search from the first.
#pragma once

#include <cstdint>

#include "core/handle_table.h"
#include "core/tagged_value.h"
#include "ds/ds_priority_heap.h"

class CDS_Priority {
public:
    CDS_Priority() = default;
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;
    virtual ~CDS_Priority();

    void Add(const TaggedValue* v, const TaggedValue* priority);
    // out (raw storage) becomes the real 0, then a copy of the removed value when there was one.
    void DeleteMax(TaggedValue* out);
    void DeleteMin(TaggedValue* out);
    const TaggedValue* FindMax() const;
    const TaggedValue* FindMin() const;
    const TaggedValue* FindPriority(const TaggedValue* v) const;
    void ChangePriority(const TaggedValue* v, const TaggedValue* priority);
    void DeleteValue(const TaggedValue* v);
    int32_t Size() const { return m_count; }
    void Assign(const CDS_Priority* src);
    void Clear();
    void GatherGCRefs(GCValueVisitor visit, void* context) const;

    char* Write() const;
    bool Read(const char* text, bool legacy);

private:
    // Position of the highest (sign 1) or lowest (sign -1) priority, -1 when empty.
    int32_t Best(int32_t sign) const;
    int32_t FindValue(const TaggedValue* v) const;
    void DeleteAt(int32_t position, TaggedValue* out);
    // Drops the entry at position from the heaps before the last entry moves into it (the caller moves it).
    void Unorder(int32_t position);
    // The last entry has moved into position: the heaps follow it.
    void Reorder(int32_t last, int32_t position);
    // The entries were replaced: the heaps are built again when next asked.
    void ResetOrder();

    int32_t m_count = 0;
    int32_t m_valueCapacity = 0;
    TaggedValue* m_values = nullptr;
    int32_t m_priorityCapacity = 0;
    TaggedValue* m_priorities = nullptr;
    mutable DsPriorityHeap<1> m_highest;
    mutable DsPriorityHeap<-1> m_lowest;
};

inline HandleTable<CDS_Priority> dsPriorities;
