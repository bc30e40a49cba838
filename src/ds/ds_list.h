// CDS_List: the script list, an array of values addressed by position. A value marked DS_MARK_LIST or DS_MARK_MAP
// makes the list the owner of the nested structure it names.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"
#include "ds/ds_common.h"
#include "ds/ds_handle_table.h"

class CDS_List {
public:
    CDS_List() = default;
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;
    virtual ~CDS_List();  // clears (destroying nested structures) and frees the storage

    void Add(const TaggedValue* v) {
        if (m_count < m_capacity) {
            DsValue_Copy(&m_items[m_count++], v);
            return;
        }
        AddGrowing(v);
    }
    void Insert(int32_t pos, const TaggedValue* v);
    void Replace(int32_t pos, const TaggedValue* v);
    // Stores at pos, extending the list when pos is at or past the end; old (if given, raw storage) receives the
    // value that was there. A negative pos is a fatal runtime error.
    void Set(int32_t pos, const TaggedValue* v, TaggedValue* old = nullptr);
    void Delete(int32_t pos);
    int32_t FindIndex(const TaggedValue* v) const;
    TaggedValue* GetItem(int32_t pos) const { return pos >= 0 && pos < m_count ? &m_items[pos] : nullptr; }
    int32_t Size() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }
    void Sort(bool ascending);
    void Shuffle();
    void Assign(const CDS_List* src);
    void Clear();
    bool IsClearing() const { return m_clearing; }
    void GatherGCRefs(DsValueVisitor visit, void* context) const;

    // The text form; the text is the caller's (memory-manager memory).
    char* Write() const;
    bool Read(const char* text, bool legacy);

private:
    bool Reserve(int64_t capacity);
    void AddGrowing(const TaggedValue* v);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    TaggedValue* m_items = nullptr;
    bool m_clearing = false;  // a clear is running: nested destruction that reaches this list again skips it
};

inline DsHandleTable<CDS_List> dsLists;

// The list for a handle; "Data structure with index does not exist." (not fatal) and null when there is none.
inline CDS_List* DsList_FromIndex(int32_t handle) { return Ds_Guard(dsLists, handle); }
