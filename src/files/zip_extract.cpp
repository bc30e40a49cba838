/*
 * Unpacks an archive into a folder: zip_unzip resolves both paths, and Zip_ExtractAll takes the
 * entries in order, checking the name and size before ReadEntry unpacks one into memory and
 * LoadSave_WriteFile stores it. An entry that is refused or cannot be read is logged and skipped,
 * and the rest still go on. One running total limits what the whole archive may unpack.
 */
#include "files/zip_extract.h"

#include <zip.h>

#include <algorithm>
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
    // The colon test turns away drive prefixes such as "C:x".
    if (name.empty() || Path_IsSeparator(name[0]) || (name.size() >= 2 && name[1] == ':')) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Whole parts are compared: "a/../b" fails at its second part, while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

void zip_unzip(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // Set first, so the early return below gives 0.
    Value_InitReal(&result, 0.0);
    const char* archive = QBGS(args, 0);
    const char* destination = QBGS(args, 1);
    const std::string found = LoadSave_LookupPath(archive);
    // When the lookup finds nothing, the write path is tried; if that does not open either,
    // Zip_ExtractAll logs it and the result is 0.
    const std::string archivePath = found.empty() ? LoadSave_WritePath(archive) : found;
    const std::string folder = LoadSave_WritePath(destination);
    if (folder.empty()) return;
    result.real = Zip_ExtractAll(archivePath.c_str(), folder.c_str());
}

// What one archive may write in all: the declared sizes are the archive's word, and a few hundred bytes can
// declare gigabytes.
constexpr zip_uint64_t kExtractedTotalLimit = zip_uint64_t{256} << 20;
constexpr size_t kReadChunk = size_t{64} << 10;

// Reads the entry in bounded chunks, so memory follows the bytes actually produced rather than the declared size.
// False when the data runs out before the declared size or the entry would pass the room left.
bool ReadEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t declared, zip_uint64_t roomLeft,
               std::vector<uint8_t>& bytes) {
    // Checked before the entry is opened, so an oversized one costs no unpacking.
    if (declared > roomLeft) return false;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) return false;
    while (bytes.size() < declared) {
        // A declared size of 150000 is asked for as 65536, 65536 and 18928 bytes.
        const size_t chunk = static_cast<size_t>(std::min<zip_uint64_t>(kReadChunk, declared - bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + chunk);
        const zip_int64_t got = zip_fread(file, bytes.data() + at, chunk);
        // Trims the buffer to what arrived; an error's negative count is taken as 0, so the size
        // stays an honest count for the test after the loop.
        bytes.resize(at + static_cast<size_t>(std::max<zip_int64_t>(got, 0)));
        // Without this stop, data that ends early would keep the loop running forever.
        if (got <= 0) break;
    }
    zip_fclose(file);
    return bytes.size() == declared;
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
    zip_uint64_t extracted = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t entry;
        // Entries of size 0 are passed over silently, so neither folder entries nor empty files
        // are created by themselves.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &entry) != 0 || entry.size == 0) continue;
        const std::string name = entry.name != nullptr ? entry.name : "";
        const std::string target = std::string(destination) + "/" + name;
        // The name is checked as text, then the resolved target is compared with the resolved
        // root, so both must agree that it stays inside.
        if (!IsSafeEntryName(name) || !Path_IsInside(Path_GetFull(target.c_str()), root)) {
            debugOutputConsole.Output("UNZIP: Refusing entry outside the destination folder: %s\n", name.c_str());
            continue;
        }
        if (entry.size > 0x7FFFFFFE) {
            debugOutputConsole.Output("%s\n", "UNZIP: Failed to write compressed file entry :o");
            continue;
        }
        std::vector<uint8_t> bytes;
        // The subtraction cannot wrap, because ReadEntry accepts only what fits in the room left.
        // After 200 MiB, a 60 MiB entry is refused, yet a later one of 50 MiB still fits.
        if (!ReadEntry(archive, static_cast<zip_uint64_t>(i), entry.size, kExtractedTotalLimit - extracted, bytes)) {
            debugOutputConsole.Output("%s\n", "read underflow detected");
            continue;
        }
        // Counted before the write, so an entry whose write fails still uses up room.
        extracted += bytes.size();
        if (!LoadSave_WriteFile(target.c_str(), bytes.data(), static_cast<int32_t>(bytes.size())))
            debugOutputConsole.Output("%s\n", "UNZIP: Failed to write compressed file entry :o");
    }
    zip_close(archive);
    // This is the archive's entry count, skipped and failed entries included, not the number of
    // files written.
    return static_cast<int32_t>(count);
}

std::span<const FileBuiltin> ZipBuiltins() { return kZipBuiltins; }
