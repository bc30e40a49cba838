// Every built-in, called from an instance of a small running game with the sweep's palette (builtin_sweep.h): each
// four bytes of the input are one call (two bytes choose the built-in, one the argument position or every position,
// one the value), the input's calls make one batch, and a frame follows them. An input that starts with 0xFF is
// instead a list of the sweep's sequences, three bytes each (template, place, value).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "builtin_sweep.h"
#include "builtin_sweep_game.h"
#include "fuzz_support.h"

namespace {

builtin_sweep::Sweep* g_sweep = nullptr;

// The first byte of an input of sequences.
constexpr uint8_t kSequences = 0xFF;

// The sequences of an input that starts with kSequences: three bytes each, the template, the place and the value.
void RunSequences(const uint8_t* bytes, size_t size) {
    const builtin_sweep::CallTable& calls = g_sweep->Calls();
    for (size_t i = 0; i + 3 <= size; i += 3) {
        builtin_sweep::SequenceSite site;
        site.sequence = bytes[i] % static_cast<int32_t>(calls.sequences.size());
        site.place = bytes[i + 1] % builtin_sweep::kPlaceCount;
        site.value = bytes[i + 2] % static_cast<int32_t>(calls.sequenceValues.size());
        g_sweep->RunSequence(site);
    }
}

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
    if (size > 0 && bytes[0] == kSequences) {
        RunSequences(bytes + 1, size - 1);
        return 0;
    }
    const builtin_sweep::CallTable& calls = g_sweep->Calls();
    g_sweep->BeginBatch();
    for (size_t i = 0; i + 4 <= size; i += 4) {
        builtin_sweep::CallSite site;
        site.builtin = (bytes[i] | bytes[i + 1] << 8) % g_sweep->BuiltinCount();
        const int32_t count = calls.argumentCounts[static_cast<size_t>(site.builtin)];
        if (count > 0) {
            // One position past the last stands for every position at once.
            site.position = bytes[i + 2] % (count == 1 ? 1 : count + 1);
            if (site.position == count) site.position = builtin_sweep::kEveryPosition;
            site.value = bytes[i + 3] % g_sweep->PaletteSize();
        }
        g_sweep->Call(site);
    }
    g_sweep->EndBatch();
    return 0;
}
