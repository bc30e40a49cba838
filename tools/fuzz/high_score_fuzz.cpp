// The high-score file.
#include "buffers/high_score.h"
#include "fuzz_support.h"

// The loader takes a path, so the input goes through a sandbox file; names 0 to 9 are read before
// the reset.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const std::string path = fuzz::Sandbox().SaveFolder() + "scores.dat";
    fuzz::PutFile(path, bytes, size);
    HighScore_Load(path.c_str());
    for (int i = 0; i < 10; ++i) HighScore_Name(i);
    HighScore_Reset();
    return 0;
}
