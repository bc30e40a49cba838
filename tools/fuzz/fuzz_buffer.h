// The input bytes as a runtime buffer (a fixed buffer that owns a copy of them), for the readers that take one.
#pragma once

#include <cstring>

#include "buffers/buffer_manager.h"
#include "core/memory_manager.h"

namespace fuzz {

inline int32_t BufferOf(const uint8_t* bytes, size_t size) {
    auto* copy = static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(size) + 1, false));
    if (size > 0) std::memcpy(copy, bytes, size);
    return Buffer_CreateStandard(copy, static_cast<int64_t>(size), true);
}

}  // namespace fuzz
