/*
 * Measures a file by seeking to its end, then reads it with one fread into a single block, closing
 * the file on each path after the open.
 */
#include "files/whole_file.h"

#include <cstdio>
#include <limits>

#include "core/memory_manager.h"
#include "platform/file_system.h"

uint8_t* File_ReadWhole(const char* path, int32_t* size) {
    FILE* file = File_OpenForReading(path);
    if (file == nullptr) return nullptr;
    std::setvbuf(file, nullptr, _IOFBF, 32768);
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // A block holds at most 32 bits of bytes, the terminator included.
    if (length < 0 || length >= static_cast<long>(std::numeric_limits<int32_t>::max())) {
        // This also catches ftell's -1; the largest length accepted is 2147483646.
        std::fclose(file);
        return nullptr;
    }
    auto* data = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(length) + 1, false));
    if (data == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    const size_t got = std::fread(data, 1, static_cast<size_t>(length), file);
    std::fclose(file);
    // The NUL follows the bytes actually read, so it stays right after a short read.
    data[got] = 0;
    if (size != nullptr) *size = static_cast<int32_t>(got);
    return data;
}
