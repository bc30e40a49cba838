// The runner's own small file-system layer: file-name parts, folders, whole-file reads and the temporary and
// current folders. Nothing here applies the save-area sandbox; callers pass paths that are already resolved (or,
// for the file-name parts, any text). Game code may write "\" or "/" as separators, so both count everywhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// True for the two separators game code may use.
inline bool Path_IsSeparator(char c) { return c == '/' || c == '\\'; }

// The text before the last separator; empty when there is none or it is the first character.
std::string Filename_Path(const char* name);
// The text after the last separator; the whole text when there is none.
std::string Filename_Name(const char* name);
// The text from the last "." to the end, the dot included; empty without a dot.
std::string Filename_Ext(const char* name);
// The drive part of a name: there are no drive letters here, so always empty.
std::string Filename_Drive(const char* name);
// Drops one trailing separator from a text of at least two characters.
std::string Filename_StripBackslash(const std::string& name);

// The full path of a name as the system would open it: "\" becomes "/", a relative name is taken against the
// current folder, "." and ".." are folded (".." at the root stays at the root) and repeated separators become
// one. A trailing separator is kept. Empty for an empty name.
std::string Path_GetFull(const char* name);

// A C stream opened on the path with the mode; no resolution.
FILE* fopen_utf8(const char* path, const char* mode);
// True when the path opens for binary reading.
bool File_CanOpen(const char* path);
// Opens a path for binary reading; a folder does not count as a file that opens. Null when it does not open.
FILE* File_OpenForReading(const char* path);
// True when the path names an existing entry that is neither a folder nor a device.
bool File_Exists(const char* path);
// True when the path names an existing folder.
bool Directory_Exists(const char* path);
// Creates the folder and its missing parents; true when the folder exists afterwards.
bool Directory_CreateRecursive(const char* path);
// Creates every missing folder of the path's folder part.
void File_CreateParentDirectory(const char* path);
// Removes the folder with everything in it (read-only files included); true when the folder is gone.
bool Directory_DeleteRecursive(const char* path);

// Attribute bits as game code knows them: 1 read-only, 2 hidden, 4 system, 16 folder, 32 archive. Plain files
// carry the archive bit; names beginning with "." are hidden; entries without the owner's write permission are
// read-only.
constexpr uint32_t kFileAttrReadOnly = 1;
constexpr uint32_t kFileAttrHidden = 2;
constexpr uint32_t kFileAttrFolder = 16;
constexpr uint32_t kFileAttrArchive = 32;
// The attribute bits of an entry, 0 when it does not exist.
uint32_t File_Attributes(const char* path);

// The current folder, without a trailing separator; empty when it cannot be read.
std::string GetWorkingDirectoryUtf8();

// Start-up: the temporary folder is $TMPDIR, else "/tmp"; the text is kept as it is.
void TempDirectory_Init();
// The kept temporary folder (set by TempDirectory_Init, which runs on first use when start-up has not).
std::string TempDirectory_Get();
