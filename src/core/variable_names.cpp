/*
 * Keeps the tables that turn variable names into ids and ids back into names. Three lists own name
 * copies by position: global slots, instance slots and the registry; a hash map leads from a
 * member name to its slot, with key copies owned by a fourth list. Variable_IdLookup fills chosen
 * positions, while Variable_FindId gives a new name the first empty place. Variable_ResetTables
 * drops everything but the registry, so ids from Variable_IdFromName outlast it.
 */
#include "core/variable_names.h"

#include <cstring>

#include "core/builtin_variables.h"
#include "core/game_data_flags.h"
#include "core/memory_manager.h"
#include "core/name_map.h"
#include "core/object_base.h"
#include "core/shared_string.h"

namespace {

constexpr char kUnknownVariable[] = "<unknown variable>";

// A list of owned name copies indexed by slot; null marks an empty place.
struct PtrArray {
    int32_t capacity;
    // One past the highest filled place; places from here up to the capacity are null.
    int32_t used;
    int32_t growthStep;
    char** items;
};

void PtrArray_Resize(PtrArray* list, int32_t n) {
    // Names in the places cut off are freed first, since the smaller block no longer holds their
    // pointers.
    for (int32_t i = n; i < list->capacity; ++i) MemoryManager::Free(list->items[i]);
    if (n == 0) {
        MemoryManager::Free(list->items);
        list->items = nullptr;
    } else {
        list->items = static_cast<char**>(MemRealloc(list->items, static_cast<uint32_t>(n) * sizeof(char*)));
        // New places must be null, as that is what marks them empty to PtrArray_AddFirstFree.
        for (int32_t i = list->capacity; i < n; ++i) list->items[i] = nullptr;
    }
    list->capacity = n;
    if (list->used > n) list->used = n;
}

void PtrArray_Clear(PtrArray* list) {
    for (int32_t i = 0; i < list->capacity; ++i) {
        MemoryManager::Free(list->items[i]);
        list->items[i] = nullptr;
    }
    list->used = 0;
}

char* PtrArray_Get(const PtrArray* list, int32_t index) {
    return index >= 0 && index < list->capacity ? list->items[index] : nullptr;
}

// Stores name at position (below the capacity), raising the used count past it.
void PtrArray_Set(PtrArray* list, int32_t position, char* name) {
    MemoryManager::Free(list->items[position]);
    list->items[position] = name;
    if (list->used < position + 1) list->used = position + 1;
}

// Stores name in the first empty place below the used count, else after the used items; answers the place.
int32_t PtrArray_AddFirstFree(PtrArray* list, char* name) {
    for (int32_t i = 0; i < list->used; ++i) {
        if (list->items[i] == nullptr) {
            list->items[i] = name;
            return i;
        }
    }
    // A full list grows by its step: the registry starts with capacity 0, so its first name makes
    // 64 places and its 65th makes 128.
    if (list->used == list->capacity) PtrArray_Resize(list, list->capacity + list->growthStep);
    list->items[list->used] = name;
    return list->used++;
}

int32_t PtrArray_Find(const PtrArray* list, const char* name) {
    for (int32_t i = 0; i < list->used; ++i) {
        if (list->items[i] != nullptr && strcmp(list->items[i], name) == 0) return i;
    }
    return -1;
}

PtrArray g_globalNames{0, 0, 8, nullptr};
PtrArray g_instanceNames{0, 0, 8, nullptr};
// The registry: every name the variable records were resolved by, in order.
PtrArray g_registry{0, 0, 64, nullptr};
// Member name -> slot; its keys are the copies in g_memberKeys.
BuiltinVariableMap g_memberMap{};
PtrArray g_memberKeys{0, 0, 64, nullptr};
uint32_t g_memberNamesVersion = 0;

// Gives the lists and the map their first storage during static initialization, so names can be
// entered before the first Variable_ResetTables.
struct StartUpDefaults {
    StartUpDefaults() {
        PtrArray_Resize(&g_globalNames, 8);
        PtrArray_Resize(&g_instanceNames, 8);
        g_memberMap.capacity = 128;
        BuiltinVariableMap_Init(&g_memberMap);
    }
} g_startUpDefaults;

// The map keeps the pointer it is given, so each entry gets its own copy, held in g_memberKeys
// until the next reset.
void MemberMap_Enter(const char* name, int32_t slot) {
    char* key = String_Dup(name);
    PtrArray_AddFirstFree(&g_memberKeys, key);
    BuiltinVariableMap_Insert(&g_memberMap, key, slot);
    ++g_memberNamesVersion;
}

}  // namespace

// The registry has no gaps and is not cleared, so a name keeps its id: in an empty registry the
// third new name gets 100002.
int32_t Variable_IdFromName(const char* name) {
    if (name == nullptr) return -1;
    int32_t builtin = BuiltinVariable_Find(name);
    if (builtin >= 0) return builtin;
    int32_t position = PtrArray_Find(&g_registry, name);
    if (position < 0) position = PtrArray_AddFirstFree(&g_registry, String_Dup(name));
    return kVariableIdBase + position;
}

int32_t Variable_IdLookup(const char* name, int32_t hint, int32_t position) {
    switch (hint) {
        case kVariableHintGlobal:
            // A position past the list (a damaged record) is not stored.
            if (position >= 0 && position < g_globalNames.capacity) {
                // Registering a position again frees the name it held and puts the new copy there.
                PtrArray_Set(&g_globalNames, position, String_Dup(name));
            }
            break;
        case kVariableHintInstance:
            if (position >= 0 && position < g_instanceNames.capacity) {
                PtrArray_Set(&g_instanceNames, position, String_Dup(name));
            }
            // The map takes the name even when the position lies outside the list. With three
            // instance slots, position 9 is kept here alone, and Variable_NameOf finds it by
            // scanning the map.
            MemberMap_Enter(name, position);
            break;
        case kVariableHintFind: {
            // Global names win over member names and the built-in table comes last, the reverse of
            // Variable_ResolveName.
            int32_t slot = Variable_GlobalNameFind(name);
            if (slot < 0) slot = Variable_MemberNameFind(name);
            return slot >= 0 ? kVariableIdBase + slot : BuiltinVariable_Find(name);
        }
        default:
            break;
    }
    return kVariableIdBase + position;
}

int32_t Variable_MemberNameFind(const char* name) {
    // The map answers the position of an entry, which is not the slot; the slot is the entry's
    // value.
    int32_t position = MemberNameMap_Find(&g_memberMap, name);
    return position >= 0 ? g_memberMap.entries[position].value : -1;
}

int32_t Variable_GlobalNameFind(const char* name) { return PtrArray_Find(&g_globalNames, name); }

namespace {
bool UsesGlobalNames(const ZARaziduRira* object) { return object == GlobalObject && !RunnerHeader_GCEnabled; }
}  // namespace

// Answers a bare slot; the caller adds kVariableIdBase and tests for built-in variables itself.
int32_t Variable_FindId(const ZARaziduRira* object, const char* name) {
    if (UsesGlobalNames(object)) {
        int32_t slot = Variable_GlobalNameFind(name);
        return slot >= 0 ? slot : PtrArray_AddFirstFree(&g_globalNames, String_Dup(name));
    }
    return Variable_MemberNameId(name);
}

int32_t Variable_MemberNameId(const char* name) {
    int32_t slot = Variable_MemberNameFind(name);
    if (slot >= 0) return slot;
    // The list picks the slot, so it comes before the map; list and map each own a separate copy
    // of the name.
    slot = PtrArray_AddFirstFree(&g_instanceNames, String_Dup(name));
    MemberMap_Enter(name, slot);
    return slot;
}

int32_t Variable_FindIdNoAdd(const ZARaziduRira* object, const char* name) {
    return UsesGlobalNames(object) ? Variable_GlobalNameFind(name) : Variable_MemberNameFind(name);
}

int32_t Variable_ResolveName(const char* name, int32_t kind) {
    int32_t builtin = BuiltinVariable_Find(name);
    if (builtin >= 0) return builtin;
    if (kind == 1 || kind == 3) {
        int32_t slot = Variable_MemberNameFind(name);
        if (slot >= 0) return kVariableIdBase + slot;
    }
    if (kind == 0 || kind == 3) {
        int32_t slot = Variable_GlobalNameFind(name);
        if (slot >= 0) return kVariableIdBase + slot;
    }
    return -1;
}

// The text answered belongs to the tables, so a pointer to a global or member name is good only
// until that place is replaced or the tables are reset.
const char* Variable_NameOf(const char*, int32_t hint, int32_t id) {
    if (id < kVariableIdBase) return BuiltinVariable_NameOf(id);
    int32_t slot = id - kVariableIdBase;
    if (Variable_OldCodeLayout) {
        const char* name = slot < g_registry.used ? PtrArray_Get(&g_registry, slot) : nullptr;
        return name != nullptr ? name : kUnknownVariable;
    }
    if (hint == kVariableHintGlobal) {
        // If place 2 is the highest one filled, an empty place 1 gives null but place 3 gives the
        // unknown text.
        return slot < g_globalNames.used ? PtrArray_Get(&g_globalNames, slot) : kUnknownVariable;
    }
    if (hint == kVariableHintInstance || hint == -9 || hint == -11 || hint >= kVariableIdBase + 1) {
        if (const char* name = PtrArray_Get(&g_instanceNames, slot)) return name;
        // Slots beyond the list exist only in the map, which is keyed by name, so the whole table
        // is searched for the value.
        for (int32_t i = g_memberMap.capacity - 1; i >= 0; --i) {
            const NameMapEntry& entry = g_memberMap.entries[i];
            if (entry.hash != 0 && entry.value == slot) return entry.key;
        }
    }
    return kUnknownVariable;
}

void Variable_ResetTables(int32_t globalCount, int32_t instanceCount) {
    PtrArray_Clear(&g_globalNames);
    PtrArray_Resize(&g_globalNames, globalCount);
    PtrArray_Clear(&g_instanceNames);
    PtrArray_Resize(&g_instanceNames, instanceCount);
    // The map goes before the key copies, because its entries point at them.
    BuiltinVariableMap_Free(&g_memberMap);
    PtrArray_Clear(&g_memberKeys);
    g_memberMap.capacity = 128;
    BuiltinVariableMap_Init(&g_memberMap);
    // The counter goes on instead of restarting, so that a slot remembered from before the reset
    // cannot pass for current.
    ++g_memberNamesVersion;
}

uint32_t Variable_MemberNamesVersion() { return g_memberNamesVersion; }
