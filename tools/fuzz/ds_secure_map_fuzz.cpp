// The secure map load: a stored file (device tag, then Base64 of a JSON text) read back into a map.
#include "ds/ds_entry_points.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    fuzz::PutFile(fuzz::Sandbox().SaveFolder() + "secure.dat", bytes, size);
    fuzz::Call("ds_map_secure_load", {"secure.dat"});
    DataStructures_FreeAll();
    return 0;
}
