// The options file's virtual buttons: the ini text parsed as the options file is, and its button sections read
// into the virtual-key table of a fresh input state.
#include <optional>

#include "files/ini_file.h"
#include "fuzz_support.h"
#include "input/io_state.h"
#include "input/virtual_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    IniFile ini;
    ini.FromText(fuzz::Text(bytes, size).c_str());
    IO_Init();
    IO_LoadVirtualButtons([&ini](const std::string& section, const std::string& key) -> std::optional<std::string> {
        const IniKey* found = ini.GetKey(section.c_str(), key.c_str());
        if (found == nullptr) return std::nullopt;
        return found->value;
    });
    IO_End();
    return 0;
}
