// Pictures read from files that installed packages ship (PNG through libpng), and fitted into sprite frames: the
// game's art is cut from such pictures when the data file is built, so no picture is kept with the sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datafile {

// An 8-bit RGBA picture, width * height * 4 bytes in rows from the top.
struct RgbaPicture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// The largest side a picture file may have; a larger one is refused before its pixels are read.
constexpr int32_t kLargestPictureSide = 8192;

// Reads a PNG file of any colour type and depth as 8-bit RGBA. Throws std::runtime_error naming the path and what
// is wrong (a missing or unreadable file, no PNG, a damaged stream, a side larger than kLargestPictureSide).
RgbaPicture Picture_Load(const std::string& path);

// The picture scaled to exactly width x height, each target pixel the alpha-weighted average of what it covers.
RgbaPicture Picture_Stretch(const RgbaPicture& picture, int32_t width, int32_t height);

// The picture scaled to fit inside width x height keeping its proportions (each target pixel the average of the
// source pixels it covers, weighted by their alpha so that transparent pixels leave no fringe), centred across and
// standing on the bottom edge; the rest is transparent.
RgbaPicture Picture_Fit(const RgbaPicture& picture, int32_t width, int32_t height);

// The smallest rectangle holding every pixel with any alpha (the whole picture when it has none).
RgbaPicture Picture_Trim(const RgbaPicture& picture);

}  // namespace datafile
