// The SPRT chunk: one record per sprite slot (or an empty slot) with the sprite's size, box, options, origin, its
// frames as page entries written by WriteTexturePageEntries, and its collision masks packed one bit per pixel; or
// a skeleton or a vector payload in place of frames and masks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data_file_writer.h"
#include "vector_writer.h"

namespace datafile {

// One page image of a skeleton record: an encoded image (PNG) with the page size it gives.
struct SkeletonTexture {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> image;
};

// The payload of a skeleton sprite: its skeleton and atlas texts (stored scrambled) and its page images. Version 0
// and 1 records hold exactly one image; version 2 records any number.
struct SkeletonRecord {
    uint32_t version = 2;
    std::string skeleton;
    std::string atlas;
    std::vector<SkeletonTexture> textures;
};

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
    // Set for a skeleton sprite (kind 2): it has no frames or masks of its own.
    std::optional<SkeletonRecord> skeleton;
    // Set for a vector sprite (kind 1): frames name the page entries of its bitmap styles (payload version 8 and
    // later); masks are not written.
    std::optional<VectorPayloadInfo> vector;
};

// Adds SPRT. Version-2 data gets the extended layout with the playback speed and the frame count inside the frame
// data; older data the plain layout. An empty slot is written as offset 0.
void WriteSprites(DataFileWriter& writer, bool version2, const std::vector<std::optional<SpriteInfo>>& sprites);

}  // namespace datafile
