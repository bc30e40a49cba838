// Ini texts: the ini built-ins over a text, the parser written back and read again, and the options file's keys.
#include <optional>

#include "files/ini_file.h"
#include "fuzz_support.h"
#include "shell/command_line.h"

// Takes one text down two routes: the script built-ins, called by name from open to close, and an
// IniFile, whose serialized form is parsed again and whose keys answer both options readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    const std::string text = fuzz::Text(bytes, size);
    fuzz::Call("ini_open_from_string", {text});
    fuzz::Call("ini_read_string", {"a", "b", ""});
    fuzz::Call("ini_read_real", {"General", "x", 0});
    fuzz::Call("ini_write_string", {"a", "b", "c"});
    fuzz::Call("ini_close");

    IniFile ini;
    ini.FromText(text.c_str());
    const std::string written = ini.Serialize();
    IniFile again;
    again.FromText(written.c_str());
    // Lookups go to the first parse, not the reread one; an absent key gives nullopt, so the
    // reader can tell it from a key whose value is empty.
    OptionsIni_ReadWindows([&ini](const std::string& section, const std::string& key) -> std::optional<std::string> {
        const IniKey* found = ini.GetKey(section.c_str(), key.c_str());
        if (found == nullptr) return std::nullopt;
        return found->value;
    });
    OptionsIni_Read([&ini](const std::string& section, const std::string& key) -> std::optional<std::string> {
        const IniKey* found = ini.GetKey(section.c_str(), key.c_str());
        if (found == nullptr) return std::nullopt;
        return found->value;
    });
    return 0;
}
