// Text and binary files opened for reading: every line, word and number of the text read until the end, every
// byte of the binary file read, with seeks the input picks.
#include "files/file_tables.h"
#include "fuzz_support.h"

namespace {

// At most this many reads per file: a reader that stops advancing shows as a timeout rather than running forever.
constexpr int kMaxReads = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Prepare();
    fuzz::PutFile(fuzz::Sandbox().SaveFolder() + "input.txt", bytes, size);
    const fuzz::Value text = fuzz::Call("file_text_open_read", {"input.txt"});
    if (text.Handle() >= 0) {
        for (int i = 0; i < kMaxReads && fuzz::Call("file_text_eof", {text.Handle()}).Real() == 0.0; ++i) {
            switch (i % 3) {
                case 0: fuzz::Call("file_text_read_string", {text.Handle()}); break;
                case 1: fuzz::Call("file_text_read_real", {text.Handle()}); break;
                default: fuzz::Call("file_text_readln", {text.Handle()}); break;
            }
            fuzz::Call("file_text_eoln", {text.Handle()});
        }
        fuzz::Call("file_text_close", {text.Handle()});
    }
    const fuzz::Value fromString = fuzz::Call("file_text_open_from_string", {fuzz::Text(bytes, size)});
    if (fromString.Handle() >= 0) {
        for (int i = 0; i < kMaxReads && fuzz::Call("file_text_eof", {fromString.Handle()}).Real() == 0.0; ++i) {
            fuzz::Call("file_text_readln", {fromString.Handle()});
        }
        fuzz::Call("file_text_close", {fromString.Handle()});
    }
    const fuzz::Value binary = fuzz::Call("file_bin_open", {"input.txt", 0});
    if (binary.Handle() >= 0) {
        for (size_t i = 0; i < size && i < kMaxReads; ++i) {
            if (bytes[i] == 0xFF) fuzz::Call("file_bin_seek", {binary.Handle(), static_cast<int>(i % 7) - 3});
            fuzz::Call("file_bin_read_byte", {binary.Handle()});
        }
        fuzz::Call("file_bin_position", {binary.Handle()});
        fuzz::Call("file_bin_close", {binary.Handle()});
    }
    FileTables_Reset();
    return 0;
}
