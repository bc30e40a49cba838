/*
 * Registers the file built-ins by resetting the file tables and then walking the area tables in
 * array order; a new area takes effect only once listed here.
 */
#include "files/file_builtins.h"

#include "files/file_tables.h"

void Function_File_Register() {
    FileTables_Reset();
    const std::span<const FileBuiltin> groups[] = {
        BinaryFileBuiltins(), TextFileBuiltins(), LegacyFileBuiltins(), FileSystemBuiltins(), ParameterBuiltins(),
        IniBuiltins(),        HttpBuiltins(),     JsonBuiltins(),       ZipBuiltins(),        CsvBuiltins(),
    };
    for (std::span<const FileBuiltin> group : groups) {
        for (const FileBuiltin& builtin : group) Function_Add(builtin.name, builtin.routine, builtin.argumentCount);
    }
}
