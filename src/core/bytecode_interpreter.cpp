/*
 * Stands in for running a code record: writes one console line and sets a flag on the record that
 * silences later attempts.
 */
#include "core/bytecode_interpreter.h"

#include "core/code.h"
#include "core/console.h"

void VM_RunCode(CCode* code) {
    if (code->interpreterRefused) return;
    code->interpreterRefused = true;
    releaseConsole.Output("Code \"%s\" (code record %d) was not run: it has no compiled function and this runner "
                          "has no bytecode interpreter\n",
                          code->name != nullptr ? code->name : "", code->index);
}
