/*
 * Does the shared work behind the structures: copies values that carry a nesting mark, resizes
 * value arrays and ends what a marked value names. DsValue_Copy passes marked values to
 * DsValue_CopyMarked once their bits are copied, while Ds_DestroyNested picks a table by the mark
 * and goes through Ds_End. Both strip the mark from a local copy, so the stored value keeps its
 * own.
 */
#include "ds/ds_common.h"

#include <cmath>

#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/value_array.h"
#include "ds/ds_list.h"
#include "ds/ds_map.h"

NamedMutex& DsMutex() {
    // Built on the first call, so code running during static initialisation can lock it too.
    static NamedMutex mutex("DsMutex");
    return mutex;
}

void DsMutex_Lock() { DsMutex().Lock(); }

void DsMutex_Unlock() { DsMutex().Unlock(); }

void DsValue_CopyMarked(TaggedValue* dst, const TaggedValue* src) {
    // The value model decides on the whole kind word: a marked string or array is shared through an unmarked view.
    TaggedValue view = *src;
    view.kind &= VALUE_KIND_MASK;
    if (!Value_CopyNeedsWork(view.kind)) return;
    value_detail::CopyShared(dst, &view);
    // view dies on return, so an array that now names it as owner is handed to src.
    if (view.kind == VALUE_ARRAY && src->arr != nullptr && src->arr->owner == &view) src->arr->owner = src;
}

void DsPrecision_Set(double x) { DsPrecision = std::fabs(x); }

void Ds_ReportMissing() { Error_Report("Data structure with index does not exist.", false); }

bool DsValues_Grow(TaggedValue** items, int64_t capacity) {
    if (capacity <= 0) return true;
    // With 16-byte values the limit is 4294967040 / 16 = 268435440 slots, which keeps the cast
    // below from wrapping.
    if (capacity > 0xFFFFFF00 / static_cast<int64_t>(sizeof(TaggedValue))) return false;
    auto* grown = static_cast<TaggedValue*>(MemRealloc(*items, static_cast<uint32_t>(capacity * sizeof(TaggedValue))));
    if (grown == nullptr) return false;
    *items = grown;
    return true;
}

bool DsValues_CopySlots(TaggedValue** items, int32_t capacity, const TaggedValue* src, int32_t srcCapacity) {
    if (!DsValues_Grow(items, srcCapacity)) return false;
    for (int32_t i = srcCapacity; i < capacity; ++i) {
        DsValue_Release(&(*items)[i]);
    }
    for (int32_t i = 0; i < srcCapacity; ++i) {
        DsValue_Store(&(*items)[i], &src[i]);
    }
    return true;
}

namespace {

template <class T>
void DestroyIn(HandleTable<T>& table, int32_t handle) {
    const T* nested = table.Find(handle);
    if (nested != nullptr && !nested->IsClearing()) Ds_End(table, handle);
}

}  // namespace

void Ds_DestroyNested(const TaggedValue* v) {
    if ((v->kind & DS_MARKS) == 0) return;
    TaggedValue plain = *v;
    plain.kind &= VALUE_KIND_MASK;
    const int32_t handle = Value_GetInt32(&plain);
    if ((v->kind & DS_MARK_MAP) != 0) {
        DestroyIn(dsMaps, handle);
    } else {
        DestroyIn(dsLists, handle);
    }
}
