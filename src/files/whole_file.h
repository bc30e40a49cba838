// A whole file read into memory.
#pragma once

#include <cstdint>

// The whole file in a memory-manager block of size + 1 bytes (a NUL after the data) that the caller frees; the
// size goes to *size when given. Null, with *size untouched, when the file does not open or does not fit in a
// block.
uint8_t* File_ReadWhole(const char* path, int32_t* size);
