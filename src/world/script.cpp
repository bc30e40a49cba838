/*
 * Keeps the table of scripts and runs them by index. Loading fills two parallel lists, the script
 * objects and their name copies; Script_Prepare then binds each script to bytecode or to a
 * compiled function and runs the global initialisation code, so it has to come after loading.
 * Script_Perform runs a bound script in either form, while Script_CallByIndex goes straight to the
 * compiled function. The name lookup and that direct call are also registered as hooks for the
 * core's dispatcher.
 */
#include "world/script.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/builtin_function.h"
#include "core/code.h"
#include "core/code_link.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "core/tagged_value.h"
#include "datafile/game_data.h"
#include "datafile/game_data_image.h"
#include "ds/memory_stream.h"

namespace {

// Owns the scripts. A null slot stands for an index without a script, so the later indexes keep
// their places.
std::vector<CScript*> g_scripts;
std::vector<char*> g_names;  // owned copies, null where there is no script

constexpr char kUndefinedName[] = "<undefined>";

// Leaves the list at its old length with null slots; the callers resize it.
void DeleteScripts() {
    for (CScript*& script : g_scripts) {
        delete script;
        script = nullptr;
    }
}

// A script's data in a file without code records: its key, then the scrambled text as a 4-byte length and the
// bytes. The length is unscrambled first so that nothing past the block is read.
bool ReadScriptData(ChunkReader& chunk, uint32_t offset, char*& text) {
    const GameDataImage& image = chunk.Image();
    uint32_t key = 0;
    // The sum is made in 64 bits so that an offset near the top of the 32-bit range cannot wrap
    // round and pass the check.
    if (!image.ReadU32(offset, key) || !image.Contains(uint64_t{offset} + 4, 4)) return false;
    CStream block(0);
    block.WriteBytes(image.Data() + offset + 4, 4);
    block.Substitute(key, 0, 4);
    block.SetPosition(0);
    const auto length = static_cast<uint32_t>(block.ReadInt32());
    if (!image.Contains(uint64_t{offset} + 8, length)) return false;
    // The scrambled text goes in right behind the length, which is already readable. For a length
    // of 5 the block holds 9 bytes, and the second Substitute covers bytes 4 to 8 alone.
    // ReadString can then take length and text together from position 0.
    block.SetPosition(4);
    block.WriteBytes(image.Data() + offset + 8, length);
    block.Substitute(key, 4, length);
    block.SetPosition(0);
    char* read = nullptr;
    block.ReadString(&read);
    text = read != nullptr ? read : String_Dup("");
    return true;
}

}  // namespace

// Frees what the script owns. The name lies in the game data and compiledEntry is borrowed, so
// neither is released.
CScript::~CScript() {
    delete code;
    MemoryManager::Free(sourceText);
}

bool CScript::Load(ChunkReader& chunk, uint32_t recordOffset) {
    uint32_t nameOffset = 0;
    uint32_t data = 0;
    const char* text = nullptr;
    if (!chunk.Image().ReadU32(recordOffset, nameOffset) || !chunk.Image().ReadU32(recordOffset + 4, data) ||
        !chunk.ReadText(nameOffset, text)) {
        chunk.Damaged("script record at %u lies outside the file", recordOffset);
        return false;
    }
    name = text != nullptr ? text : "";
    // Any earlier binding belongs to the old record, so it is dropped before the new one is read.
    delete code;
    code = nullptr;
    compiledEntry = nullptr;
    // The second word of the record has two meanings: a code record index here, otherwise the
    // offset of the script data, in which case codeIndex is left as it was.
    if (Code_RecordsExist()) {
        codeIndex = static_cast<int32_t>(data);
        return true;
    }
    MemoryManager::Free(sourceText);
    sourceText = nullptr;
    if (!ReadScriptData(chunk, data, sourceText)) {
        chunk.Damaged("the source text of script %s at %u lies outside the file", name, data);
        return false;
    }
    return true;
}

bool Script_Load(ChunkReader& chunk) {
    std::vector<uint32_t> offsets;
    // The offsets are read before anything is freed, so a failure here leaves the previous table
    // intact.
    if (!chunk.ReadWordList(0, offsets)) return false;
    DeleteScripts();
    for (char* name : g_names) MemoryManager::Free(name);
    g_scripts.assign(offsets.size(), nullptr);
    g_names.assign(offsets.size(), nullptr);
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] == 0) continue;
        auto* script = new CScript();
        // The table takes ownership before Load runs, so a script whose record is damaged is still
        // deleted by the next clear or load.
        g_scripts[i] = script;
        if (!script->Load(chunk, offsets[i])) return false;
        g_names[i] = String_Dup(script->name);
    }
    return true;
}

void Script_Clear() {
    DeleteScripts();
    for (char* name : g_names) MemoryManager::Free(name);
    g_scripts.clear();
    g_names.clear();
}

void Script_Free() { Script_Clear(); }

CScript* Script_Get(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(g_scripts.size()) ? g_scripts[index] : nullptr;
}

bool Script_Exists(int32_t index) { return Script_Get(index) != nullptr; }

int32_t Script_Count() { return static_cast<int32_t>(g_scripts.size()); }

const char* Script_GetName(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_names.size()) || g_names[index] == nullptr) {
        return kUndefinedName;
    }
    return g_names[index];
}

int32_t Script_Find(const char* name) {
    // Searching from the end makes the highest index win when names repeat.
    for (int32_t i = static_cast<int32_t>(g_names.size()) - 1; i >= 0; --i) {
        if (g_names[i] != nullptr && strcmp(g_names[i], name) == 0) return i;
    }
    return -1;
}

TaggedValue& Script_CallByIndex(CInstance* self, CInstance* other, TaggedValue& result, int argc, int32_t scriptIndex,
                                TaggedValue** args) {
    // Set before any check, so each early return below hands back a real 0.
    result.real = 0.0;
    result.kind = VALUE_REAL;
    const CScript* script = Script_Get(scriptIndex);
    if (script == nullptr || script->codeIndex < 0) return result;
    const CompiledFunction* entry = Code_CompiledFunction(script->codeIndex);
    if (entry == nullptr || entry->script == nullptr) return result;
    const ProfilerMarker marker(kProfileCode, static_cast<uint32_t>(script->codeIndex));
    entry->script(self, other, result, argc, args);
    return result;
}

namespace {

// Binds one script to its code; false when there is nothing to bind it to.
bool Bind(CScript* script) {
    // In compiled mode the script keeps just a pointer to its function; otherwise it gets a CCode
    // of its own, replacing one from an earlier bind.
    if (CompiledCodeMode) {
        script->compiledEntry = Code_CompiledFunction(script->codeIndex);
        return script->compiledEntry != nullptr && script->compiledEntry->script != nullptr;
    }
    if (!Code_RecordsExist() || script->codeIndex < 0) return false;
    delete script->code;
    script->code = new CCode(script->codeIndex, 0);
    return true;
}

// The global object as the self of initialisation code: compiled code reaches self only through the object
// base's slots.
CInstance* GlobalSelf() { return reinterpret_cast<CInstance*>(GlobalObject); }

}  // namespace

bool Script_Prepare() {
    for (size_t i = 0; i < g_scripts.size(); ++i) {
        CScript* script = g_scripts[i];
        // Empty slots are skipped. The first script that cannot be bound ends the preparation,
        // before any initialisation code has run.
        if (script == nullptr || Bind(script)) continue;
        char text[1024];
        std::snprintf(text, sizeof text, "COMPILATION ERROR in Script: %s\n%s", script->name,
                      "no code is bound to its code record");
        Error_Show(text, true);
        return false;
    }
    // Runs after every script is bound, since initialisation code may call scripts. The code
    // object and its result last for one round of the loop.
    for (uint32_t index : gameData.globalScriptList) {
        CCode code(static_cast<int32_t>(index), 0);
        TaggedValue result;
        Value_InitUndefined(&result);
        Code_ExecuteReport(GlobalSelf(), GlobalSelf(), &code, &result, 1);
        Value_Release(&result);
    }
    // Compiled scripts declare their functions when the program is built, so there is nothing to run here to
    // define them, with or without the collector.
    return true;
}

bool Script_Perform(int32_t index, CInstance* self, CInstance* other, int32_t argc, TaggedValue* result,
                    TaggedValue* arguments) {
    CScript* script = Script_Get(index);
    if (script == nullptr) return false;
    if (script->code != nullptr && script->code->compiledEntry != nullptr) return true;
    if (script->code == nullptr && script->compiledEntry == nullptr) return true;

    // Scripts can call other scripts, so the caller's argument list is put back at the end.
    TaggedValue* const savedArguments = Script_CurrentArguments;
    const int32_t savedCount = Script_CurrentArgumentCount;
    Script_CurrentArguments = arguments;
    Script_CurrentArgumentCount = argc;

    bool ok = true;
    if (script->code != nullptr) {
        ok = Code_ExecuteToValue(self, other, script->code, result, self != nullptr);
    } else {
        // Compiled functions take an array of pointers, not the values in a row. The extra element
        // keeps the size above zero when argc is 0, and the stack memory lasts until this function
        // returns.
        TaggedValue** pointers =
            static_cast<TaggedValue**>(__builtin_alloca(sizeof(TaggedValue*) * static_cast<size_t>(argc + 1)));
        for (int32_t i = 0; i < argc; ++i) pointers[i] = &arguments[i];
        script->compiledEntry->script(self, other, *result, argc, pointers);
    }
    // Setting each slot to undefined after its release lets the owner of the array release it
    // again without harm, as script_execute does.
    for (int32_t i = 0; i < argc; ++i) {
        Value_Release(&arguments[i]);
        Value_InitUndefined(&arguments[i]);
    }

    Script_CurrentArguments = savedArguments;
    Script_CurrentArgumentCount = savedCount;
    return ok;
}

namespace {

// The dispatcher in the core finds and calls scripts through these. They are registered while the program starts,
// so every program that holds the script table answers script names.
[[maybe_unused]] const bool g_scriptHooksRegistered = (Function_SetScriptHooks({Script_Find, Script_CallByIndex}), true);

}  // namespace
