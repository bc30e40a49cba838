// The storage area's rows of the game's link: each compiled function beside the code record it answers.
#include "game/link_rows.h"

#include "game/storage/code_lists.h"
#include "game/storage/json_minify.h"
#include "game/storage/map_iterator.h"
#include "game/storage/protected_ini.h"
#include "game/storage/protected_save.h"
#include "game/storage/rc4.h"
#include "game/storage/string_split.h"
#include "game/storage/strjoin.h"

// Returns a view that owns nothing, a pointer to the table and its row count, which stays valid
// for the rest of the run. A function named in a row must be declared by one of the headers
// included above, or the row does not compile.
std::span<const CompiledFunction> StorageLink_Rows() {
    // As a plain local the array would be gone on return and the view would dangle, so it is
    // static. Being constexpr, it is built at compile time and is complete even if asked for while
    // other static objects are still being initialised.
    static constexpr CompiledFunction kRows[] = {
        // Protected save files.
        SCRIPT_ROW(kzl_Script_random_string),
        SCRIPT_ROW(kzl_Script_safe_device_id),
        SCRIPT_ROW(kzl_Script_safe_load),
        SCRIPT_ROW(kzl_Script_safe_save),
        SCRIPT_ROW(kzl_Script_safe_save_get_htmlmode),
        SCRIPT_ROW(kzl_Script_safe_save_use_aes),
        // The protected ini layer.
        SCRIPT_ROW(kzl_Script__safe_ini_end),
        SCRIPT_ROW(kzl_Script__safe_ini_get_key),
        SCRIPT_ROW(kzl_Script__safe_ini_get_section),
        SCRIPT_ROW(kzl_Script__safe_ini_id),
        SCRIPT_ROW(kzl_Script__safe_ini_init),
        SCRIPT_ROW(kzl_Script__safe_ini_is_loaded),
        SCRIPT_ROW(kzl_Script_iter),
        SCRIPT_ROW(kzl_Script_iterkey),
        SCRIPT_ROW(kzl_Script_iterval),
        SCRIPT_ROW(kzl_Script_safe_ini_close),
        SCRIPT_ROW(kzl_Script_safe_ini_key_delete),
        SCRIPT_ROW(kzl_Script_safe_ini_key_exists),
        SCRIPT_ROW(kzl_Script_safe_ini_open),
        SCRIPT_ROW(kzl_Script_safe_ini_read_real),
        SCRIPT_ROW(kzl_Script_safe_ini_read_string),
        SCRIPT_ROW(kzl_Script_safe_ini_section_delete),
        SCRIPT_ROW(kzl_Script_safe_ini_section_exists),
        SCRIPT_ROW(kzl_Script_safe_ini_write_real),
        SCRIPT_ROW(kzl_Script_safe_ini_write_string),
        SCRIPT_ROW(kzl_Script_string_split),
        // Code lists, RC4 and JSON minifying.
        SCRIPT_ROW(kzl_Script_file_text_read_all),
        SCRIPT_ROW(kzl_Script_file_to_list),
        SCRIPT_ROW(kzl_Script_json_minify),
        SCRIPT_ROW(kzl_Script_list_to_file),
        SCRIPT_ROW(kzl_Script_listToString),
        SCRIPT_ROW(kzl_Script_rc4),
        SCRIPT_ROW(kzl_Script_stringToList),
        SCRIPT_ROW(kzl_Script_strjoin),
    };
    // The span takes its length from the array's type, so adding or removing a row needs no count
    // to be changed.
    return kRows;
}
