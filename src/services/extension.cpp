#include "services/extension.h"

#include "core/builtin_function.h"

int32_t Extension_FindFunction(const char*) { return -1; }

bool Extension_Call(int32_t, int32_t, TaggedValue*, TaggedValue*) { return false; }

bool Extension_Prepare() { return true; }

namespace {

// The dispatcher in the core finds and calls extension functions through these.
[[maybe_unused]] const bool g_extensionHooksRegistered =
    (Function_SetExtensionHooks({Extension_FindFunction, Extension_Call}), true);

}  // namespace
