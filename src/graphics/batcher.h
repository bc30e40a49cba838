// The vertex batcher: drawing code asks for room for n vertices of a primitive type, texture and vertex format and
// writes them in place; requests with the same type, texture and format and no render-state change between them
// accumulate in one staging buffer, which a flush copies into a dynamic vertex buffer of a ring and draws at once.
// Also the five matrix slots and the clear of the render targets.
#pragma once

#include <cstdint>

#include "graphics/matrix.h"
#include "graphics/render_state.h"

struct TextureObject;

// Primitive types.
enum PrimitiveType : int32_t {
    kPrimPointList = 1,
    kPrimLineList = 2,
    kPrimLineStrip = 3,
    kPrimTriangleList = 4,
    kPrimTriangleStrip = 5,
    kPrimTriangleFan = 6,
};

// Built-in vertex formats: the id is the stride.
enum BuiltinVertexFormat : int32_t {
    kFormatPosColour = 16,
    kFormatUVColourPos = 24,
    kFormatPosNormalColourUV = 36,
};

struct Vertex_PosColour {
    float x, y, z;
    uint32_t colour;
};
struct Vertex_UVColourPos {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
struct Vertex_PosNormalColourUV {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// Matrix slots.
enum MatrixSlot : int32_t {
    kMatrixView = 0,
    kMatrixProjection = 1,
    kMatrixWorld = 2,
    kMatrixWorldView = 3,
    kMatrixWorldViewProjection = 4,
};

struct VertexBufferNode {
    VertexBufferNode* next;
    uint32_t flags;  // bit 1: dynamic
    uint32_t buffer;
    int32_t format;
    int32_t stride;
    uint32_t capacity;  // bytes
    uint32_t offset;    // write offset in bytes
    uint64_t frameStamp;
};

struct BatchState {
    uint8_t* staging;
    uint32_t stagingBytes;  // always a power of two
    int32_t capacityVertices;
    int32_t type;  // -1: no batch
    TextureObject* texture;
    int32_t format;
    int32_t stride;
    int32_t count;
    bool stripFlag;
    VertexBufferNode* firstNode;
    VertexBufferNode* currentNode;
    int32_t nodeCount;
    uint64_t frameNumber;
};

// Counters read by the debug overlay.
struct BatchCounters {
    int32_t allocations;
    int32_t draws;
    int32_t textureBinds;
    int32_t clears;
    int32_t verticesThisFrame;
    int32_t largestFrameVertices;
    int32_t largestBatch;
    int32_t nodesSearched;
};

extern BatchState batch;
extern BatchCounters batchCounters;

void* GR_Batch_AllocSlow(int32_t type, TextureObject* texture, int32_t format, int32_t count);

// Room for count vertices in the staging buffer (count x stride bytes).
inline void* GR_Batch_Alloc(int32_t type, TextureObject* texture, int32_t format, int32_t count) {
    if (texture == batch.texture && type == batch.type && format == batch.format && !renderStates.anyDirty &&
        !batch.stripFlag && batch.count + count <= batch.capacityVertices) {
        void* room = batch.staging + static_cast<uint32_t>(batch.count * batch.stride);
        batch.count += count;
        ++batchCounters.allocations;
        return room;
    }
    return GR_Batch_AllocSlow(type, texture, format, count);
}

void GR_Batch_Flush();
void GR_Batch_Uncount(int32_t n);
void GR_Batch_EndFrame();
void GR_Batch_ForgetTexture(TextureObject* texture);
constexpr int32_t GR_Batch_MaxVertices() { return 0x4000; }
constexpr int32_t GR_Batch_MaxBytes() { return 0x90000; }
void GR_Batch_ReleaseBuffers();
void GR_Batch_Finalise();
void GR_Batch_Reset();

constexpr bool GR_Format_HasPositionColour(uint32_t attributeMask) { return (attributeMask & 6) == 6; }
constexpr bool GR_Prim_CanDrawDirect(int32_t type) { return type != kPrimTriangleFan; }
constexpr bool GR_VertexBuffers_Supported() { return true; }
constexpr int32_t GR_GetFogMode() { return 1; }

// Stride of a vertex format id; an unknown user format reports itself and counts as stride 1.
int32_t GR_Format_Stride(int32_t format);

bool GR_VertexBuffer_Create(VertexBufferNode* node, int32_t format, int32_t vertexCount, uint32_t flags);
void GR_VertexBuffer_Update(VertexBufferNode* node, const void* data, uint32_t length);
void GR_D3D_DrawBuffer(int32_t type, int32_t vertexCount, uint32_t byteOffset, int32_t format, TextureObject* texture,
                       VertexBufferNode* node);
void GR_D3D_Draw(int32_t type, int32_t vertexCount, uint32_t byteOffset, int32_t format, uint32_t buffer);
// flags: bit 0 colour, bit 1 depth and stencil.
void GR_D3D_ClearTarget(uint32_t colour, float depth, uint32_t stencil, uint32_t flags);
bool GR_D3D_CreateBuiltinShaders();

void GR_GetMatrix(int32_t slot, Matrix4x4& out);
void GR_SetMatrix(int32_t slot, const Matrix4x4& matrix);
void GR_SetMatrices(const Matrix4x4* world, const Matrix4x4* view, const Matrix4x4* projection);
