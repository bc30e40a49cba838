#include "files/load_save.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/runner_globals.h"
#include "core/utf8.h"
#include "files/save_area.h"
#include "files/whole_file.h"
#include "platform/file_system.h"

namespace {

constexpr const char* kRefusal = "Error! not allowing file operation with filename '%s'.\n";

// The part of path after root and the separator that follows it (empty when path is root itself).
std::string RestAfter(const std::string& path, const std::string& root) {
    std::string rest = path.substr(root.size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    return rest;
}

// The working folder text as a full path, or empty when it is not set.
std::string WorkingFolder() {
    return runner::WorkingDirectory.empty() ? std::string() : Path_GetFull(runner::WorkingDirectory.c_str());
}

// Game files are named in game code without regard to case, as on the system they were made on: when path (inside
// the game folder) does not exist, each missing part is looked up in its folder ignoring case. The path is kept as
// it is when some part is found in no case.
std::string MatchCaseInGameFolder(const std::string& path, const std::string& gameFolder) {
    if (::access(path.c_str(), F_OK) == 0) return path;
    std::string current = gameFolder.substr(0, gameFolder.size() - 1);
    const std::string rest = path.substr(gameFolder.size());
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        const std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        std::string candidate = current + "/" + part;
        if (::access(candidate.c_str(), F_OK) != 0) {
            DIR* dir = ::opendir(current.empty() ? "/" : current.c_str());
            if (dir == nullptr) return path;
            candidate.clear();
            while (const dirent* entry = ::readdir(dir)) {
                if (Utf8_CompareNoCase(entry->d_name, part.c_str()) == 0) {
                    candidate = current + "/" + entry->d_name;
                    break;
                }
            }
            ::closedir(dir);
            if (candidate.empty()) return path;
        }
        current = candidate;
    }
    if (path.back() == '/') current += "/";
    return current;
}

// Copies a resolved path into the caller's buffer, refusing one that does not fit.
int32_t CopyResolved(char* dest, int32_t size, const std::string& path, bool forWriting) {
    if (dest == nullptr || size < 1) return 0;
    if (path.size() + 1 > static_cast<size_t>(size)) {
        if (forWriting) debugOutputConsole.Output(kRefusal, path.c_str());
        dest[0] = '\0';
        return 0;
    }
    std::memcpy(dest, path.c_str(), path.size() + 1);
    return 0;
}

}  // namespace

std::string LoadSave_ReadPath(const char* name) {
    if (name == nullptr || *name == '\0') return std::string();
    const std::string full = Path_GetFull(name);
    const std::string cwd = GetWorkingDirectoryUtf8();
    const std::string& game = Game_GetDirectory();
    const std::string working = WorkingFolder();
    std::string result;
    if (Path_IsInside(full, cwd)) {
        result = Path_IsInside(full, game) ? full : game + RestAfter(full, cwd);
    } else if (!working.empty() && Path_IsInside(full, working)) {
        result = game + RestAfter(full, working);
    } else if (runner::Options_SandboxOff || StringList_Matches(&LoadSave_ReadGrants, full)) {
        return full;
    } else {
        return std::string();
    }
    return MatchCaseInGameFolder(result, game);
}

std::string LoadSave_WritePath(const char* name) {
    if (name == nullptr || *name == '\0') return std::string();
    const std::string full = Path_GetFull(name);
    const std::string cwd = GetWorkingDirectoryUtf8();
    const std::string& save = Game_GetSaveDirectory();
    const std::string working = WorkingFolder();
    const bool granted = StringList_Matches(&LoadSave_WriteGrants, full);
    std::string result;
    // A path already inside the save area is kept first of all: resolving a resolved path again must not move it,
    // even when the save area lies inside the current folder (a game started from the home folder).
    if (Path_IsInside(full, save)) {
        result = full;
    } else if (Path_IsInside(full, cwd)) {
        result = save + RestAfter(full, cwd);
    } else if (!working.empty() && Path_IsInside(full, working)) {
        result = save + RestAfter(full, working);
    } else if (!runner::ParentSaveDirectory.empty() && Path_IsInside(full, runner::ParentSaveDirectory)) {
        if (granted)
            debugOutputConsole.Output("Warning! Save location - redirected to  parent app working dir: '%s'\n",
                                      full.c_str());
        return full;
    } else if (runner::Options_SandboxOff || granted) {
        return full;
    } else {
        debugOutputConsole.Output(kRefusal, full.c_str());
        return std::string();
    }
    if (granted) debugOutputConsole.Output("Warning! Save location - redirected to: '%s'\n", result.c_str());
    return result;
}

bool LoadSave_GrantTempFolder(const char* folder) {
    if (folder == nullptr || *folder == '\0') return false;
    const std::string full = Path_GetFull(folder);
    const std::string temp = Path_GetFull(TempDirectory_Get().c_str());
    if (!Path_IsInside(full, Game_GetSaveDirectory()) && !Path_IsInside(full, temp)) {
        debugOutputConsole.Output(kRefusal, full.c_str());
        return false;
    }
    StringList_Push(&LoadSave_WriteGrants, full.c_str(), true);
    return true;
}

int32_t LoadSave_ResolveReadPath(char* dest, int32_t size, const char* name) {
    if (name == nullptr) {
        if (dest != nullptr && size > 0) dest[0] = '\0';
        return -1;
    }
    return CopyResolved(dest, size, LoadSave_ReadPath(name), false);
}

int32_t LoadSave_ResolveWritePath(char* dest, int32_t size, const char* name) {
    if (name == nullptr) {
        if (dest != nullptr && size > 0) dest[0] = '\0';
        return -1;
    }
    return CopyResolved(dest, size, LoadSave_WritePath(name), true);
}

bool LoadSave_FileExists(const char* name) { return File_CanOpen(LoadSave_ReadPath(name).c_str()); }

bool LoadSave_SaveFileExists(const char* name) { return File_CanOpen(LoadSave_WritePath(name).c_str()); }

uint8_t* LoadSave_ReadFile(const char* name, int32_t* size) {
    return File_ReadWhole(LoadSave_ReadPath(name).c_str(), size);
}

uint8_t* LoadSave_ReadSaveFile(const char* name, int32_t* size) {
    return File_ReadWhole(LoadSave_WritePath(name).c_str(), size);
}

std::string LoadSave_LookupPath(const char* name) {
    if (LoadSave_SaveFileExists(name)) return LoadSave_WritePath(name);
    if (LoadSave_FileExists(name)) return LoadSave_ReadPath(name);
    return std::string();
}

uint8_t* LoadSave_ReadLookup(const char* name, int32_t* size) {
    return LoadSave_SaveFileExists(name) ? LoadSave_ReadSaveFile(name, size) : LoadSave_ReadFile(name, size);
}

bool LoadSave_WriteFile(const char* name, const void* data, int32_t length) {
    const std::string path = LoadSave_WritePath(name);
    if (path.empty()) return false;
    File_CreateParentDirectory(path.c_str());
    FILE* file = fopen_utf8(path.c_str(), "wb");
    if (file == nullptr) return false;
    const size_t wanted = length > 0 ? static_cast<size_t>(length) : 0;
    const bool written = wanted == 0 || std::fwrite(data, 1, wanted, file) == wanted;
    return std::fclose(file) == 0 && written;
}

bool LoadSave_DeleteFile(const char* name) {
    const std::string path = LoadSave_WritePath(name);
    return !path.empty() && ::unlink(path.c_str()) == 0;
}
