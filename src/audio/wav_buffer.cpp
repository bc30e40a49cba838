// A buffer over the "data" chunk of a RIFF WAVE image in memory. Every read checks that the image holds the bytes
// it needs, so a damaged image gives no buffer rather than a read past its end.

#include <cstring>

#include "audio/al.h"

namespace {

// A position that only moves forward, and the count of bytes still after it. A read or skip that
// asks for more than is left fails and leaves both unchanged.
class WavCursor {
public:
    WavCursor(const uint8_t* data, int32_t size) : m_at(data), m_left(size > 0 ? size : 0) {}

    bool Read16(uint32_t* out) { return Read(out, 2); }
    bool Read32(uint32_t* out) { return Read(out, 4); }
    // A mismatch has still consumed the four bytes, so a caller cannot try another tag at the same
    // place.
    bool Tag(const char* expected) {
        uint32_t tag;
        return Read32(&tag) && std::memcmp(&tag, expected, 4) == 0;
    }
    bool Skip(uint32_t n) {
        if (n > m_left) return false;
        m_at += n;
        m_left -= n;
        return true;
    }
    const uint8_t* At() const { return m_at; }
    uint32_t Left() const { return m_left; }

private:
    bool Read(uint32_t* out, uint32_t n) {
        // Compared with the bytes left rather than by adding to the pointer, so a huge chunk size
        // cannot overflow the check.
        if (n > m_left) return false;
        *out = 0;
        for (uint32_t i = 0; i < n; ++i) *out |= static_cast<uint32_t>(m_at[i]) << (8 * i);
        return Skip(n);
    }

    const uint8_t* m_at;
    uint32_t m_left;
};

}  // namespace

int32_t QBOpenAL_BufferFromWAV(const void* data, int32_t size) {
    if (data == nullptr) return 0;
    WavCursor cursor(static_cast<const uint8_t*>(data), size);
    uint32_t riffSize;
    if (!cursor.Tag("RIFF") || !cursor.Read32(&riffSize) || !cursor.Tag("WAVE")) return 0;

    bool formatSeen = false;
    uint32_t channels = 0;
    uint32_t rate = 0;
    uint32_t bits = 0;
    while (cursor.Left() > 0) {
        uint32_t tag;
        uint32_t chunkSize;
        if (!cursor.Read32(&tag) || !cursor.Read32(&chunkSize)) return 0;
        if (std::memcmp(&tag, "fmt ", 4) == 0) {
            uint32_t formatTag;
            uint32_t ignored;
            // The fields read here take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes; a longer chunk has its
            // rest skipped, e.g. 2 bytes of an 18-byte one.
            if (chunkSize < 16 || !cursor.Read16(&formatTag) || !cursor.Read16(&channels) || !cursor.Read32(&rate) ||
                !cursor.Read32(&ignored) || !cursor.Read16(&ignored) || !cursor.Read16(&bits) ||
                !cursor.Skip(chunkSize - 16)) {
                return 0;
            }
            // Format tag 1 is plain PCM; other encodings give no buffer.
            if (formatTag != 1) return 0;
            formatSeen = true;
        } else if (std::memcmp(&tag, "data", 4) == 0) {
            // The samples mean nothing without the format, so a data chunk that comes first is
            // refused.
            if (!formatSeen || chunkSize > cursor.Left()) return 0;
            return QBOpenAL_BufferFromPCM(cursor.At(), static_cast<int32_t>(chunkSize), static_cast<int32_t>(channels),
                                          static_cast<int32_t>(bits), static_cast<float>(rate));
        } else if (!cursor.Skip(chunkSize)) {
            return 0;
        }
        // RIFF pads odd chunks to an even length: 5 bytes are followed by one more. A pad missing
        // at the very end is accepted.
        if (chunkSize % 2 == 1 && cursor.Left() > 0) cursor.Skip(1);
    }
    return 0;
}
