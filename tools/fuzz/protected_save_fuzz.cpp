// Protected save files and the ini over them. The input is the plain text of a file (its JSON, without the
// digest): it is digested and enciphered as the save does it, so that the reader gets past its checks to the
// text, then loaded as a save and opened as an ini. The input is also loaded as it is, as a whole enciphered file.
#include <string>

#include "ds/ds_entry_points.h"
#include "fuzz_game_code.h"
#include "game/game_builtins.h"
#include "game/storage/code_lists.h"
#include "game/storage/protected_ini.h"
#include "game/storage/protected_save.h"
#include "game/storage/rc4.h"

namespace {

constexpr const char* kKey = "fuzz-key";

// The file safe_save would write for the text.
void WriteEnciphered(const std::string& name, const std::string& text) {
    CInstance* self = reinterpret_cast<CInstance*>(GlobalObject);
    kzl::Scope s(self, self, "fuzz");
    const kzl::Value plain = kzl::Value(text.c_str()) + fn::sha1_string_utf8(s, text.c_str());
    const kzl::Value codes = fuzz::RunScript(kzl_Script_stringToList, plain);
    const kzl::Value key = fuzz::RunScript(kzl_Script_stringToList, kKey);
    const kzl::Value cipher = fuzz::RunScript(kzl_Script_rc4, codes, key);
    fuzz::RunScript(kzl_Script_list_to_file, name.c_str(), cipher);
    DataStructures_FreeAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::PrepareGameCode();
    fuzz::PutFile(fuzz::Sandbox().SaveFolder() + "raw.sav", bytes, size);
    fuzz::RunScript(kzl_Script_safe_load, "raw.sav", kKey);
    WriteEnciphered("input.sav", fuzz::Text(bytes, size));
    fuzz::RunScript(kzl_Script_safe_load, "input.sav", kKey);
    fuzz::RunScript(kzl_Script__safe_ini_init);
    fuzz::RunScript(kzl_Script_safe_ini_open, "input.sav", kKey);
    fuzz::RunScript(kzl_Script_safe_ini_read_string, "General", "name", "");
    fuzz::RunScript(kzl_Script_safe_ini_read_real, "General", "level", 0);
    fuzz::RunScript(kzl_Script_safe_ini_section_exists, "Player1");
    fuzz::RunScript(kzl_Script__safe_ini_end);
    DataStructures_FreeAll();
    return 0;
}
