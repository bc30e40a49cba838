// The old-format 3D builder: vertices of the 36-byte lit format staged vertex by vertex between a begin and an end,
// long primitives split without a seam, and the ready-made shapes (block, cylinder, cone, ellipsoid, wall, floor).
// An ended primitive goes to the batcher, or to the recording hook while one is set.
#pragma once

#include <cstdint>

#include "graphics/batcher.h"

struct TexturePageEntry;

constexpr int32_t kLegacyPrimitiveStaging = 1000;

struct LegacyPrimitiveState {
    int32_t kind;
    int32_t textureSlot;  // -1: none
    const TexturePageEntry* pageEntry;
    float pageWidth, pageHeight;
    int32_t count;
    int32_t capacity;
    Vertex_PosNormalColourUV vertices[kLegacyPrimitiveStaging];
};
extern LegacyPrimitiveState LegacyPrimitive;

// Takes an ended primitive instead of the batcher (a model being recorded); none when null.
using LegacyPrimitiveSink = void (*)(int32_t kind, int32_t count, const Vertex_PosNormalColourUV* vertices);
extern LegacyPrimitiveSink LegacyPrimitive_Recorder;

// A texture argument of game code: -1 for none, a texture slot id, or a page entry's handle. Anything else draws
// untextured.
void LegacyPrimitive_Begin(int32_t kind, double texture);
void LegacyPrimitive_End();

// The vertex writers. Those without a colour take the draw colour with bit 0 cleared; those with one store it with
// the alpha byte and bit 0 set.
void LegacyPrimitive_Vertex(float x, float y, float z);
void LegacyPrimitive_VertexColour(float x, float y, float z, uint32_t colour, float alpha);
void LegacyPrimitive_VertexTexture(float x, float y, float z, float u, float v);
void LegacyPrimitive_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, float alpha);
void LegacyPrimitive_VertexNormal(float x, float y, float z, float nx, float ny, float nz);
void LegacyPrimitive_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour,
                                        float alpha);
void LegacyPrimitive_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void LegacyPrimitive_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u,
                                               float v, uint32_t colour, float alpha);

// Shapes between two corners; every vertex takes the draw colour. Steps are clamped to 3..128.
void Shape3D_Block(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hrepeat,
                   float vrepeat);
void Shape3D_Cylinder(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hrepeat,
                      float vrepeat, bool closed, int32_t steps);
void Shape3D_Cone(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hrepeat,
                  float vrepeat, bool closed, int32_t steps);
void Shape3D_Ellipsoid(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hrepeat,
                       float vrepeat, int32_t steps);
void Shape3D_Wall(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hrepeat,
                  float vrepeat);
void Shape3D_Floor(float x1, float y1, float z1, float x2, float y2, float z2, double texture, float hrepeat,
                   float vrepeat);
