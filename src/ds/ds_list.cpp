#include "ds/ds_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/random.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "ds/ds_common.h"

CDS_List::~CDS_List() {
    Clear();
    MemoryManager::Free(m_items);
}

bool CDS_List::Reserve(int64_t capacity) {
    if (!DsValues_Grow(&m_items, capacity)) return false;
    m_capacity = static_cast<int32_t>(capacity);
    return true;
}

void CDS_List::AddGrowing(const TaggedValue* v) {
    if (!Reserve(m_count + std::max(16, m_capacity / 8))) return;
    DsValue_Copy(&m_items[m_count], v);
    ++m_count;
}

void CDS_List::SettleEmptied() {
    for (int32_t i = m_count; i < m_emptiedEnd; ++i) {
        Value_InitUndefined(&m_items[i]);
    }
    m_emptiedEnd = 0;
}

void CDS_List::Insert(int32_t pos, const TaggedValue* v) {
    if (pos < 0 || pos > m_count) return;
    if (m_count >= m_capacity && !Reserve(int64_t{m_count} + 16)) return;
    std::memmove(static_cast<void*>(&m_items[pos + 1]), &m_items[pos],
                 static_cast<size_t>(m_count - pos) * sizeof(TaggedValue));
    DsValue_Copy(&m_items[pos], v);
    ++m_count;
}

void CDS_List::Replace(int32_t pos, const TaggedValue* v) {
    if (pos < 0 || pos >= m_count) return;
    DsValue_Store(&m_items[pos], v);
}

void CDS_List::Set(int32_t pos, const TaggedValue* v, TaggedValue* old) {
    if (pos < 0) {
        Error_Raise("DS_LIST index is negative (%d)\n", pos);
        return;
    }
    // The positions between the old end and pos join the list as their storage holds them: the real 0 where never
    // used, undefined where a clear emptied them.
    SettleEmptied();
    const int64_t count = pos >= m_count ? int64_t{pos} + 1 : m_count;
    if (count >= m_capacity && !Reserve(count + 16)) return;
    m_count = static_cast<int32_t>(count);
    if (old != nullptr) DsValue_Copy(old, &m_items[pos]);
    DsValue_Store(&m_items[pos], v);
}

void CDS_List::Delete(int32_t pos) {
    if (pos < 0 || pos >= m_count) return;
    SettleEmptied();
    DsValue_Release(&m_items[pos]);
    std::memmove(static_cast<void*>(&m_items[pos]), &m_items[pos + 1],
                 static_cast<size_t>(m_count - pos - 1) * sizeof(TaggedValue));
    --m_count;
    // The vacated slot must not keep a second, unreferenced copy of the moved last value.
    Value_InitReal(&m_items[m_count], 0.0);
}

int32_t CDS_List::FindIndex(const TaggedValue* v) const {
    for (int32_t i = 0; i < m_count; ++i) {
        if (DsValue_Compare(&m_items[i], v) == 0) return i;
    }
    return -1;
}

namespace {

// True when every value is a real other than NaN and no two distinct values lie within the tolerance of each other,
// or every value is a string with a text: then the tolerance comparison is a consistent order, and a stable sort
// gives exactly what the in-place insertion sort gives. sorted holds the values sorted by that order.
bool SortsConsistently(const TaggedValue* items, int32_t count, bool ascending, std::vector<TaggedValue>& sorted) {
    if (count < 2) return false;
    const uint32_t kind = items[0].kind;
    if (kind != VALUE_REAL && kind != VALUE_STRING) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (items[i].kind != kind) return false;
        if (kind == VALUE_REAL ? std::isnan(items[i].real) : Value_GetStringText(&items[i]) == nullptr) return false;
    }
    // Descending insertion sort moves a value in front of the equal ones before it: a stable sort of the reversed
    // list by "greater first".
    sorted.assign(items, items + count);
    if (!ascending) std::reverse(sorted.begin(), sorted.end());
    if (kind == VALUE_REAL) {
        if (ascending) {
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const TaggedValue& a, const TaggedValue& b) { return a.real < b.real; });
        } else {
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const TaggedValue& a, const TaggedValue& b) { return a.real > b.real; });
        }
        for (int32_t i = 1; i < count; ++i) {
            const double d = std::fabs(sorted[i].real - sorted[i - 1].real);
            if (d != 0.0 && !(d > DsPrecision)) return false;
        }
        return true;
    }
    const auto text = [](const TaggedValue& v) { return Value_GetStringText(&v); };
    if (ascending) {
        std::stable_sort(sorted.begin(), sorted.end(), [&](const TaggedValue& a, const TaggedValue& b) {
            return std::strcmp(text(a), text(b)) < 0;
        });
    } else {
        std::stable_sort(sorted.begin(), sorted.end(), [&](const TaggedValue& a, const TaggedValue& b) {
            return std::strcmp(text(a), text(b)) > 0;
        });
    }
    return true;
}

}  // namespace

void CDS_List::Sort(bool ascending) {
    std::vector<TaggedValue> sorted;
    if (SortsConsistently(m_items, m_count, ascending, sorted)) {
        std::memcpy(static_cast<void*>(m_items), sorted.data(), sorted.size() * sizeof(TaggedValue));
        return;
    }
    // Insertion sort in place: ascending keeps equal values in their order, descending reverses them.
    for (int32_t i = 1; i < m_count; ++i) {
        for (int32_t j = i; j > 0; --j) {
            const int32_t c = DsValue_Compare(&m_items[j - 1], &m_items[j]);
            if ((c > 0) != ascending) break;
            std::swap(m_items[j - 1], m_items[j]);
        }
    }
}

void CDS_List::Shuffle() {
    if (m_count == 0) return;
    for (int64_t i = 1; i <= int64_t{m_count} * 8; ++i) {
        const uint32_t a = Random_Below(m_count);
        const uint32_t b = Random_Below(m_count);
        std::swap(m_items[a], m_items[b]);
    }
}

void CDS_List::Assign(const CDS_List* src) {
    if (src == this) return;
    if (src == nullptr) {
        Clear();
        return;
    }
    if (!DsValues_Grow(&m_items, src->m_capacity)) return;
    SettleEmptied();
    for (int32_t i = src->m_capacity; i < m_count; ++i) {
        DsValue_Release(&m_items[i]);
    }
    m_capacity = src->m_capacity;
    m_count = src->m_count;
    // Slots past the count are copied too. The copy does not take over the nested structures: only the source
    // keeps the marks that own them.
    for (int32_t i = 0; i < src->m_capacity; ++i) {
        DsValue_Store(&m_items[i], &src->m_items[i]);
        m_items[i].kind &= VALUE_KIND_MASK;
    }
    // The source's emptied slots came over as they are stored; they read as undefined here as well.
    m_emptiedEnd = src->m_emptiedEnd;
}

void CDS_List::Clear() {
    NamedMutexLock lock(DsMutex());
    m_clearing = true;
    // Nested destruction skips this list while it clears, so count and storage stay as they are. A plain value
    // owns nothing and is left where it is: the emptied range reads it as undefined.
    TaggedValue* const items = m_items;
    const int32_t count = m_count;
    int32_t i = 0;
    while (i < count) {
        // Reals, what lists mostly hold, are passed four at a time (VALUE_REAL is 0).
        if (i + 4 <= count && (items[i].kind | items[i + 1].kind | items[i + 2].kind | items[i + 3].kind) == 0) {
            i += 4;
            continue;
        }
        TaggedValue* item = &items[i++];
        if (DsValue_IsPlain(item->kind)) continue;
        if ((item->kind & DS_MARKS) != 0) Ds_DestroyNested(item);
        DsValue_Release(item);
    }
    m_emptiedEnd = std::max(m_emptiedEnd, count);
    m_count = 0;
    m_clearing = false;
}

void CDS_List::EndNested() {
    NamedMutexLock lock(DsMutex());
    m_clearing = true;
    for (int32_t i = 0; i < m_count; ++i) {
        TaggedValue* item = &m_items[i];
        if ((item->kind & DS_MARKS) == 0) continue;
        Ds_DestroyNested(item);
        item->kind &= VALUE_KIND_MASK;
    }
    m_clearing = false;
}

// The values up to the count.
void CDS_List::GatherGCRefs(GCValueVisitor visit, void* context) const {
    for (int32_t i = 0; i < m_count; ++i) {
        visit(&m_items[i], context);
    }
}
