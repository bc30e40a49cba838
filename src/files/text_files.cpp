// The text-file built-ins: handles 1 to 31 over files held whole in memory, read by lines and numbers and written
// with CR LF line ends.
#include <array>
#include <cstdio>
#include <string>

#include "core/builtin_function.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "files/file_builtins.h"
#include "files/file_tables.h"
#include "files/load_save.h"
#include "files/load_save_file.h"
#include "platform/file_system.h"

namespace {

constexpr int32_t kSlots = 32;  // slot 0 belongs to the older single-file interface

enum TextFileState : int32_t { kClosed = 0, kReading = 1, kWriting = 2 };

struct TextFileSlot {
    std::string path;
    LoadSaveFile* file = nullptr;
    TextFileState state = kClosed;
};

std::array<TextFileSlot, kSlots> g_textFiles;

// The slot is free at once, and the file written back; it is freed when no built-in holds it any more.
void CloseSlot(TextFileSlot& slot) {
    LoadSaveFile* file = slot.file;
    slot = TextFileSlot{};
    LoadSaveFile_Retire(file);
}

// A free handle, else 0 with "Cannot open another file (maximum exceeded).".
int32_t FreeHandle() {
    for (int32_t handle = 1; handle < kSlots; ++handle) {
        if (g_textFiles[static_cast<size_t>(handle)].state == kClosed) return handle;
    }
    Error_Report("Cannot open another file (maximum exceeded).", false);
    return 0;
}

// Puts an opened file into a handle; the result value becomes the handle, or stays -1 (with the console line) when
// the file did not open.
void Store(TaggedValue& result, int32_t handle, const std::string& path, LoadSaveFile* file, TextFileState state,
           const char* shownName) {
    if (file == nullptr) {
        debugOutputConsole.Output("ERROR!!! :: Failed to open file: %s\n", shownName);
        return;
    }
    g_textFiles[static_cast<size_t>(handle)] = TextFileSlot{path, file, state};
    result.real = handle;
}

LoadSaveFile* FileIn(TaggedValue* args, TextFileState state) {
    const int32_t handle = QBGI32(args, 0);
    if (handle < 1 || handle >= kSlots || g_textFiles[static_cast<size_t>(handle)].state != state) {
        Error_Report(state == kReading ? "File is not opened for reading." : "File not opened for writing.", false);
        return nullptr;
    }
    return g_textFiles[static_cast<size_t>(handle)].file;
}

// The file of argument 0 as a built-in keeps it across game code (a struct argument's toString), and that very file
// while its handle is still open on it.
HeldResource<LoadSaveFile> HoldFileIn(TaggedValue* args, TextFileState state) {
    return HeldResource<LoadSaveFile>(QBGI32(args, 0), FileIn(args, state));
}
LoadSaveFile* LiveFile(const HeldResource<LoadSaveFile>& held) {
    return held.Live([](int32_t handle) { return g_textFiles[static_cast<size_t>(handle)].file; });
}

void file_text_open_from_string(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    if ((args[0].kind & VALUE_KIND_MASK) != VALUE_STRING) {
        debugOutputConsole.Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    if (const int32_t handle = FreeHandle()) {
        LoadSaveFile* file = LoadSaveFile_FromText(Value_GetStringText(&args[0]));
        Store(result, handle, "FileFromString", file, kReading, "FileFromString");
    }
}

void file_text_open_read(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    const char* name = QBGS(args, 0);
    const int32_t handle = FreeHandle();
    if (handle == 0) return;
    const std::string path = LoadSave_LookupPath(name);
    LoadSaveFile* file = path.empty() ? nullptr : LoadSaveFile_Open(path.c_str(), "rt");
    Store(result, handle, path, file, kReading, name);
}

void file_text_open_write(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    const char* name = QBGS(args, 0);
    const int32_t handle = FreeHandle();
    if (handle == 0) return;
    const std::string path = LoadSave_WritePath(name);
    File_CreateParentDirectory(path.c_str());
    // A path the sandbox refused cannot be opened (it would be lost at the close).
    LoadSaveFile* file = path.empty() ? nullptr : LoadSaveFile_Open(path.c_str(), "w");
    Store(result, handle, path, file, kWriting, name);
}

void file_text_open_append(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, -1.0);
    const char* name = QBGS(args, 0);
    const int32_t handle = FreeHandle();
    if (handle == 0) return;
    const std::string path = LoadSave_WritePath(name);
    if (path.empty()) {
        Store(result, handle, path, nullptr, kWriting, name);
        return;
    }
    // A file shipped in the game folder is first copied into the save area, where the appended file will live.
    if (!LoadSave_SaveFileExists(name) && LoadSave_FileExists(name)) {
        int32_t size = 0;
        if (uint8_t* shipped = LoadSave_ReadFile(name, &size)) {
            LoadSave_WriteFile(name, shipped, size);
            MemoryManager::Free(shipped);
        }
    }
    File_CreateParentDirectory(path.c_str());
    Store(result, handle, path, LoadSaveFile_Open(path.c_str(), "a+"), kWriting, name);
}

void file_text_close(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const int32_t handle = QBGI32(args, 0);
    if (handle < 1 || handle >= kSlots) {
        Error_Report("Trying to close text file that has not been opened.", false);
        return;
    }
    CloseSlot(g_textFiles[static_cast<size_t>(handle)]);
}

void file_text_read_string(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    LoadSaveFile* file = FileIn(args, kReading);
    if (file == nullptr) return;
    std::string text;
    while (!LoadSaveFile_AtEnd(file)) {
        const int32_t c = LoadSaveFile_ReadByte(file);
        if (c == '\r' || c == '\n') {
            LoadSaveFile_Seek(file, -1, 1);  // the line end stays for file_text_readln
            break;
        }
        if (c != 255) text.push_back(static_cast<char>(c));
    }
    Value_MakeString(&result, text.c_str());
}

void file_text_readln(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    LoadSaveFile* file = FileIn(args, kReading);
    if (file == nullptr) return;
    std::string text;
    while (!LoadSaveFile_AtEnd(file)) {
        const int32_t c = LoadSaveFile_ReadByte(file);
        text.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    Value_MakeString(&result, text.c_str());
}

void file_text_read_real(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (LoadSaveFile* file = FileIn(args, kReading)) Value_InitReal(&result, LoadSaveFile_ReadReal(file));
}

void file_text_eof(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (LoadSaveFile* file = FileIn(args, kReading)) Value_InitReal(&result, LoadSaveFile_AtEnd(file) ? 1.0 : 0.0);
}

void file_text_eoln(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (LoadSaveFile* file = FileIn(args, kReading))
        Value_InitReal(&result, LoadSaveFile_AtLineEnd(file) ? 1.0 : 0.0);
}

void file_text_write_string(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const HeldResource<LoadSaveFile> held = HoldFileIn(args, kWriting);
    if (LiveFile(held) == nullptr) return;
    const char* text = QBGS(args, 1);
    // Closed by the text's toString: the file, and any other opened under its handle since, takes nothing.
    if (LoadSaveFile* file = LiveFile(held)) LoadSaveFile_WriteText(file, text);
}

void file_text_write_real(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    LoadSaveFile* file = FileIn(args, kWriting);
    if (file == nullptr) return;
    char text[64];
    std::snprintf(text, sizeof text, "%g ", QBGR(args, 1));
    LoadSaveFile_WriteText(file, text);
}

void file_text_writeln(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (LoadSaveFile* file = FileIn(args, kWriting)) LoadSaveFile_WriteText(file, "\r\n");
}

constexpr std::array kTextFileBuiltins{
    FileBuiltin{"file_text_open_from_string", file_text_open_from_string, 1},
    FileBuiltin{"file_text_open_read", file_text_open_read, 1},
    FileBuiltin{"file_text_open_write", file_text_open_write, 1},
    FileBuiltin{"file_text_open_append", file_text_open_append, 1},
    FileBuiltin{"file_text_close", file_text_close, 1},
    FileBuiltin{"file_text_read_string", file_text_read_string, 1},
    FileBuiltin{"file_text_read_real", file_text_read_real, 1},
    FileBuiltin{"file_text_readln", file_text_readln, 1},
    FileBuiltin{"file_text_eof", file_text_eof, 1},
    FileBuiltin{"file_text_eoln", file_text_eoln, 1},
    FileBuiltin{"file_text_write_string", file_text_write_string, 2},
    FileBuiltin{"file_text_write_real", file_text_write_real, 2},
    FileBuiltin{"file_text_writeln", file_text_writeln, 1},
};

}  // namespace

std::span<const FileBuiltin> TextFileBuiltins() { return kTextFileBuiltins; }

// Files open for writing are written back, so text written before shut-down is not lost.
void TextFiles_CloseAll() {
    for (TextFileSlot& slot : g_textFiles) {
        if (slot.state != kClosed) CloseSlot(slot);
    }
}
