// The BGND chunk: one record per background slot (or an empty slot) with its name, options and page entry; records
// of version 2 or more also describe a tile set with its tile id table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

struct BackgroundInfo {
    std::string name;
    bool transparent = false, smooth = false, preload = true;
    std::optional<Mark> entry;  // a page entry written by WriteTexturePageEntries; none: 0
    int32_t version = 2;        // the tile-set fields are read from version 2 on, in version-2 data only
    int32_t tileWidth = 0, tileHeight = 0, tileBorderX = 0, tileBorderY = 0, tileColumns = 0;
    int32_t framesPerTile = 0, tileCount = 0;
    uint64_t frameValue = 0;
    std::vector<uint32_t> tileIds;  // tile count x frames per tile entries
};

// Adds BGND. Every record is written in the 64-byte layout followed by its tile id table; an empty slot is written
// as offset 0.
void WriteBackgrounds(DataFileWriter& writer, const std::vector<std::optional<BackgroundInfo>>& backgrounds);

}  // namespace datafile
