/*
 * Implements a byte stream over one memory block, with hex text, file loading, byte substitution
 * and zlib inflation on top. All writes go through WriteBytes, which asks Reserve for room and
 * then advances the position; reads check what is left before the end. The capacity doubles as the
 * stream's size, so after growth it can exceed the bytes written. m_borrowed decides whether
 * ReleaseData frees the block and whether Reserve may resize it, so it must change together with
 * m_data.
 */
#include "ds/memory_stream.h"

#include <cstring>
#include <zlib.h>

#include "core/console.h"
#include "core/memory_manager.h"
#include "ds/script_scramble.h"
#include "files/load_save.h"

namespace {

// The memory manager sizes blocks with 32 bits.
constexpr int64_t kMaxStreamBytes = 0xFFFFFF00;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The -1 also covers the terminating zero, which is how LoadFromHexText finds the end of its text.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

CStream::CStream(int64_t initialCapacity) {
    // For a capacity outside this range the stream starts empty, and the first write allocates.
    if (initialCapacity > 0 && initialCapacity <= kMaxStreamBytes) {
        m_data = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(initialCapacity), true));
        m_capacity = initialCapacity;
    }
}

CStream::~CStream() { ReleaseData(); }

void CStream::Free(CStream* stream) { delete stream; }

// Borrowed bytes are only forgotten, not freed. The flag must still describe the old pointer when
// this runs, so callers change m_borrowed afterwards; the position is not touched either.
void CStream::ReleaseData() {
    if (!m_borrowed && m_data != nullptr) {
        MemoryManager::Free(m_data);
    }
    m_data = nullptr;
    m_capacity = 0;
}

// The former pointer is dropped without being freed. While m_borrowed is false the wrapped memory
// counts as the stream's own: Reserve may resize it and ReleaseData frees it, so it must then come
// from the memory manager.
void CStream::Wrap(void* memory, int64_t size) {
    m_data = static_cast<uint8_t*>(memory);
    m_capacity = size;
    m_position = 0;
}

// Nothing is clamped, so the position can end up negative or past the end; Fits, Reserve and
// ReadBytes test for that.
int64_t CStream::Seek(int64_t offset, int32_t origin) {
    switch (origin) {
        case 0: m_position = offset; break;
        case 1: m_position += offset; break;
        case 2: m_position = m_capacity + offset; break;
        default: break;
    }
    return m_position;
}

// Makes room for n bytes at the position: the capacity doubles, or becomes position + n when that is larger.
bool CStream::Reserve(int64_t n) {
    // Written as a subtraction so that a huge n can't overflow position + n.
    if (m_position < 0 || n > kMaxStreamBytes - m_position) {
        return false;
    }
    if (m_capacity - m_position >= n) {
        return true;
    }
    // Capacity 4, position 4 and n = 8 need 12, more than the doubled 8, so 12 is taken; capacity
    // 8, position 6 and n = 4 need only 10, so the doubled 16 is.
    int64_t capacity = 2 * m_capacity;
    if (m_position + n >= capacity) {
        capacity = m_position + n;
    }
    // Doubling may pass the limit where the exact need does not; the first check has already kept
    // that need within it.
    if (capacity > kMaxStreamBytes) {
        capacity = m_position + n;
    }
    uint8_t* data;
    if (m_borrowed) {
        // Someone else's bytes are never resized in place: the stream takes a copy of its own.
        data = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(capacity), true));
        if (data != nullptr && m_data != nullptr) {
            std::memcpy(data, m_data, static_cast<size_t>(m_capacity));
        }
    } else {
        data = static_cast<uint8_t*>(MemRealloc(m_data, static_cast<uint32_t>(capacity)));
    }
    // The fields are still unchanged here, so after a failed allocation the stream keeps its old
    // bytes and size.
    if (data == nullptr) {
        return false;
    }
    m_borrowed = false;
    m_data = data;
    m_capacity = capacity;
    return true;
}

// Writes all n bytes or none; 0 means nothing was written and the position stayed.
int64_t CStream::WriteBytes(const void* source, int64_t n) {
    if (n <= 0 || source == nullptr || !Reserve(n)) {
        return 0;
    }
    std::memcpy(m_data + m_position, source, static_cast<size_t>(n));
    m_position += n;
    return n;
}

// The bytes go out in the machine's own order, so the little-endian layout rests on a
// little-endian machine.
void CStream::WriteInt32(int32_t v) { WriteBytes(&v, 4); }

void CStream::WriteInt64(int64_t v) { WriteBytes(&v, 8); }

void CStream::WriteDouble(double v) { WriteBytes(&v, 8); }

void CStream::WriteString(const char* text) {
    // A null text is written like an empty one, as four zero bytes.
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    WriteInt32(static_cast<int32_t>(length));
    WriteBytes(text, static_cast<int64_t>(length));
}

int32_t CStream::ReadInt32() {
    int32_t v = 0;
    if (Fits(4)) {
        // memcpy, because the position need not be aligned for the type.
        std::memcpy(&v, m_data + m_position, 4);
        m_position += 4;
    }
    return v;
}

int64_t CStream::ReadInt64() {
    int64_t v = 0;
    if (Fits(8)) {
        std::memcpy(&v, m_data + m_position, 8);
        m_position += 8;
    }
    return v;
}

double CStream::ReadDouble() {
    double v = 0.0;
    if (Fits(8)) {
        std::memcpy(&v, m_data + m_position, 8);
        m_position += 8;
    }
    return v;
}

int64_t CStream::ReadString(char** text) {
    *text = nullptr;
    const int64_t start = m_position;
    if (!Fits(4)) {
        return 0;
    }
    const int32_t n = ReadInt32();
    // An empty or negative length stays consumed: the position is now after the 4 length bytes,
    // unlike the overlong case below, which moves back before them.
    if (n <= 0) {
        return 0;
    }
    if (!Fits(n)) {
        m_position = start;
        return 0;
    }
    *text = static_cast<char*>(MemAlloc(static_cast<uint32_t>(n) + 1, true));
    // Only the n text bytes are copied, so the terminator rests on MemAlloc handing out the extra
    // byte as zero.
    return ReadBytes(*text, n);
}

int64_t CStream::ReadBytes(void* destination, int64_t n) {
    // A position past the end makes n negative here, and the next check turns that into 0.
    if (n > m_capacity - m_position) {
        n = m_capacity - m_position;
    }
    if (destination == nullptr || n <= 0 || m_position < 0) {
        return 0;
    }
    std::memcpy(destination, m_data + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

char* CStream::ToHexText() const {
    // The position may lie past the end, so the count is cut to the bytes that exist.
    const int64_t count = m_position < m_capacity ? m_position : m_capacity;
    if (count <= 0) {
        return nullptr;
    }
    char* text = static_cast<char*>(MemAlloc(static_cast<uint32_t>(2 * count + 1), false));
    for (int64_t i = 0; i < count; ++i) {
        text[2 * i] = kHexDigits[m_data[i] >> 4];
        text[2 * i + 1] = kHexDigits[m_data[i] & 0xF];
    }
    text[2 * count] = '\0';
    return text;
}

void CStream::LoadFromHexText(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    int64_t pairs = 0;
    // The terminator is no hex digit and && stops at it, so the scan never reads beyond the text.
    // "0102G30405" stops at the third pair and gives 2.
    while (HexValue(text[2 * pairs]) >= 0 && HexValue(text[2 * pairs + 1]) >= 0 && pairs < kMaxStreamBytes) {
        ++pairs;
    }
    if (pairs > 0) {
        // A borrowed block must not be resized, so it is let go and MemRealloc starts from null.
        if (m_borrowed) {
            m_data = nullptr;
            m_borrowed = false;
        }
        m_data = static_cast<uint8_t*>(MemRealloc(m_data, static_cast<uint32_t>(pairs)));
    }
    // With no valid pair the size becomes 0 even if an old block is kept for later growth; an
    // empty text has already returned above and changes nothing.
    m_capacity = m_data != nullptr ? pairs : 0;
    for (int64_t i = 0; i < m_capacity; ++i) {
        m_data[i] = static_cast<uint8_t>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
    }
    m_position = 0;
}

void CStream::LoadFromFile(const char* name, int64_t skip) {
    // Released before the lookup, so a missing file or one no longer than skip leaves the stream
    // empty instead of with its old bytes.
    ReleaseData();
    m_borrowed = false;
    int32_t size = 0;
    uint8_t* bytes =
        LoadSave_SaveFileExists(name) ? LoadSave_ReadSaveFile(name, &size) : LoadSave_ReadFile(name, &size);
    if (bytes == nullptr) return;
    if (skip < 0) skip = 0;
    if (size > skip) {
        m_data = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(size - skip), false));
        if (m_data != nullptr) {
            std::memcpy(m_data, bytes + skip, static_cast<size_t>(size - skip));
            m_capacity = size - skip;
        }
    }
    MemoryManager::Free(bytes);
}

int64_t CStream::CopyFrom(CStream* source, int64_t n, bool borrow) {
    // Zero means the whole source whatever its position, and it copies even when borrow is set.
    if (n == 0) {
        const int64_t written = WriteBytes(source->m_data, source->m_capacity);
        source->m_position = source->m_capacity;
        return written;
    }
    const int64_t left = source->m_capacity - source->m_position;
    if (n > left) {
        n = left;
    }
    if (n <= 0 || source->m_position < 0) {
        return 0;
    }
    // The view starts with its position at its end, so a reader must rewind it first. It points
    // into the source's block and is usable only while that block is neither freed nor moved.
    if (borrow) {
        ReleaseData();
        m_borrowed = true;
        m_data = source->m_data + source->m_position;
        m_capacity = n;
        m_position = n;
        source->m_position += n;
        return n;
    }
    const int64_t written = WriteBytes(source->m_data + source->m_position, n);
    // Moves on only by what was written, so after a failed write the source can be read again from
    // the same place.
    source->m_position += written;
    return written;
}

void CStream::Substitute(uint32_t key, int64_t start, int64_t count) {
    if (start < 0 || start >= m_capacity) return;
    // Comparing with the bytes left avoids overflow in start + count: in 256 bytes, start 250 and
    // count 100 end at 256.
    const int64_t end = count <= 0 || count > m_capacity - start ? m_capacity : start + count;
    uint8_t permutation[256];
    CStream_BuildPermutation(key, permutation);
    uint8_t inverse[256];
    for (int i = 0; i < 256; ++i) inverse[permutation[i]] = static_cast<uint8_t>(i);
    // Changes the bytes in place, so on a borrowed view the lender sees the change too.
    for (int64_t i = start; i < end; ++i) m_data[i] = inverse[m_data[i]];
}

namespace {

voidpf ZAlloc(voidpf, uInt items, uInt size) {
    // Multiplied in 64 bits so the product can't wrap; zlib takes the null answer as being out of
    // memory.
    const uint64_t bytes = static_cast<uint64_t>(items) * size;
    return bytes > static_cast<uint64_t>(kMaxStreamBytes) ? nullptr : MemAlloc(static_cast<uint32_t>(bytes), false);
}

void ZFree(voidpf, voidpf p) { MemoryManager::Free(p); }

}  // namespace

// Reads the source in whole chunks, so its position can end beyond the zlib data. A caller that
// needs the bytes that follow must pass a stream cut to the block, as ZDecompressStream does.
int32_t CStream_Inflate(CStream* source, CStream* destination) {
    constexpr int64_t kChunk = 16384;
    z_stream z{};
    z.zalloc = ZAlloc;
    z.zfree = ZFree;
    int result = inflateInit(&z);
    if (result != Z_OK) {
        return result;
    }
    uint8_t in[kChunk];
    uint8_t out[kChunk];
    do {
        const int64_t taken = source->ReadBytes(in, kChunk);
        if (taken == 0) {
            break;
        }
        z.next_in = in;
        z.avail_in = static_cast<uInt>(taken);
        do {
            z.next_out = out;
            z.avail_out = kChunk;
            result = inflate(&z, Z_NO_FLUSH);
            // No preset dictionary is ever supplied, so a stream that asks for one counts as bad
            // data.
            if (result == Z_NEED_DICT) {
                result = Z_DATA_ERROR;
            }
            if (result == Z_DATA_ERROR || result == Z_MEM_ERROR) {
                inflateEnd(&z);
                return result;
            }
            const int64_t produced = kChunk - z.avail_out;
            if (destination->WriteBytes(out, produced) != produced) {
                inflateEnd(&z);
                return -1;
            }
        } while (z.avail_out == 0);
    } while (result != Z_STREAM_END);
    inflateEnd(&z);
    // Input that runs out before the end mark is reported as bad data, even though each inflate
    // call may have succeeded.
    return result == Z_STREAM_END ? 0 : Z_DATA_ERROR;
}

CStream* ZDecompressStream(CStream* source) {
    int32_t length = 0;
    if (source->GetPosition() < source->GetSize()) {
        length = source->ReadInt32();
    }
    auto* input = new CStream(0);
    // A non-zero length gives a view of just the block and moves the source past it. With length
    // 0, CopyFrom copies the whole source from its start.
    input->CopyFrom(source, length, length != 0);
    // CopyFrom leaves the position at the end, where the inflater would find nothing to read.
    input->SetPosition(0);
    releaseConsole.Output("ZDecompressStream %d\n", length);
    auto* result = new CStream(0);
    if (CStream_Inflate(input, result) != 0) {
        CStream::Free(input);
        CStream::Free(result);
        return nullptr;
    }
    releaseConsole.Output("Done ZDecompressStream\n");
    CStream::Free(input);
    result->SetPosition(0);
    return result;
}
