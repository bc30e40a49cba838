#include "ds/ds_stack.h"

#include "ds/ds_common.h"

CDS_Stack::~CDS_Stack() { Clear(); }

void CDS_Stack::Push(const TaggedValue* v) {
    if (m_count >= m_capacity) {
        if (!DsValues_Grow(&m_items, int64_t{m_count} + 16)) return;
        m_capacity = m_count + 16;
    }
    DsValue_Store(&m_items[m_count], v);
    ++m_count;
}

TaggedValue* CDS_Stack::Pop() {
    if (m_count == 0) return nullptr;
    return &m_items[--m_count];
}

void CDS_Stack::Assign(const CDS_Stack* src) {
    if (src == this) return;
    if (src == nullptr) {
        Clear();
        return;
    }
    if (!DsValues_CopySlots(&m_items, m_capacity, src->m_items, src->m_capacity)) return;
    m_count = src->m_count;
    m_capacity = src->m_capacity;
}

void CDS_Stack::Clear() {
    // Popped values stay in their slots until overwritten, so every slot is released, not only the live ones.
    for (int32_t i = 0; i < m_capacity; ++i) {
        DsValue_Release(&m_items[i]);
    }
    MemoryManager::Free(m_items);
    m_items = nullptr;
    m_count = m_capacity = 0;
}

// The values up to the count.
void CDS_Stack::GatherGCRefs(GCValueVisitor visit, void* context) const {
    for (int32_t i = 0; i < m_count; ++i) {
        visit(&m_items[i], context);
    }
}
