// For tests of saved records: a growable little-endian byte buffer behind the typed buffer interface. Numbers
// are written from their real value and read back as reals; texts are written with their terminator.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ibuffer.h"
#include "core/shared_string.h"
#include "core/value_conversion.h"

// Appends typed values to a byte vector and reads them back in the order written. Writes go to the
// end while reads advance a position of their own, so a record can be read straight after it is
// written, and again after Rewind. The bytes carry no type marks, so the reader must ask for the
// same types in the same order. Both directions answer 0, or -1 for a type not handled here; a
// failed read leaves the position where it was.
class MemoryIBuffer final : public IBuffer {
public:
    int32_t Write(int32_t type, const TaggedValue* value) override {
        switch (type) {
            // The cast keeps the low 32 bits: an integer of -1 is stored as 4294967295 and reads
            // back as that.
            case eBuffer_U32: return Put(static_cast<uint32_t>(Value_GetInt64(value)));
            case eBuffer_S32: return Put(Real_TruncateInt32(Value_GetReal(value)));
            case eBuffer_F32: return Put(static_cast<float>(Value_GetReal(value)));
            case eBuffer_F64: return Put(Value_GetReal(value));
            case eBuffer_U64: return Put(static_cast<uint64_t>(Value_GetInt64(value)));
            case eBuffer_String: {
                const char* text = Value_GetStringText(value);
                if (text == nullptr) text = "";
                // The + 1 takes the terminator along, which Read needs to find the end: "abc" adds
                // four bytes, a null text one.
                m_bytes.insert(m_bytes.end(), text, text + std::strlen(text) + 1);
                return 0;
            }
            default: return -1;
        }
    }

    int32_t Read(int32_t type, TaggedValue* result) override {
        switch (type) {
            case eBuffer_U32: return Take<uint32_t>(result);
            case eBuffer_S32: return Take<int32_t>(result);
            case eBuffer_F32: return Take<float>(result);
            case eBuffer_F64: return Take<double>(result);
            case eBuffer_U64: return Take<uint64_t>(result);
            case eBuffer_String: {
                // The search covers unread bytes only, so a text cut off before its terminator
                // fails instead of running past the end.
                const void* end = std::memchr(m_bytes.data() + m_position, 0, m_bytes.size() - m_position);
                if (end == nullptr) return -1;
                const char* text = reinterpret_cast<const char*>(m_bytes.data() + m_position);
                Value_MakeString(result, text);
                result->flags = 0;
                // Steps over the terminator: "abc" read at position 4 leaves 8.
                m_position = static_cast<const uint8_t*>(end) - m_bytes.data() + 1;
                return 0;
            }
            default: return -1;
        }
    }

    int32_t BytesLeft() const override { return static_cast<int32_t>(m_bytes.size() - m_position); }

    void Rewind() { m_position = 0; }
    // Drops everything after the first n bytes.
    void Truncate(size_t n) { m_bytes.resize(n); }
    size_t Size() const { return m_bytes.size(); }

private:
    template <typename T>
    int32_t Put(T n) {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &n, sizeof(T));
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(T));
        return 0;
    }

    template <typename T>
    int32_t Take(TaggedValue* result) {
        // Checked before anything moves: with 4 bytes left an F64 answers -1, and a U32 can still
        // be read.
        if (m_bytes.size() - m_position < sizeof(T)) return -1;
        T n;
        // Copied rather than cast, as a number after a text may start at an unaligned offset.
        std::memcpy(&n, m_bytes.data() + m_position, sizeof(T));
        m_position += sizeof(T);
        Value_InitReal(result, static_cast<double>(n));
        return 0;
    }

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
};
