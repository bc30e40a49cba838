/*
 * Makes, fills, releases and reuses script objects and the member values they hold.
 * ZARaziduRira_Alloc takes an object from the free list before making a new one and registers it;
 * its members are then added on demand to a map from member number to a separately allocated
 * value. ZARaziduRira_Release unregisters the object, may call its dispose member, empties it and
 * puts it on the free list, while its values go to the recycled list. Both lists are plain globals
 * changed without a lock here, so two threads must not work on them at once.
 */
#include "core/object_base.h"

// Must come before the include: pcre2.h uses it to map the unsuffixed names, such as
// pcre2_code_free, to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>

#include "core/bucket.h"
#include "core/game_data_flags.h"
#include "core/gc_barrier.h"
#include "core/member_layout.h"
#include "core/memory_manager.h"
#include "core/object_registry.h"
#include "core/script_object_services.h"
#include "core/script_ref.h"

namespace {

// Member values: a pool page holds 65535 of them. Values released by object destruction wait on the recycled
// list (linked through their first word) and are taken before the pool.
constinit CBucket<16, 1048576, 0> g_memberValuePool;
constinit TaggedValue* g_recycledValues = nullptr;

// Released objects (any kind but function objects), linked through their free link.
constinit ZARaziduRira* g_freeObjects = nullptr;

TaggedValue* NextInChain(const TaggedValue* v) { return static_cast<TaggedValue*>(v->ptr); }

TaggedValue* NewMemberValue(uint32_t kind) {
    TaggedValue* v = g_recycledValues;
    if (v != nullptr) {
        g_recycledValues = NextInChain(v);
    } else {
        v = static_cast<TaggedValue*>(g_memberValuePool.Alloc(false));
    }
    // A recycled value still holds its chain link where the payload goes, so every field is set
    // again whichever source the value came from.
    v->i64 = 0;
    v->flags = 0;
    v->kind = kind;
    return v;
}

// Puts a released member value on the caller's chain, or on the recycled list when there is none.
void ChainValue(TaggedValue* v, TaggedValue** head, TaggedValue** tail) {
    if (head == nullptr) {
        v->ptr = g_recycledValues;
        g_recycledValues = v;
        return;
    }
    v->ptr = *head;
    // Values are pushed at the front, so the first one pushed stays the tail. The caller must
    // start with *head null, or the tail is not set and ZARaziduRira_TakeBackFreed cannot join the
    // chain to the recycled list.
    if (*head == nullptr) *tail = v;
    *head = v;
}

void ReleaseDirectSlots(ZARaziduRira* object) {
    for (int32_t i = 0; i < object->slotCount; ++i) MemberValue_Release(&object->slots[i]);
    MemoryManager::Free(object->slots);
    object->slots = nullptr;
}

// Used entries are gathered a run at a time with no branch per entry: in a large map whose used places follow no
// pattern (an instance's accessor members), a test per entry mispredicts about every other time.
constexpr int32_t kReleaseRun = 64;

// Releases the values of all used entries, chains them for reuse and deletes the map itself. The
// walk ends as soon as count values have been found, so the empty rest of a large map is not read.
void ReleaseAllMembers(ZARaziduRira* object, TaggedValue** head, TaggedValue** tail) {
    MemberMap* map = object->members;
    TaggedValue* used[kReleaseRun];
    int32_t left = map->count;
    for (int32_t start = 0; start < map->capacity && left > 0; start += kReleaseRun) {
        const int32_t end = std::min(start + kReleaseRun, map->capacity);
        int32_t n = 0;
        for (int32_t i = start; i < end; ++i) {
            // Each entry is written, but n moves on only past a used one, so an empty entry's
            // pointer is overwritten by the next: used, empty, used leaves two pointers and n at
            // 2. Before each write n is at most i - start, which keeps it inside the run of 64.
            used[n] = map->entries[i].value;
            n += map->entries[i].hash != 0 ? 1 : 0;
        }
        for (int32_t k = 0; k < n; ++k) {
            MemberValue_Release(used[k]);
            ChainValue(used[k], head, tail);
        }
        left -= n;
    }
    MemberMap_Delete(map);
    object->members = nullptr;
}

void FreePatterns(ZARaziduRira* object) {
    pcre2_match_data_free(static_cast<pcre2_match_data*>(object->patternExtra));
    pcre2_code_free(static_cast<pcre2_code*>(object->patternCode));
    // Cleared because the object may be reused or destroyed later, and either way FreePatterns can
    // run on it again.
    object->patternCode = nullptr;
    object->patternExtra = nullptr;
}

// Enters the object in the registry as a newborn of generation 0, for a reused object as much as
// for a new one. The bounds of that generation are widened to take in the slot only while the
// collector is enabled.
void Register(ZARaziduRira* object) {
    const int32_t slot = ObjectRegistry_Add(object);
    object->generation = 0;
    object->birthStamp = GC_CollectionCount;
    if (RunnerHeader_GCEnabled) ObjectRegistry_UpdateBounds(&GC_GenerationBounds[0], slot);
}

// The "dispose" member along the prototype chain when it is a callable object; unset otherwise.
TaggedValue CallableDispose(ZARaziduRira* object) {
    TaggedValue dispose;
    JS_GetProperty(object, &dispose, "dispose");
    // The kind is tested first, so JS_IsCallable is asked about object values alone. Anything else
    // found under the name is released before the result is set to unset, which callers take to
    // mean that there is nothing to call.
    if ((dispose.kind & VALUE_KIND_MASK) != VALUE_OBJECT || !JS_IsCallable(&dispose)) {
        Value_Release(&dispose);
        Value_InitUnset(&dispose);
    }
    return dispose;
}

}  // namespace

ZARaziduRira::ZARaziduRira(int32_t n, uint32_t k)
    : slotCount(n), slotCapacity(n), markStamp(GC_CollectionCount), birthStamp(GC_CollectionCount),
      defaultMemberKind(k) {}

ZARaziduRira::~ZARaziduRira() {
    // With no chain given the values go to the recycled list, so they outlive the object and serve
    // later ones.
    if (members != nullptr) ReleaseAllMembers(this, nullptr, nullptr);
    if (slots != nullptr) ReleaseDirectSlots(this);
    prototype = nullptr;
    slotCount = 0;
    FreePatterns(this);
}

TaggedValue* ZARaziduRira::GetMemberSlot(int32_t n) { return ZARaziduRira_GetOrAddMember(this, n); }

// Gives an object with n direct slots, or with none allocated when withSlots is false. Members and
// slots that start out empty take kind k.
ZARaziduRira* ZARaziduRira_Alloc(int32_t n, uint32_t k, bool withSlots) {
    ZARaziduRira* object = g_freeObjects;
    if (object != nullptr) {
        g_freeObjects = object->freeLink;
        object->freeLink = nullptr;
        if (object->slotCapacity < n) {
            object->slotCapacity = n;
            if (withSlots) {
                object->slots = static_cast<TaggedValue*>(
                    MemRealloc(object->slots, sizeof(TaggedValue) * static_cast<uint32_t>(n)));
            }
        }
        object->slotCount = n;
        object->defaultMemberKind = k;
        // The free list mixes objects of several former kinds, so the kind is set back here.
        object->objectKind = OBJECT_KIND_PLAIN;
        if (object->slots != nullptr) {
            for (int32_t i = 0; i < n; ++i) object->slots[i].kind = k;
        }
    } else {
        object = new ZARaziduRira(n, k);
    }
    // Reached by new objects and by reused ones whose recorded capacity was already enough though
    // they have no slots: one first made for 8 without slots and now reused for 4 with them skips
    // the branch above and gets its 4 here.
    if (withSlots && object->slots == nullptr && n > 0) {
        object->slots = static_cast<TaggedValue*>(MemAlloc(sizeof(TaggedValue) * static_cast<uint32_t>(n), true));
        object->slotCapacity = n;
        for (int32_t i = 0; i < n; ++i) object->slots[i].kind = k;
    }
    Register(object);
    return object;
}

void Value_MakeObject(TaggedValue* value) {
    value->obj = ZARaziduRira_Alloc(0, VALUE_UNSET, false);
    value->flags = 0;
    value->kind = VALUE_OBJECT;
}

// Ends an object's use. Function objects are deleted outright, instances are left alone, and the
// others are emptied and kept for ZARaziduRira_Alloc. With keepSmallMap the object may keep its
// member map for its next use.
void ZARaziduRira_Release(ZARaziduRira* object, bool keepSmallMap) {
    if (object->objectKind == OBJECT_KIND_FUNCTION) {
        ObjectRegistry_Remove(object);
        delete object;
        return;
    }
    // An instance on the free list would be reused as a plain object while its room and the id map still hold
    // it, and deleted twice at shut-down.
    if (object->objectKind == OBJECT_KIND_INSTANCE) return;
    if (object->registrySlot >= 0) {
        ObjectRegistry_Remove(object);
        object->generation = 0;
    }
    // The dispose call has to come before the object is emptied: the lookup goes through its
    // members and prototype chain, and the called function receives the object itself.
    if (object->objectKind == OBJECT_KIND_PLAIN && object->slots == nullptr && GC_DisposeOnRelease) {
        TaggedValue dispose = CallableDispose(object);
        if (dispose.kind != VALUE_UNSET) {
            TaggedValue result;
            Value_InitUndefined(&result);
            JS_CallIfFunction(object, object, &result, &dispose, 0, nullptr);
            Value_Release(&result);
        }
    }
    object->className = nullptr;
    object->prototype = nullptr;
    ZARaziduRira_Free(object, keepSmallMap, nullptr, nullptr);
    object->runtimeWord = nullptr;
    // Linked in last, after the dispose call: script code run by that call may allocate objects,
    // and must not be handed this one.
    object->freeLink = g_freeObjects;
    g_freeObjects = object;
}

// Empties an object without listing it for reuse. Values go on the chain of head and tail, or
// straight to the recycled list when head is null.
void ZARaziduRira_Free(ZARaziduRira* object, bool keepSmallMap, TaggedValue** head, TaggedValue** tail) {
    if (object->slots != nullptr) {
        ReleaseDirectSlots(object);
        object->slotCapacity = 0;
        object->slotCount = 0;
    }
    if (object->members != nullptr) {
        if (keepSmallMap) {
            int32_t position = 0;
            while (MemberMapEntry* e = MemberMap_TakeNext(object->members, &position)) {
                MemberValue_Release(e->value);
                ChainValue(e->value, head, tail);
            }
        }
        // The loop above has already released and chained the values it took, so for a kept map
        // grown past the start capacity this is about giving back its memory. A map still at the
        // start capacity stays with the object.
        if (!keepSmallMap || object->members->capacity > MEMBER_MAP_START_CAPACITY) {
            ReleaseAllMembers(object, head, tail);
        }
    }
    FreePatterns(object);
    object->prototype = nullptr;
}

// Makes the same choice as ZARaziduRira_Release, plain objects without direct slots, but also
// passes over objects flagged as disposed. It only looks the callable up; calling it is left to
// the caller, who can tell a missing one by the unset kind.
TaggedValue ZARaziduRira_FindDispose(ZARaziduRira* object) {
    if (object->objectKind != OBJECT_KIND_PLAIN || object->slots != nullptr ||
        (object->objectFlags & OBJECT_FLAG_DISPOSED) != 0) {
        TaggedValue unset;
        Value_InitUnset(&unset);
        return unset;
    }
    return CallableDispose(object);
}

// Joins whole chains to the front of the two lists in a fixed number of steps, however long they
// are. Each tail must be the last item of its chain, since its link is overwritten, and must not
// be null when its head is not.
void ZARaziduRira_TakeBackFreed(ZARaziduRira* objectHead, ZARaziduRira* objectTail, TaggedValue* valueHead,
                                TaggedValue* valueTail) {
    if (objectHead != nullptr) {
        objectTail->freeLink = g_freeObjects;
        g_freeObjects = objectHead;
    }
    if (valueHead != nullptr) {
        valueTail->ptr = g_recycledValues;
        g_recycledValues = valueHead;
    }
}

void ZARaziduRira_DeleteFreeList() {
    while (ZARaziduRira* object = g_freeObjects) {
        // The link is read before the delete, since it lies in the object itself.
        g_freeObjects = object->freeLink;
        delete object;
    }
}

void ZARaziduRira_CreateMemberMap(ZARaziduRira* object) {
    object->members = MemberMap_Create(MEMBER_MAP_START_CAPACITY);
    object->mapWord = 0;
}

// The value is allocated apart from the map, so the returned pointer stays good when entries move,
// until the member is released.
TaggedValue* ZARaziduRira_GetOrAddMember(ZARaziduRira* object, int32_t n) {
    if (object->members == nullptr) ZARaziduRira_CreateMemberMap(object);
    const int32_t i = MemberMap_FindIndex(object->members, n);
    if (i >= 0) return object->members->entries[i].value;
    TaggedValue* v = NewMemberValue(object->defaultMemberKind);
    MemberMap_Insert(object->members, n, v);
    return v;
}

// Gives the object the members of layout, each with a value of its own. The object must have no
// map yet, as the pointer is simply overwritten, and places must name every used entry of layout.
void ZARaziduRira_FileMembersLike(ZARaziduRira* object, const MemberMap* layout, std::span<const int32_t> places,
                                  MemberMap** spare) {
    object->mapWord = 0;
    if (spare != nullptr && *spare != nullptr) {
        // The spare keeps layout's entries and a released value at each used place.
        object->members = *spare;
        *spare = nullptr;
        MemberMapEntry* entries = object->members->entries;
        for (const int32_t place : places) Value_CopyBits(entries[place].value, layout->entries[place].value);
        return;
    }
    // The copied entries still point at the layout's own values. The loop below replaces each
    // pointer; a used place left out of places would stay shared, and releasing the object would
    // release the layout's value.
    object->members = MemberMap_CreateCopy(layout);
    MemberMapEntry* entries = object->members->entries;
    // The model's values are read through the layout's entries, not the copy's: the copy was just written in wide
    // stores, and narrow loads of them wait until those stores land.
    for (const int32_t place : places) {
        TaggedValue* v = NewMemberValue(VALUE_UNSET);
        Value_CopyBits(v, layout->entries[place].value);
        entries[place].value = v;
    }
}

// The counterpart of ZARaziduRira_FileMembersLike, visiting only the listed places. On false
// nothing has been changed, and the members are still to be released some other way.
bool ZARaziduRira_ReleaseMembersLaidOutAs(ZARaziduRira* object, const MemberMap* layout,
                                          std::span<const int32_t> places, MemberMap** spare) {
    MemberMap* map = object->members;
    // With the count equal to the number of places, finding each distinct place used proves that
    // no other entry is: 3 members and 3 used places leave nothing over. That is why the loop need
    // not look elsewhere.
    if (map == nullptr || map->capacity != layout->capacity || map->count != static_cast<int32_t>(places.size())) {
        return false;
    }
    bool sameKeys = true;
    for (const int32_t place : places) {
        if (map->entries[place].hash == 0) return false;
        // A different key does not stop the release, since the values lie at the same places; it
        // only rules the map out as a spare.
        sameKeys &= map->entries[place].key == layout->entries[place].key;
    }
    // The map is kept whole with its released values still attached, ready to be overwritten in
    // place. An existing spare is not replaced, as its map would be lost.
    if (sameKeys && spare != nullptr && *spare == nullptr) {
        for (const int32_t place : places) MemberValue_Release(map->entries[place].value);
        *spare = map;
        object->members = nullptr;
        return true;
    }
    // The same order as a walk over every place, so values are recycled as ReleaseAllMembers recycles them.
    for (const int32_t place : places) {
        TaggedValue* v = map->entries[place].value;
        MemberValue_Release(v);
        ChainValue(v, nullptr, nullptr);
    }
    MemberMap_Delete(map);
    object->members = nullptr;
    return true;
}

void MemberLayout_DeleteSpare(MemberMap** spare, std::span<const int32_t> places) {
    MemberMap* map = *spare;
    if (map == nullptr) return;
    // The values were released when the map became the spare, so here they only go back to the
    // recycled list.
    for (const int32_t place : places) ChainValue(map->entries[place].value, nullptr, nullptr);
    MemberMap_Delete(map);
    *spare = nullptr;
}

// A missing member gives null and is not added, yet the object has a map afterwards even if it had
// none. MemberMap_Find leaves such an object as it was.
TaggedValue* ZARaziduRira_FindMember(ZARaziduRira* object, int32_t n) {
    if (object->members == nullptr) ZARaziduRira_CreateMemberMap(object);
    const int32_t i = MemberMap_FindIndex(object->members, n);
    return i >= 0 ? object->members->entries[i].value : nullptr;
}

MemberMapEntry* MemberMap_Find(ZARaziduRira* object, int32_t slot) {
    if (object->members == nullptr) return nullptr;
    const int32_t i = MemberMap_FindIndex(object->members, slot);
    // This points into the entry array rather than at a value, so it should not be held across a
    // change to the map.
    return i >= 0 ? &object->members->entries[i] : nullptr;
}

void ZARaziduRira_CopyMembers(ZARaziduRira* object, const ZARaziduRira* source) {
    // A source without a map leaves the object's own members in place, while a source with an
    // empty map clears them.
    if (source->members == nullptr) return;
    // Members the object already had are released, not leaked.
    if (object->members != nullptr) ReleaseAllMembers(object, nullptr, nullptr);
    ZARaziduRira_CreateMemberMap(object);
    int32_t position = 0;
    int32_t visited = 0;
    while (MemberMapEntry* e = MemberMap_Iterate(source->members, &position, &visited)) {
        TaggedValue* v = NewMemberValue(object->defaultMemberKind);
        Value_Copy(v, e->value);
        MemberMap_Insert(object->members, e->key, v);
    }
}

// Drops what the value holds but not its storage, which the caller still has to chain or free. It
// must come before ChainValue, which overwrites the payload with the link. Left undefined, the
// value no longer refers to what it held.
void MemberValue_Release(TaggedValue* v) {
    Value_Release(v);
    Value_InitUndefined(v);
}
