// CDS_Queue: the script queue. It holds items[head .. tail-1]; dequeued slots keep their values until the queue
// moves its remaining items to the front or a later enqueue overwrites them.
#pragma once

#include <cstdint>

#include "core/handle_table.h"
#include "core/tagged_value.h"

class CDS_Queue {
public:
    CDS_Queue() = default;
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;
    virtual ~CDS_Queue();

    void Enqueue(const TaggedValue* v);
    // The slot of the head value, or null when empty; the caller copies it before the next queue operation.
    TaggedValue* Dequeue();
    TaggedValue* Head() const { return m_head != m_tail ? &m_items[m_head] : nullptr; }
    TaggedValue* Tail() const { return m_head != m_tail ? &m_items[m_tail - 1] : nullptr; }
    int32_t Size() const { return m_tail - m_head; }
    int32_t HeadIndex() const { return m_head; }
    int32_t TailIndex() const { return m_tail; }
    int32_t SlotCount() const { return m_capacity; }
    void Assign(const CDS_Queue* src);
    void Clear();
    void GatherGCRefs(GCValueVisitor visit, void* context) const;

    char* Write() const;
    bool Read(const char* text, bool legacy);

private:
    int32_t m_tail = 0;
    int32_t m_head = 0;
    int32_t m_capacity = 0;
    TaggedValue* m_items = nullptr;
};

inline HandleTable<CDS_Queue> dsQueues;
