/*
 * Turns names into slots and reads or stores the members there. A slot within the direct array is
 * used in place; other slots go to the member map. Most setters share one path that checks
 * permission, finds the member and releases its old value before the new one is stored. Stores
 * that can create a reference to another object also inform the collector.
 */
#include "core/gc_barrier.h"
#include "core/object_base.h"
#include "core/shared_string.h"
#include "core/variable_names.h"

namespace {

// With 4 direct slots, slot 3 is in the array and slot 4 goes to the map. The slot must not be
// negative.
TaggedValue* MemberOfSlot(ZARaziduRira* object, int32_t slot) {
    if (object->slots != nullptr && slot < object->slotCount) return &object->slots[slot];
    return ZARaziduRira_GetOrAddMember(object, slot);
}

// The member a named setter stores into, its old value released; null when the object cannot add members.
TaggedValue* SetterTarget(ZARaziduRira* object, const char* name) {
    // Checked before the name lookup, so a refused store creates no member.
    if (!ZARaziduRira_CanAddMembers(object)) return nullptr;
    TaggedValue* member = ZARaziduRira_MemberByName(object, name);
    MemberValue_Release(member);
    return member;
}

}  // namespace

TaggedValue* ZARaziduRira_MemberByName(ZARaziduRira* object, const char* name) {
    return MemberOfSlot(object, Variable_FindId(object, name));
}

// Null means the name is unknown. For a known name the member is still created when the object
// lacks it.
TaggedValue* ZARaziduRira_FindMemberByName(ZARaziduRira* object, const char* name) {
    const int32_t slot = Variable_FindIdNoAdd(object, name);
    return slot >= 0 ? MemberOfSlot(object, slot) : nullptr;
}

// Looks only in the map, so a value in a direct slot does not count. Nothing is created by asking.
bool ZARaziduRira_HasMember(ZARaziduRira* object, const char* name) {
    if (object->members == nullptr) return false;
    const int32_t slot = Variable_FindIdNoAdd(object, name);
    if (slot < 0) return false;
    const MemberMapEntry* entry = MemberMap_Find(object, slot);
    return entry != nullptr && entry->value->kind != VALUE_UNSET;
}

void ZARaziduRira_SetMemberString(ZARaziduRira* object, const char* name, const char* text, uint32_t attributes) {
    if (TaggedValue* member = SetterTarget(object, name)) {
        Value_MakeString(member, text);
        // Written last, so the attributes stand whatever Value_MakeString leaves in the flags
        // word.
        member->flags = attributes;
    }
}

void ZARaziduRira_SetMemberValue(ZARaziduRira* object, const char* name, const TaggedValue* value,
                                 uint32_t attributes) {
    if (TaggedValue* member = SetterTarget(object, name)) {
        // Names the object being written to while Value_Copy runs. The push and pop must stay
        // paired, so no return may come between them.
        GC_PushWriteTarget(object);
        Value_Copy(member, value);
        member->flags = attributes;
        GC_PopWriteTarget();
    }
}

void ZARaziduRira_SetMemberInt(ZARaziduRira* object, const char* name, int32_t n, uint32_t attributes) {
    // Integers are stored as reals; a double holds every int32_t exactly.
    ZARaziduRira_SetMemberReal(object, name, n, attributes);
}

void ZARaziduRira_SetMemberReal(ZARaziduRira* object, const char* name, double x, uint32_t attributes) {
    if (TaggedValue* member = SetterTarget(object, name)) {
        Value_InitReal(member, x);
        member->flags = attributes;
    }
}

void ZARaziduRira_SetMemberObject(ZARaziduRira* object, const char* name, ZARaziduRira* value, uint32_t attributes) {
    // SetMemberObjectAt checks again, but this test must come before Variable_FindId so that a
    // refused store does not touch the name tables.
    if (ZARaziduRira_CanAddMembers(object)) {
        ZARaziduRira_SetMemberObjectAt(object, Variable_FindId(object, name), value, attributes);
    }
}

void ZARaziduRira_SetMemberObjectAt(ZARaziduRira* object, int32_t slot, ZARaziduRira* value, uint32_t attributes) {
    if (!ZARaziduRira_CanAddMembers(object)) return;
    TaggedValue* member = MemberOfSlot(object, slot);
    MemberValue_Release(member);
    member->obj = value;
    member->kind = VALUE_OBJECT;
    member->flags = attributes;
    // Reports the new reference from object to value once it is in place.
    GC_WriteBarrier(object, value);
}

void ZARaziduRira_SetMemberPointer(ZARaziduRira* object, const char* name, void* pointer, uint32_t attributes) {
    if (TaggedValue* member = SetterTarget(object, name)) {
        member->ptr = pointer;
        member->kind = VALUE_PTR;
        member->flags = attributes;
    }
}

void ZARaziduRira_SetMemberBool(ZARaziduRira* object, const char* name, bool b, uint32_t attributes) {
    if (TaggedValue* member = SetterTarget(object, name)) {
        Value_InitBool(member, b);
        member->flags = attributes;
    }
}
