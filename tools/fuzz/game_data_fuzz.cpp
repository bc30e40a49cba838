// libFuzzer entry point for the game data reader: both passes over an arbitrary file, with every name resolvable
// so that the occurrence chains are followed and patched, and the same bytes as a debug-information file. How to
// build and run it: CMakeLists.txt beside this file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "datafile/game_data_reader.h"

namespace {

class ResolvingSink final : public GameDataSink {
public:
    int32_t VariableIdLookup(const char*, int32_t, int32_t id) override { return id; }
    int32_t VariableIdFromName(const char*) override { return 100000; }
    int32_t FunctionFind(const char*) override { return 1; }
    void FatalLoadError(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::vector<uint8_t> file(bytes, bytes + size);
    GameData data;
    data.image = GameDataImage(file);
    ResolvingSink sink;
    if (Code_Load(data, sink)) LoadGameData_Chunks(data, sink);
    DebugInfo info;
    DebugInfo_Load(info, file);
    return 0;
}
