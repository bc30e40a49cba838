// PNG streams of RGBA images for the texture pages the writer makes, written through libpng: deflated rows without
// filters and no chunk that varies (no time or text), so the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace datafile {

// A PNG stream of an 8-bit RGBA image, width * height * 4 bytes in rows from the top.
std::vector<uint8_t> Png_Encode(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);

}  // namespace datafile
