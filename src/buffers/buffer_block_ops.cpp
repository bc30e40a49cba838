// Buffer operations over ranges of bytes: copies between buffers and plain memory, fill, digests, Base64, and saving
// to and loading from files through the save-area sandbox.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/buffer_encoding.h"
#include "core/ibuffer.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "datafile/base64.h"
#include "ds/md5.h"
#include "ds/sha1.h"
#include "files/load_save.h"

namespace {

// The remainder in C++ takes the sign of x, so a negative one is moved up: Wrap(-3, 8) is -3 + 8 =
// 5. m must be above zero.
int64_t Wrap(int64_t x, int64_t m) {
    const int64_t r = x % m;
    return r < 0 ? r + m : r;
}

// Copies count bytes from src (length sourceLength, from s) to dst (length destinationLength, from d), both
// offsets already inside their blocks; a side that runs past its end continues from 0 (only a wrapping side can:
// the other was clamped). written(end) follows every chunk. Answers the offset after the last byte written.
template <typename Written>
int64_t CopyChunks(uint8_t* dst, int64_t destinationLength, int64_t d, bool destinationWraps, const uint8_t* src,
                   int64_t sourceLength, int64_t s, int64_t count, Written written) {
    // Without wrapping one move does it. memmove, because source and destination may be the same
    // block. The answer can equal destinationLength here, while the loop below answers 0 when a
    // wrapping destination ends exactly there.
    if (d + count <= destinationLength && s + count <= sourceLength) {
        if (count > 0) std::memmove(dst + d, src + s, static_cast<size_t>(count));
        written(d + count);
        return d + count;
    }
    // Each chunk stops at the nearer end of the two blocks. 5 bytes to offset 6 of a block of 8 go
    // as 2 bytes at 6 and 3 at 0, and the answer is 3.
    while (count > 0) {
        const int64_t chunk = std::min({count, destinationLength - d, sourceLength - s});
        std::memmove(dst + d, src + s, static_cast<size_t>(chunk));
        written(d + chunk);
        count -= chunk;
        d += chunk;
        s += chunk;
        if (destinationWraps && d == destinationLength) d = 0;
        // Needs no flag: a clamped source reaches its end only when count is 0.
        if (s == sourceLength) s = 0;
    }
    return d;
}

// The source range: a wrapping source starts inside it; another is clamped to it.
void ClampSource(int64_t sourceLength, bool sourceWraps, int64_t* sourceOffset, int64_t* count) {
    // The caller must have ruled out an empty source. A negative count asks for the whole length,
    // which clamping then cuts: offset 7 of 10 leaves 3. An offset past the end lands on the last
    // byte. For a wrapping source the count is not cut, so it may repeat bytes.
    if (*count < 0) *count = sourceLength;
    if (sourceWraps) {
        *sourceOffset = Wrap(*sourceOffset, sourceLength);
    } else {
        *sourceOffset = std::clamp<int64_t>(*sourceOffset, 0, sourceLength - 1);
        *count = std::min(*count, sourceLength - *sourceOffset);
    }
}

// n bytes (zeros when bytes is null) at stream offset offset of the block, running on from 0 past its end, with
// the used-size rule per chunk.
void PutAround(IBuffer* b, int64_t offset, const uint8_t* bytes, int64_t n) {
    // Requires a block that is not empty. With 8 bytes, offset 14 becomes 6, and a run of 4 covers
    // 6, 7, 0 and 1.
    offset = Wrap(offset, b->size);
    while (n > 0) {
        const int64_t chunk = std::min(n, b->size - offset);
        if (bytes != nullptr) {
            std::memcpy(b->data + offset, bytes, static_cast<size_t>(chunk));
            bytes += chunk;
        } else {
            std::memset(b->data + offset, 0, static_cast<size_t>(chunk));
        }
        // Noted per chunk, so a run that wraps has already reported the end of the block.
        b->NoteWritten(offset + chunk);
        n -= chunk;
        offset = 0;
    }
}

// The range a digest covers: false when there is nothing to digest at all.
bool DigestRange(const IBuffer* b, const TaggedValue* result, int64_t* offset, int64_t* size) {
    // The digests then return without touching the result.
    if (result == nullptr || b->size <= 0) return false;
    // Measured on the whole block, not on its used part. A wrapping buffer keeps the full size
    // from any offset: with 8 bytes and offset 3, a negative size covers 3 to 7, then 0 to 2.
    if (*size < 0) *size = b->size;
    if (b->type == eBuffer_Wrap) {
        *offset = Wrap(*offset, b->size);
    } else {
        *offset = std::clamp<int64_t>(*offset, 0, b->size - 1);
        *size = std::min(*size, b->size - *offset);
    }
    return true;
}

// Feeds size bytes from offset, running on from 0 past the end of the block.
template <typename Feed>
void FeedAround(const IBuffer* b, int64_t offset, int64_t size, Feed feed) {
    // The digests are updated piece by piece, so splitting at the end of the block gives the same
    // result as one joined run.
    while (size > 0) {
        const int64_t chunk = std::min(size, b->size - offset);
        feed(b->data + offset, static_cast<size_t>(chunk));
        size -= chunk;
        offset = 0;
    }
}

}  // namespace

// Answers the offset after the last byte written, or -1 when nothing could be copied. The source
// range is settled first, because the destination's growth or clamping depends on the final count.
int64_t IBuffer::CopyFromMemory(IBuffer* buffer, const uint8_t* source, int64_t sourceLength, int64_t sourceOffset,
                                int64_t count, int64_t destinationOffset, bool mayGrow, bool destinationWraps,
                                bool sourceWraps) {
    if (buffer == nullptr || source == nullptr || sourceLength < 1) return -1;
    ClampSource(sourceLength, sourceWraps, &sourceOffset, &count);
    // A negative destination offset becomes 0, even for a wrapping destination.
    int64_t d = std::max<int64_t>(destinationOffset, 0);
    // mayGrow has an effect only on a growing buffer; an empty buffer of another type still ends
    // in -1. Offset 2 with 4 bytes grows a block of 3 to 6.
    if (mayGrow && buffer->type == eBuffer_Grow) {
        if (buffer->size < d + count && !buffer->Resize(d + count)) return -1;
    } else if (buffer->size < 1) {
        return -1;
    } else if (!destinationWraps) {
        if (d >= buffer->size) return -1;
        // A block of 4 with offset 1 takes 3 bytes, however many were asked for.
        count = std::min(count, buffer->size - d);
    } else {
        d = Wrap(d, buffer->size);
    }
    return CopyChunks(buffer->data, buffer->size, d, destinationWraps, source, sourceLength, sourceOffset, count,
                      [buffer](int64_t end) { buffer->NoteWritten(end); });
}

// Follows the rules of CopyFromMemory for two plain blocks: the destination cannot grow, and there
// is no used size to keep.
int64_t IBuffer::CopyMemoryWrapped(uint8_t* destination, int64_t destinationLength, const uint8_t* source,
                                   int64_t sourceLength, int64_t sourceOffset, int64_t count,
                                   int64_t destinationOffset, bool destinationWraps, bool sourceWraps) {
    if (destination == nullptr || source == nullptr || destinationLength < 1 || sourceLength < 1) return -1;
    ClampSource(sourceLength, sourceWraps, &sourceOffset, &count);
    int64_t d = std::max<int64_t>(destinationOffset, 0);
    if (!destinationWraps) {
        if (d >= destinationLength) return -1;
        count = std::min(count, destinationLength - d);
    } else {
        d = Wrap(d, destinationLength);
    }
    return CopyChunks(destination, destinationLength, d, destinationWraps, source, sourceLength, sourceOffset, count,
                      [](int64_t) {});
}

// Fails only on a null source; the copy's own -1 is not passed on, so true does not prove that
// bytes were stored.
bool IBuffer::LoadFromMemory(const uint8_t* source, int64_t sourceLength, int64_t sourceOffset, int64_t count,
                             int64_t destinationOffset) {
    if (source == nullptr) return false;
    CopyFromMemory(this, source, sourceLength, sourceOffset, count, destinationOffset,
                   type == eBuffer_Grow || size == 0, type == eBuffer_Wrap, false);
    return true;
}

void IBuffer::Copy(int64_t sourceOffset, int64_t size, IBuffer* destination, int64_t destinationOffset) {
    if (destination == nullptr) return;
    // The source is the whole block, not just its used part. this-> is needed because the
    // parameter hides the member.
    CopyFromMemory(destination, data, this->size, sourceOffset, size, destinationOffset,
                   destination->type == eBuffer_Grow || destination->size == 0, destination->type == eBuffer_Wrap,
                   type == eBuffer_Wrap);
}

// Hands out a new copy of a range of the used bytes, which the caller must free with
// MemoryManager::Free. An empty result is a null pointer with length 0 and still answers true.
// With 10 bytes used, offset 7 and a negative size give 3 bytes.
bool IBuffer::GetBytes(uint8_t** outData, int64_t* outLength, int64_t offset, int64_t size) const {
    if (outData == nullptr || outLength == nullptr) return false;
    *outData = nullptr;
    *outLength = 0;
    if (usedSize <= 0) return true;
    offset = std::clamp<int64_t>(offset, 0, usedSize - 1);
    if (size < 0) size = usedSize;
    size = std::min(size, usedSize - offset);
    if (size <= 0) return true;
    *outData = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(size), false));
    if (*outData == nullptr) return true;
    std::memcpy(*outData, data + offset, static_cast<size_t>(size));
    *outLength = size;
    return true;
}

// Walks the range by turns of element and gap until covered reaches size. Without a stride,
// elements start at multiples of the alignment: 2-byte elements with alignment 4 over 10 bytes
// land at 0, 4 and 8. With a stride of 3 over 8 bytes they land at 0, 3 and 6, whatever the
// alignment.
void IBuffer::Fill(int64_t offset, int64_t size, int32_t dataType, const TaggedValue* value, int64_t stride,
                   bool clearGaps) {
    if (this->size == 0) return;
    const BufferEncodedValue element = Buffer_EncodeValue(dataType, value);
    // An empty element (an empty buffer_text) would never move the walk on.
    if (element.size < 1) return;
    if (size < 0) size = this->size;
    if (type == eBuffer_Wrap) {
        offset = Wrap(offset, this->size);
    } else {
        // Unlike the copies, a fill does not clamp its offset: one outside the block does nothing.
        if (offset < 0 || offset >= this->size) return;
        size = std::min(size, this->size - offset);
    }
    const bool strideMode = stride >= 1;
    // An element longer than the stride is cut to it, so that the next one does not overlap it.
    const int64_t n = strideMode ? std::min(element.size, stride) : element.size;
    // For a wrapping buffer this may lie past the block. The walk keeps counting upwards and
    // PutAround brings each offset back inside.
    const int64_t end = offset + size;
    const int64_t a = alignment;
    int64_t covered = 0;
    int64_t elementStart = offset;
    // Without a stride, an unaligned start begins with a gap: offset 2 with alignment 4 puts the
    // first element at 4.
    bool elementNext = (strideMode || offset % a == 0) && n <= size;
    while (covered < size) {
        if (elementNext) {
            elementStart = offset;
            PutAround(this, offset, element.data, n);
            offset += n;
            covered += n;
            elementNext = false;
            continue;
        }
        // Rounds up to the alignment, e.g. 5 with alignment 4 gives (5 + 3) / 4 * 4 = 8, and never
        // goes past the range.
        int64_t gapEnd = std::min(strideMode ? elementStart + stride : (offset + a - 1) / a * a, end);
        // An empty gap that no element can follow: the rest of the range is the last gap.
        if (gapEnd == offset && covered + n > size) gapEnd = end;
        // When gaps are not cleared they keep their old bytes and are not noted as written.
        if (clearGaps) PutAround(this, offset, nullptr, gapEnd - offset);
        covered += gapEnd - offset;
        offset = gapEnd;
        // Only a whole element may follow: 4-byte elements over 10 bytes land at 0 and 4, and the
        // last 2 bytes become a gap.
        elementNext = covered + n <= size;
    }
}

// Writes a copy of the used bytes in the range; the copy is freed whether or not the write
// succeeded.
bool IBuffer::Save(const char* name, int64_t offset, int64_t size) {
    uint8_t* bytes = nullptr;
    int64_t length = 0;
    GetBytes(&bytes, &length, offset, size);
    const bool written = LoadSave_WriteFile(name, bytes, static_cast<int32_t>(length));
    MemoryManager::Free(bytes);
    return written;
}

// Web addresses are refused. A file in the save area hides one of the same name in the game
// folder. True means that the file was read, not that its bytes fitted into the buffer.
bool IBuffer::Load(const char* name, int64_t sourceOffset, int64_t size, int64_t destinationOffset) {
    if (name == nullptr || std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0) {
        return false;
    }
    int32_t length = 0;
    uint8_t* bytes = nullptr;
    if (LoadSave_SaveFileExists(name)) {
        bytes = LoadSave_ReadSaveFile(name, &length);
    } else if (LoadSave_FileExists(name)) {
        bytes = LoadSave_ReadFile(name, &length);
    }
    if (bytes == nullptr) return false;
    LoadFromMemory(bytes, length, sourceOffset, size, destinationOffset);
    MemoryManager::Free(bytes);
    return true;
}

void IBuffer::Base64Encode(TaggedValue* result, int64_t offset, int64_t size) {
    uint8_t* bytes = nullptr;
    int64_t length = 0;
    GetBytes(&bytes, &length, offset, size);
    // Four characters for every three bytes begun: 10 bytes give (10 + 2) / 3 = 4 groups, so 16
    // characters, and no bytes give an empty text.
    const uint64_t textLength = static_cast<uint64_t>((length + 2) / 3) * 4;
    char* text = value_detail::AllocText(textLength);
    if (text != nullptr) Base64_Encode(bytes, static_cast<int32_t>(length), text);
    MemoryManager::Free(bytes);
    // The old value is released only now, just before the result takes over the text.
    Value_Release(result);
    value_detail::AdoptText(result, text, static_cast<int32_t>(textLength));
}

// count limits the decoded bytes that are stored, not the characters read; a negative one stores
// them all. Text that decodes to nothing answers false and leaves the buffer alone.
bool IBuffer::Base64Decode(const char* text, int64_t destinationOffset, int64_t count) {
    if (text == nullptr) return false;
    const int32_t length = Base64_DecodedLength(text);
    if (length < 1) return false;
    auto* bytes = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(length), true));
    if (bytes == nullptr) return false;
    Base64_Decode(text, length, bytes, false);
    LoadFromMemory(bytes, length, 0, count, destinationOffset);
    MemoryManager::Free(bytes);
    return true;
}

void IBuffer::Md5(TaggedValue* result, int64_t offset, int64_t size) {
    if (!DigestRange(this, result, &offset, &size)) return;
    MD5 context;
    MD5_Init(context);
    FeedAround(this, offset, size, [&context](const uint8_t* bytes, size_t n) { MD5_Update(context, bytes, n); });
    MD5_Final(context);
    // 32 hex digits and a terminator. Every step writes two digits and a terminator, which the
    // next step overwrites.
    char text[33];
    for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", context.digest[i]);
    Value_SetString(result, text);
}

// Uses the same range rules as Md5, so with nothing to digest the result keeps its value.
void IBuffer::Sha1(TaggedValue* result, int64_t offset, int64_t size) {
    if (!DigestRange(this, result, &offset, &size)) return;
    SHA1 context;
    SHA1_Init(context);
    FeedAround(this, offset, size, [&context](const uint8_t* bytes, size_t n) { SHA1_Update(context, bytes, n); });
    SHA1_Final(context);
    Value_SetString(result, SHA1_HexText(context).c_str());
}
