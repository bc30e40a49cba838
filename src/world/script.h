// Scripts: the named code resources of the SCPT chunk, each naming the code record that holds its code. Game code
// calls a script by its index; the name table answers lookups by name.
#pragma once

#include <cstdint>

class CCode;
class CInstance;
class ChunkReader;
struct CompiledFunction;
struct TaggedValue;

class CScript {
public:
    CScript() = default;
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;
    virtual ~CScript();

    // Reads a script record: +0 the name's text offset, +4 the code record index (with code records or compiled
    // code) or the offset of the script data: a 32-bit key, then the source text scrambled under that key
    // (CStream_BuildPermutation) as a 4-byte length and its bytes. False when the record is damaged.
    bool Load(ChunkReader& chunk, uint32_t recordOffset);
    CCode* GetCode() const { return code; }
    // The source text of a file without code records; empty for a script that names a code record.
    const char* GetText() const { return sourceText != nullptr ? sourceText : ""; }

    CCode* code = nullptr;                            // bound for the bytecode interpreter, or none
    const CompiledFunction* compiledEntry = nullptr;  // bound in compiled mode, or none
    int32_t codeIndex = -1;                           // the code record index
    char* sourceText = nullptr;                       // owned copy of the source text (files without code records)
    const char* name = "";                            // inside the loaded game data
    int32_t spare = 0;
};

// Loads the SCPT chunk: a count, then that many record offsets (0: no script at that index).
bool Script_Load(ChunkReader& chunk);
// Empties the table: before the chunks are read, and at shut-down.
void Script_Clear();
void Script_Free();

// The script at index, or none.
CScript* Script_Get(int32_t index);
bool Script_Exists(int32_t index);
int32_t Script_Count();
// The script's name copy, "<undefined>" for an index out of range or without a script.
const char* Script_GetName(int32_t index);
// Index of the last script with exactly that name, or -1.
int32_t Script_Find(const char* name);
// Calls script scriptIndex's compiled function. result becomes the real 0 first (its flags word kept, nothing
// released: callers pass a fresh value); a script without code leaves it so.
TaggedValue& Script_CallByIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t scriptIndex,
                                TaggedValue** args);

// The argument list of the running script and its count (what argument_count and the argument variables read).
inline TaggedValue* Script_CurrentArguments = nullptr;
inline int32_t Script_CurrentArgumentCount = 0;

// Binds every script to its code (the compiled function of its code record, else a code record for the
// interpreter), then runs the GLOB initialisation code with self = other = the global object. A script that
// cannot be bound shows "COMPILATION ERROR in Script: ..." as a fatal error and answers false.
bool Script_Prepare();
// Runs script index with self and other and argc arguments (consumed: each is released and left undefined), the
// script's result going to result. False for an index without a script or a failed run.
bool Script_Perform(int32_t index, CInstance* self, CInstance* other, int32_t argc, TaggedValue* result,
                    TaggedValue* arguments);
