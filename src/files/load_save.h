// The file sandbox: every file name that game code gives passes through one of two resolvers before it is opened.
// Reads are confined to the game folder; writes go into the per-user save area, and paths outside the allowed
// roots are refused with "Error! not allowing file operation with filename '%s'.\n".
//
// A file the game has written shadows the copy shipped in the game folder: readers look in the save area first
// (LoadSave_SaveFileExists, the write-resolved path), then in the game folder (LoadSave_FileExists, the
// read-resolved path). LoadSave_LookupPath and LoadSave_ReadLookup do exactly that.
#pragma once

#include <cstdint>
#include <string>

#include "files/string_list.h"

// Paths the player picked in open dialogs (read grants), and in save dialogs plus folders opened for writing
// (write grants).
inline StringList LoadSave_ReadGrants;
inline StringList LoadSave_WriteGrants;

// Grants writes below a folder that game code names as a temporary location: accepted only when the folder lies
// inside the save area or the temporary folder (else the refusal message is printed). True when granted.
bool LoadSave_GrantTempFolder(const char* folder);

// The read-resolved path of name: inside the game folder, or (with the sandbox off or a read grant) the full path
// itself; empty when refused. Nothing is printed.
std::string LoadSave_ReadPath(const char* name);
// The write-resolved path of name: inside the save area, or (with the sandbox off, a write grant or the parent
// save area) the full path itself; empty, with the refusal message, when refused.
std::string LoadSave_WritePath(const char* name);

// The resolvers for callers with a text buffer: -1 (buffer emptied) for a null name, else 0 with the resolved
// path in dest. A path that does not fit in size bytes with its terminator is refused: dest is emptied.
int32_t LoadSave_ResolveReadPath(char* dest, int32_t size, const char* name);
int32_t LoadSave_ResolveWritePath(char* dest, int32_t size, const char* name);

// True when the read-resolved (LoadSave_FileExists) or write-resolved (LoadSave_SaveFileExists) path opens.
bool LoadSave_FileExists(const char* name);
bool LoadSave_SaveFileExists(const char* name);
// The whole read-resolved or write-resolved file: a memory-manager block with a NUL after the data, which the
// caller frees; *size (when given) receives the length. Null when the file does not open.
uint8_t* LoadSave_ReadFile(const char* name, int32_t* size);
uint8_t* LoadSave_ReadSaveFile(const char* name, int32_t* size);

// The two-place lookup: the write-resolved path when the save area has the file, else the read-resolved path when
// the game folder has it, else empty.
std::string LoadSave_LookupPath(const char* name);
// The two-place lookup for a whole-file read.
uint8_t* LoadSave_ReadLookup(const char* name, int32_t* size);

// Writes data to the write-resolved path, creating its folders; true when all of it was written.
bool LoadSave_WriteFile(const char* name, const void* data, int32_t length);
// Deletes the write-resolved file; true on success.
bool LoadSave_DeleteFile(const char* name);
