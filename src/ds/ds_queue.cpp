#include "ds/ds_queue.h"

#include "ds/ds_common.h"

CDS_Queue::~CDS_Queue() {
    Clear();
    MemoryManager::Free(m_items);
}

void CDS_Queue::Enqueue(const TaggedValue* v) {
    if (m_tail >= m_capacity) {
        if (!DsValues_Grow(&m_items, int64_t{m_tail} + 16)) return;
        m_capacity = m_tail + 16;
    }
    DsValue_Store(&m_items[m_tail], v);
    ++m_tail;
}

TaggedValue* CDS_Queue::Dequeue() {
    if (m_head == m_tail) return nullptr;
    TaggedValue* result = &m_items[m_head++];
    // Once more than half the slots lie before the head, the rest moves to the front. Only positions below the old
    // head are written, so the slot just handed out stays intact.
    if (m_head > 16 && m_head > m_tail / 2) {
        for (int32_t i = 0; i < m_tail - m_head; ++i) {
            DsValue_Store(&m_items[i], &m_items[m_head + i]);
        }
        m_tail -= m_head;
        m_head = 0;
    }
    return result;
}

void CDS_Queue::Assign(const CDS_Queue* src) {
    if (src == this) return;
    if (src == nullptr) {
        Clear();
        return;
    }
    if (!DsValues_CopySlots(&m_items, m_capacity, src->m_items, src->m_capacity)) return;
    m_tail = src->m_tail;
    m_head = src->m_head;
    m_capacity = src->m_capacity;
}

void CDS_Queue::Clear() {
    // The storage is kept; the next enqueue grows it again from nothing.
    for (int32_t i = 0; i < m_capacity; ++i) {
        DsValue_Release(&m_items[i]);
    }
    m_head = m_tail = m_capacity = 0;
}

// Every slot, the dequeued ones too.
void CDS_Queue::GatherGCRefs(GCValueVisitor visit, void* context) const {
    for (int32_t i = 0; i < m_capacity; ++i) {
        visit(&m_items[i], context);
    }
}
