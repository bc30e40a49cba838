// Code records: one per piece of code of the game data file (script, event, room creation code, global
// initialisation), bound at load to its compiled function. Code_Execute is the routine through which the runner
// runs any of them; the event stages, the hottest callers, take an event's compiled routine straight.
#pragma once

#include <cstdint>

#include "core/code_link.h"
#include "core/profiler_link.h"
#include "core/runner_globals.h"
#include "core/tagged_value.h"

class CInstance;

// Kinds of a code record; 0 or less runs nothing.
constexpr int32_t kCodeKindCode = 1;
constexpr int32_t kCodeKindCodeFlagged = 2;
constexpr int32_t kCodeKindConstant = 3;

class CCode {
public:
    // With compiled code, takes name and compiled entry from entry index of the compiled-function table; kind 2
    // when flag is 1, else 1. A record with an index of 0 or more joins the runtime-wide list.
    CCode(int32_t index, int32_t flag);
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;
    virtual ~CCode();

    CCode* next = nullptr;
    int32_t kind = 0;
    const char* text = nullptr;
    TaggedValue constantValue;  // the value of a kind-3 record
    const char* name = nullptr;
    int32_t index = -1;
    const CompiledFunction* compiledEntry = nullptr;
    bool unlisted = true;
    bool interpreterRefused = false;  // the console was told that the record cannot run
};

// What the code table needs of the data file: the number of its code records, and whether it has records to
// bind without compiled code (the bytecode flag of the file).
void Code_SetRecordCount(int32_t count, bool recordsExist);
// True when code records are made: compiled code, or a file with records.
bool Code_RecordsExist();

// Appends a new record for data-file code index (a null entry when there is nothing to bind or index is -1) and
// answers its position in the code table, which owns the record until Code_Free.
int32_t Code_Add(int32_t index, int32_t flag);
// The record at a position of the code table, or null.
CCode* Code_Get(int32_t position);
// The runtime-wide list of listed records (newest first) and its length.
CCode* Code_ListHead();
int32_t Code_ListCount();

// Runs one record with self and other: its compiled function, or, for a constant record, a copy of the constant
// into result; a code record without a compiled function goes to VM_RunCode, which does not run it. Always true.
// The last argument is for the bytecode interpreter.
bool Code_Execute(CInstance* self, CInstance* other, CCode* code, TaggedValue* result, int32_t passThrough);

// The compiled event routine of a code record, or null (a constant, a script's record run as code, a record without
// a compiled function). The event stages run it straight, as Code_Execute would: an event sets no result value.
inline CompiledEvent Code_EventRoutine(const CCode* code) {
    if (code->kind != kCodeKindCode && code->kind != kCodeKindCodeFlagged) return nullptr;
    return code->compiledEntry != nullptr ? code->compiledEntry->event : nullptr;
}
// The routine within a profiler marker of its record.
void Code_RunEventRoutineProfiled(const CCode* code, CompiledEvent routine, CInstance* self, CInstance* other);
inline void Code_RunEventRoutine(const CCode* code, CompiledEvent routine, CInstance* self, CInstance* other) {
    if (!runner::ExecuteCode) return;
    runner::ErrorRaised = false;
    if (Profiler_On) [[unlikely]] {
        Code_RunEventRoutineProfiled(code, routine, self, other);
        return;
    }
    routine(self, other);
}
bool Code_ExecuteReport(CInstance* self, CInstance* other, CCode* code, TaggedValue* result, int32_t passThrough);
bool Code_ExecuteToValue(CInstance* self, CInstance* other, CCode* code, TaggedValue* result, int32_t passThrough);

// Shut-down: deletes every record of the code table and forgets the compiled-code link.
void Code_Free();
