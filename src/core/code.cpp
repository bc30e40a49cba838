/*
 * Keeps the game's code records and runs them. Code_SetRecordCount has to come before Code_Add,
 * which takes its first table size and its choice between a record and a null entry from there.
 * The CCode constructor then looks up the compiled entry and links the record into a second list
 * that runs through the records themselves. Code_Execute tries the event routine first, then a
 * script, VM_RunCode or a constant. Code_Free deletes through the table, and each destructor takes
 * its own record off the list.
 */
#include "core/code.h"

#include <vector>

#include "core/bytecode_interpreter.h"
#include "core/code_link.h"
#include "core/runner_globals.h"

namespace {

int32_t g_recordCount = 0;
bool g_recordsExist = false;

std::vector<CCode*> g_table;

CCode* g_listHead = nullptr;
int32_t g_listCount = 0;

}  // namespace

CCode::CCode(int32_t index_, int32_t flag) {
    constantValue.i64 = 0;
    constantValue.flags = 0;
    constantValue.kind = VALUE_REAL;
    if (CompiledCodeMode) {
        compiledEntry = Code_CompiledFunction(index_);
        // An index without a compiled entry leaves the name null too, and Code_Execute then hands
        // the record to VM_RunCode.
        name = compiledEntry != nullptr ? compiledEntry->name : nullptr;
        text = "";
    }
    kind = flag == 1 ? kCodeKindCodeFlagged : kCodeKindCode;
    index = index_;
    if (index_ >= 0) {
        next = g_listHead;
        g_listHead = this;
        ++g_listCount;
        unlisted = false;
    }
}

CCode::~CCode() {
    if (!unlisted) {
        // The walk holds the address of each link, so removing the head needs no case of its own.
        for (CCode** link = &g_listHead; *link != nullptr; link = &(*link)->next) {
            if (*link == this) {
                *link = next;
                --g_listCount;
                break;
            }
        }
    }
    Value_Release(&constantValue);
}

void Code_SetRecordCount(int32_t count, bool recordsExist) {
    g_recordCount = count;
    g_recordsExist = recordsExist;
}

bool Code_RecordsExist() { return CompiledCodeMode || g_recordsExist; }

int32_t Code_Add(int32_t index, int32_t flag) {
    if (g_table.size() == g_table.capacity()) {
        // The first block is sized for the whole file; later growth is by half, rounded up, so 5
        // becomes 8. With a record count of 0 the next line still reserves one place.
        size_t capacity = g_table.empty() ? static_cast<size_t>(g_recordCount) : (g_table.capacity() * 3 + 1) / 2;
        g_table.reserve(capacity > g_table.size() ? capacity : g_table.size() + 1);
    }
    // A null entry still takes a position, so the positions of later records do not shift.
    g_table.push_back(Code_RecordsExist() && index != -1 ? new CCode(index, flag) : nullptr);
    return static_cast<int32_t>(g_table.size()) - 1;
}

CCode* Code_Get(int32_t position) {
    return position >= 0 && position < static_cast<int32_t>(g_table.size()) ? g_table[position] : nullptr;
}

CCode* Code_ListHead() { return g_listHead; }

int32_t Code_ListCount() { return g_listCount; }

void Code_RunEventRoutineProfiled(const CCode* code, CompiledEvent routine, CInstance* self, CInstance* other) {
    const ProfilerMarker marker(kProfileCode, static_cast<uint32_t>(code->index));
    routine(self, other);
}

bool Code_Execute(CInstance* self, CInstance* other, CCode* code, TaggedValue* result, int32_t) {
    if (const CompiledEvent routine = Code_EventRoutine(code)) {
        Code_RunEventRoutine(code, routine, self, other);
        return true;
    }
    if (!runner::ExecuteCode) return true;
    // Cleared before the run, so that an error left by an earlier record is not taken for this
    // one's.
    runner::ErrorRaised = false;
    const ProfilerMarker marker(kProfileCode, static_cast<uint32_t>(code->index));
    switch (code->kind) {
        case kCodeKindCode:
        case kCodeKindCodeFlagged:
            if (const CompiledFunction* entry = code->compiledEntry) {
                if (entry->script != nullptr) {
                    // A script's record run as code: its result is not wanted.
                    TaggedValue scriptResult;
                    Value_InitUndefined(&scriptResult);
                    entry->script(self, other, scriptResult, 0, nullptr);
                    Value_Release(&scriptResult);
                }
            } else {
                VM_RunCode(code);
            }
            break;
        case kCodeKindConstant:
            // The old value is released first, so result must already hold an initialised value;
            // the code kinds leave it untouched.
            Value_Release(result);
            Value_Copy(result, &code->constantValue);
            break;
        default:
            break;
    }
    return true;
}

bool Code_ExecuteReport(CInstance* self, CInstance* other, CCode* code, TaggedValue* result, int32_t passThrough) {
    return Code_Execute(self, other, code, result, passThrough);
}

bool Code_ExecuteToValue(CInstance* self, CInstance* other, CCode* code, TaggedValue* result, int32_t passThrough) {
    return Code_Execute(self, other, code, result, passThrough);
}

void Code_Free() {
    // The table owns its records; other holders (events, scripts, rooms) only point at them.
    for (CCode* code : g_table) delete code;
    g_table.clear();
    g_table.shrink_to_fit();
    Code_SetCompiledLink(nullptr);
}
