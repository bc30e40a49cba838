/*
 * Packs images onto square pages in shelves, left to right and then downwards, and copies pixels
 * to the places found. Texture_Pack works on sizes alone, so a caller packs first and then uses
 * Texture_Blit for the images.
 */
#include "texture_packer.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <string>

namespace datafile {

PackResult Texture_Pack(const std::vector<PackSize>& sizes, int32_t pageSize, int32_t gap) {
    PackResult result;
    result.places.resize(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, then widest, then in the order given: a full order, so the result never depends on the sort.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        if (sizes[a].width != sizes[b].width) return sizes[a].width > sizes[b].width;
        return a < b;
    });
    int32_t page = -1, x = 0, y = 0, shelfHeight = 0;
    for (size_t i : order) {
        // The gap is kept on both sides of an image, so neighbours are two gaps apart.
        const int32_t w = sizes[i].width + 2 * gap, h = sizes[i].height + 2 * gap;
        if (sizes[i].width <= 0 || sizes[i].height <= 0 || w > pageSize || h > pageSize) {
            throw std::invalid_argument("an image of " + std::to_string(sizes[i].width) + " x " +
                                        std::to_string(sizes[i].height) + " does not fit a texture page of " +
                                        std::to_string(pageSize));
        }
        if (page >= 0 && x + w > pageSize) {  // the next shelf
            // With a page of 64 and a gap of 1, two 30 x 30 images fill a shelf (32 + 32) and a
            // third starts the next at y = 32.
            y += shelfHeight;
            x = shelfHeight = 0;
        }
        // Must follow the shelf step, which may have moved y too far down for this image.
        if (page < 0 || y + h > pageSize) {  // the next page
            ++page;
            x = y = shelfHeight = 0;
        }
        // Stored under the input index, so places match sizes despite the sorting.
        result.places[i] = {page, x + gap, y + gap};
        x += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    result.pageCount = page + 1;
    return result;
}

void Texture_Blit(std::vector<uint8_t>& page, int32_t pageSize, const std::vector<uint8_t>& image, PackSize size,
                  int32_t x, int32_t y) {
    const size_t row = static_cast<size_t>(size.width) * 4;
    for (int32_t line = 0; line < size.height; ++line) {
        // Nothing is checked here: the rectangle must lie within the page, and the image must hold
        // width * height * 4 bytes.
        std::memcpy(&page[(static_cast<size_t>(y + line) * pageSize + x) * 4], &image[row * line], row);
    }
}

}  // namespace datafile
