// The vector payload of a vector sprite: styles (shapes made of pre-tessellated meshes, bitmaps), the frame list
// whose objects place shapes by depth, and run-length collision masks. Read with bounds: every count, size and
// index is checked against what is left of the payload and against the lists it names, so a bad payload fails with
// a message and nothing is read past its end. Lengths are kept in twentieths of a pixel, as stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/matrix.h"

enum VectorStyleType : int32_t {
    eVectorStyle_Shape = 1,
    eVectorStyle_Bitmap = 2,
};

enum VectorFillType : int32_t {
    eVectorFill_Solid = 1,
    eVectorFill_Gradient = 2,
    eVectorFill_Bitmap = 3,
};

enum VectorGradientKind : int32_t {
    eVectorGradient_Linear = 0,
    eVectorGradient_Radial = 1,
};

struct VectorGradientEntry {
    int32_t ratio;    // 0..255
    uint32_t colour;  // 0xAARRGGBB
};

struct VectorFill {
    int32_t type = 0;     // a VectorFillType; any other value is an empty fill
    uint32_t colour = 0;  // solid: 0xAARRGGBB
    int32_t gradientKind = 0;
    int32_t id = -1;  // gradient id (-1 before version 8)
    int32_t bitmapKind = 0;
    int32_t bitmapId = 0;      // the id of the bitmap style
    int32_t bitmapStyle = -1;  // index of that bitmap style among the earlier styles, -1 when none
    Matrix4x4 matrix{};        // gradient or bitmap: shape space to fill space
    std::vector<VectorGradientEntry> entries;
    int32_t textureSlot = -1;  // gradient texture, -1 when none
};

// One tessellated mesh. Points are (x, y) pairs; triangles and fringe edges hold point indices, all checked
// against their lists when read.
struct VectorMesh {
    int32_t word9 = 0;
    int32_t fillStyle = -1;  // index among the subshape's fills; negative: no fill
    int32_t lineStyle = -1;  // index among the subshape's line colours; negative: no line
    std::vector<float> fillPoints;
    std::vector<uint16_t> secondList;  // kept, used by no drawing or hit test
    std::vector<uint16_t> fillTriangles;
    std::vector<float> linePoints;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> fillFringeEdges;  // pairs: a fill point and a fringe offset
    std::vector<float> fillFringeOffsets;
    std::vector<uint16_t> lineFringeEdges;  // pairs: a line point and a fringe offset
    std::vector<float> lineFringeOffsets;

    size_t FillPointCount() const { return fillPoints.size() / 2; }
    size_t LinePointCount() const { return linePoints.size() / 2; }
};

struct VectorSubshape {
    std::vector<VectorFill> fills;
    std::vector<uint32_t> lineColours;  // 0xAARRGGBB
    std::vector<VectorMesh> meshes;
};

struct VectorStyle {
    int32_t type = 0;  // a VectorStyleType; any other value is an empty style
    int32_t id = 0;
    int32_t header[4] = {};
    std::vector<VectorSubshape> subshapes;
    // Bitmap styles: the picture (a page entry of the sprite from version 8, else the stored blocks).
    int32_t bitmapKind = 0, bitmapWidth = 0, bitmapHeight = 0;
    int32_t pageEntry = -1;
    std::vector<uint8_t> blocks[3];
    int32_t textureSlot = -1;  // -1 until made
};

struct VectorObject {
    bool drawn = false;
    int32_t style = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0;        // above 0: a clip mask for the objects up to that depth
    int32_t multipliers[4] = {};  // red, green, blue, alpha; 256 leaves a channel unchanged
    int32_t offsets[4] = {};      // red, green, blue, alpha
    float bounds[4] = {};         // left, right, top, bottom, in pixels
    Matrix4x4 matrix{};
};

struct VectorFrame {
    float bounds[4] = {};  // left, right, top, bottom, in pixels
    std::vector<VectorObject> objects;
};

struct VectorPayload {
    uint32_t version = 4;
    std::vector<uint8_t> jpegTables;
    std::vector<VectorStyle> styles;
    int32_t frameValue = 0;
    float bounds[4] = {};  // left, right, top, bottom, in pixels
    std::vector<VectorFrame> frames;
    int32_t maskWidth = 0, maskHeight = 0;
    std::vector<std::vector<uint8_t>> maskRuns;  // the run bytes of each mask
};

// Reads the payload of size bytes; false with error saying what is wrong when it does not hold a whole payload.
bool VectorPayload_Read(const uint8_t* data, size_t size, VectorPayload& out, std::string& error);

// The colour of a gradient at position p (clamped to 0..255), blended byte by byte between the entries around it.
uint32_t Vector_GradientColour(const VectorFill& gradient, int32_t position);

// The style with that id, or none.
const VectorStyle* Vector_FindStyle(const VectorPayload& payload, int32_t id);

// The payload's 3 x 3 matrix {a, b, tx, c, d, ty} as the 4 x 4 row-vector matrix with x' = a x + b y + tx and
// y' = c x + d y + ty.
Matrix4x4 Vector_MatrixFrom3x3(const float values[6]);
