// The game code's readers of plain files: the input as a file read as a list of bytes and as one text, its text
// turned into a list of codes and back, and the same file read as a separated-values table (with the default
// separator and with one the input's first byte gives), printed and written back.
#include <string>

#include "ds/ds_entry_points.h"
#include "fuzz_game_code.h"
#include "game/storage/code_lists.h"
#include "game/utility/csv_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::PrepareGameCode();
    fuzz::PutFile(fuzz::Sandbox().SaveFolder() + "input.csv", bytes, size);
    fuzz::RunScript(kzl_Script_file_to_list, "input.csv");
    const kzl::Value text = fuzz::RunScript(kzl_Script_file_text_read_all, "input.csv");
    const kzl::Value codes = fuzz::RunScript(kzl_Script_stringToList, text);
    fuzz::RunScript(kzl_Script_listToString, codes);
    const kzl::Value table = fuzz::RunScript(kzl_Script_CsvLoad, "input");
    fuzz::RunScript(kzl_Script_CsvSave, "output", table);
    if (size > 0) {
        const std::string separator(1, static_cast<char>(bytes[0] == 0 ? ';' : bytes[0]));
        fuzz::RunScript(kzl_Script_CsvLoad, "input", separator.c_str());
    }
    DataStructures_FreeAll();
    return 0;
}
