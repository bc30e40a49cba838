// The variable built-ins of the miscellaneous group: read, write, test and list variables by name while the game
// runs. A name is a built-in variable first; only otherwise is it a member name, which reads and tests never
// enter and writes do.
#include <array>

#include "core/builtin_group.h"
#include "core/builtin_variables.h"
#include "core/instance.h"
#include "core/instance_hooks.h"
#include "core/instance_id_map.h"
#include "core/object_base.h"
#include "core/self_instance.h"
#include "core/shared_string.h"
#include "core/value_array.h"
#include "core/variable_access.h"
#include "core/variable_names.h"

namespace {

constexpr int32_t kTargetSelf = -1;
constexpr int32_t kTargetOther = -2;
constexpr int32_t kTargetAll = -3;
constexpr int32_t kTargetGlobal = -5;
constexpr int32_t kFirstInstanceId = 100000;

// The variable id of name on object: a built-in variable's, else its member id; -1 for a member name never seen
// (unless add enters it).
int32_t ResolveName(const ZARaziduRira* object, const char* name, bool add) {
    const int32_t builtin = BuiltinVariable_Find(name);
    if (builtin >= 0) return builtin;
    const int32_t slot = add ? Variable_FindId(object, name) : Variable_FindIdNoAdd(object, name);
    return slot >= 0 ? kVariableIdBase + slot : -1;
}

// True when the variable reads as a set value.
bool HasValue(ZARaziduRira* object, int32_t id) {
    TaggedValue scratch;
    Value_InitUnset(&scratch);
    const bool found = Variable_GetValue(object, id, ARRAY_INDEX_NONE, &scratch) && scratch.kind != VALUE_UNSET;
    Value_Release(&scratch);
    return found;
}

// Only real instance ids name an instance here, never the special targets.
CInstance* LiveInstance(int32_t id) {
    CInstance* instance = id >= 0 ? Instance_FindById(id) : nullptr;
    return instance != nullptr && (instance->flags & INSTANCE_MARKED) == 0 ? instance : nullptr;
}

// The global object for -5, else the live instance of that id.
ZARaziduRira* NamedObject(int32_t id) {
    if (id == kTargetGlobal) return GlobalObject;
    return LiveInstance(id);
}

void variable_global_exists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t id = GlobalObject != nullptr ? ResolveName(GlobalObject, QBGS(args, 0), false) : -1;
    Value_InitBool(&result, id >= 0 && HasValue(GlobalObject, id));
}

// A built-in variable of the instance group yields undefined.
void variable_global_get(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_Release(&result);
    Value_InitUnset(&result);
    const int32_t id = GlobalObject != nullptr ? ResolveName(GlobalObject, QBGS(args, 0), false) : -1;
    if (id >= kVariableIdBase) {
        Variable_GlobalGet(id, ARRAY_INDEX_NONE, &result);
    } else if (id >= BuiltinVariable_FirstGlobalId) {
        Variable_GetValue(GlobalObject, id, ARRAY_INDEX_NONE, &result);
    }
    if (result.kind == VALUE_UNSET) Value_InitUndefined(&result);
}

// A built-in variable of the instance group is left alone.
void variable_global_set(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (GlobalObject == nullptr) return;
    const int32_t id = ResolveName(GlobalObject, QBGS(args, 0), true);
    if (id >= kVariableIdBase) {
        Variable_GlobalSet(id, ARRAY_INDEX_NONE, &args[1]);
    } else if (id >= BuiltinVariable_FirstGlobalId) {
        Variable_SetValue(GlobalObject, id, ARRAY_INDEX_NONE, &args[1]);
    }
}

// Calls test on each active instance the target selects until it answers true; answers whether one did.
template <typename Test>
bool AnyTargeted(int32_t target, CInstance* self, CInstance* other, Test test) {
    auto candidate = [&](CInstance* i) { return i != nullptr && Instance_IsActive(i) && test(i); };
    if (target == kTargetSelf) return candidate(Self_Instance(self));
    if (target == kTargetOther) return candidate(Self_Instance(other));
    if (target >= kFirstInstanceId) return candidate(Instance_FindById(target));
    if (target == kTargetAll) {
        const InstanceList* room = InstanceHooks_RoomInstances();
        for (CInstance* i = room != nullptr ? room->first : nullptr; i != nullptr; i = i->next) {
            if (candidate(i)) return true;
        }
    } else if (target >= 0) {
        if (const CObject* object = InstanceHooks_FindObject(target)) {
            for (const ObjectInstanceNode* n = InstanceHooks.objectInstances(object)->first; n != nullptr; n = n->next) {
                if (candidate(n->instance)) return true;
            }
        }
    }
    return false;
}

void variable_instance_exists(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    const int32_t target = QBGI32(args, 0);
    const char* name = QBGS(args, 1);
    Value_InitBool(&result, AnyTargeted(target, self, other, [&](CInstance* i) {
                       const int32_t id = ResolveName(i, name, false);
                       return id >= 0 && HasValue(i, id);
                   }));
}

// The name is read before the instance is looked up: its text form may run game code that destroys the instance.
void variable_instance_get(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_Release(&result);
    Value_InitUnset(&result);
    const int32_t target = QBGI32(args, 0);
    const char* name = QBGS(args, 1);
    if (CInstance* instance = LiveInstance(target)) {
        const int32_t id = ResolveName(instance, name, false);
        if (id >= 0) Variable_GetValue(instance, id, ARRAY_INDEX_NONE, &result);
    }
    if (result.kind == VALUE_UNSET) Value_InitUndefined(&result);
}

void variable_instance_set(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t target = QBGI32(args, 0);
    const char* name = QBGS(args, 1);
    CInstance* instance = LiveInstance(target);
    if (instance == nullptr) return;
    Variable_SetValue(instance, ResolveName(instance, name, true), ARRAY_INDEX_NONE, &args[2]);
}

// The names of the object's member map, in the map's order; members kept only in direct slots are not listed.
void variable_instance_get_names(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t target = QBGI32(args, 0);
    ZARaziduRira* object = NamedObject(target);
    Value_Release(&result);
    result.arr = ValueArray_Create(&result);
    result.flags = 0;
    result.kind = VALUE_ARRAY;
    if (object == nullptr || object->members == nullptr) return;
    const int32_t hint = target == kTargetGlobal ? kVariableHintGlobal : kVariableHintInstance;
    int32_t position = 0;
    int32_t visited = 0;
    int32_t n = 0;
    while (const MemberMapEntry* entry = MemberMap_Iterate(object->members, &position, &visited)) {
        const char* name = Variable_NameOf(nullptr, hint, kVariableIdBase + entry->key);
        TaggedValue text;
        Value_InitUndefined(&text);
        Value_MakeString(&text, name != nullptr ? name : "");
        Array_SetElement(&result, &text, n++);
        Value_Release(&text);
    }
}

void variable_instance_names_count(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const ZARaziduRira* object = NamedObject(QBGI32(args, 0));
    Value_InitReal(&result, object != nullptr && object->members != nullptr ? object->members->count : -1);
}

constexpr std::array kVariableBuiltins = {
    BuiltinSpec{"variable_global_exists", variable_global_exists, 1},
    BuiltinSpec{"variable_global_get", variable_global_get, 1},
    BuiltinSpec{"variable_global_set", variable_global_set, 2},
    BuiltinSpec{"variable_instance_exists", variable_instance_exists, 2},
    BuiltinSpec{"variable_instance_get", variable_instance_get, 2},
    BuiltinSpec{"variable_instance_set", variable_instance_set, 3},
    BuiltinSpec{"variable_instance_get_names", variable_instance_get_names, 1},
    BuiltinSpec{"variable_instance_names_count", variable_instance_names_count, 1},
};

}  // namespace

std::span<const BuiltinSpec> VariableBuiltins() { return kVariableBuiltins; }
