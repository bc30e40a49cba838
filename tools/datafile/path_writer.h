// The paths chunk (PATH): a count, one record offset per slot (0 for an empty slot), and per path a record of its
// name, kind, closed flag, precision, point count and points (x, y, speed as 32-bit floats).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

struct PathPointInfo {
    float x = 0.0f, y = 0.0f, speed = 100.0f;
};

struct PathInfo {
    bool present = true;  // false: an empty slot (offset 0)
    std::string name;
    int32_t kind = 0;  // 1 smooth, else straight
    bool closed = false;
    int32_t precision = 4;
    std::vector<PathPointInfo> points;
};

void WritePaths(DataFileWriter& writer, const std::vector<PathInfo>& paths);

}  // namespace datafile
