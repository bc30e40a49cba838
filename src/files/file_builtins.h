// Registration of the file group of built-ins: each area keeps its table beside its routines, and the registrar
// adds the tables in the runner's order.
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_function.h"

struct FileBuiltin {
    const char* name;
    BuiltinRoutine routine;
    int32_t argumentCount;
};

std::span<const FileBuiltin> BinaryFileBuiltins();
std::span<const FileBuiltin> TextFileBuiltins();
std::span<const FileBuiltin> LegacyFileBuiltins();
std::span<const FileBuiltin> FileSystemBuiltins();
std::span<const FileBuiltin> ParameterBuiltins();
std::span<const FileBuiltin> IniBuiltins();
std::span<const FileBuiltin> HttpBuiltins();
std::span<const FileBuiltin> JsonBuiltins();  // json_encode, json_decode
std::span<const FileBuiltin> ZipBuiltins();   // zip_unzip
std::span<const FileBuiltin> CsvBuiltins();   // load_csv

// Empties the binary-file and text-file tables, then registers the 75 built-ins of the file group.
void Function_File_Register();
