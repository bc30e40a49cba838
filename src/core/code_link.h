// The seam between the runner and the compiled game code. The compiled side hands the runner one link record with
// its tables; the runner binds code record i of the data file to entry i of the compiled-function table, gives
// the variable records their ids and fills the built-in slots by name, once, at load.
#pragma once

#include <cstdint>
#include <string>

#include "core/builtin_function.h"

struct TaggedValue;
struct ScriptTraceFrame;
class CInstance;

// An object event handler, room creation code or global initialisation code.
using CompiledEvent = void (*)(CInstance* self, CInstance* other);
// A script: (self, other, result, argument count, pointers to the arguments) returning result.
using CompiledScript = TaggedValue& (*)(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        TaggedValue** args);

// One entry of the compiled-function table, in code-record order. Exactly one of the two forms is set: scripts
// ("kzl_Script_...") have the script form, every other piece of code the event form.
struct CompiledFunction {
    const char* name;
    CompiledEvent event;
    CompiledScript script;
};

// A name the compiled code uses as a variable: scripts variables come with their slot ids, other names with -1
// until they are resolved at load.
struct VariableRecord {
    const char* name;
    int32_t id;
};

// A built-in the compiled code calls: its index (and its plain forms, when it has them) are filled by name at load
// and read at every call. The routine is the table's at that index, kept here so that a call runs it straight from
// the slot; null for scripts and extension functions (and unresolved names), and for every built-in while the
// profiler measures (its value form too): those calls take the dispatcher.
struct BuiltinSlot {
    const char* name;
    int32_t index;
    BuiltinRoutine routine = nullptr;
    RealForm1 realOne = nullptr;
    RealForm2 realTwo = nullptr;
    RealForm3 realThree = nullptr;
    ValueForm2 valueTwo = nullptr;
};

struct CompiledCodeLink {
    const uint8_t* dataImage;      // a game data image inside the executable, or null: read the data file
    uint32_t dataImageSize;
    int32_t globalVariableCount;
    int32_t instanceVariableCount;
    int32_t compiledFunctionCount;
    VariableRecord** variables;    // ended by a null pointer
    BuiltinSlot** builtinSlots;    // ended by a null pointer
    const CompiledFunction* functions;
    ScriptTraceFrame** traceHead;
};

// Filled by the compiled game code.
void Code_GetCompiledLink(CompiledCodeLink* link);

// On in this game: code records run their compiled functions. Off, they would run bytecode.
inline bool CompiledCodeMode = true;

// The link of the running game (null before the loader sets it, and after Code_Free).
const CompiledCodeLink* Code_CompiledLink();
// Keeps the link for the run; null forgets it.
void Code_SetCompiledLink(const CompiledCodeLink* link);
// The compiled-function table entry at index, or null outside the table (or without a link).
const CompiledFunction* Code_CompiledFunction(int32_t index);

// Before the data file's chunks: takes the variable counts from the link, resets the name tables to them,
// registers the instance and global names of the first records and gives each unresolved record the id of the
// built-in variable of its name. globalObjectExists: the global variable count is only taken while it is false.
void Code_RegisterLinkVariables(bool globalObjectExists);
// After the chunks: every variable record gets its id by name, every built-in slot its index. A slot whose name
// names nothing would be called through an invalid index, so every such name is listed in error (one message,
// the names separated by ", ") and the answer is false: start-up must stop.
bool Code_ResolveLink(std::string* error);
// Every slot of the game code and of the link takes its routine and plain forms from the table again, by its
// index: the table calls this whenever an entry's routine or forms change, so that no slot runs a routine that is
// no longer the table's, and so does the profiler when it starts or stops measuring.
void Code_RefreshBuiltinSlots();
