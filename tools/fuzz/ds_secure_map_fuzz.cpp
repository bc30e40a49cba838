// The secure map load: a stored form (device tag, then Base64 of a JSON text) read back into a map, once from a
// file and once from a buffer holding the same bytes.
#include "buffers/buffer_manager.h"
#include "ds/ds_entry_points.h"
#include "fuzz_buffer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    fuzz::PutFile(fuzz::Sandbox().SaveFolder() + "secure.dat", bytes, size);
    fuzz::Call("ds_map_secure_load", {"secure.dat"});
    fuzz::Call("ds_map_secure_load_buffer", {fuzz::BufferOf(bytes, size)});
    Buffer_FreeAll();
    DataStructures_FreeAll();
    return 0;
}
