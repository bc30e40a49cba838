// Zip archives extracted into the save area: whatever the archive holds, nothing may be written outside the
// destination folder.
#include <cstdlib>
#include <filesystem>

#include "fuzz_support.h"

namespace {

// Every file under the sandbox, other than the archive itself, must lie inside the destination.
void CheckNothingOutside(const std::filesystem::path& root, const std::filesystem::path& destination,
                         const std::filesystem::path& archive) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        if (it->is_directory(error) || it->path() == archive) continue;
        const std::string path = it->path().string();
        if (path.compare(0, destination.string().size(), destination.string()) != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    TempSandbox& sandbox = fuzz::Sandbox();
    const std::string archive = sandbox.GameFolder() + "pack.zip";
    fuzz::PutFile(archive, bytes, size);
    const std::filesystem::path destination = sandbox.SaveFolder() + "out/";
    fuzz::Call("zip_unzip", {"pack.zip", "out"});
    CheckNothingOutside(sandbox.Root(), destination, archive);
    std::error_code error;
    std::filesystem::remove_all(destination, error);
    return 0;
}
