// A file held whole in memory: read completely when opened, read and written in memory, and written back whole
// through the sandbox when it is closed (files opened for writing only). The text and binary file built-ins use
// it, and so does other code that needs a whole file in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LoadSaveFile {
    std::vector<uint8_t> bytes;  // the file's bytes, then one 0 byte that is not part of the file
    int32_t position = 0;        // may lie beyond the end: reads then fail, writes grow the file
    bool text = false;           // opened with "t" in the mode
    std::string path;            // where it is written back; set only when writable
    bool writeBack = false;

    int32_t Size() const { return static_cast<int32_t>(bytes.size()) - 1; }
};

// Mode letters: "r" reads the file (the byte-order mark EF BB BF is skipped with "t"), "w" or "+" make it
// writable, "a" reads, makes writable and starts at the end. The path is an already resolved one: it is looked up
// by the read rules, then the write rules, either of which keeps it as it is. Null when nothing was read and the
// file is not writable.
LoadSaveFile* LoadSaveFile_Open(const char* path, const char* mode);
// A readable file whose bytes are a copy of text (no byte-order-mark skipping) and that is never written.
LoadSaveFile* LoadSaveFile_FromText(const char* text);
// Writes the file back when it is writable, then frees it.
void LoadSaveFile_Close(LoadSaveFile* file);
// The same for a file a table of handles has stopped naming: written back at once (a file opened again right after
// reads what was written), freed when no built-in holds it any more (core/resource_hold.h). What a holder writes
// into it after that reaches no disk.
void LoadSaveFile_Retire(LoadSaveFile* file);

// Move elementSize x count bytes at the position; the number of bytes moved. Reads stop at the end; writes grow
// the file (a gap before the position is filled with zeros).
int32_t LoadSaveFile_Read(void* destination, int32_t elementSize, int32_t count, LoadSaveFile* file);
int32_t LoadSaveFile_Write(const void* source, int32_t elementSize, int32_t count, LoadSaveFile* file);
// Writes text with every LF that does not follow a CR written as CR LF; the number of bytes written.
int32_t LoadSaveFile_WriteText(LoadSaveFile* file, const char* text);
// The byte at the position, which moves on by one; 255 at or past the end (the position moves all the same).
int32_t LoadSaveFile_ReadByte(LoadSaveFile* file);
// Origin 0 start, 1 current, 2 end (offset counted back from the end); other origins change nothing. The new
// position.
int32_t LoadSaveFile_Seek(LoadSaveFile* file, int32_t offset, int32_t origin);
int32_t LoadSaveFile_Tell(const LoadSaveFile* file);
bool LoadSaveFile_AtEnd(const LoadSaveFile* file);
// At the end, or at a CR or LF.
bool LoadSaveFile_AtLineEnd(const LoadSaveFile* file);
// Skips white space, then reads the longest number strtod accepts; 0 when there is none. The rest of the line
// stays unread.
double LoadSaveFile_ReadReal(LoadSaveFile* file);
