// Every built-in, called from an instance of a small running game with the sweep's palette (builtin_sweep.h): each
// four bytes of the input are one call (two bytes choose the built-in, one the argument position, one the value),
// the input's calls make one batch, and a frame follows them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "builtin_sweep.h"
#include "fuzz_support.h"

namespace {

builtin_sweep::Sweep* g_sweep = nullptr;

}  // namespace

// The game starts before the first input, outside the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The game's save area lies in the sandbox, never in the user's data folder.
    setenv("XDG_DATA_HOME", fuzz::Sandbox().Root().c_str(), 1);
    static builtin_sweep::Sweep sweep;
    g_sweep = &sweep;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const builtin_sweep::CallTable& calls = g_sweep->Calls();
    g_sweep->BeginBatch();
    for (size_t i = 0; i + 4 <= size; i += 4) {
        builtin_sweep::CallSite site;
        site.builtin = (bytes[i] | bytes[i + 1] << 8) % g_sweep->BuiltinCount();
        const int32_t count = calls.argumentCounts[static_cast<size_t>(site.builtin)];
        if (count > 0) {
            site.position = bytes[i + 2] % count;
            site.value = bytes[i + 3] % g_sweep->PaletteSize();
        }
        g_sweep->Call(site);
    }
    g_sweep->EndBatch();
    return 0;
}
