#include "core/builtin_function.h"

#include <cstring>
#include <vector>

#include "core/code_link.h"
#include "core/memory_manager.h"
#include "core/profiler_link.h"
#include "core/tagged_value.h"

namespace {

constexpr int32_t kTableGrowth = 500;
// Calls with up to this many arguments copy them into a fixed array, longer ones into a sized stack area.
constexpr int kFewArguments = 8;

using builtin_detail::RunningBuiltin;

BuiltinFunctionEntry* g_table = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;

int32_t TableIndexOf(const char* name) {
    for (int32_t i = 0; i < g_count; ++i) {
        if (strcmp(g_table[i].name, name) == 0) return i;
    }
    return -1;
}

struct PlainForms {
    RealForm1 one = nullptr;
    RealForm2 two = nullptr;
    RealForm3 three = nullptr;
    ValueForm2 valueTwo = nullptr;
};
// By table index; entries past its end have none.
std::vector<PlainForms> g_plainForms;

PlainForms* PlainFormsOf(const char* name) {
    const int32_t index = TableIndexOf(name);
    if (index < 0) return nullptr;
    if (static_cast<size_t>(index) >= g_plainForms.size()) g_plainForms.resize(static_cast<size_t>(index) + 1);
    return &g_plainForms[static_cast<size_t>(index)];
}

const PlainForms* PlainFormsAt(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < g_plainForms.size() ? &g_plainForms[static_cast<size_t>(index)]
                                                                             : nullptr;
}

ScriptCallHooks g_scripts{};
ExtensionCallHooks g_extensions{};

// Ids that are no table index: scripts and extension functions. Anything else (an unresolved -1 cannot reach
// here once start-up has checked the slots) calls nothing and leaves result undefined.
[[gnu::noinline]] void CallOutsideTable(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                        int32_t id, TaggedValue** args, TaggedValue* values) {
    if (id >= kExtensionIdBase) {
        if (g_extensions.call != nullptr) g_extensions.call(id - kExtensionIdBase, argc, values, &result);
    } else if (id >= kScriptIdBase && id != kScriptExecuteId) {
        if (g_scripts.call != nullptr) g_scripts.call(self, other, result, argc, id - kScriptIdBase, args);
    }
}

// The same for values already in place, as scripts take pointers to them: kept out of the dispatcher, where the
// stack area sized at run time would make every call of the table set up a frame pointer.
[[gnu::noinline]] void CallOutsideTableWithValues(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                                  int32_t id, TaggedValue* values) {
    auto** args = static_cast<TaggedValue**>(__builtin_alloca(sizeof(TaggedValue*) * static_cast<size_t>(argc)));
    for (int i = 0; i < argc; ++i) args[i] = &values[i];
    CallOutsideTable(self, other, result, argc, id, args, values);
}

// The call within a profiler marker of the built-in.
[[gnu::noinline]] void CallProfiled(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t index,
                                    TaggedValue* values) {
    const ProfilerMarker marker(kProfileBuiltin, static_cast<uint32_t>(index));
    g_table[index].routine(result, self, other, argc, values);
}

// The table entry at index runs on the values; it is the current built-in meanwhile.
inline void CallInTable(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t index,
                        TaggedValue* values) {
    const RunningBuiltin running(index);
    if (Profiler_On) [[unlikely]] {
        CallProfiled(self, other, result, argc, index, values);
    } else {
        g_table[index].routine(result, self, other, argc, values);
    }
}

// Releases result, makes it undefined and runs the call on the copied values.
inline void CallCopied(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t index,
                       TaggedValue** args, TaggedValue* values) {
    Value_Release(&result);
    Value_InitUndefined(&result);
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(g_count)) {
        CallOutsideTable(self, other, result, argc, index, args, values);
        return;
    }
    CallInTable(self, other, result, argc, index, values);
}

// Long argument lists, kept out of the dispatcher: a stack area sized at run time there would make every call set
// up a frame pointer.
[[gnu::noinline]] void CallWithManyArguments(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                             int32_t index, TaggedValue** args) {
    auto* values = static_cast<TaggedValue*>(__builtin_alloca(sizeof(TaggedValue) * static_cast<size_t>(argc)));
    for (int i = 0; i < argc; ++i) Value_CopyBitsOneStore(&values[i], args[i]);
    CallCopied(self, other, result, argc, index, args, values);
}

}  // namespace

void Function_SetScriptHooks(const ScriptCallHooks& hooks) { g_scripts = hooks; }

int32_t Function_FindScript(const char* name) { return g_scripts.find != nullptr ? g_scripts.find(name) : -1; }

void Function_SetExtensionHooks(const ExtensionCallHooks& hooks) { g_extensions = hooks; }

void Function_Add(const char* name, BuiltinRoutine routine, int32_t argumentCount) {
    if (g_count == g_capacity) {
        const uint32_t bytes = static_cast<uint32_t>(g_capacity + kTableGrowth) * sizeof(BuiltinFunctionEntry);
        auto* grown = static_cast<BuiltinFunctionEntry*>(MemRealloc(g_table, bytes));
        // The table is filled at start-up: a runner that cannot hold its built-ins cannot run.
        if (grown == nullptr) Memory_OutOfMemory(bytes);
        g_table = grown;
        g_capacity += kTableGrowth;
    }
    BuiltinFunctionEntry& entry = g_table[g_count++];
    // Names are at most 63 characters; a longer one is cut rather than written past the field.
    size_t length = strnlen(name, sizeof(entry.name) - 1);
    memcpy(entry.name, name, length);
    entry.name[length] = '\0';
    entry.routine = routine;
    entry.argumentCount = argumentCount;
    entry.reserved = -1;
}

bool Function_Find(const char* name, int32_t& id) {
    id = -1;
    if (name == nullptr || name[0] == '\0') return false;
    int32_t n = Function_FindScript(name);
    if (n >= 0) {
        id = kScriptIdBase + n;
        return true;
    }
    n = g_extensions.find != nullptr ? g_extensions.find(name) : -1;
    if (n >= 0) {
        id = kExtensionIdBase + n;
        return true;
    }
    if (!CompiledCodeMode && strcmp(name, "script_execute") == 0) {
        id = kScriptExecuteId;
        return true;
    }
    id = TableIndexOf(name);
    return id >= 0;
}

bool Function_Get(int32_t index, const char*& name, BuiltinRoutine& routine, int32_t& argumentCount) {
    if (index < 0 || index >= g_count) return false;
    name = g_table[index].name;
    routine = g_table[index].routine;
    argumentCount = g_table[index].argumentCount;
    return true;
}

void Function_Replace(const char* name, BuiltinRoutine routine) {
    const int32_t index = TableIndexOf(name);
    if (index < 0) return;
    g_table[index].routine = routine;
    if (static_cast<size_t>(index) < g_plainForms.size()) g_plainForms[static_cast<size_t>(index)] = PlainForms{};
    Code_RefreshBuiltinSlots();
}

void Function_SetRealForms(const char* name, RealForm1 one, RealForm2 two, RealForm3 three) {
    if (PlainForms* forms = PlainFormsOf(name)) {
        forms->one = one;
        forms->two = two;
        forms->three = three;
        Code_RefreshBuiltinSlots();
    }
}

void Function_GetRealForms(int32_t index, RealForm1& one, RealForm2& two, RealForm3& three) {
    const PlainForms* forms = PlainFormsAt(index);
    one = forms != nullptr ? forms->one : nullptr;
    two = forms != nullptr ? forms->two : nullptr;
    three = forms != nullptr ? forms->three : nullptr;
}

void Function_SetValueForm(const char* name, ValueForm2 two) {
    if (PlainForms* forms = PlainFormsOf(name)) {
        forms->valueTwo = two;
        Code_RefreshBuiltinSlots();
    }
}

ValueForm2 Function_GetValueForm(int32_t index) {
    const PlainForms* forms = PlainFormsAt(index);
    return forms != nullptr ? forms->valueTwo : nullptr;
}

void Function_FreeTable() {
    MemoryManager::Free(g_table);
    g_table = nullptr;
    g_count = 0;
    g_capacity = 0;
    g_plainForms.clear();
    Code_RefreshBuiltinSlots();
}

int32_t Function_Count() { return g_count; }

const BuiltinFunctionEntry* Function_Current() {
    return builtin_detail::running >= 0 ? &g_table[builtin_detail::running] : nullptr;
}

TaggedValue& Builtin_CallByIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t index,
                                 TaggedValue** args) {
    if (argc > kFewArguments) [[unlikely]] {
        CallWithManyArguments(self, other, result, argc, index, args);
        return result;
    }
    // The routine sees the caller's values, copied raw: no reference changes hands.
    TaggedValue values[kFewArguments];
    for (int i = 0; i < argc; ++i) Value_CopyBitsOneStore(&values[i], args[i]);
    CallCopied(self, other, result, argc, index, args, values);
    return result;
}

TaggedValue& Builtin_CallWithValues(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t index,
                                    TaggedValue* values) {
    Value_Release(&result);
    Value_InitUndefined(&result);

    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(g_count)) {
        CallOutsideTableWithValues(self, other, result, argc, index, values);
        return result;
    }
    CallInTable(self, other, result, argc, index, values);
    return result;
}
