// JSON decoding into maps and lists, and the result encoded again.
#include "ds/ds_entry_points.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const fuzz::Value map = fuzz::Call("json_decode", {fuzz::Text(bytes, size)});
    if (map.Handle() >= 0) fuzz::Call("json_encode", {map.Handle()});
    DataStructures_FreeAll();
    return 0;
}
