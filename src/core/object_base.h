// The object base of every script-visible object: instances, the global object, function objects and the plain
// objects of the script object runtime. Members live in a direct slot array indexed by slot number (objects made
// with slots) or in a member map from slot number (variable id - 100000) to a pooled member value whose address
// never changes while the object lives.
#pragma once

#include <cstdint>

#include "core/member_map.h"
#include "core/tagged_value.h"

// Object kinds.
constexpr int32_t OBJECT_KIND_PLAIN = 0;
constexpr int32_t OBJECT_KIND_INSTANCE = 1;
constexpr int32_t OBJECT_KIND_ACCESSOR = 2;
constexpr int32_t OBJECT_KIND_FUNCTION = 3;

// Object flags.
constexpr int32_t OBJECT_FLAG_CAN_ADD_MEMBERS = 0x1;  // the named setters store only with this set
constexpr int32_t OBJECT_FLAG_DISPOSED = 0x2;         // its "dispose" member has been called

// Routines of the script object runtime kept in an object (it fills them; this layer only stores them).
using ObjectGetHook = void (*)(ZARaziduRira* object, TaggedValue* out, const char* name);
using ObjectQueryHook = bool (*)(ZARaziduRira* object, const char* name);
using ObjectPutHook = void (*)(ZARaziduRira* object, const char* name, const TaggedValue* value);

class CInstanceBase {
public:
    CInstanceBase() = default;
    CInstanceBase(const CInstanceBase&) = delete;
    CInstanceBase& operator=(const CInstanceBase&) = delete;
    virtual ~CInstanceBase() = default;
    // The member value of slot n, created when absent. Compiled code calls it for objects without direct slots.
    virtual TaggedValue* GetMemberSlot(int32_t n) = 0;
};

class ZARaziduRira : public CInstanceBase {
public:
    // Every field as for a new object; the slot count and capacity are n, new members take kind k.
    ZARaziduRira(int32_t n, uint32_t k);
    // Releases every member and the direct slots. The owner unregisters the object before deleting it.
    ~ZARaziduRira() override;
    TaggedValue* GetMemberSlot(int32_t n) final;

    ZARaziduRira* freeLink = nullptr;       // next object while on the object free list
    void* runtimeWord = nullptr;            // the script object runtime's; cleared on release
    ZARaziduRira* prototype = nullptr;
    void* patternCode = nullptr;            // a regular-expression object's compiled pattern (pcre2_code)
    void* patternExtra = nullptr;           // and its match data (pcre2_match_data)
    const char* className = nullptr;        // "Object", "Function", "Arguments", ...; cleared on release
    ObjectGetHook getHook = nullptr;
    ObjectQueryHook queryHook = nullptr;
    ObjectPutHook putHook = nullptr;
    int32_t slotCount;
    int32_t objectFlags = OBJECT_FLAG_CAN_ADD_MEMBERS;
    int32_t slotCapacity;
    int32_t runtimeCounter = 0;
    uint32_t markStamp;                     // collection count of the last mark
    int32_t generation = 0;                 // collector generation 0 to 3
    uint32_t birthStamp;                    // collection count when made or reused
    int32_t registrySlot = -1;
    int32_t objectKind = OBJECT_KIND_PLAIN;
    uint32_t defaultMemberKind;
    uintptr_t mapWord = 0;                  // the script object runtime's; cleared when the member map is made
    // What variable access reads of every object comes last, where an instance's own hot fields follow it: a step
    // that runs an event on every instance then reads these with the instance's flags and list node.
    TaggedValue* slots = nullptr;           // direct slots: slotCount values, only for objects made with slots
    MemberMap* members = nullptr;           // made on first member access
};

// The single global object that holds the game's global variables (made by the game load).
inline ZARaziduRira* GlobalObject = nullptr;

// ---------------------------------------------------------------------------------------------------------------
// Allocation and release.

// An object with slot count n and default member kind k, taken from the object free list or made, registered
// in generation 0. With slots it has a direct slot array of n values of kind k.
ZARaziduRira* ZARaziduRira_Alloc(int32_t n, uint32_t k, bool withSlots);
// Returns a dead or discarded object to the free lists; a function object is deleted at once. Instances are
// left alone: they are destroyed only by deleting them (their room, Instance_FreeAll at shut-down, or the collector
// once they are retired: Instance_Delete).
void ZARaziduRira_Release(ZARaziduRira* object, bool keepSmallMap);
// Releases every member value and the direct slots. The values go on the chain {*head, *tail} when one is
// given (head not null), else on the recycled member-value list. With keepSmallMap an emptied map of capacity 8
// or less stays with the object.
void ZARaziduRira_Free(ZARaziduRira* object, bool keepSmallMap, TaggedValue** head, TaggedValue** tail);
// The callable "dispose" member of a plain object without direct slots that is not yet disposed; unset
// otherwise.
TaggedValue ZARaziduRira_FindDispose(ZARaziduRira* object);
// Puts a chain of freed objects {objectHead .. objectTail, linked through their free links} in front of the object
// free list and a chain of released member values in front of the recycled list (the collector's thread hands
// its results back this way). Either chain may be empty.
void ZARaziduRira_TakeBackFreed(ZARaziduRira* objectHead, ZARaziduRira* objectTail, TaggedValue* valueHead,
                                TaggedValue* valueTail);
// Deletes every object on the object free list (shut-down).
void ZARaziduRira_DeleteFreeList();

// ---------------------------------------------------------------------------------------------------------------
// Members by slot number.

void ZARaziduRira_CreateMemberMap(ZARaziduRira* object);
// The member value of slot n, created (with the default member kind, zero payload) when absent; never null.
TaggedValue* ZARaziduRira_GetOrAddMember(ZARaziduRira* object, int32_t n);
// The member value of slot n or null; makes the map when absent, never a member.
TaggedValue* ZARaziduRira_FindMember(ZARaziduRira* object, int32_t n);

// The slot compiled code and variable access use: the direct slot when the object has them, else the member.
inline TaggedValue* ZARaziduRira_GetSlot(ZARaziduRira* object, int32_t slot) {
    if (object->slots != nullptr) return &object->slots[slot];
    if (object->members != nullptr) {
        const int32_t i = MemberMap_FindIndex(object->members, slot);
        if (i >= 0) return object->members->entries[i].value;
    }
    return ZARaziduRira_GetOrAddMember(object, slot);
}
// The member entry of slot in the object's map, or null (no map, or no such member).
MemberMapEntry* MemberMap_Find(ZARaziduRira* object, int32_t slot);

// This object gets a new member map with one new member per member of source, copied by the value copy rules;
// direct slots are not copied. Nothing when source has no member map.
void ZARaziduRira_CopyMembers(ZARaziduRira* object, const ZARaziduRira* source);

// Releases what a member value owns (string, array, owned pointer) and makes it undefined.
void MemberValue_Release(TaggedValue* v);

// Construct value (fresh storage) as an object value: a new plain object without members, or a method value: a
// new function object.
void Value_MakeObject(TaggedValue* value);
void Value_MakeMethod(TaggedValue* value);

// ---------------------------------------------------------------------------------------------------------------
// Members by name (the name tables turn a name into a slot: Variable_FindId).

// The member of that name, created when absent (the direct slot when the object has one for it).
TaggedValue* ZARaziduRira_MemberByName(ZARaziduRira* object, const char* name);
// As ZARaziduRira_MemberByName for a known name; null for an unknown one.
TaggedValue* ZARaziduRira_FindMemberByName(ZARaziduRira* object, const char* name);
// True when the object's member map holds a member of that name that has been set.
bool ZARaziduRira_HasMember(ZARaziduRira* object, const char* name);
inline bool ZARaziduRira_CanAddMembers(const ZARaziduRira* object) {
    return (object->objectFlags & OBJECT_FLAG_CAN_ADD_MEMBERS) != 0;
}

// Named setters: each stores the new value (releasing the old) with the attribute flags in its flags word, and
// does nothing on an object that cannot add members.
void ZARaziduRira_SetMemberString(ZARaziduRira* object, const char* name, const char* text, uint32_t attributes);
void ZARaziduRira_SetMemberValue(ZARaziduRira* object, const char* name, const TaggedValue* value,
                                 uint32_t attributes);
void ZARaziduRira_SetMemberInt(ZARaziduRira* object, const char* name, int32_t n, uint32_t attributes);
void ZARaziduRira_SetMemberReal(ZARaziduRira* object, const char* name, double x, uint32_t attributes);
void ZARaziduRira_SetMemberObject(ZARaziduRira* object, const char* name, ZARaziduRira* value, uint32_t attributes);
// The same for a member known by its slot.
void ZARaziduRira_SetMemberObjectAt(ZARaziduRira* object, int32_t slot, ZARaziduRira* value, uint32_t attributes);
void ZARaziduRira_SetMemberPointer(ZARaziduRira* object, const char* name, void* pointer, uint32_t attributes);
void ZARaziduRira_SetMemberBool(ZARaziduRira* object, const char* name, bool b, uint32_t attributes);
