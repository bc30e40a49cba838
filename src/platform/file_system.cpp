/*
 * Answers questions about paths and changes folders through POSIX calls and C streams. The
 * file-name functions work on the text alone and never touch the disk, while the existence and
 * attribute checks go through one stat helper that treats a null or empty path as missing.
 * Creating a folder tree relies on the text functions to find each parent. The state kept between
 * calls is the temporary folder and a flag that it has been set.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>


namespace {

// The position of the last separator, or npos.
size_t LastSeparator(const std::string& text) { return text.find_last_of("/\\"); }

// stat follows symbolic links, so callers see the target of a link, and a dangling link counts as
// missing. The contents of info are valid only after true.
bool StatPath(const char* path, struct stat* info) {
    return path != nullptr && *path != '\0' && ::stat(path, info) == 0;
}

std::string g_tempDirectory;
bool g_tempDirectoryKept = false;

}  // namespace

FILE* File_OpenForReading(const char* path) {
    struct stat info;
    // fopen can succeed on a folder in read mode and fail only at the first read, so folders are
    // turned away beforehand.
    if (!StatPath(path, &info) || S_ISDIR(info.st_mode)) return nullptr;
    return std::fopen(path, "rb");
}

std::string Filename_Path(const char* name) {
    if (name == nullptr) return std::string();
    std::string text(name);
    const size_t at = LastSeparator(text);
    // "/root.txt" gives an empty path just as "plain" does. Directory_CreateRecursive relies on
    // this to end its climb below the root.
    if (at == std::string::npos || at == 0) return std::string();
    return text.substr(0, at);
}

std::string Filename_Name(const char* name) {
    if (name == nullptr) return std::string();
    std::string text(name);
    const size_t at = LastSeparator(text);
    return at == std::string::npos ? text : text.substr(at + 1);
}

std::string Filename_Ext(const char* name) {
    if (name == nullptr) return std::string();
    std::string text(name);
    // The search covers the folder part too, so "v1.2/name" gives ".2/name".
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? std::string() : text.substr(dot);
}

std::string Filename_Drive(const char*) { return std::string(); }

std::string Filename_StripBackslash(const std::string& name) {
    if (name.size() >= 2 && Path_IsSeparator(name.back())) return name.substr(0, name.size() - 1);
    return name;
}

std::string Path_GetFull(const char* name) {
    if (name == nullptr || *name == '\0') return std::string();
    std::string text(name);
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    if (text[0] != '/') text = GetWorkingDirectoryUtf8() + "/" + text;
    // Has to be noted before the split, which drops empty parts and with them the trailing
    // separator.
    const bool trailing = text.back() == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    // The start may equal the length, which yields one last empty part that is dropped.
    // "/a/./b/../c" collects a, b, removes b at "..", adds c and ends as "/a/c".
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string full;
    for (const std::string& part : parts) full += "/" + part;
    // With no parts left the result is the root itself, so "/.." gives "/" and not an empty text.
    if (full.empty() || trailing) full += "/";
    return full;
}

FILE* fopen_utf8(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return nullptr;
    return std::fopen(path, mode);
}

bool File_CanOpen(const char* path) {
    FILE* file = File_OpenForReading(path);
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

bool File_Exists(const char* path) {
    struct stat info;
    if (!StatPath(path, &info)) return false;
    // Pipes and sockets pass as existing files, since just folders and the two kinds of device are
    // excluded.
    return !S_ISDIR(info.st_mode) && !S_ISCHR(info.st_mode) && !S_ISBLK(info.st_mode);
}

bool Directory_Exists(const char* path) {
    struct stat info;
    return StatPath(path, &info) && S_ISDIR(info.st_mode);
}

bool Directory_CreateRecursive(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    const std::string folder = Filename_StripBackslash(path);
    if (Directory_Exists(folder.c_str())) return true;
    const std::string parent = Filename_Path(folder.c_str());
    // Parents are made from the top down: for "t/one/two" the call first makes "t/one", which
    // first makes "t". The climb ends at a folder that exists or at an empty parent.
    if (!parent.empty() && parent != folder && !Directory_CreateRecursive(parent.c_str())) return false;
    // EEXIST is tolerated because another process may make the folder after the check above. The
    // entry could also be a file, which is why the last line looks again.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return false;
    return Directory_Exists(folder.c_str());
}

void File_CreateParentDirectory(const char* path) {
    if (path == nullptr) return;
    const std::string folder = Filename_Path(path);
    if (!folder.empty()) Directory_CreateRecursive(folder.c_str());
}

bool Directory_DeleteRecursive(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    struct stat info;
    // lstat does not follow links, so a link to a folder is refused here. Inside the loop such a
    // link is unlinked and its target stays untouched.
    if (::lstat(path, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    // Entries of a folder the user may not write cannot be removed: make it writable first.
    if ((info.st_mode & S_IWUSR) == 0) ::chmod(path, info.st_mode | S_IWUSR);
    DIR* dir = ::opendir(path);
    if (dir == nullptr) return false;
    bool ok = true;
    while (ok) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        // Following these two entries would lead back into the folder itself or up into its
        // parent.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        const std::string child = std::string(path) + "/" + entry->d_name;
        struct stat childInfo;
        if (::lstat(child.c_str(), &childInfo) != 0) {
            ok = false;
        } else if (S_ISDIR(childInfo.st_mode)) {
            ok = Directory_DeleteRecursive(child.c_str());
        } else {
            ok = ::unlink(child.c_str()) == 0;
        }
    }
    ::closedir(dir);
    // rmdir takes only an empty folder, so it runs only when each entry went away. After a failure
    // the entries already removed stay removed.
    return ok && ::rmdir(path) == 0;
}

uint32_t File_Attributes(const char* path) {
    struct stat info;
    if (!StatPath(path, &info)) return 0;
    uint32_t bits = S_ISDIR(info.st_mode) ? kFileAttrFolder : kFileAttrArchive;
    if ((info.st_mode & S_IWUSR) == 0) bits |= kFileAttrReadOnly;
    const std::string name = Filename_Name(path);
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") bits |= kFileAttrHidden;
    return bits;
}

std::string GetWorkingDirectoryUtf8() {
    // With a null buffer getcwd allocates one of the needed size, which has to be given back with
    // free.
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr) return std::string();
    std::string text(cwd);
    std::free(cwd);
    return text;
}

void TempDirectory_Init() {
    const char* tmp = std::getenv("TMPDIR");
    g_tempDirectory = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    g_tempDirectoryKept = true;
}

std::string TempDirectory_Get() {
    // The environment is read once; a later change of TMPDIR has no effect unless
    // TempDirectory_Init is called again.
    if (!g_tempDirectoryKept) TempDirectory_Init();
    return g_tempDirectory;
}
