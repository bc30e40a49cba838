// CDS_List: the script list, an array of values addressed by position. A value marked DS_MARK_LIST or DS_MARK_MAP
// makes the list the owner of the nested structure it names.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"
#include "ds/ds_common.h"

class CDS_List {
public:
    CDS_List() = default;
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;
    virtual ~CDS_List();  // clears (destroying nested structures) and frees the storage

    void Add(const TaggedValue* v) {
        const int32_t count = m_count;
        if (count < m_capacity) {
            m_count = count + 1;
            DsValue_Copy(&m_items[count], v);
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
    TaggedValue* GetItem(int32_t pos) const {
        return static_cast<uint32_t>(pos) < static_cast<uint32_t>(m_count) ? &m_items[pos] : nullptr;
    }
    int32_t Size() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }
    void Sort(bool ascending);
    void Shuffle();
    void Assign(const CDS_List* src);
    void Clear();
    // Ends the nested structures the list owns and drops their marks, keeping every value: the list is being ended.
    void EndNested();
    bool IsClearing() const { return m_clearing; }
    void GatherGCRefs(GCValueVisitor visit, void* context) const;

    // The text form; the text is the caller's (memory-manager memory). None, with an error, when it would be
    // longer than a string holds.
    char* Write() const;
    bool Read(const char* text, bool legacy);

private:
    bool Reserve(int64_t capacity);
    void AddGrowing(const TaggedValue* v);
    // Writes undefined into the emptied range, before an operation that shows or moves slots past the count.
    void SettleEmptied();

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    TaggedValue* m_items = nullptr;
    // Slots from the count up to here were emptied by a clear: they read as undefined, though their storage still
    // holds the plain values (owning nothing) they had. Adding at the end overwrites them one by one.
    int32_t m_emptiedEnd = 0;
    bool m_clearing = false;  // a clear is running: nested destruction that reaches this list again skips it
};

inline HandleTable<CDS_List> dsLists;

// The list for a handle; "Data structure with index does not exist." (not fatal) and null when there is none.
inline CDS_List* DsList_FromIndex(int32_t handle) { return Ds_Guard(dsLists, handle); }
