// Recorded geometry: the primitives emitted while a 3D model records for one texture, with strips and fans turned
// into plain lists, uploaded once into static vertex buffers and drawn with one call per list.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/batcher.h"

struct RecordedList {
    std::vector<Vertex_PosNormalColourUV> vertices;
    VertexBufferNode* node = nullptr;  // made at the first draw
};

class RecordedBatch {
public:
    RecordedBatch() = default;
    RecordedBatch(const RecordedBatch&) = delete;
    RecordedBatch& operator=(const RecordedBatch&) = delete;
    ~RecordedBatch();

    // The draw colour the vertices took, bit 0 cleared; a value with bit 0 set is never recoloured.
    uint32_t recordedColour = static_cast<uint32_t>(-2);
    double textureKey = -1;
    TextureObject* texture = nullptr;
    RecordedList triangles, lines, points;

    // Appends a primitive of one of the batcher's types, strips and fans turned into lists.
    void Add(int32_t type, int32_t count, const Vertex_PosNormalColourUV* vertices);
    // Replaces the recorded colour in the vertices that carry it, and drops the buffers.
    void Recolour(uint32_t colour);
    // Draws every list moved by (x, y, z), with texture repeat on.
    void Draw(float x, float y, float z);
    void ReleaseBuffers();
};
