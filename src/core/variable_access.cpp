/*
 * Reads and writes script variables by numeric id: on one object, on the instances a target number
 * names, on the global object, and along a chain of scopes. An id from 0 to 9999 goes to a
 * built-in variable's getter or setter; other ids become a member slot through MemberSlot, and the
 * value then passes through the array-aware element read or write. Target calls first turn the
 * number into instances with ForEachTargeted. The global object's slots and a separate table of
 * per-variable flags are also saved to and loaded from a buffer, and the loader must read in
 * exactly the order the writer used.
 */
#include "core/variable_access.h"

#include <string>
#include <string_view>

#include "core/builtin_function.h"
#include "core/builtin_variables.h"
#include "core/console.h"
#include "core/gc_barrier.h"
#include "core/ibuffer.h"
#include "core/instance.h"
#include "core/instance_hooks.h"
#include "core/instance_id_map.h"
#include "core/instance_pending_lists.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "core/script_object_services.h"
#include "core/script_ref.h"
#include "core/value_array.h"
#include "core/value_binary.h"
#include "core/value_conversion.h"
#include "core/variable_names.h"

namespace {

// The highest id treated as built-in. An id between BuiltinVariable_Count() and this limit names
// nothing, so reads and writes of it answer false instead of falling through to a member slot.
constexpr int32_t kBuiltinIdLimit = 9999;
constexpr int32_t kTargetAll = -3;
// Splits the non-negative targets: 5 is an object index and can name many instances, while 100003
// is the id of a single instance.
constexpr int32_t kFirstInstanceId = 100000;
// Flags given to a slot when it goes from unset to set. 7 includes the bit 2 that
// ScopeChain_Delete tests (7 & 2 = 2), so a variable first set through Variable_GlobalSet or
// ScopeChain_Slot can be deleted.
constexpr int32_t kGlobalSlotAttributes = 7;

// The object as the self of a built-in variable: only an instance is one.
CInstance* AsInstance(ZARaziduRira* object) {
    // The kind check is what makes the downcast valid; callers must handle the null given for
    // other kinds.
    return object->objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(object) : nullptr;
}

// A built-in variable of the instance group reached with a self that is no instance (room creation code,
// global scripts and game-end code run with the global object as self).
bool NeedsInstance(int32_t id, const CInstance* self) { return self == nullptr && id < BuiltinVariable_FirstGlobalId; }

// The member slot of variable id in object, or null when the id names no slot of it. With create the member is
// made when absent.
TaggedValue* MemberSlot(ZARaziduRira* object, int32_t id, bool create) {
    // Slots count from kVariableIdBase, so id kVariableIdBase + 2 is slot 2.
    const int32_t slot = id - kVariableIdBase;
    if (slot < 0) return nullptr;
    // An object with a slot array is bounded by slotCount: a slot past the end gives null even
    // with create. Only an object without the array can gain a member here.
    if (object->slots != nullptr) return slot < object->slotCount ? &object->slots[slot] : nullptr;
    if (object->members != nullptr) {
        const int32_t i = MemberMap_FindIndex(object->members, slot);
        if (i >= 0) return object->members->entries[i].value;
    }
    return create ? ZARaziduRira_GetOrAddMember(object, slot) : nullptr;
}

// Variable_ReadElement and Variable_WriteElement, with the common case of a whole non-array variable inline.
bool ReadVariable(TaggedValue* out, TaggedValue* variable, int32_t arrayIndex) {
    // The kind is compared unmasked, so a kind word carrying bits besides VALUE_ARRAY also takes
    // this path. A whole read of an array still goes to Variable_ReadElement.
    if (arrayIndex == ARRAY_INDEX_NONE && variable->kind != VALUE_ARRAY) {
        Value_Assign(out, variable);
        return true;
    }
    return Variable_ReadElement(out, variable, arrayIndex);
}

void WriteVariable(TaggedValue* variable, const TaggedValue* value, int32_t arrayIndex) {
    // Both sides are tested: storing an array, or overwriting one, has to go through
    // Variable_WriteElement even when no index is given.
    if (arrayIndex == ARRAY_INDEX_NONE && variable->kind != VALUE_ARRAY && value->kind != VALUE_ARRAY) {
        Value_Assign(variable, value);
        return;
    }
    Variable_WriteElement(variable, value, arrayIndex);
}

// Calls visit on the instances a target names, in order, until visit answers false. For an object index: its
// list of instances with descendants, then the pending object-change list, then (with activationList) the
// pending activation-change list; a pending instance counts when its object is the index or one below it and the
// object's list does not hold it already. Only active instances, except that an instance id reaches a deactivated
// one.
template <typename Visit>
void ForEachTargeted(int32_t target, bool activationList, Visit visit) {
    // Negative targets other than kTargetAll match no branch, so visit is not called for them.
    if (target == kTargetAll) {
        const InstanceList* room = InstanceHooks_RoomInstances();
        if (room == nullptr) return;
        for (CInstance* i = room->first; i != nullptr;) {
            // The next link is read before visit runs, because visit may call a built-in
            // variable's setter and the walk must not depend on this instance's links afterwards.
            // The object list below does the same.
            CInstance* next = i->next;
            if (Instance_IsActive(i) && !visit(i)) return;
            i = next;
        }
    } else if (target >= kFirstInstanceId) {
        CInstance* i = Instance_FindById(target);
        // No activity test here, only the marked flag: this is how an id reaches a deactivated
        // instance.
        if (i != nullptr && (i->flags & INSTANCE_MARKED) == 0) visit(i);
    } else if (target >= 0) {
        const CObject* object = InstanceHooks_FindObject(target);
        const ObjectInstanceList* instances = object != nullptr ? InstanceHooks.objectInstances(object) : nullptr;
        for (const ObjectInstanceNode* n = instances != nullptr ? instances->first : nullptr; n != nullptr;) {
            const ObjectInstanceNode* next = n->next;
            if (Instance_IsActive(n->instance) && !visit(n->instance)) return;
            n = next;
        }
        // Answers false when visit asked to stop, so that a stop in the object-change list also
        // keeps the activation list from being walked.
        auto visitPending = [&](const PendingInstanceList& pending) {
            for (int32_t k = 0; k < pending.count; ++k) {
                CInstance* i = pending.items[k];
                if (PendingInstance_JoinsWalk(i, target, instances) && !visit(i)) return false;
            }
            return true;
        };
        if (!visitPending(Instance_ObjectChangeList)) return;
        if (activationList) visitPending(Instance_ActivationChangeList);
    }
}

// The visitor answers false at once, so the walk ends at the first match. Null means that the
// target names no instance.
CInstance* FirstTargeted(int32_t target) {
    CInstance* found = nullptr;
    ForEachTargeted(target, true, [&](CInstance* i) {
        found = i;
        return false;
    });
    return found;
}

// The name of the object with that index; "<undefined>" when there is none.
const char* ObjectName(int32_t objectIndex) {
    const CObject* object = InstanceHooks_FindObject(objectIndex);
    const char* name = object != nullptr ? InstanceHooks.objectName(object) : nullptr;
    return name != nullptr ? name : "<undefined>";
}

// The globals read from a save before any of them is applied.
struct SavedGlobals {
    // The counts grow only after an item has been read, so after a failure part way the destructor
    // releases just the values that were completed.
    TaggedValue* values = nullptr;
    int32_t valueCount = 0;
    uint8_t* flags = nullptr;
    int32_t flagCount = 0;

    ~SavedGlobals() {
        for (int32_t i = 0; i < valueCount; ++i) Value_Release(&values[i]);
        MemoryManager::Free(values);
        MemoryManager::Free(flags);
    }
};

// A serialised value takes at least its 4-byte kind word, a flag its 4-byte number.
constexpr int32_t kMinimumItemBytes = 4;

// Succeeds only for a number, and leaves out untouched on failure.
bool ReadS32(IBuffer* buffer, int32_t* out) {
    TaggedValue v;
    Value_InitUndefined(&v);
    // A buffer reads s32 back as an int32 value; other typed streams give reals.
    const bool read = buffer->Read(eBuffer_S32, &v) == 0;
    const uint32_t kind = v.kind & VALUE_KIND_MASK;
    const bool ok = read && (kind == VALUE_INT32 || kind == VALUE_REAL);
    if (ok) *out = Value_GetInt32(&v);
    Value_Release(&v);
    return ok;
}

bool ReadSavedGlobals(IBuffer* buffer, int32_t count, SavedGlobals* saved) {
    // Checked before allocating, so a count the buffer cannot hold does not cause a large
    // allocation: with 40 bytes left, at most 10 values are accepted.
    if (count > buffer->BytesLeft() / kMinimumItemBytes) return false;
    if (count > 0) {
        saved->values = static_cast<TaggedValue*>(MemAlloc(sizeof(TaggedValue) * static_cast<uint32_t>(count), true));
    }
    for (; saved->valueCount < count; ++saved->valueCount) {
        if (!Value_Deserialise(&saved->values[saved->valueCount], buffer)) return false;
    }
    int32_t flagCount = 0;
    // The flag count comes from the buffer with nothing to compare it to, so a negative one is
    // refused here as well as one too big for the bytes left.
    if (!ReadS32(buffer, &flagCount) || flagCount < 0 || flagCount > buffer->BytesLeft() / kMinimumItemBytes) {
        return false;
    }
    if (flagCount > 0) saved->flags = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(flagCount), true));
    for (; saved->flagCount < flagCount; ++saved->flagCount) {
        TaggedValue flag;
        Value_InitUndefined(&flag);
        if (buffer->Read(eBuffer_S32, &flag) != 0) {
            Value_Release(&flag);
            return false;
        }
        // Normalised to 0 or 1 to fit the one-byte table, whatever number was saved.
        saved->flags[saved->flagCount] = QBGB(&flag, 0) ? 1 : 0;
        Value_Release(&flag);
    }
    return true;
}

// Owned here and indexed by id minus kVariableIdBase. The pointer and the count must change
// together, since VariableFlags_Get checks only the count.
uint8_t* g_variableFlags = nullptr;
int32_t g_variableFlagCount = 0;
constexpr int32_t kVariableFlagCount = 10000;

}  // namespace

// Out starts unset, so a false answer for an unknown id leaves it unset. A built-in that needs an
// instance reads as undefined with success when the object is not one.
bool Variable_GetValue(ZARaziduRira* object, int32_t id, int32_t arrayIndex, TaggedValue* out) {
    Value_InitUnset(out);
    if (id >= 0 && id <= kBuiltinIdLimit) {
        if (id >= BuiltinVariable_Count()) return false;
        CInstance* self = AsInstance(object);
        if (NeedsInstance(id, self)) {
            Value_InitUndefined(out);
            return true;
        }
        return BuiltinVariable_Get(id).getter(self, arrayIndex, out);
    }
    // An object with no slots counted has no variables to read, so MemberSlot is not asked.
    if (object->slotCount == 0) return false;
    TaggedValue* variable = MemberSlot(object, id, false);
    return variable != nullptr && ReadVariable(out, variable, arrayIndex);
}

// Answers whether the write was accepted. Unlike the read, a built-in that needs an instance is a
// failure here when the object is not one.
bool Variable_SetValue(ZARaziduRira* object, int32_t id, int32_t arrayIndex, const TaggedValue* value) {
    if (id > kBuiltinIdLimit) {
        // The write is dropped and still reported as done.
        if (object->slotCount == 0) return true;
        TaggedValue* variable = MemberSlot(object, id, true);
        if (variable == nullptr) return false;
        WriteVariable(variable, value, arrayIndex);
        return true;
    }
    if (id < 0 || id >= BuiltinVariable_Count()) return false;
    const BuiltinVariableEntry& entry = BuiltinVariable_Get(id);
    CInstance* self = AsInstance(object);
    if (!entry.settable || NeedsInstance(id, self)) return false;
    return entry.setter(self, arrayIndex, value);
}

bool Variable_GetTargetValue(int32_t target, int32_t id, int32_t arrayIndex, TaggedValue* out) {
    // Cleared first so that after a false answer the flag tells a target without instances from a
    // variable that could not be read.
    Variable_NoInstance = false;
    CInstance* instance = FirstTargeted(target);
    if (instance == nullptr) {
        Variable_NoInstance = true;
        Value_InitUnset(out);
        return false;
    }
    return Variable_GetValue(instance, id, arrayIndex, out);
}

bool Variable_SetTargetValue(int32_t target, int32_t id, int32_t arrayIndex, const TaggedValue* value) {
    if (target < 0 && target != kTargetAll) return false;
    bool written = false;
    bool result = false;
    // Writes to each instance the target names and does not stop at a failed one; the answer is
    // that of the last instance written.
    ForEachTargeted(target, true, [&](CInstance* i) {
        result = Variable_SetValue(i, id, arrayIndex, value);
        written = true;
        return true;
    });
    if (written) return result;
    // Neither all instances nor an instance id has an object index to look up, so this message
    // leaves the name out.
    if (target == kTargetAll || target >= kFirstInstanceId) {
        Error_Raise("Unable to find any instance for object index '%d'", target);
    } else {
        Error_Raise("Unable to find any instance for object index '%d' name '%s'", target, ObjectName(target));
    }
    return result;
}

// Repeats the read to learn why it failed, then raises the matching error. If the read succeeds
// this time, out holds the value and nothing is raised.
void Variable_TargetError(int32_t target, int32_t id, int32_t arrayIndex, TaggedValue* out) {
    // A failure of an earlier read must not give this one its text.
    ArrayIndexError.failed = false;
    if (Variable_GetTargetValue(target, id, arrayIndex, out)) return;
    // An index failure is tested first, as it carries the row and column details; the last branch
    // covers reads that failed for neither known reason.
    if (ArrayIndexError.failed) {
        Error_Raise("Variable Index [%d,%d] out of range [%d,%d] - %d.%d(%d,%d)", ArrayIndexError.i,
                    ArrayIndexError.j, ArrayIndexError.rowCount, ArrayIndexError.rowLength, target, id, id,
                    arrayIndex);
    } else if (Variable_NoInstance) {
        Error_Raise("Unable to find any instance for object index '%d' name '%s'", target, ObjectName(target));
    } else {
        Error_Raise("Variable Get %d (%d, %d)", target, id, arrayIndex);
    }
}

// An object index is named directly; an instance id, or kTargetAll, goes through the first
// instance found. So 5 names object 5, 100003 names that instance's object, and -1 gives
// "<unknown_object>".
const char* Object_NameOf(int32_t target) {
    if (target >= 0 && target < kFirstInstanceId) return ObjectName(target);
    if (target != kTargetAll && target < kFirstInstanceId) return "<unknown_object>";
    CInstance* instance = FirstTargeted(target);
    if (instance == nullptr) {
        if (target == kTargetAll) Variable_NoInstance = true;
        return "<unknown_object>";
    }
    return ObjectName(instance->objectIndex);
}

// Takes a slot number rather than an id, so built-in variables are not reachable through it.
bool Variable_GetInstanceValue(int32_t target, int32_t slot, int32_t arrayIndex, TaggedValue* out) {
    Value_InitUnset(out);
    CInstance* instance = FirstTargeted(target);
    if (instance == nullptr) return false;
    return ReadVariable(out, ZARaziduRira_GetSlot(instance, slot), arrayIndex);
}

bool Variable_SetInstanceValue(int32_t target, int32_t slot, int32_t arrayIndex, const TaggedValue* value) {
    if (target < 0 && target != kTargetAll) return false;
    // Passing false leaves out instances found only in the pending activation-change list, which
    // Variable_GetInstanceValue does search. The answer is true even when no instance was reached.
    ForEachTargeted(target, false, [&](CInstance* i) {
        WriteVariable(ZARaziduRira_GetSlot(i, slot), value, arrayIndex);
        return true;
    });
    return true;
}

// When the global reads as unset, a built-in function of the same name is given instead, as a
// method value. The early false answers, for no global object or no slot, leave out untouched, so
// callers must not rely on it then.
bool Variable_GlobalGet(int32_t id, int32_t arrayIndex, TaggedValue* out) {
    if (GlobalObject == nullptr || GlobalObject->slotCount == 0) return false;
    TaggedValue* variable = MemberSlot(GlobalObject, id, true);
    if (variable == nullptr) return false;
    const bool result = Variable_ReadElement(out, variable, arrayIndex);
    if (out->kind != VALUE_UNSET) return result;
    const char* name = Variable_NameOf(nullptr, kVariableHintGlobal, id);
    int32_t function = -1;
    const char* functionName = nullptr;
    BuiltinRoutine routine = nullptr;
    int32_t argumentCount = 0;
    if (name == nullptr || !Function_Find(name, function) ||
        !Function_Get(function, functionName, routine, argumentCount)) {
        return result;
    }
    // Only out receives the method; the global's slot is not written, so a later read of the unset
    // global makes the lookup again.
    Value_MakeMethod(out);
    static_cast<CScriptRef*>(out->obj)->nativeRoutine = routine;
    return true;
}

void Variable_GlobalSet(int32_t id, int32_t arrayIndex, const TaggedValue* value) {
    if (GlobalObject == nullptr) return;
    // Names the global object as the owner of the slot being written. The pop must match it on
    // each path, which is why the checks below nest instead of returning.
    GC_PushWriteTarget(GlobalObject);
    if (GlobalObject->slotCount != 0) {
        if (TaggedValue* variable = MemberSlot(GlobalObject, id, true)) {
            // Taken before the write, which may change the slot's flags. A variable that was
            // already set gets its own flags back, one that was unset gets the defaults.
            const uint32_t flags = variable->flags;
            const bool wasUnset = variable->kind == VALUE_UNSET;
            Variable_WriteElement(variable, value, arrayIndex);
            variable->flags = wasUnset ? kGlobalSlotAttributes : flags;
        }
    }
    GC_PopWriteTarget();
}

// Layout: the global count, one value per slot, the flag count, then one s32 per flag.
// ReadSavedGlobals and its caller read the same sequence, so a change here needs the same change
// there.
bool Variable_GlobalsSerialise(IBuffer* buffer) {
    TaggedValue v;
    Value_InitReal(&v, Variable_GlobalCount);
    buffer->Write(eBuffer_S32, &v);
    TaggedValue unset;
    Value_InitUnset(&unset);
    for (int32_t slot = 0; slot < Variable_GlobalCount; ++slot) {
        // Without a global object an unset value is written for each slot, so the number of values
        // still matches the count already written.
        if (!Value_Serialise(GlobalObject != nullptr ? ZARaziduRira_GetSlot(GlobalObject, slot) : &unset, buffer)) {
            return false;
        }
    }
    Value_InitReal(&v, g_variableFlagCount);
    buffer->Write(eBuffer_S32, &v);
    for (int32_t i = 0; i < g_variableFlagCount; ++i) {
        Value_InitReal(&v, g_variableFlags[i]);
        buffer->Write(eBuffer_S32, &v);
    }
    return true;
}

// Reads everything into saved before touching the game's state, so a buffer that fails half way
// changes no global. With apply false it only checks that the data can be read; the buffer is
// still consumed and the saved copies are released on return.
bool Variable_GlobalsDeserialise(IBuffer* buffer, bool apply) {
    int32_t count = 0;
    if (!ReadS32(buffer, &count)) return false;
    // Values are matched to globals by slot position alone, so a different count means that they
    // cannot be placed.
    if (count != Variable_GlobalCount) {
        Error_Raise("Save game format has changed");
        return false;
    }
    SavedGlobals saved;
    if (!ReadSavedGlobals(buffer, count, &saved)) return false;
    if (!apply) return true;
    if (GlobalObject != nullptr) {
        for (int32_t slot = 0; slot < count; ++slot) {
            TaggedValue* variable = ZARaziduRira_GetSlot(GlobalObject, slot);
            Value_Release(variable);
            *variable = saved.values[slot];
            // The assignment above moved the value without taking another reference. Resetting the
            // source keeps the destructor from releasing what the global now holds.
            Value_InitUndefined(&saved.values[slot]);
        }
    }
    MemoryManager::Free(g_variableFlags);
    g_variableFlags = saved.flags;
    g_variableFlagCount = saved.flagCount;
    // The table now belongs to g_variableFlags; left in saved, it would be freed on return.
    saved.flags = nullptr;
    return true;
}

namespace {

constexpr uint32_t kDeletableAttribute = 2;

// Scopes are linked through runtimeWord, from ScopeChain_Head outwards, with null at the end.
ZARaziduRira* NextScope(const ZARaziduRira* scope) { return static_cast<ZARaziduRira*>(scope->runtimeWord); }

bool IsAccessor(const TaggedValue* v) {
    return (v->kind & VALUE_KIND_MASK) == VALUE_OBJECT && v->obj != nullptr &&
           v->obj->objectKind == OBJECT_KIND_ACCESSOR;
}

// The first scope whose slot of the variable is set, with that slot; null when none is.
ZARaziduRira* FirstScopeWithSet(int32_t id, TaggedValue** slot) {
    // Scopes nearer the head hide later ones. Those with no slots counted are passed over before
    // MemberSlot, which is asked to create and could otherwise add a member to them.
    for (ZARaziduRira* scope = ScopeChain_Head; scope != nullptr; scope = NextScope(scope)) {
        if (scope->slotCount == 0) continue;
        TaggedValue* v = MemberSlot(scope, id, true);
        if (v != nullptr && v->kind != VALUE_UNSET) {
            *slot = v;
            return scope;
        }
    }
    return nullptr;
}

}  // namespace

// Gives the variable from the first scope where it reads as something other than unset. If none
// does, the answer is that of the last element read, or false when no scope had a slot.
bool ScopeChain_Get(int32_t id, int32_t arrayIndex, TaggedValue* out) {
    Value_InitUnset(out);
    bool result = false;
    for (ZARaziduRira* scope = ScopeChain_Head; scope != nullptr; scope = NextScope(scope)) {
        if (scope->slotCount == 0) continue;
        TaggedValue* variable = MemberSlot(scope, id, true);
        if (variable == nullptr) continue;
        result = Variable_ReadElement(out, variable, arrayIndex);
        // The test is on the value read, not on the slot, so an array element that reads as unset
        // also sends the search on to the next scope.
        if (out->kind == VALUE_UNSET) continue;
        // The getter runs on the scope that held the accessor, and its result replaces the
        // accessor in out.
        if (IsAccessor(out)) JS_CallGetter(out->obj, scope, out);
        return true;
    }
    return result;
}

// Writes to the scope where the variable is already set. When it is set nowhere, it goes to the
// first scope from the head that has slots.
void ScopeChain_Slot(int32_t id, int32_t arrayIndex, const TaggedValue* value) {
    TaggedValue* slot = nullptr;
    ZARaziduRira* scope = FirstScopeWithSet(id, &slot);
    if (scope == nullptr) {
        scope = ScopeChain_Head;
        while (scope != nullptr && scope->slotCount == 0) scope = NextScope(scope);
        if (scope == nullptr || (slot = MemberSlot(scope, id, true)) == nullptr) return;
    }
    // The setter takes the value and the slot keeps its accessor; arrayIndex plays no part in this
    // case.
    if (IsAccessor(slot)) {
        JS_CallSetter(slot->obj, scope, value);
        return;
    }
    // Must be read before the write, which changes the kind tested here and may change the flags.
    const uint32_t flags = slot->kind == VALUE_UNSET ? kGlobalSlotAttributes : slot->flags;
    GC_PushWriteTarget(scope);
    Variable_WriteElement(slot, value, arrayIndex);
    GC_PopWriteTarget();
    slot->flags = flags;
}

// Answers true when the variable is set nowhere, and false when its flags forbid deletion.
bool ScopeChain_Delete(int32_t id, int32_t arrayIndex) {
    TaggedValue* slot = nullptr;
    ZARaziduRira* scope = FirstScopeWithSet(id, &slot);
    if (scope == nullptr) return true;
    if ((slot->flags & kDeletableAttribute) == 0) return false;
    TaggedValue unset;
    Value_InitUnset(&unset);
    GC_PushWriteTarget(scope);
    // Deleting stores unset and leaves the slot in place; the scope searches skip unset slots, so
    // the same variable in a later scope becomes visible again.
    Variable_WriteElement(slot, &unset, arrayIndex);
    GC_PopWriteTarget();
    return true;
}

void Variable_SetWorkingFolder(const char* gameFilePath) {
    const std::string_view path = gameFilePath != nullptr ? gameFilePath : "";
    size_t last = path.rfind('/');
    // A backslash counts only when the path has no forward slash at all.
    if (last == std::string_view::npos) last = path.rfind('\\');
    // Keeps the separator: "/games/a/data.win" gives "/games/a/". A bare file name, or a file
    // directly under the root such as "/data.win", gives an empty folder, and nothing is printed.
    runner::WorkingDirectory = last == std::string_view::npos || last == 0 ? std::string() : path.substr(0, last + 1);
    if (runner::WorkingDirectory.empty()) return;
    const std::string rule(73, '#');
    silentConsole.Output("%s\n", rule.c_str());
    silentConsole.Output("####!!!!$$$$$$ pwd - %s\n", runner::WorkingDirectory.c_str());
    silentConsole.Output("%s\n", rule.c_str());
}

void VariableFlags_Init() {
    // Drops the table of an earlier call or of a loaded save, so calling this again does not leak
    // it.
    MemoryManager::Free(g_variableFlags);
    g_variableFlags = static_cast<uint8_t*>(MemAlloc(kVariableFlagCount, true));
    g_variableFlagCount = kVariableFlagCount;
}

// Ids outside the table read as 0, which includes all ids once VariableFlags_Free has set the
// count to 0.
uint8_t VariableFlags_Get(int32_t id) {
    const int32_t index = id - kVariableIdBase;
    return index >= 0 && index < g_variableFlagCount ? g_variableFlags[index] : 0;
}

void VariableFlags_Free() {
    MemoryManager::Free(g_variableFlags);
    // Cleared with the count so that a later save writes a flag count of 0 and a later
    // VariableFlags_Init does not free the old table twice.
    g_variableFlags = nullptr;
    g_variableFlagCount = 0;
}
