// Script vertex buffers: filled element by element in a user vertex format, drawn with any primitive type through
// the batcher, or frozen into a static GPU buffer drawn with one call. Handles index one table of buffers.
#pragma once

#include <cstdint>
#include <vector>

struct TextureObject;
struct VertexBufferNode;
struct VertexFormat;

constexpr int32_t kVertexBufferDefaultSize = 32768;
constexpr int32_t kVertexBufferMinimumSize = 256;
// The largest first size a script may ask for: a buffer grows as vertices are written, so a larger request is a
// mistake (a negative size read as unsigned) rather than a need.
constexpr uint32_t kVertexBufferMaxSize = uint32_t{1} << 26;
// The largest a buffer grows to as vertices are written: its sizes are counted in 32 bits.
constexpr int32_t kVertexBufferLargestSize = INT32_MAX;

struct VertexBuffer {
    std::vector<uint8_t> data;  // capacity bytes; empty once frozen
    int32_t capacity = 0;
    int32_t usedBytes = 0;         // completed vertices (checked writes) or bytes written (unchecked writes)
    int32_t elementsWritten = 0;   // of the current vertex, unchecked writes
    int32_t elementsPerVertex = 0;
    uint32_t writtenMask = 0;      // elements of the current vertex, checked writes
    int32_t vertexCount = 0;
    bool frozen = false;
    int32_t buildingFormatId = -1;
    int32_t contentsFormatId = -1;
    VertexFormat* buildingFormat = nullptr;
    VertexBufferNode* staticBuffer = nullptr;
};

// A new buffer of the size (not below 256 when minimum is set) in the first empty slot; its handle.
int32_t VertexBuffer_Create(int32_t size, bool minimum);
// The buffer of a handle, or null (outside the table or an empty slot).
VertexBuffer* VertexBuffer_Get(int32_t handle);
// Empties the slot and retires the buffer (core/resource_hold.h), whose data and static GPU buffer go with it;
// false for a handle naming no buffer.
bool VertexBuffer_Delete(int32_t handle);
// Starts filling with a format (contents discarded, capacity kept). False when the buffer is frozen.
bool VertexBuffer_Begin(VertexBuffer& buffer, VertexFormat& format);
// Room for one more vertex of the building format (grows by half the capacity plus one stride, up to the largest
// size). False, the buffer unchanged, when the bytes would take it past the largest size.
bool VertexBuffer_Reserve(VertexBuffer& buffer, int32_t bytes);
// Vertices per piece of a buffer too large for one batch: as many as a batch holds, in whole primitives of the
// type.
int32_t VertexBuffer_PieceVertices(int32_t stride, int32_t primitiveType);
// Draws the ended buffer (the caller checked it) with a primitive type and a texture (or none).
void VertexBuffer_Submit(VertexBuffer& buffer, int32_t primitiveType, TextureObject* texture);
// Gives the ended buffer a static GPU buffer and frees its data; false (buffer unchanged) when none can be made.
bool VertexBuffer_Freeze(VertexBuffer& buffer);
// Graphics shut-down: the static buffers of frozen buffers are released (those buffers are not drawn again).
void VertexBuffer_ReleaseFrozen();
// Retires every buffer (end of a run).
void VertexBuffer_FreeAll();
