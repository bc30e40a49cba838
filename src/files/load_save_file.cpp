/*
 * Holds an opened file as a byte vector plus a position, and touches the disk at two moments only.
 * LoadSaveFile_Open copies the content in; reading, writing and seeking then work on memory alone;
 * LoadSaveFile_Close and LoadSaveFile_Retire hand the whole content back to the sandbox writer.
 * Every path that builds or grows the vector keeps one 0 byte after the data, which Size() leaves
 * out and LoadSaveFile_ReadReal relies on.
 */
#include "files/load_save_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/memory_manager.h"
#include "core/resource_hold.h"
#include "files/load_save.h"

namespace {

// With the terminator added, the vector then holds 0x7FFFFFFF bytes, the largest int32_t, so
// Size() cannot overflow.
constexpr int32_t kMaxFileSize = 0x7FFFFFFE;

// Makes the file size bytes long (new bytes are zero), keeping the hidden terminator.
void SetSize(LoadSaveFile* file, int32_t size) { file->bytes.resize(static_cast<size_t>(size) + 1, 0); }

// The path goes through the write resolver again, so a file read from the game folder is written
// back into the save area.
void WriteBack(const LoadSaveFile* file) {
    if (file->writeBack && !file->path.empty())
        LoadSave_WriteFile(file->path.c_str(), file->bytes.data(), file->Size());
}

// An empty file still holds the terminator, which makes Size() 0 and not -1.
LoadSaveFile* NewFile(const uint8_t* data, int32_t size) {
    auto* file = new LoadSaveFile;
    file->bytes.assign(data, data + size);
    file->bytes.push_back(0);
    return file;
}

}  // namespace

LoadSaveFile* LoadSaveFile_Open(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    // "w" alone does not set read, so existing content is dropped and the file starts empty; "r+"
    // keeps it.
    const bool append = std::strchr(mode, 'a') != nullptr;
    const bool read = append || std::strchr(mode, 'r') != nullptr;
    const bool writable = append || std::strchr(mode, 'w') != nullptr || std::strchr(mode, '+') != nullptr;
    const bool text = std::strchr(mode, 't') != nullptr;

    LoadSaveFile* file = nullptr;
    if (read) {
        int32_t size = 0;
        uint8_t* data = LoadSave_ReadFile(path, &size);
        if (data == nullptr) data = LoadSave_ReadSaveFile(path, &size);
        if (data != nullptr) {
            file = NewFile(data, size);
            MemoryManager::Free(data);
            // Only the position moves: the mark stays in bytes and is written back with the rest.
            if (text && size > 2 && std::memcmp(file->bytes.data(), "\xEF\xBB\xBF", 3) == 0) file->position = 3;
        }
    }
    if (writable) {
        // A missing file opened with "r+" or "a" starts empty here, while plain "r" leaves file
        // null.
        if (file == nullptr) {
            file = NewFile(nullptr, 0);
        } else if (append) {
            file->position = file->Size();
        }
        file->path = path;
        file->writeBack = true;
    }
    if (file != nullptr) file->text = text;
    return file;
}

LoadSaveFile* LoadSaveFile_FromText(const char* text) {
    const char* source = text != nullptr ? text : "";
    return NewFile(reinterpret_cast<const uint8_t*>(source), static_cast<int32_t>(std::strlen(source)));
}

void LoadSaveFile_Close(LoadSaveFile* file) {
    if (file == nullptr) return;
    WriteBack(file);
    delete file;
}

void LoadSaveFile_Retire(LoadSaveFile* file) {
    if (file == nullptr) return;
    // Written first, because the retire call may free the file.
    WriteBack(file);
    Resource_RetireDeleted(file);
}

int32_t LoadSaveFile_Read(void* destination, int32_t elementSize, int32_t count, LoadSaveFile* file) {
    // Widened before multiplying, so 65536 x 65536 does not overflow; a negative product counts as
    // nothing to do.
    const int64_t wanted = static_cast<int64_t>(elementSize) * count;
    if (destination == nullptr || wanted < 1) return 0;
    const int32_t position = std::max(file->position, 0);
    if (position >= file->Size()) return 0;
    // With 10 bytes, position 8 and 4 wanted, n is 2, so an element may arrive in part.
    const auto n = static_cast<int32_t>(std::min<int64_t>(wanted, file->Size() - position));
    std::memcpy(destination, file->bytes.data() + position, static_cast<size_t>(n));
    file->position = position + n;
    return n;
}

int32_t LoadSaveFile_Write(const void* source, int32_t elementSize, int32_t count, LoadSaveFile* file) {
    const int64_t wanted = static_cast<int64_t>(elementSize) * count;
    if (source == nullptr || wanted < 1) return 0;
    const int32_t position = std::max(file->position, 0);
    // A write that would pass the limit is refused whole, before anything changes.
    if (position + wanted > kMaxFileSize) return 0;
    const auto n = static_cast<int32_t>(wanted);
    // With 3 bytes and position 5, writing 2 gives Size() 7, and bytes 3 and 4 are zero.
    if (position + n > file->Size()) SetSize(file, position + n);
    std::memcpy(file->bytes.data() + position, source, static_cast<size_t>(n));
    file->position = position + n;
    return n;
}

int32_t LoadSaveFile_WriteText(LoadSaveFile* file, const char* text) {
    if (text == nullptr) return 0;
    std::string converted;
    for (const char* p = text; *p != '\0'; ++p) {
        // "a\nb\r\n" becomes "a\r\nb\r\n"; testing p == text first keeps p[-1] inside the text.
        if (*p == '\n' && (p == text || p[-1] != '\r')) converted.push_back('\r');
        converted.push_back(*p);
    }
    return LoadSaveFile_Write(converted.data(), 1, static_cast<int32_t>(converted.size()), file);
}

int32_t LoadSaveFile_ReadByte(LoadSaveFile* file) {
    const int32_t position = file->position++;
    // A stored byte of 255 looks the same as the end, so callers tell them apart with
    // LoadSaveFile_AtEnd.
    if (position < 0 || position >= file->Size()) return 255;
    return file->bytes[static_cast<size_t>(position)];
}

int32_t LoadSaveFile_Seek(LoadSaveFile* file, int32_t offset, int32_t origin) {
    switch (origin) {
        case 0: file->position = std::max(offset, 0); break;
        case 1: file->position = static_cast<int32_t>(std::max<int64_t>(int64_t{file->position} + offset, 0)); break;
        // The offset is held between 0 and Size(): with 10 bytes, 3 gives 7, 20 gives 0 and -1
        // gives 10.
        case 2: file->position = file->Size() - std::min(file->Size(), std::max(offset, 0)); break;
        default: break;
    }
    return file->position;
}

int32_t LoadSaveFile_Tell(const LoadSaveFile* file) { return file->position; }

bool LoadSaveFile_AtEnd(const LoadSaveFile* file) { return file->position >= file->Size(); }

bool LoadSaveFile_AtLineEnd(const LoadSaveFile* file) {
    if (LoadSaveFile_AtEnd(file) || file->position < 0) return true;
    const uint8_t c = file->bytes[static_cast<size_t>(file->position)];
    return c == '\r' || c == '\n';
}

double LoadSaveFile_ReadReal(LoadSaveFile* file) {
    if (file->position < 0) file->position = 0;
    // Line breaks are white space too, so the number may be found on a later line.
    while (file->position < file->Size() && std::isspace(file->bytes[static_cast<size_t>(file->position)]))
        ++file->position;
    if (file->position >= file->Size()) return 0.0;
    // The hidden terminator stops strtod at the end of the file.
    const char* start = reinterpret_cast<const char*>(file->bytes.data()) + file->position;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    // "12abc" gives 12 and stops at the "a"; without a number end equals start and the position
    // stays put.
    file->position += static_cast<int32_t>(end - start);
    return end == start ? 0.0 : value;
}
