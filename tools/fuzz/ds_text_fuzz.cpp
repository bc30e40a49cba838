// The data-structure text format: the first byte picks the kind (and whether the values are read in the legacy
// form), the rest is the text. What reads is written back and read again, twice.
#include <cstdlib>

#include "ds/ds_entry_points.h"
#include "fuzz_support.h"

namespace {

constexpr const char* kKinds[] = {"list", "map", "grid", "queue", "stack", "priority"};

fuzz::Value Create(const std::string& kind) {
    if (kind == "grid") return fuzz::Call("ds_grid_create", {1, 1});
    return fuzz::Call(("ds_" + kind + "_create").c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    fuzz::Prepare();
    const std::string kind = kKinds[bytes[0] % std::size(kKinds)];
    const int legacy = (bytes[0] & 0x80) != 0 ? 1 : 0;
    const std::string text = fuzz::Text(bytes + 1, size - 1);
    const std::string read = "ds_" + kind + "_read";
    const std::string write = "ds_" + kind + "_write";

    // The first writing may differ from what was read (the older map form keeps repeated keys, the stream form
    // keeps the first); from then on a text must read and write back unchanged, except that a map rebuilt from its
    // own text may list its keys in another order.
    const fuzz::Value first = Create(kind);
    fuzz::Call(read.c_str(), {first.Handle(), text, legacy});
    fuzz::Value written = fuzz::Call(write.c_str(), {first.Handle()});
    for (int generation = 0; generation < 2; ++generation) {
        const fuzz::Value next = Create(kind);
        fuzz::Call(read.c_str(), {next.Handle(), written, 0});
        const fuzz::Value again = fuzz::Call(write.c_str(), {next.Handle()});
        const char* a = Value_GetStringText(&written.v);
        const char* b = Value_GetStringText(&again.v);
        if (generation == 1 && kind != "map" && a != nullptr && b != nullptr && std::string(a) != b) std::abort();
        Value_Release(&written.v);
        Value_Copy(&written.v, &again.v);
    }
    DataStructures_FreeAll();
    return 0;
}
