#include "core/code_link.h"

#include "core/builtin_function.h"
#include "core/builtin_variables.h"
#include "core/variable_names.h"

namespace {

const CompiledCodeLink* g_link = nullptr;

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
        Function_GetRealForms((*slot)->index, (*slot)->realOne, (*slot)->realTwo, (*slot)->realThree);
        (*slot)->valueTwo = Function_GetValueForm((*slot)->index);
    }
    if (unresolved.empty()) return true;
    *error = "The game code calls functions that do not exist: " + unresolved;
    return false;
}
