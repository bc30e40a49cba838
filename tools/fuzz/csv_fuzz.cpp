// CSV files read into a grid.
#include "ds/ds_entry_points.h"
#include "fuzz_support.h"

// Stores the input as a game file, loads it by name, then frees the data structures so none carry
// over between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    fuzz::PutFile(fuzz::Sandbox().GameFolder() + "table.csv", bytes, size);
    fuzz::Call("load_csv", {"table.csv"});
    DataStructures_FreeAll();
    return 0;
}
