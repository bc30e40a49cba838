#include "core/code_link.h"

#include "core/builtin_function.h"
#include "core/builtin_variables.h"
#include "core/game_code.h"
#include "core/profiler_link.h"
#include "core/variable_names.h"

namespace {

const CompiledCodeLink* g_link = nullptr;

// The slot's routine and plain forms as the table holds them at its index (none outside the table). While the
// profiler measures, the routine and the value form stand aside: the dispatcher runs and marks those calls.
void FillSlot(BuiltinSlot& slot) {
    const char* name = nullptr;
    int32_t argumentCount = 0;
    if (Profiler_On || !Function_Get(slot.index, name, slot.routine, argumentCount)) slot.routine = nullptr;
    Function_GetRealForms(slot.index, slot.realOne, slot.realTwo, slot.realThree);
    slot.valueTwo = Profiler_On ? nullptr : Function_GetValueForm(slot.index);
}

void FillSlots(BuiltinSlot** slots) {
    if (slots == nullptr) return;
    for (BuiltinSlot** slot = slots; *slot != nullptr; ++slot) FillSlot(**slot);
}

}  // namespace

const CompiledCodeLink* Code_CompiledLink() { return g_link; }

void Code_SetCompiledLink(const CompiledCodeLink* link) { g_link = link; }

const CompiledFunction* Code_CompiledFunction(int32_t index) {
    if (g_link == nullptr || index < 0 || index >= g_link->compiledFunctionCount) return nullptr;
    return &g_link->functions[index];
}

void Code_RegisterLinkVariables(bool globalObjectExists) {
    if (g_link == nullptr) return;
    if (!globalObjectExists && g_link->globalVariableCount > 0) Variable_GlobalCount = g_link->globalVariableCount;
    if (g_link->instanceVariableCount > 0) Variable_InstanceCount = g_link->instanceVariableCount;
    Variable_ResetTables(Variable_GlobalCount, Variable_InstanceCount);
    VariableRecord** records = g_link->variables;
    for (int32_t i = 0; i < Variable_InstanceCount && records[i] != nullptr; ++i) {
        Variable_IdLookup(records[i]->name, kVariableHintInstance, i);
    }
    for (int32_t i = 0; i < Variable_GlobalCount && records[i] != nullptr; ++i) {
        Variable_IdLookup(records[i]->name, kVariableHintGlobal, i);
    }
    for (VariableRecord** record = records; *record != nullptr; ++record) {
        if ((*record)->id == -1) (*record)->id = BuiltinVariable_Find((*record)->name);
    }
}

bool Code_ResolveLink(std::string* error) {
    if (g_link == nullptr) return true;
    for (VariableRecord** record = g_link->variables; *record != nullptr; ++record) {
        (*record)->id = Variable_IdFromName((*record)->name);
    }
    std::string unresolved;
    for (BuiltinSlot** slot = g_link->builtinSlots; *slot != nullptr; ++slot) {
        if (!Function_Find((*slot)->name, (*slot)->index)) {
            if (!unresolved.empty()) unresolved += ", ";
            unresolved += (*slot)->name != nullptr ? (*slot)->name : "(null)";
        }
        FillSlot(**slot);
    }
    if (unresolved.empty()) return true;
    *error = "The game code calls functions that do not exist: " + unresolved;
    return false;
}

void Code_RefreshBuiltinSlots() {
    // The game code's slots are refreshed even while no link is set: a link set later without resolving its slots
    // again (as tests do) still calls the table's routines.
    FillSlots(kzl::BuiltinSlots());
    if (g_link != nullptr && g_link->builtinSlots != kzl::BuiltinSlots()) FillSlots(g_link->builtinSlots);
}
