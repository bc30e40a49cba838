#include "files/zip_extract.h"

#include <zip.h>

#include <array>
#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/console.h"
#include "files/file_builtins.h"
#include "files/load_save.h"
#include "platform/file_system.h"

namespace {

// An entry name that stays below the folder it is extracted to: relative, with no ".." part.
bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || Path_IsSeparator(name[0]) || (name.size() >= 2 && name[1] == ':')) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

void zip_unzip(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, 0.0);
    const char* archive = QBGS(args, 0);
    const char* destination = QBGS(args, 1);
    const std::string found = LoadSave_LookupPath(archive);
    const std::string archivePath = found.empty() ? LoadSave_WritePath(archive) : found;
    const std::string folder = LoadSave_WritePath(destination);
    if (folder.empty()) return;
    result.real = Zip_ExtractAll(archivePath.c_str(), folder.c_str());
}

constexpr std::array kZipBuiltins{FileBuiltin{"zip_unzip", zip_unzip, 2}};

}  // namespace

int32_t Zip_ExtractAll(const char* archivePath, const char* destination) {
    int error = 0;
    zip_t* archive = zip_open(archivePath, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        debugOutputConsole.Output("Unable to open %s for decompression\n", archivePath);
        return 0;
    }
    const std::string root = Path_GetFull(destination);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t entry;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &entry) != 0 || entry.size == 0) continue;
        const std::string name = entry.name != nullptr ? entry.name : "";
        const std::string target = std::string(destination) + "/" + name;
        if (!IsSafeEntryName(name) || !Path_IsInside(Path_GetFull(target.c_str()), root)) {
            debugOutputConsole.Output("UNZIP: Refusing entry outside the destination folder: %s\n", name.c_str());
            continue;
        }
        if (entry.size > 0x7FFFFFFE) {
            debugOutputConsole.Output("%s\n", "UNZIP: Failed to write compressed file entry :o");
            continue;
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(entry.size));
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t got = file != nullptr ? zip_fread(file, bytes.data(), entry.size) : -1;
        if (file != nullptr) zip_fclose(file);
        if (got < static_cast<zip_int64_t>(entry.size)) {
            debugOutputConsole.Output("%s\n", "read underflow detected");
            continue;
        }
        if (!LoadSave_WriteFile(target.c_str(), bytes.data(), static_cast<int32_t>(bytes.size())))
            debugOutputConsole.Output("%s\n", "UNZIP: Failed to write compressed file entry :o");
    }
    zip_close(archive);
    return static_cast<int32_t>(count);
}

std::span<const FileBuiltin> ZipBuiltins() { return kZipBuiltins; }
