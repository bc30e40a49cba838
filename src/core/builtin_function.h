// The built-in function table: every subsystem registers its group of script-facing routines here at start-up, and
// compiled game code calls them by index through the dispatcher.
#pragma once

#include <cstdint>

#include "core/resource_hold.h"
#include "core/tagged_value.h"
#include "core/value_conversion.h"

class CInstance;

// A built-in routine: (result, self, other, argument count, argument values). The arguments are the caller's values,
// copied raw: a routine reads them through the accessors and never releases them.
using BuiltinRoutine = void (*)(TaggedValue& result, CInstance* self, CInstance* other, int argc, TaggedValue* args);

struct BuiltinFunctionEntry {
    char name[64];
    BuiltinRoutine routine;
    int32_t argumentCount;  // -1: any number
    int32_t reserved;       // always -1
};

// Id spaces of Function_Find.
constexpr int32_t kScriptIdBase = 100000;
constexpr int32_t kScriptExecuteId = 499999;
constexpr int32_t kExtensionIdBase = 500000;

void Function_Add(const char* name, BuiltinRoutine routine, int32_t argumentCount);
bool Function_Find(const char* name, int32_t& id);
bool Function_Get(int32_t index, const char*& name, BuiltinRoutine& routine, int32_t& argumentCount);
void Function_Replace(const char* name, BuiltinRoutine routine);
void Function_FreeTable();
int32_t Function_Count();

// The plain forms of a built-in that, given only reals, computes a real and can raise nothing: compiled game code
// calls them directly, without the dispatcher, when every argument is a real. Any form may be null; replacing the
// routine forgets them.
using RealForm1 = double (*)(double);
using RealForm2 = double (*)(double, double);
using RealForm3 = double (*)(double, double, double);
void Function_SetRealForms(const char* name, RealForm1 one, RealForm2 two, RealForm3 three = nullptr);
// The plain forms of the entry at index (all null for an index outside the table or an entry without them).
void Function_GetRealForms(int32_t index, RealForm1& one, RealForm2& two, RealForm3& three);

// The plain form of a two-argument built-in that takes values of any kind, for the common case of a hot built-in:
// compiled game code calls it directly, without the dispatcher, while the profiler is off. It answers false, with
// result untouched, whenever the call needs the full routine (an argument to convert, or an error to report, whose
// message names the running built-in); the dispatcher then runs the routine. Replacing the routine forgets it.
using ValueForm2 = bool (*)(TaggedValue& result, const TaggedValue& a, const TaggedValue& b);
void Function_SetValueForm(const char* name, ValueForm2 two);
// Null for an index outside the table or an entry without one.
ValueForm2 Function_GetValueForm(int32_t index);

// The entry of the built-in that is running (its name heads argument errors); null outside any built-in call.
const BuiltinFunctionEntry* Function_Current();

// The dispatcher of compiled code: calls the entry at index (a table index, or a script or extension function id
// from Function_Find) with copies of the pointed-to arguments. result is released and made undefined first.
TaggedValue& Builtin_CallByIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t index,
                                 TaggedValue** args);
// The same with the argument values already in place (raw copies the caller owns): nothing is copied again.
TaggedValue& Builtin_CallWithValues(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t index,
                                    TaggedValue* values);

// What the inline call below sets: the index of the running built-in (-1 outside any call).
namespace builtin_detail {
inline int32_t running = -1;

// Makes an entry the running built-in for the life of the scope, put back also when the built-in throws. The call
// is a hold: what game code run inside it destroys is released only when the outermost call returns.
class RunningBuiltin {
public:
    explicit RunningBuiltin(int32_t index) : m_saved(running) { running = index; }
    ~RunningBuiltin() { running = m_saved; }
    RunningBuiltin(const RunningBuiltin&) = delete;
    RunningBuiltin& operator=(const RunningBuiltin&) = delete;

private:
    int32_t m_saved;
    ResourceHold m_hold;
};
}  // namespace builtin_detail

// The call compiled game code makes, written into the caller: Builtin_CallWithValues on a result that is already
// undefined (a fresh value), so that a table entry runs straight from the call site with nothing to release first.
// routine is the table's routine at index as the caller's slot keeps it; null (scripts, extension functions, and
// every built-in while the profiler measures, so that the dispatcher marks the call) takes the dispatcher.
inline TaggedValue& Builtin_CallDirect(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t index,
                                       BuiltinRoutine routine, TaggedValue* values) {
    if (routine == nullptr) [[unlikely]] {
        return Builtin_CallWithValues(self, other, result, argc, index, values);
    }
    const builtin_detail::RunningBuiltin running(index);
    routine(result, self, other, argc, values);
    return result;
}

// Names outside the table, answered by the areas that own them once they register: scripts (the world) and
// extension functions (the services). Until an area registers, its names are not found.
struct ScriptCallHooks {
    int32_t (*find)(const char* name);  // the script's index, or -1
    TaggedValue& (*call)(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t scriptIndex,
                         TaggedValue** args);
};
struct ExtensionCallHooks {
    int32_t (*find)(const char* name);  // the extension function's index, or -1
    bool (*call)(int32_t id, int32_t argc, TaggedValue* args, TaggedValue* result);
};
void Function_SetScriptHooks(const ScriptCallHooks& hooks);
// The index of the last script of that name, or -1.
int32_t Function_FindScript(const char* name);
void Function_SetExtensionHooks(const ExtensionCallHooks& hooks);

// Argument accessors: argument n (from 0) converted, or the failure result after raising the accessor's error.
bool QBGB(TaggedValue* args, int n);
uint32_t QBGU32(TaggedValue* args, int n);
int64_t Arg_GetInt64(TaggedValue* args, int n);
int32_t Arg_GetPointer(TaggedValue* args, int n);
const char* QBGS(TaggedValue* args, int n);

// Most numeric arguments are reals: QBGR, QBGF and QBGI32 read them inline and leave every other kind to the full
// accessor.
namespace builtin_detail {
double QBGR_Converted(TaggedValue* args, int n);
float QBGF_Converted(TaggedValue* args, int n);
int32_t QBGI32_Converted(TaggedValue* args, int n);
}  // namespace builtin_detail
inline double QBGR(TaggedValue* args, int n) {
    return args[n].kind == VALUE_REAL ? args[n].real : builtin_detail::QBGR_Converted(args, n);
}
inline float QBGF(TaggedValue* args, int n) {
    return args[n].kind == VALUE_REAL ? static_cast<float>(args[n].real) : builtin_detail::QBGF_Converted(args, n);
}
// The low 32 bits of the 64-bit truncation.
inline int32_t QBGI32(TaggedValue* args, int n) {
    return args[n].kind == VALUE_REAL ? Real_TruncateLow32(args[n].real) : builtin_detail::QBGI32_Converted(args, n);
}
