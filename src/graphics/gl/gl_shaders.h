// The four built-in shader pairs with their three vertex layouts, and the draw call that uses them.
#pragma once

#include <cstdint>

namespace gl {

enum class BuiltinProgram : int { Colour = 0, Textured2D = 1, Unlit3D = 2, Lit3D = 3, Plain2D = 4, Copy2D = 5 };

// Compiles the programs and makes the layouts; false (with the compile log on the debug console) on failure.
bool Shaders_Create();
void Shaders_Release();
bool Shaders_Ready();

// Draws count vertices starting at byteOffset of a vertex buffer laid out as the built-in format of that stride
// (16, 24 or 36), with the given primitive type (1 point list .. 5 triangle strip).
void Shaders_Draw(BuiltinProgram program, int32_t stride, uint32_t buffer, int32_t primitiveType, uint32_t byteOffset,
                  int32_t count);
// The device's primitive for a primitive type (1 point list .. 5 triangle strip).
uint32_t Topology(int32_t primitiveType);
// Hands the drawing queued so far to the device, which starts on it while the caller builds the next batch.
void Shaders_Submit();

// Where a vertex of a user format keeps what the built-in shaders read, by attribute location (0 position, 1 colour,
// 2 texture coordinates, 3 normal): the component count (0 when absent, then the attribute reads as (0, 0, 0, 1)),
// whether the components are bytes scaled to 0..1, and the byte offset in the vertex.
struct VertexAttribute {
    int32_t components;
    bool bytes;
    uint32_t offset;
};
struct VertexLayout {
    int32_t stride;
    VertexAttribute attributes[4];
};
// The same draw for vertices laid out as described.
void Shaders_DrawLayout(BuiltinProgram program, const VertexLayout& layout, uint32_t buffer, int32_t primitiveType,
                        uint32_t byteOffset, int32_t count);

// Vertex buffers of the batcher's ring and of static geometry.
uint32_t VertexBuffer_Create(uint32_t bytes, bool dynamic);
// Maps bytes at an offset for writing: offset 0 starts the buffer afresh, any other offset appends without waiting
// for draws still reading the buffer. None when the map fails.
void* VertexBuffer_Map(uint32_t buffer, uint32_t offset, uint32_t bytes);
void VertexBuffer_Unmap(uint32_t buffer);
// Copies bytes to the start of a static buffer.
void VertexBuffer_Update(uint32_t buffer, const void* data, uint32_t bytes);
void VertexBuffer_Release(uint32_t buffer);
// How many vertex buffers were released so far: a vertex array pointed before a release may name a buffer gone,
// whose number a new buffer can take.
uint32_t VertexBuffer_Releases();

}  // namespace gl
