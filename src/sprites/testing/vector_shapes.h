// Vector payloads for tests: rectangles of one solid colour as shape styles, objects placing them, and a sprite
// record holding a payload, written with the data-file writer.
#pragma once

#include <cstdint>
#include <vector>

#include "vector_writer.h"

namespace vector_testing {

constexpr float kTwips = 20.0f;

// A shape style of one subshape: a solid rectangle (pixel corners) as two triangles.
inline datafile::VectorStyleInfo Rectangle(int32_t id, float left, float top, float right, float bottom,
                                           uint32_t argb) {
    datafile::VectorMeshInfo mesh;
    mesh.fillPoints = {left * kTwips,  top * kTwips,    right * kTwips, top * kTwips,
                       right * kTwips, bottom * kTwips, left * kTwips,  bottom * kTwips};
    mesh.fillTriangles = {0, 1, 2, 0, 2, 3};
    datafile::VectorFillInfo fill;
    fill.colour = argb;
    datafile::VectorStyleInfo style;
    style.id = id;
    style.subshapes.push_back({{fill}, {}, {mesh}});
    return style;
}

inline datafile::VectorObjectInfo Place(int32_t style, int32_t depth, int32_t clipDepth = 0) {
    datafile::VectorObjectInfo object;
    object.style = style;
    object.depth = depth;
    object.clipDepth = clipDepth;
    return object;
}

// A payload of the styles with one frame holding the objects, bounds 0..right x 0..bottom pixels.
inline datafile::VectorPayloadInfo OneFrame(std::vector<datafile::VectorStyleInfo> styles,
                                            std::vector<datafile::VectorObjectInfo> objects, float right = 64.0f,
                                            float bottom = 48.0f) {
    datafile::VectorPayloadInfo payload;
    payload.styles = std::move(styles);
    payload.bounds = {0.0f, right, 0.0f, bottom};
    payload.frames.push_back({{0.0f, right, 0.0f, bottom}, std::move(objects)});
    return payload;
}

}  // namespace vector_testing
