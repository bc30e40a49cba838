// Places images on texture pages of one fixed size: shelves filled left to right, the tallest images first, each
// image with a gap around it so that filtering never samples a neighbour. The same sizes always give the same
// places.
#pragma once

#include <cstdint>
#include <vector>

namespace datafile {

struct PackSize {
    int32_t width = 0, height = 0;
};

struct PackPlace {
    int32_t page = 0;
    int32_t x = 0, y = 0;
};

struct PackResult {
    std::vector<PackPlace> places;  // one per size, in the order given
    int32_t pageCount = 0;
};

// Throws std::invalid_argument for an image that does not fit a page with its gap.
PackResult Texture_Pack(const std::vector<PackSize>& sizes, int32_t pageSize, int32_t gap);

// Copies an RGBA image into a page of pageSize x pageSize RGBA pixels at place (x, y).
void Texture_Blit(std::vector<uint8_t>& page, int32_t pageSize, const std::vector<uint8_t>& image, PackSize size,
                  int32_t x, int32_t y);

}  // namespace datafile
