// Reading back what the writer wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace datafile {

// Where the first chunk's body starts: after "FORM", its size, then the chunk's tag and size.
inline constexpr size_t kFirstChunkBody = 16;

inline uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t word;
    std::memcpy(&word, &bytes[at], 4);
    return word;
}

}  // namespace datafile
