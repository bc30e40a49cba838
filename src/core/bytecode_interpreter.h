// The bytecode interpreter's place. Every code record of this game is compiled, so this runner has no
// interpreter: a record without a compiled function is not run, and the first attempt to run it says so.
#pragma once

struct CCode;

// Prints, once per record, that the record was not run; nothing else changes.
void VM_RunCode(CCode* code);
