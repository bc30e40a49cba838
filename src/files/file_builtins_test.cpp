/*
 * Checks the registered table of file built-ins against a literal list of names and argument
 * counts. Function_File_Register goes to the shared table helper together with that list, which
 * spans handle-based files, the single open file, the file system, file names, ini, http, json,
 * zip and csv. No built-in is called here, so a change of behaviour is the business of the other
 * tests.
 */
#include "files/file_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/testing/builtin_table.h"

namespace file_builtins_test {

TEST(FileRegistration, AllBuiltinsInOrderWithTheirArgumentCounts) {
    // Each pair is a built-in's name and the number of arguments registered for it. A count of 0
    // fits calls such as file_close and ini_close, which act on the one open file and so need no
    // handle.
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"file_bin_open", 2}, {"file_bin_rewrite", 1}, {"file_bin_close", 1}, {"file_bin_position", 1},
        {"file_bin_size", 1}, {"file_bin_seek", 2}, {"file_bin_read_byte", 1}, {"file_bin_write_byte", 2},
        {"file_text_open_from_string", 1}, {"file_text_open_read", 1}, {"file_text_open_write", 1},
        {"file_text_open_append", 1}, {"file_text_close", 1}, {"file_text_read_string", 1},
        {"file_text_read_real", 1}, {"file_text_readln", 1}, {"file_text_eof", 1}, {"file_text_eoln", 1},
        {"file_text_write_string", 2}, {"file_text_write_real", 2}, {"file_text_writeln", 1}, {"file_open_read", 1},
        {"file_open_write", 1}, {"file_open_append", 1}, {"file_close", 0}, {"file_read_string", 0},
        {"file_read_real", 0}, {"file_readln", 0}, {"file_eof", 0}, {"file_write_string", 1}, {"file_write_real", 1},
        {"file_writeln", 0}, {"file_exists", 1}, {"file_delete", 1}, {"file_rename", 2}, {"file_copy", 2},
        {"directory_exists", 1}, {"directory_create", 1}, {"directory_destroy", 1}, {"file_find_first", 2},
        {"file_find_next", 0}, {"file_find_close", 0}, {"file_attributes", 2}, {"filename_name", 1},
        {"filename_path", 1}, {"filename_dir", 1}, {"filename_drive", 1}, {"filename_ext", 1},
        {"filename_change_ext", 2}, {"execute_program", 3}, {"execute_shell", 2}, {"environment_get_variable", 1},
        {"parameter_count", 0}, {"parameter_string", 1}, {"ini_open_from_string", 1}, {"ini_open", 1},
        {"ini_close", 0}, {"ini_read_string", 3}, {"ini_read_real", 3}, {"ini_write_string", 3},
        {"ini_write_real", 3}, {"ini_key_exists", 2}, {"ini_section_exists", 1}, {"ini_key_delete", 2},
        {"ini_section_delete", 1}, {"http_post_string", 2}, {"http_get", 1}, {"http_get_file", 2},
        {"http_request", 4}, {"http_get_request_crossorigin", 0}, {"http_set_request_crossorigin", 1},
        {"json_encode", 1}, {"json_decode", 1}, {"zip_unzip", 2}, {"load_csv", 1},
    };
    // Guards the list itself: an entry dropped or pasted twice changes the size, and ASSERT ends
    // the test here before the table is compared.
    ASSERT_EQ(expected.size(), 75u);
    core_testing::ExpectGroupTable(Function_File_Register, expected);
}

}  // namespace file_builtins_test
