// What every data structure shares: the nesting marks of list and map values, the comparison tolerance, the
// checked-mode switch, the "DsMutex" lock, the ending of a structure and the handle error of the built-ins.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/handle_table.h"
#include "core/named_mutex.h"
#include "core/tagged_value.h"
#include "core/value_conversion.h"

// A value held in a list or map may carry one of these marks in the top of its kind word: the value is the handle
// of a nested list or map that the holder owns (clearing or destroying the holder destroys it).
constexpr uint32_t DS_MARK_LIST = 0x40000000;
constexpr uint32_t DS_MARK_MAP = 0x80000000;
constexpr uint32_t DS_MARKS = DS_MARK_LIST | DS_MARK_MAP;

// The tolerance of every value comparison the data structures make (ds_set_precision).
inline double DsPrecision = 0.00000001;
void DsPrecision_Set(double x);

// On from start-up; release mode turns it off, dropping the checks of the grid accessors.
inline bool DsCheckedMode = true;

// "DsMutex": guards the map table and the maps' contents, nested destruction and ds_exists. Re-entrant.
NamedMutex& DsMutex();
void DsMutex_Lock();
void DsMutex_Unlock();

inline int32_t DsValue_Compare(const TaggedValue* a, const TaggedValue* b) {
    return Value_Compare(a, b, DsPrecision, false);
}

void DsValue_CopyMarked(TaggedValue* dst, const TaggedValue* src);

// True for a kind word whose copy and release are its 16 bytes alone: a kind below 32 that owns nothing and, as
// the marks lie in the top bits, no mark. Reals, what structures mostly hold, are tested first.
inline bool DsValue_IsPlain(uint32_t kind) {
    return kind == VALUE_REAL || (kind < 32 && ((~VALUE_WORK_KINDS >> kind) & 1u) != 0);
}

// A copy of src into raw storage, marks included.
inline void DsValue_Copy(TaggedValue* dst, const TaggedValue* src) {
    const uint32_t kind = src->kind;
    Value_CopyBits(dst, src);
    if (DsValue_IsPlain(kind)) return;
    if (Value_CopyNeedsWork(kind)) {
        value_detail::CopyShared(dst, src);
    } else if ((kind & DS_MARKS) != 0) {
        DsValue_CopyMarked(dst, src);
    }
}

// Releases what the value holds and leaves it undefined.
inline void DsValue_Release(TaggedValue* v) {
    v->kind &= VALUE_KIND_MASK;
    if (Value_NeedsRelease(v)) Value_Free(v);
    Value_InitUndefined(v);
}

// Releases the slot and stores a copy of src in it.
inline void DsValue_Store(TaggedValue* slot, const TaggedValue* src) {
    if (slot == src) return;
    if (!Value_NeedsRelease(slot) && !Value_CopyNeedsWork(src->kind) && (src->kind & DS_MARKS) == 0) {
        Value_CopyBits(slot, src);
        return;
    }
    DsValue_Release(slot);
    DsValue_Copy(slot, src);
}

// Copies a stored value out with its marks dropped (what the find built-ins hand to scripts).
inline void DsValue_CopyOut(TaggedValue* dst, const TaggedValue* src) {
    DsValue_Copy(dst, src);
    dst->kind &= VALUE_KIND_MASK;
}

// DsValue_CopyOut for a result its caller reads back at once: a plain value is written once, from registers, as a
// read-modify-write of its kind word would chain this call's stores to the caller's loads. The item is read as one
// 16-byte load: it was stored long before, so no store is left to forward it in two halves.
inline void DsValue_CopyOutAtOnce(TaggedValue* dst, const TaggedValue* src) {
    TaggedValue copy;
    std::memcpy(&copy, src, sizeof copy);
    // The real test stands alone so that the compiler lays the path of a real out straight.
    if (__builtin_expect(copy.kind != VALUE_REAL, 0) && !DsValue_IsPlain(copy.kind)) {
        DsValue_CopyOut(dst, src);
        return;
    }
    std::memcpy(dst, &copy, sizeof copy);
}

// Ends the nested list or map that a marked value names (Ds_End), when it exists and is not being cleared already (a
// cycle of nested structures ends there). The caller holds DsMutex.
void Ds_DestroyNested(const TaggedValue* v);

namespace ds_detail {
// The values of a retired structure, walked as the collector walks the live ones: under DsMutex.
template <class T>
void WalkRetiredValues(const void* record, GCValueVisitor visit, void* context) {
    NamedMutexLock lock(DsMutex());
    static_cast<const T*>(record)->GatherGCRefs(visit, context);
}
}  // namespace ds_detail

// Ends the structure of handle: the table stops naming it at once and retires it (core/resource_hold.h), its values
// kept for the collector until the release. A list or map first ends the nested structures it owns and drops their
// marks, so that they go with it now and its release, however late, ends nothing that a handle names by then.
// False when the handle names nothing. Maps are ended under DsMutex.
template <class T>
bool Ds_End(HandleTable<T>& table, int32_t handle) {
    T* structure = table.Find(handle);
    if (structure == nullptr) return false;
    if constexpr (requires { structure->EndNested(); }) structure->EndNested();
    return table.Remove(handle, ds_detail::WalkRetiredValues<T>);
}

// "Data structure with index does not exist." as a non-fatal error report.
void Ds_ReportMissing();

// The structure a built-in's handle names, or the handle error and null.
template <class T>
T* Ds_Guard(const HandleTable<T>& table, int32_t handle) {
    T* structure = table.Find(handle);
    if (structure == nullptr) Ds_ReportMissing();
    return structure;
}

// The structure a built-in was given, while its table still names it after the built-in read an argument that may
// run game code (a struct's toString); else the handle error and null, even when another took the handle.
template <class T>
T* Ds_GuardHeld(const HandleTable<T>& table, const HeldResource<T>& held) {
    T* structure = table.Live(held);
    if (structure == nullptr) Ds_ReportMissing();
    return structure;
}

// Grows a value array (memory-manager memory; the new slots read as the real 0) to capacity slots. False, with
// nothing changed, when the memory cannot be had.
bool DsValues_Grow(TaggedValue** items, int64_t capacity);

// Makes *items (capacity slots) a copy of the source's srcCapacity slots: grown to fit, the slots past the source's
// released, every source slot stored. False, with nothing changed, when the memory cannot be had.
bool DsValues_CopySlots(TaggedValue** items, int32_t capacity, const TaggedValue* src, int32_t srcCapacity);
