// The file-system built-ins: testing, deleting, renaming, copying and finding files, folders, file-name parts,
// starting programs and reading environment variables. Names pass through the sandbox; the file-name built-ins
// work on the text alone, except where a bare name is looked up.
#include <fnmatch.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>

#include "core/builtin_function.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "files/file_builtins.h"
#include "files/load_save.h"
#include "files/whole_file.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace {

// The search of file_find_first: its names and the index of the one returned last.
struct FindList {
    // Starts at 0 because file_find_first itself returns that name; file_find_next steps forward
    // before it reads.
    int32_t index = 0;
    // Holds each name once, those of the save area before those found only in the game's folder.
    std::vector<std::string> names;
};

FindList g_find;
// True only while a search that found something is open. There is one search for the whole
// program, so starting another drops the one in progress.
bool g_findActive = false;

// The text is handed over as a C string, so it ends at the first zero character.
void SetText(TaggedValue& result, const std::string& text) { Value_MakeString(&result, text.c_str()); }

void SetBool(TaggedValue& result, bool value) { Value_InitReal(&result, value ? 1.0 : 0.0); }

// Adds the names in the folder of a resolved mask that match its last part (without regard to case, "*.*" meaning
// every name) and pass the attribute filter.
void AddMatches(const std::string& resolvedMask, uint32_t filter) {
    if (resolvedMask.empty()) return;
    // With no slash, rfind gives npos and adding 1 wraps to 0. The folder is then empty, opendir
    // fails and no name is added.
    const std::string folder = resolvedMask.substr(0, resolvedMask.rfind('/') + 1);
    std::string pattern = Filename_Name(resolvedMask.c_str());
    // To fnmatch "*.*" demands a real dot, so a name such as README would be missed.
    if (pattern == "*.*") pattern = "*";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
        // Bits outside 0x37 are dropped here, so a filter made only of such bits takes no entry.
        const uint32_t a = File_Attributes((folder + name).c_str()) & 0x37;
        const bool folderEntry = (a & kFileAttrFolder) != 0;
        // A folder needs the folder bit in the filter. A plain file passes when the filter asks
        // for nothing besides folders, or when it shares a bit with the file's attributes. So 0
        // gives every matching plain file, 16 gives those and the folders, and 1 gives only the
        // files that carry that bit.
        const bool taken = (folderEntry && (filter & kFileAttrFolder) != 0) ||
                           (!folderEntry && (filter & ~kFileAttrFolder) == 0) || (!folderEntry && (filter & a) != 0);
        // A name present in both places is listed once. This comparison does regard case, so
        // "a.txt" and "A.txt" both stay.
        if (taken && std::find(g_find.names.begin(), g_find.names.end(), name) == g_find.names.end())
            g_find.names.push_back(name);
    }
    ::closedir(dir);
}

// The folder part of a name; for a bare name, the folder where the two-place lookup finds it (empty when it is
// nowhere).
std::string FolderOf(const char* name) {
    std::string folder = Filename_Path(name);
    if (folder.empty()) folder = Filename_Path(LoadSave_LookupPath(name).c_str());
    return folder;
}

void file_exists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = QBGS(args, 0);
    // Either place will do, whereas deleting and renaming accept only a file in the save area.
    SetBool(result, LoadSave_FileExists(name) || LoadSave_SaveFileExists(name));
}

void file_delete(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = QBGS(args, 0);
    // The check comes first so that a name found only among the shipped files answers 0 and never
    // reaches the delete.
    SetBool(result, LoadSave_SaveFileExists(name) && LoadSave_DeleteFile(name));
}

void file_rename(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* oldName = QBGS(args, 0);
    const char* newName = QBGS(args, 1);
    bool renamed = false;
    if (LoadSave_SaveFileExists(oldName)) {
        // Both names are resolved for writing, so the file moves within the save area. A new name
        // that resolves to an empty path leaves the answer at 0.
        const std::string from = LoadSave_WritePath(oldName);
        const std::string to = LoadSave_WritePath(newName);
        renamed = !to.empty() && std::rename(from.c_str(), to.c_str()) == 0;
    }
    SetBool(result, renamed);
}

void file_copy(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Failure is the answer from the start; each early return leaves -1 standing, and only a
    // complete copy turns it into 0.
    Value_InitReal(&result, -1.0);
    const char* source = QBGS(args, 0);
    const char* destination = QBGS(args, 1);
    const std::string from = LoadSave_LookupPath(source);
    const std::string to = LoadSave_WritePath(destination);
    // Opening a file makes no folders, so a destination such as "sub/dst.txt" needs "sub" to be
    // there first.
    File_CreateParentDirectory(to.c_str());
    // The whole source is read before the destination is opened, so copying a file onto itself keeps it.
    int32_t size = 0;
    uint8_t* bytes = File_ReadWhole(from.c_str(), &size);
    // When the resolved path cannot be read, the game's own loader gets a try with the name as it
    // was given.
    if (bytes == nullptr) bytes = LoadSave_ReadFile(source, &size);
    if (bytes == nullptr) {
        debugOutputConsole.Output("Unable to open source file %s\n", source);
        return;
    }
    FILE* out = to.empty() ? nullptr : fopen_utf8(to.c_str(), "wb");
    if (out == nullptr) {
        debugOutputConsole.Output("Unable to open destination file %s\n", destination);
        // From a successful read on, the buffer belongs to this function and has to be freed on
        // every way out.
        MemoryManager::Free(bytes);
        return;
    }
    const bool written = std::fwrite(bytes, 1, static_cast<size_t>(size), out) == static_cast<size_t>(size);
    MemoryManager::Free(bytes);
    // fwrite may leave data in the stream's buffer, so a full disk can show up only in fclose. It
    // stands first in the condition so that the file is closed even after a short write.
    if (std::fclose(out) == 0 && written) result.real = 0.0;
}

void directory_exists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = QBGS(args, 0);
    SetBool(result, Directory_Exists(LoadSave_WritePath(name).c_str()) ||
                        Directory_Exists(LoadSave_ReadPath(name).c_str()));
}

void directory_create(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetBool(result, Directory_CreateRecursive(LoadSave_WritePath(QBGS(args, 0)).c_str()));
}

void directory_destroy(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const std::string path = LoadSave_WritePath(QBGS(args, 0));
    // An empty path must not go on to a recursive delete.
    if (!path.empty()) Directory_DeleteRecursive(path.c_str());
}

void file_find_first(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* mask = QBGS(args, 0);
    const uint32_t filter = QBGU32(args, 1);
    // The old search ends before the new one starts, even if the new one finds nothing. AddMatches
    // appends to g_find, so it has to be empty by then.
    g_findActive = false;
    g_find = FindList{};
    // The save area goes first, which puts its names at the front of the list.
    AddMatches(LoadSave_WritePath(mask), filter);
    AddMatches(LoadSave_ReadPath(mask), filter);
    if (!g_find.names.empty()) g_findActive = true;
    // An empty text means nothing was found; the loops of game code end on it.
    SetText(result, g_findActive ? g_find.names[0] : std::string());
}

void file_find_next(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    std::string name;
    if (g_findActive) {
        ++g_find.index;
        // Past the last name the answer stays empty on each further call.
        if (g_find.index < static_cast<int32_t>(g_find.names.size()))
            name = g_find.names[static_cast<size_t>(g_find.index)];
    }
    SetText(result, name);
}

void file_find_close(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    if (!g_findActive) return;
    g_find = FindList{};
    g_findActive = false;
}

void file_attributes(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Answers the attribute bits themselves as a number, cut to the same 0x37 that the search
    // compares with.
    Value_InitReal(&result, File_Attributes(LoadSave_LookupPath(QBGS(args, 0)).c_str()) & 0x37);
}

void filename_name(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetText(result, Filename_Name(Value_GetStringText(&args[0])));
}

void filename_path(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = Value_GetStringText(&args[0]);
    if (name == nullptr) {
        Error_Raise("null string passed to filename_path");
        return;
    }
    const std::string folder = FolderOf(name);
    // "a/b/c.txt" gives "a/b/", ready for a name to be added. An unknown folder stays empty, since
    // a lone "/" would mean the root.
    SetText(result, folder.empty() ? folder : folder + "/");
}

void filename_dir(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = Value_GetStringText(&args[0]);
    if (name == nullptr) {
        Error_Raise("null string passed to filename_dir");
        return;
    }
    std::string folder = FolderOf(name);
    // The size test keeps a root "/" whole; a longer folder loses its closing separator.
    if (folder.size() > 1 && Path_IsSeparator(folder.back())) folder.pop_back();
    SetText(result, folder);
}

void filename_drive(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetText(result, Filename_Drive(Value_GetStringText(&args[0])));
}

void filename_ext(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    SetText(result, Filename_Ext(Value_GetStringText(&args[0])));
}

void filename_change_ext(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* name = Value_GetStringText(&args[0]);
    if (name == nullptr) {
        SetText(result, "");
        return;
    }
    const std::string text = name;
    const std::string extension = QBGS(args, 1);
    // Looks for the last dot of the whole text, not just of the part after the last slash.
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) {
        // The old dot goes with the old extension: "a.txt" with ".ini" gives "a.ini", and with
        // "ini" gives "aini".
        SetText(result, text.substr(0, dot) + extension);
    } else if (!extension.empty() && extension[0] != '.') {
        // With no dot in the name one is put in, unless the extension brings its own or is empty:
        // "a" with "ini" gives "a.ini", while "a" with "" stays "a".
        SetText(result, text + "." + extension);
    } else {
        SetText(result, text + extension);
    }
}

void execute_program(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* program = QBGS(args, 0);
    const std::string arguments = QBGS(args, 1);
    const bool wait = QBGB(args, 2);
    const bool started = Program_Execute(program, arguments.c_str(), GetWorkingDirectoryUtf8().c_str(), wait);
    if (!started) debugOutputConsole.Output("Cannot execute %s\n", program);
    // These are the only two answers; a program's exit code is not passed on to game code.
    Value_InitReal(&result, started ? 0.0 : -1.0);
}

void execute_shell(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* file = Value_GetStringText(&args[0]);
    // Without a text nothing is started and the result keeps whatever the caller put there.
    if (file == nullptr) return;
    const std::string parameters = QBGS(args, 1);
    const bool opened = Shell_Open(file, parameters.c_str(), GetWorkingDirectoryUtf8().c_str());
    if (!opened) debugOutputConsole.Output("Cannot execute %s\n", file);
    Value_InitReal(&result, opened ? 0.0 : -1.0);
}

void environment_get_variable(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const char* value = std::getenv(QBGS(args, 0));
    // getenv gives null for an unset variable, so game code sees it the same as one set to an
    // empty text.
    SetText(result, value != nullptr ? value : "");
}

// The table has static storage, which the span handed out below relies on. Its entries stand in
// the order in which the registration test lists them, so a new one needs its place in both.
constexpr std::array kFileSystemBuiltins{
    FileBuiltin{"file_exists", file_exists, 1},
    FileBuiltin{"file_delete", file_delete, 1},
    FileBuiltin{"file_rename", file_rename, 2},
    FileBuiltin{"file_copy", file_copy, 2},
    FileBuiltin{"directory_exists", directory_exists, 1},
    FileBuiltin{"directory_create", directory_create, 1},
    FileBuiltin{"directory_destroy", directory_destroy, 1},
    FileBuiltin{"file_find_first", file_find_first, 2},
    FileBuiltin{"file_find_next", file_find_next, 0},
    FileBuiltin{"file_find_close", file_find_close, 0},
    FileBuiltin{"file_attributes", file_attributes, 2},
    FileBuiltin{"filename_name", filename_name, 1},
    FileBuiltin{"filename_path", filename_path, 1},
    FileBuiltin{"filename_dir", filename_dir, 1},
    FileBuiltin{"filename_drive", filename_drive, 1},
    FileBuiltin{"filename_ext", filename_ext, 1},
    FileBuiltin{"filename_change_ext", filename_change_ext, 2},
    FileBuiltin{"execute_program", execute_program, 3},
    FileBuiltin{"execute_shell", execute_shell, 2},
    FileBuiltin{"environment_get_variable", environment_get_variable, 1},
};

}  // namespace

std::span<const FileBuiltin> FileSystemBuiltins() { return kFileSystemBuiltins; }
