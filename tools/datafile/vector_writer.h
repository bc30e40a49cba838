// The vector payload of a vector sprite, as the sprite record of SPRT and sprite files of vector shapes hold it:
// styles (shapes of pre-tessellated meshes, bitmaps), frames whose objects place styles by depth, and run-length
// collision masks. Lengths are in twentieths of a pixel; colours are 0xAARRGGBB.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace datafile {

// Row-major a, b, tx, c, d, ty and a third row that is not read: x' = a x + b y + tx, y' = c x + d y + ty.
using VectorMatrix = std::array<float, 9>;
inline constexpr VectorMatrix kVectorIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

struct VectorFillInfo {
    int32_t type = 1;  // 1 solid, 2 gradient, 3 bitmap; other values are empty fills
    uint32_t colour = 0xFF000000u;
    int32_t gradientKind = 0;  // 0 linear, 1 radial
    int32_t id = -1;           // written from version 8
    VectorMatrix matrix = kVectorIdentity;
    std::vector<std::pair<int32_t, uint32_t>> entries;  // gradient: ratio, colour
    int32_t bitmapKind = 0, bitmapId = 0;
};

// Points are x, y pairs; triangles are triples and fringe edges pairs of indices.
struct VectorMeshInfo {
    int32_t word9 = 0;
    int32_t fillStyle = 0, lineStyle = -1;
    std::vector<float> fillPoints;
    std::vector<uint16_t> secondList;  // pairs
    std::vector<uint16_t> fillTriangles;
    std::vector<float> linePoints;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> fillFringeEdges;  // written from version 5
    std::vector<float> fillFringeOffsets;
    std::vector<uint16_t> lineFringeEdges;  // written from version 6
    std::vector<float> lineFringeOffsets;
};

struct VectorSubshapeInfo {
    std::vector<VectorFillInfo> fills;
    std::vector<uint32_t> lineColours;
    std::vector<VectorMeshInfo> meshes;
};

struct VectorStyleInfo {
    int32_t type = 1;  // 1 shape, 2 bitmap; other values are empty styles
    int32_t id = 0;
    std::array<int32_t, 4> header{};
    std::vector<VectorSubshapeInfo> subshapes;
    // Bitmaps: from version 8 a page entry of the sprite, before it three data blocks.
    int32_t bitmapKind = 0, bitmapWidth = 0, bitmapHeight = 0, pageEntry = 0;
    std::array<std::vector<uint8_t>, 3> blocks;
};

struct VectorObjectInfo {
    bool drawn = true;
    int32_t style = 0, depth = 1, clipDepth = 0;
    std::array<int32_t, 4> multipliers{256, 256, 256, 256};  // red, green, blue, alpha
    std::array<int32_t, 4> offsets{};                        // red, green, blue, alpha
    std::array<float, 4> bounds{};                           // left, right, top, bottom
    VectorMatrix matrix = kVectorIdentity;
};

struct VectorFrameInfo {
    std::array<float, 4> bounds{};  // left, right, top, bottom
    std::vector<VectorObjectInfo> objects;
};

struct VectorPayloadInfo {
    uint32_t version = 8;
    bool versionInHead = true;  // false: the short head, whose version is 4
    std::vector<uint8_t> jpegTables;
    std::vector<VectorStyleInfo> styles;
    int32_t frameValue = 0;
    std::array<float, 4> bounds{};  // left, right, top, bottom, in pixels
    std::vector<VectorFrameInfo> frames;
    int32_t maskWidth = 0, maskHeight = 0;
    std::vector<std::vector<uint8_t>> maskRuns;
};

std::vector<uint8_t> WriteVectorPayload(const VectorPayloadInfo& info);

}  // namespace datafile
