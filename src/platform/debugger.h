// An attached native debugger: whether there is one, and stopping in it.
#pragma once

// True when a debugger traces this process.
bool Debugger_IsAttached();
// Stops in the attached debugger; with none attached nothing happens (the trap would end the process).
void Debugger_Break();
