// The SPRT chunk: one record per sprite slot (or an empty slot) with the sprite's size, box, options, origin, its
// frames as page entries written by WriteTexturePageEntries, and its collision masks packed one bit per pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

struct SpriteInfo {
    std::string name;
    int32_t width = 1, height = 1;
    int32_t bboxLeft = 0, bboxRight = 0, bboxBottom = 0, bboxTop = 0;
    bool transparent = true, smooth = false, preload = true;
    int32_t bboxMode = 0;
    int32_t collisionKind = 1;  // 1 precise, 2 rotated rectangle, other values neither
    int32_t xOrigin = 0, yOrigin = 0;
    float playbackSpeed = 30.0f;  // written in version-2 data only
    int32_t speedType = 0;
    std::vector<Mark> frames;     // one page entry per frame
    // Stored masks, width x height bytes each (non-zero solid), packed when written.
    std::vector<std::vector<uint8_t>> masks;
};

// Adds SPRT. Version-2 data gets the extended layout with the playback speed and the frame count inside the frame
// data; older data the plain layout. An empty slot is written as offset 0.
void WriteSprites(DataFileWriter& writer, bool version2, const std::vector<std::optional<SpriteInfo>>& sprites);

}  // namespace datafile
