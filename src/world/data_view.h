// Bounded reads of the loaded game data image for the room loaders: every word, text and list is checked against
// the image, so that a damaged ROOM chunk is reported instead of read past its end.
#pragma once

#include <cstdint>
#include <cstring>

struct DataView {
    const uint8_t* base;
    uint32_t size;

    bool Contains(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }
    bool U32(uint64_t offset, uint32_t& out) const {
        if (!Contains(offset, 4)) return false;
        std::memcpy(&out, base + offset, 4);
        return true;
    }
    bool I32(uint64_t offset, int32_t& out) const {
        uint32_t u;
        if (!U32(offset, u)) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    bool F32(uint64_t offset, float& out) const {
        if (!Contains(offset, 4)) return false;
        std::memcpy(&out, base + offset, 4);
        return true;
    }
    // The zero-terminated text at a file offset; offset 0 gives none.
    bool Text(uint32_t offset, const char*& out) const {
        out = nullptr;
        if (offset == 0) return true;
        if (offset >= size || std::memchr(base + offset, 0, size - offset) == nullptr) return false;
        out = reinterpret_cast<const char*>(base + offset);
        return true;
    }
    // A list at a file offset: a count, then that many words that must fit in the image.
    bool List(uint32_t offset, uint32_t& count) const {
        return U32(offset, count) && Contains(uint64_t{offset} + 4, uint64_t{count} * 4);
    }
};
