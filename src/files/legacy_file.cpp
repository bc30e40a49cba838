// The older single-file interface: one file at a time on a C stream, named through the sandbox like every other
// file. The stream keeps CR LF line ends on disk: LF is written as CR LF, and CR LF reads as LF.
#include <array>
#include <cstdio>
#include <string>

#include "core/builtin_function.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "files/file_builtins.h"
#include "files/file_tables.h"
#include "files/load_save.h"
#include "platform/file_system.h"

namespace {

constexpr int32_t kMaxLine = 1024;

enum LegacyState : int32_t { kClosed = 0, kReading = 1, kWriting = 2 };

// The open file. A closed one is no longer the open file at once and is flushed; its stream is closed when no
// built-in holds it any more.
struct LegacyStream {
    FILE* stream;
    LegacyState state;
};

LegacyStream* g_open = nullptr;

void Open(const std::string& path, const char* mode, LegacyState state) {
    LegacyFile_Close();
    if (path.empty()) return;
    if (FILE* stream = fopen_utf8(path.c_str(), mode)) g_open = new LegacyStream{stream, state};
}

FILE* StreamFor(LegacyState state) {
    if (g_open != nullptr && g_open->state == state) return g_open->stream;
    Error_Report(state == kReading ? "File not opened for reading." : "File not opened for writing.", false);
    return nullptr;
}

// The next character with CR LF read as LF; EOF at the end.
int ReadCharacter(FILE* stream) {
    int c = std::fgetc(stream);
    if (c == '\r') {
        const int next = std::fgetc(stream);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, stream);
    }
    return c;
}

// Up to kMaxLine characters, stopping at a line end (kept when withEnd) or the end of the file.
std::string ReadLine(FILE* stream, bool withEnd) {
    std::string line;
    while (static_cast<int32_t>(line.size()) < kMaxLine) {
        const int c = ReadCharacter(stream);
        if (c == EOF) break;
        if (c == '\n' || c == '\r') {
            if (withEnd) line.push_back('\n');
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    return line;
}

void WriteText(FILE* stream, const char* text) {
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') std::fputc('\r', stream);
        std::fputc(*p, stream);
    }
}

void file_open_read(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    const std::string path = LoadSave_LookupPath(QBGS(args, 0));
    LegacyFile_Close();
    if (File_Exists(path.c_str())) Open(path, "rb", kReading);
}

void OpenForWriting(TaggedValue* args, const char* mode, const char* nullNameError) {
    LegacyFile_Close();
    const char* name = Value_GetStringText(&args[0]);
    if (name == nullptr) {
        Error_Report(nullNameError, false);
        return;
    }
    const std::string path = LoadSave_WritePath(name);
    File_CreateParentDirectory(path.c_str());
    Open(path, mode, kWriting);
}

void file_open_write(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    OpenForWriting(args, "w+b", "Error opening file for writing.");
}

void file_open_append(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    OpenForWriting(args, "a+b", "Error opening file for appending.");
}

void file_close(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) { LegacyFile_Close(); }

void file_read_string(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    if (FILE* stream = StreamFor(kReading)) Value_MakeString(&result, ReadLine(stream, false).c_str());
}

void file_readln(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    if (FILE* stream = StreamFor(kReading)) Value_MakeString(&result, ReadLine(stream, true).c_str());
}

void file_read_real(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    FILE* stream = StreamFor(kReading);
    if (stream == nullptr) return;
    double value = 0.0;
    if (std::fscanf(stream, "%lf", &value) != 1) value = 0.0;
    Value_InitReal(&result, value);
}

void file_eof(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    if (g_open == nullptr || g_open->state != kReading) {
        Error_Report("File is not opened for reading.", false);
        return;
    }
    Value_InitReal(&result, std::feof(g_open->stream) != 0 ? 1.0 : 0.0);
}

void file_write_string(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (StreamFor(kWriting) == nullptr) return;
    const HeldResource<LegacyStream> held(0, g_open);
    const char* text = QBGS(args, 0);
    // Closed by the text's toString: the file, and any other opened since, takes nothing.
    if (const LegacyStream* open = held.Live([](int32_t) { return g_open; })) WriteText(open->stream, text);
}

void file_write_real(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (FILE* stream = StreamFor(kWriting)) std::fprintf(stream, "%10.4f", QBGR(args, 0));
}

void file_writeln(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    if (FILE* stream = StreamFor(kWriting)) WriteText(stream, "\n");
}

constexpr std::array kLegacyFileBuiltins{
    FileBuiltin{"file_open_read", file_open_read, 1},
    FileBuiltin{"file_open_write", file_open_write, 1},
    FileBuiltin{"file_open_append", file_open_append, 1},
    FileBuiltin{"file_close", file_close, 0},
    FileBuiltin{"file_read_string", file_read_string, 0},
    FileBuiltin{"file_read_real", file_read_real, 0},
    FileBuiltin{"file_readln", file_readln, 0},
    FileBuiltin{"file_eof", file_eof, 0},
    FileBuiltin{"file_write_string", file_write_string, 1},
    FileBuiltin{"file_write_real", file_write_real, 1},
    FileBuiltin{"file_writeln", file_writeln, 0},
};

}  // namespace

std::span<const FileBuiltin> LegacyFileBuiltins() { return kLegacyFileBuiltins; }

void LegacyFile_Close() {
    LegacyStream* closed = g_open;
    g_open = nullptr;
    // What was written is on disk at once: a file opened again right after reads it.
    if (closed != nullptr) std::fflush(closed->stream);
    Resource_Retire(closed, [](void* record) {
        auto* open = static_cast<LegacyStream*>(record);
        std::fclose(open->stream);
        delete open;
    });
}
