// The binary-file built-ins: handles 1 to 31 over files held whole in memory.
#include <array>
#include <string>

#include "core/builtin_function.h"
#include "core/console.h"
#include "core/runtime_error.h"
#include "files/file_builtins.h"
#include "files/file_tables.h"
#include "files/load_save.h"
#include "files/load_save_file.h"
#include "platform/file_system.h"

namespace {

// A handle is the index into the table itself, so valid ones run from 1 to 31, and every check has
// to reject 0 and 32.
constexpr int32_t kSlots = 32;  // slot 0 is never used

// A default-made slot is a free one, which is why closing a handle only needs to assign
// BinaryFileSlot{}.
struct BinaryFileSlot {
    std::string path;  // the resolved path
    // Reading is refused in mode 1 and writing is ignored in mode 0, so this must change whenever
    // the file is reopened another way.
    int32_t mode = 0;  // 0 read, 1 write, anything else read and write
    LoadSaveFile* file = nullptr;
    // Handle checks and the search for a free slot go by this flag, not by the file pointer.
    bool open = false;
};

std::array<BinaryFileSlot, kSlots> g_binaryFiles;

// The slot of an open handle, else null with "File is not opened.".
BinaryFileSlot* OpenSlot(int32_t handle) {
    // The range tests come first because they guard the index: a negative handle cast to size_t
    // would lie far outside the array.
    if (handle < 1 || handle >= kSlots || !g_binaryFiles[static_cast<size_t>(handle)].open) {
        Error_Report("File is not opened.", false);
        return nullptr;
    }
    return &g_binaryFiles[static_cast<size_t>(handle)];
}

// Any mode other than 0 and 1 falls through to "rw", so 2 and -1 open alike.
const char* ModeLetters(int32_t mode) {
    if (mode == 0) return "rb";
    if (mode == 1) return "wb";
    return "rw";
}

// The slot is free at once, and the file written back; it is freed when no built-in holds it any more.
void CloseSlot(BinaryFileSlot& slot) {
    // The pointer is copied out first because the reset on the next line clears it.
    LoadSaveFile* file = slot.file;
    slot = BinaryFileSlot{};
    LoadSaveFile_Retire(file);
}

// Gives out the lowest free handle: with 1, 2 and 3 open, closing 2 makes the next open return 2.
// The result starts at -1, which covers both failure returns.
void file_bin_open(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    const char* name = QBGS(args, 0);
    const int32_t mode = QBGI32(args, 1);
    int32_t handle = 1;
    while (handle < kSlots && g_binaryFiles[static_cast<size_t>(handle)].open) ++handle;
    // The search stops at 32 when handles 1 to 31 are all taken; its bound is tested first, so
    // slot 32 is never looked at.
    if (handle == kSlots) {
        Error_Report("Cannot open another file (maximum exceeded).", false);
        return;
    }
    BinaryFileSlot& slot = g_binaryFiles[static_cast<size_t>(handle)];
    const std::string found = LoadSave_LookupPath(name);
    // An existing file is opened where the lookup finds it; only a name found nowhere goes to the
    // write path.
    const std::string path = found.empty() ? LoadSave_WritePath(name) : found;
    if (mode != 0) File_CreateParentDirectory(path.c_str());
    // A path the sandbox refused cannot be opened (it would be lost at the close).
    LoadSaveFile* file = path.empty() ? nullptr : LoadSaveFile_Open(path.c_str(), ModeLetters(mode));
    if (file == nullptr) {
        debugOutputConsole.Output("Error opening binary file %s\n", name);
        return;
    }
    // The slot is filled only after the open succeeded, so a failed open leaves the handle free.
    slot = BinaryFileSlot{path, mode, file, true};
    result.real = handle;
}

void file_bin_rewrite(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t handle = QBGI32(args, 0);
    if (handle < 1 || handle >= kSlots || !g_binaryFiles[static_cast<size_t>(handle)].open) {
        Error_Report("Trying to rewrite unopened file.", false);
        return;
    }
    BinaryFileSlot& slot = g_binaryFiles[static_cast<size_t>(handle)];
    // The old file is retired before the same path is opened again for writing. The handle and
    // path stay as they were, but the mode becomes 1, so later reads through this handle report an
    // error.
    LoadSaveFile_Retire(slot.file);
    slot.file = LoadSaveFile_Open(slot.path.c_str(), "wb");
    slot.mode = 1;
}

void file_bin_close(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t handle = QBGI32(args, 0);
    if (handle < 1 || handle >= kSlots || !g_binaryFiles[static_cast<size_t>(handle)].open) {
        Error_Report("Trying to close unopened file.", false);
        return;
    }
    CloseSlot(g_binaryFiles[static_cast<size_t>(handle)]);
}

void file_bin_position(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (BinaryFileSlot* slot = OpenSlot(QBGI32(args, 0))) Value_InitReal(&result, LoadSaveFile_Tell(slot->file));
}

void file_bin_size(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    BinaryFileSlot* slot = OpenSlot(QBGI32(args, 0));
    if (slot == nullptr) return;
    // The size is what seeking to the end returns, which moves the position; it is saved here and
    // put back afterwards, so asking for the size does not disturb reading or writing.
    const int32_t position = LoadSaveFile_Tell(slot->file);
    Value_InitReal(&result, LoadSaveFile_Seek(slot->file, 0, 2));
    LoadSaveFile_Seek(slot->file, position, 0);
}

void file_bin_seek(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (BinaryFileSlot* slot = OpenSlot(QBGI32(args, 0))) LoadSaveFile_Seek(slot->file, QBGI32(args, 1), 0);
}

void file_bin_read_byte(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    BinaryFileSlot* slot = OpenSlot(QBGI32(args, 0));
    if (slot == nullptr) return;
    // The result is set to 0 before the checks, so a read at the end or in write mode reports an
    // error and still returns 0.
    Value_InitReal(&result, 0.0);
    if (slot->mode == 1 || LoadSaveFile_AtEnd(slot->file)) {
        Error_Report("Error reading byte.", false);
        return;
    }
    result.real = LoadSaveFile_ReadByte(slot->file);
}

void file_bin_write_byte(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    BinaryFileSlot* slot = OpenSlot(QBGI32(args, 0));
    if (slot == nullptr || slot->mode == 0) return;
    // Only the low eight bits are written: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
    const auto byte = static_cast<uint8_t>(QBGI32(args, 1) & 0xFF);
    LoadSaveFile_Write(&byte, 1, 1, slot->file);
}

// The number is the argument count, and it must cover the highest args index the routine reads:
// file_bin_seek reads args[1], so it needs 2.
constexpr std::array kBinaryFileBuiltins{
    FileBuiltin{"file_bin_open", file_bin_open, 2},
    FileBuiltin{"file_bin_rewrite", file_bin_rewrite, 1},
    FileBuiltin{"file_bin_close", file_bin_close, 1},
    FileBuiltin{"file_bin_position", file_bin_position, 1},
    FileBuiltin{"file_bin_size", file_bin_size, 1},
    FileBuiltin{"file_bin_seek", file_bin_seek, 2},
    FileBuiltin{"file_bin_read_byte", file_bin_read_byte, 1},
    FileBuiltin{"file_bin_write_byte", file_bin_write_byte, 2},
};

}  // namespace

std::span<const FileBuiltin> BinaryFileBuiltins() { return kBinaryFileBuiltins; }

void BinaryFiles_CloseAll() {
    // Slot 0 is visited too but is never open, as handles are given out from 1.
    for (BinaryFileSlot& slot : g_binaryFiles) {
        if (slot.open) CloseSlot(slot);
    }
}
