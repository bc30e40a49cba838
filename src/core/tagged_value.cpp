#include "core/tagged_value.h"

#include <cstdio>
#include <cstring>

#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/script_object_services.h"
#include "core/shared_string.h"
#include "core/string_buffer.h"
#include "core/value_array.h"

namespace {

// Reference counts are plain integers that only the main thread changes: a release on another thread would race
// with the main thread's copies. A thread that has to drop values marks itself, and its releases wait here, each
// with the address of the value that held it (an array compares that address with its owner).
thread_local bool t_deferReleases = false;

struct DeferredRelease {
    TaggedValue value;
    const TaggedValue* holder;
};

DeferredRelease* g_deferred = nullptr;
int32_t g_deferredCount = 0;
int32_t g_deferredCapacity = 0;

void DeferRelease(TaggedValue* v) {
    MemoryManager_Lock();
    if (g_deferredCount == g_deferredCapacity) {
        int32_t capacity = g_deferredCapacity == 0 ? 256 : g_deferredCapacity * 2;
        void* grown = MemRealloc(g_deferred, static_cast<uint32_t>(capacity * sizeof(DeferredRelease)));
        if (grown != nullptr) {
            g_deferred = static_cast<DeferredRelease*>(grown);
            g_deferredCapacity = capacity;
        }
    }
    // Without room the reference is kept (a leak) rather than released on the wrong thread.
    if (g_deferredCount < g_deferredCapacity) g_deferred[g_deferredCount++] = {*v, v};
    MemoryManager_Unlock();
}

void ReleaseOwned(TaggedValue* v, const TaggedValue* holder) {
    switch (v->kind & VALUE_KIND_MASK) {
        case VALUE_STRING:
            if (v->str != nullptr) {
                SharedString_Release(v->str);
                v->str = nullptr;
            }
            break;
        case VALUE_ARRAY:
            if (v->arr != nullptr && value_detail::ArrayRelease(v->arr, holder)) v->arr = nullptr;
            break;
        case VALUE_PTR:
            if ((v->flags & VALUE_FLAG_OWNED) != 0 && v->ptr != nullptr) {
                delete static_cast<OwnedPointee*>(v->ptr);
                v->ptr = nullptr;
            }
            break;
        default:
            break;
    }
}

}  // namespace

void Value_Free(TaggedValue* v) {
    if (t_deferReleases) {
        uint32_t kind = v->kind & VALUE_KIND_MASK;
        bool owns = (kind == VALUE_STRING || kind == VALUE_ARRAY ||
                     (kind == VALUE_PTR && (v->flags & VALUE_FLAG_OWNED) != 0)) &&
                    v->ptr != nullptr;
        if (owns) {
            DeferRelease(v);
            v->ptr = nullptr;
        }
        return;
    }
    ReleaseOwned(v, v);
}

void Value_DeferReleasesOnThisThread() { t_deferReleases = true; }

void Value_ReleaseDeferred() {
    MemoryManager_Lock();
    DeferredRelease* entries = g_deferred;
    int32_t count = g_deferredCount;
    g_deferred = nullptr;
    g_deferredCount = 0;
    g_deferredCapacity = 0;
    MemoryManager_Unlock();
    for (int32_t n = 0; n < count; ++n) ReleaseOwned(&entries[n].value, entries[n].holder);
    MemoryManager::Free(entries);
}

namespace value_detail {

void CopyShared(TaggedValue* dst, const TaggedValue* src) {
    switch (src->kind) {
        case VALUE_STRING:
            if (src->str != nullptr) ++src->str->refCount;
            break;
        case VALUE_ARRAY:
            if (src->arr != nullptr) {
                ++src->arr->refCount;
                if (src->arr->owner == nullptr) src->arr->owner = src;
                if (RunnerHeader_GCEnabled) GC_WriteBarrierArray(GC_CurrentWriteTarget(), src->arr);
            }
            break;
        case VALUE_PTR:
            // One owner only: the copy refers to the pointee, the source keeps destroying it.
            dst->flags &= ~VALUE_FLAG_OWNED;
            break;
        case VALUE_OBJECT:
            if (src->obj != nullptr) GC_WriteBarrier(GC_CurrentWriteTarget(), src->obj);
            break;
        default:
            break;
    }
}

TaggedValue* Assign(TaggedValue* dst, const TaggedValue* src) {
    if (dst == src) return dst;
    // The new reference is taken before dst lets go of its old content: dst may hold the last reference to the
    // array or string that src lives in or refers to.
    TaggedValue taken = *src;
    bool sharesArray = false;
    switch (src->kind) {
        case VALUE_STRING:
            if (src->str != nullptr) ++src->str->refCount;
            break;
        case VALUE_ARRAY:
            if (src->arr != nullptr) {
                ++src->arr->refCount;
                sharesArray = true;
            }
            break;
        case VALUE_PTR:
            taken.flags &= ~VALUE_FLAG_OWNED;
            break;
        default:
            break;
    }
    Value_Release(dst);
    *dst = taken;
    if (sharesArray && taken.arr->owner == nullptr) taken.arr->owner = src;
    if (taken.kind == VALUE_OBJECT && taken.obj != nullptr) GC_WriteBarrier(GC_CurrentWriteTarget(), taken.obj);
    if (sharesArray && RunnerHeader_GCEnabled) GC_WriteBarrierArray(GC_CurrentWriteTarget(), taken.arr);
    return dst;
}

}  // namespace value_detail

void Value_CopyArgs(ValueArgList* list, int32_t count, TaggedValue* const* args, TaggedValue* values,
                    TaggedValue** pointers) {
    for (int32_t n = 0; n < count; ++n) {
        Value_Copy(&values[n], args[n]);
        pointers[n] = &values[n];
    }
    list->count = count;
    list->values = pointers;
}

const char* Value_KindName(const TaggedValue* v) {
    switch (v->kind & VALUE_KIND_MASK) {
        case VALUE_REAL: return "number";
        case VALUE_STRING: return "string";
        case VALUE_ARRAY: return "array";
        case VALUE_PTR: return "ptr";
        case VALUE_VEC3: return "vec3";
        case VALUE_UNDEFINED: return "undefined";
        case VALUE_OBJECT: return (v->obj != nullptr && JS_IsFunctionObject(v->obj)) ? "method" : "object";
        case VALUE_INT32: return "int32";
        case VALUE_VEC4: return "vec4";
        case VALUE_VEC44: return "vec44";
        case VALUE_INT64: return "int64";
        case VALUE_ACCESSOR: return "accessor";
        case VALUE_NULL: return "null";
        case VALUE_BOOL: return "bool";
        case VALUE_ITERATOR: return "iterator";
        default: return "unknown";
    }
}

void Value_TypeError(const char* op, const TaggedValue* l, const TaggedValue* r) {
    // An operand's text may run its toString, which may free the array cell or variable the other one (or itself)
    // lives in: the texts are formed from copies.
    TaggedValue lhs;
    TaggedValue rhs;
    Value_Copy(&lhs, l);
    Value_Copy(&rhs, r);
    StringBuffer left{};
    StringBuffer right{};
    StringBuilder_AppendValue(&left, &lhs);
    StringBuilder_AppendValue(&right, &rhs);
    // Formatted here so that the operand texts are freed before the raise, which may not return.
    char message[1024];
    std::snprintf(message, sizeof message, "invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op,
                  left.data != nullptr ? left.data : "", static_cast<int>(lhs.kind),
                  right.data != nullptr ? right.data : "", static_cast<int>(rhs.kind));
    MemoryManager::Free(left.data);
    MemoryManager::Free(right.data);
    Value_Release(&lhs);
    Value_Release(&rhs);
    Error_Raise("%s", message);
}
