#include "services/dll_functions.h"

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/resource_hold.h"
#include "core/shared_string.h"
#include "core/utf8.h"
#include "core/value_conversion.h"
#include "platform/paths.h"

namespace {

struct DllDefinition {
    std::string path;
    void* module;
    void* function;
    int32_t argc;
    std::array<bool, kDllMaxArguments> stringArgs;
    bool stringResult;
};

// Records of their own: a call keeps its definition across the text forms of its arguments, whose game code may
// define more functions or free the library.
std::vector<std::unique_ptr<DllDefinition>> g_definitions;

// The definition of id while it can be called; null for no definition or one whose library was freed.
DllDefinition* Callable(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= g_definitions.size()) return nullptr;
    DllDefinition* definition = g_definitions[static_cast<size_t>(id)].get();
    return definition->function != nullptr ? definition : nullptr;
}

// The library's file in the program folder, by its absolute path.
std::string LibraryPath(const char* dll) {
    std::string name = dll;
    constexpr char kWindowsSuffix[] = ".dll";
    constexpr size_t kSuffixLength = sizeof kWindowsSuffix - 1;
    if (name.size() >= kSuffixLength) {
        std::string suffix = name.substr(name.size() - kSuffixLength);
        for (char& c : suffix) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (suffix == kWindowsSuffix) name.replace(name.size() - kSuffixLength, kSuffixLength, ".so");
    }
    return platform::ExecutableFolder() + name;
}

// Every definition is called through one signature: four text pointers, then sixteen doubles. On x86-64 texts
// travel in the integer registers and numbers in the vector registers (the ninth on the stack), each class in
// its own order, and the caller removes what it pushed; so a function taking up to four arguments of either kind,
// or up to sixteen numbers, finds its own arguments where it expects them and ignores the rest.
using RealFunction = double (*)(const char*, const char*, const char*, const char*, double, double, double, double,
                                double, double, double, double, double, double, double, double, double, double,
                                double, double);
using TextFunction = const char* (*)(const char*, const char*, const char*, const char*, double, double, double,
                                     double, double, double, double, double, double, double, double, double, double,
                                     double, double, double);

template <typename Function>
auto Invoke(void* function, const std::array<const char*, kDllMaxMixedArguments>& t,
            const std::array<double, kDllMaxArguments>& d) {
    return reinterpret_cast<Function>(function)(t[0], t[1], t[2], t[3], d[0], d[1], d[2], d[3], d[4], d[5], d[6],
                                                d[7], d[8], d[9], d[10], d[11], d[12], d[13], d[14], d[15]);
}

}  // namespace

int32_t DLL_Define(const char* dll, const char* function, int32_t, int32_t argc, const bool* stringArgs,
                   bool stringResult) {
    if (argc < 0 || argc > kDllMaxArguments) {
        releaseConsole.Output("External function %s of %s: at most %d arguments are possible\n", function, dll,
                              kDllMaxArguments);
        return -1;
    }
    // Only a library of the program folder is loaded: a name with a folder part could reach any file.
    if (std::strpbrk(dll, "/\\") != nullptr || std::strcmp(dll, "..") == 0 || *dll == '\0') {
        releaseConsole.Output("External library %s cannot be loaded: give the file name of a library in the program "
                              "folder\n", dll);
        return -1;
    }
    DllDefinition definition{LibraryPath(dll), nullptr, nullptr, argc, {}, stringResult};
    for (int32_t i = 0; i < argc; ++i) definition.stringArgs[static_cast<size_t>(i)] = stringArgs[i];
    if (argc > kDllMaxMixedArguments) {
        for (int32_t i = 0; i < argc; ++i) {
            if (!stringArgs[i]) continue;
            releaseConsole.Output("External function %s of %s: with more than %d arguments all must be numbers\n",
                                  function, dll, kDllMaxMixedArguments);
            return -1;
        }
    }
    definition.module = dlopen(definition.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (definition.module == nullptr) {
        releaseConsole.Output("External library %s cannot be loaded: %s\n", dll, dlerror());
        return -1;
    }
    definition.function = dlsym(definition.module, function);
    if (definition.function == nullptr) {
        releaseConsole.Output("External library %s has no function %s\n", dll, function);
        dlclose(definition.module);
        return -1;
    }
    g_definitions.push_back(std::make_unique<DllDefinition>(std::move(definition)));
    return static_cast<int32_t>(g_definitions.size() - 1);
}

void DLL_Call(int32_t id, int32_t argc, const TaggedValue* args, TaggedValue* result) {
    Value_Release(result);
    Value_InitReal(result, 0.0);
    const HeldResource<DllDefinition> held(id, Callable(id));
    const DllDefinition* definition = held.Live(Callable);
    if (definition == nullptr || definition->argc != argc) return;

    std::array<const char*, kDllMaxMixedArguments> texts{};
    std::array<char*, kDllMaxMixedArguments> formatted{};
    std::array<double, kDllMaxArguments> numbers{};
    size_t textCount = 0;
    size_t numberCount = 0;
    for (int32_t i = 0; i < argc; ++i) {
        const TaggedValue& arg = args[i];
        if (!definition->stringArgs[static_cast<size_t>(i)]) {
            numbers[numberCount++] = Value_GetReal(&arg);
            continue;
        }
        const char* text = Value_GetStringText(&arg);
        if ((arg.kind & VALUE_KIND_MASK) != VALUE_STRING) {
            formatted[textCount] = String_Format(&arg);
            text = formatted[textCount];
        }
        texts[textCount++] = text != nullptr ? text : "";
    }

    // A text form may have freed the library: then nothing is called and the answer stays 0.
    definition = held.Live(Callable);
    if (definition != nullptr && definition->stringResult) {
        const char* answer = Invoke<TextFunction>(definition->function, texts, numbers);
        Value_SetString(result, answer != nullptr ? answer : "");
    } else if (definition != nullptr) {
        Value_InitReal(result, Invoke<RealFunction>(definition->function, texts, numbers));
    }
    for (char* text : formatted) MemoryManager::Free(text);
}

void DLL_Free(const char* dll) {
    const std::string path = LibraryPath(dll);
    bool unloaded = false;
    for (const std::unique_ptr<DllDefinition>& definition : g_definitions) {
        if (definition->path != path || definition->module == nullptr) continue;
        // The library is closed once nothing holds resources: a call that took one of its functions before its
        // arguments' text forms ran finds it gone, its code still mapped.
        if (!unloaded) Resource_Retire(definition->module, [](void* module) { dlclose(module); });
        unloaded = true;
        definition->module = nullptr;
        definition->function = nullptr;
    }
}
