// zlib compression of a buffer's used bytes and inflation of a buffer holding one zlib stream.
#include <zlib.h>

#include <algorithm>

#include "core/console.h"
#include "core/ibuffer.h"
#include "core/memory_manager.h"

// Works on the bytes GetBytes hands out, which are freed here on success and failure alike. The
// result belongs to the caller, who releases it with MemoryManager::Free; null means failure.
uint8_t* IBuffer::Compress(int64_t offset, int64_t size, int64_t* outLength) {
    uint8_t* bytes = nullptr;
    int64_t length = 0;
    GetBytes(&bytes, &length, offset, size);
    if (bytes == nullptr) return nullptr;
    // Room for data that does not shrink: 512 bytes get 512 + 5 + 12 = 529. compress() takes this
    // as the capacity and overwrites it with the real length.
    uLongf compressedLength = static_cast<uLongf>(length + length / 100 + 12);
    auto* compressed = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(compressedLength), false));
    const bool ok = compressed != nullptr &&
                    compress(compressed, &compressedLength, bytes, static_cast<uLong>(length)) == Z_OK;
    MemoryManager::Free(bytes);
    if (!ok) {
        MemoryManager::Free(compressed);
        return nullptr;
    }
    if (outLength != nullptr) *outLength = static_cast<int64_t>(compressedLength);
    return compressed;
}

uint8_t* IBuffer::Decompress(int64_t* outLength) {
    if (data == nullptr || usedSize < 1) return nullptr;
    // Zeroed fields select zlib's default allocator, and avail_out of 0 makes the first pass of
    // the loop allocate the output.
    z_stream stream{};
    stream.next_in = data;
    stream.avail_in = static_cast<uInt>(usedSize);
    int status = inflateInit(&stream);
    if (status != Z_OK) {
        releaseConsole.Output("inflateInit failed with error:%d\n", status);
        return nullptr;
    }
    // The output grows by the same step whenever it is full; never past what a buffer may hold.
    const int64_t step = std::max<int64_t>(2 * usedSize, 8192);
    int64_t capacity = 0;
    uint8_t* output = nullptr;
    do {
        if (stream.avail_out == 0) {
            if (capacity + step > kBufferMaxSize) {
                status = Z_MEM_ERROR;
                break;
            }
            auto* grown = static_cast<uint8_t*>(MemRealloc(output, static_cast<uint32_t>(capacity + step)));
            if (grown == nullptr) {
                status = Z_MEM_ERROR;
                break;
            }
            output = grown;
            // The block may have moved, so the write position is rebuilt from the old capacity,
            // which must be done before capacity is raised.
            stream.next_out = output + capacity;
            stream.avail_out = static_cast<uInt>(step);
            capacity += step;
        }
        // A stream that breaks off early ends the loop too: without further input inflate stops
        // answering Z_OK, and anything but Z_STREAM_END counts as failure.
        status = inflate(&stream, Z_NO_FLUSH);
    } while (status == Z_OK);
    if (status != Z_STREAM_END) {
        releaseConsole.Output("inflate failed with error:%d %s\n", status,
                              stream.msg != nullptr ? stream.msg : (status == Z_MEM_ERROR ? zError(status) : ""));
        inflateEnd(&stream);
        MemoryManager::Free(output);
        return nullptr;
    }
    if (outLength != nullptr) *outLength = static_cast<int64_t>(stream.total_out);
    inflateEnd(&stream);
    return output;
}
