// The compiled game code's link record: the table of compiled functions in code-record order, the variable names
// and built-in slots the code uses, and the head of the script trace. The game's code joins these tables as it
// is written; until then the data file's code records have no compiled function to bind.
#include "core/code_link.h"
#include "core/script_trace.h"

namespace {

VariableRecord* g_variables[] = {nullptr};
BuiltinSlot* g_builtinSlots[] = {nullptr};

}  // namespace

void Code_GetCompiledLink(CompiledCodeLink* link) {
    *link = CompiledCodeLink{nullptr, 0, 0, 0, 0, g_variables, g_builtinSlots, nullptr, &ScriptTraceHead};
}
