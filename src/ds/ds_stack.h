// CDS_Stack: the script stack, values kept bottom first.
#pragma once

#include <cstdint>

#include "core/handle_table.h"
#include "core/tagged_value.h"

class CDS_Stack {
public:
    CDS_Stack() = default;
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;
    virtual ~CDS_Stack();

    void Push(const TaggedValue* v);
    // The slot of the former top, or null when empty; the value stays in the slot until a later push overwrites it.
    TaggedValue* Pop();
    TaggedValue* Top() const { return m_count > 0 ? &m_items[m_count - 1] : nullptr; }
    int32_t Size() const { return m_count; }
    void Assign(const CDS_Stack* src);
    void Clear();
    void GatherGCRefs(GCValueVisitor visit, void* context) const;

    char* Write() const;
    bool Read(const char* text, bool legacy);

private:
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    TaggedValue* m_items = nullptr;
};

inline HandleTable<CDS_Stack> dsStacks;
