/*
 * Keeps the built-in variables in a fixed array, with a map beside it that leads from a name to
 * its index. BuiltinVariables_Init starts both afresh, then runs the instance registrar and the
 * global one, noting the count between them as the border that BuiltinVariable_IsGlobal tests
 * against. The registrars must be set before that, as a null one is skipped. The accessor list is
 * derived from the table on first request and dropped when the table is freed.
 */
#include "core/builtin_variables.h"

#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "core/name_map.h"
#include "core/object_base.h"
#include "core/script_object_services.h"
#include "core/shared_string.h"
#include "core/variable_names.h"
#include "platform/message_box.h"

namespace {

BuiltinVariableEntry g_entries[kMaxBuiltinVariables];
int32_t g_count = 0;
BuiltinVariableMap g_map{};
BuiltinVariableGroups g_groups;
// Each member owns its accessor but borrows its name from g_entries, so the list must not outlive
// the entries.
std::vector<BuiltinVariableAccessor> g_instanceAccessors;
uint32_t g_accessorSlotsVersion = 0;
uint32_t g_instanceAccessorChanges = 0;

void FreeInstanceAccessors() {
    for (const BuiltinVariableAccessor& member : g_instanceAccessors) delete member.accessor;
    g_instanceAccessors.clear();
}

}  // namespace

void BuiltinVariable_Add(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter) {
    if (g_count >= kMaxBuiltinVariables) {
        platform::ShowMessage("", "INTERNAL ERROR: Adding too many variables");
        return;
    }
    BuiltinVariableEntry& entry = g_entries[g_count];
    MemoryManager::Free(entry.name);
    entry.name = String_Dup(name);
    entry.getter = getter;
    entry.setter = setter;
    entry.settable = setter != nullptr;
    BuiltinVariableMap_Insert(&g_map, name, g_count);
    ++g_count;
}

void BuiltinVariable_AddGroup(std::span<const BuiltinVariableSpec> group) {
    for (const BuiltinVariableSpec& row : group) BuiltinVariable_Add(row.name, row.getter, row.setter);
}

int32_t BuiltinVariable_Find(const char* name) {
    // The map answers with a position among its own entries; the table index is the value stored
    // there.
    int32_t position = BuiltinVariableMap_Find(&g_map, name);
    return position >= 0 ? g_map.entries[position].value : -1;
}

const char* BuiltinVariable_NameOf(int32_t id) {
    if (id < 0 || id >= g_count) return "<unknown built-in variable>";
    return g_entries[id].name;
}

const BuiltinVariableEntry& BuiltinVariable_Get(int32_t id) { return g_entries[id]; }

int32_t BuiltinVariable_Count() { return g_count; }

// An unknown name gives -1, which is below the border and so counts as not global. With 60
// instance entries, id 59 gives false and 60 true.
bool BuiltinVariable_IsGlobal(const char* name) { return BuiltinVariable_Find(name) >= BuiltinVariable_FirstGlobalId; }

std::span<const BuiltinVariableAccessor> BuiltinVariable_InstanceAccessors() {
    if (g_instanceAccessors.empty()) {
        for (int32_t id = 0; id < g_count; ++id) {
            const BuiltinVariableEntry& entry = g_entries[id];
            if (BuiltinVariable_IsGlobal(entry.name)) continue;
            g_instanceAccessors.push_back({entry.name, -1, Accessor_MakeFromBuiltin(entry.getter, entry.setter)});
        }
        ++g_instanceAccessorChanges;
        // Any version but the current one forces the lookup below, which the new members need
        // because their slots are still -1.
        g_accessorSlotsVersion = Variable_MemberNamesVersion() - 1;
    }
    // Finding a slot may enter the name, which moves the version: the slots are current as of the version after.
    if (g_accessorSlotsVersion != Variable_MemberNamesVersion()) {
        for (BuiltinVariableAccessor& member : g_instanceAccessors) {
            const int32_t slot = Variable_MemberNameId(member.name);
            // Only a slot that really differs is counted, so a new member name that moves no slot
            // leaves the change counter alone.
            if (slot != member.slot) ++g_instanceAccessorChanges;
            member.slot = slot;
        }
        g_accessorSlotsVersion = Variable_MemberNamesVersion();
    }
    return g_instanceAccessors;
}

uint32_t BuiltinVariable_InstanceAccessorChanges() { return g_instanceAccessorChanges; }

void BuiltinVariables_SetGroups(const BuiltinVariableGroups& groups) { g_groups = groups; }

void BuiltinVariables_Init() {
    BuiltinVariableMap_Free(&g_map);
    g_map.capacity = 128;
    BuiltinVariableMap_Init(&g_map);
    BuiltinVariables_Free();
    if (g_groups.instanceGroup != nullptr) g_groups.instanceGroup();
    BuiltinVariable_FirstGlobalId = g_count;
    if (g_groups.globalGroup != nullptr) g_groups.globalGroup();
}

void BuiltinVariables_Free() {
    FreeInstanceAccessors();
    for (BuiltinVariableEntry& entry : g_entries) {
        MemoryManager::Free(entry.name);
        // Clearing the entry leaves its name null, so BuiltinVariable_Add does not free the old
        // copy a second time when it reuses the place.
        entry = BuiltinVariableEntry{};
    }
    g_count = 0;
}
