// Buffers: the input's first bytes are a short script of reads (every type), peeks, seeks and a decompression over a
// buffer holding the rest; the rest is also loaded from a file as a whole and in part.
#include "fuzz_buffer.h"
#include "fuzz_support.h"

namespace {

constexpr int kScriptBytes = 24;
constexpr int kTypes = 13;  // buffer_u8 (1) to buffer_text (13)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < kScriptBytes) return 0;
    fuzz::Prepare();
    const uint8_t* data = bytes + kScriptBytes;
    const size_t dataSize = size - kScriptBytes;
    const int32_t handle = fuzz::BufferOf(data, dataSize);
    for (int i = 0; i + 1 < kScriptBytes; i += 2) {
        const int type = 1 + bytes[i + 1] % kTypes;
        switch (bytes[i] % 5) {
            case 0:
                fuzz::Call("buffer_read", {handle, type});
                break;
            case 1:
                fuzz::Call("buffer_peek", {handle, static_cast<int>(bytes[i + 1]) - 8, type});
                break;
            case 2:
                fuzz::Call("buffer_seek", {handle, bytes[i] % 3, static_cast<int>(bytes[i + 1]) - 16});
                break;
            case 3: {
                const fuzz::Value inflated = fuzz::Call("buffer_decompress", {handle});
                if (inflated.Handle() >= 0) fuzz::Call("buffer_delete", {inflated.Handle()});
                break;
            }
            default:
                fuzz::Call("buffer_get_size", {handle});
                break;
        }
    }
    fuzz::PutFile(fuzz::Sandbox().SaveFolder() + "buffer.bin", data, dataSize);
    fuzz::Call("buffer_load", {"buffer.bin"});
    const fuzz::Value target = fuzz::Call("buffer_create", {16, 1, 1});
    fuzz::Call("buffer_load_partial", {target.Handle(), "buffer.bin", bytes[0] % 32, bytes[1] % 32, bytes[2] % 16});
    Buffer_FreeAll();
    return 0;
}
