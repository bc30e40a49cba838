// For tests of image readers: a PNG of a few bytes whose header claims sides far larger than the pixels it holds.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "core/memory_manager.h"
#include "graphics/image_decode.h"

// The project's own PNG of 64 x 16 clear pixels, its header then made to claim width x height (the header's
// checksum made good again, so that the claim is read).
inline std::vector<uint8_t> PngClaimingSides(uint32_t width, uint32_t height) {
    const std::vector<uint8_t> pixels(64 * 16 * 4, 0);
    uint32_t size = 0;
    uint8_t* encoded = PNG_EncodeToMemory(pixels.data(), 64, 16, size);
    std::vector<uint8_t> png(encoded, encoded + size);
    MemoryManager::Free(encoded);
    // After the 8-byte signature: the header's length, "IHDR", width and height (big-endian), then five bytes and
    // the checksum of the type and data.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    const auto crc = static_cast<uint32_t>(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}
