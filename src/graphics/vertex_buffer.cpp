/*
 * Keeps the table of script vertex buffers and carries each from filling to drawing.
 * VertexBuffer_Begin resets the counters for a new fill, VertexBuffer_Reserve makes room before
 * bytes are written, and VertexBuffer_Submit draws by the format in contentsFormatId, which has to
 * be set once filling ends. Unfrozen contents are copied into the batcher at each submit, in
 * pieces when too large; VertexBuffer_Freeze moves them to a static GPU buffer instead and drops
 * the CPU copy. Deleted buffers leave the table at once, but their memory goes through
 * Resource_Retire.
 */
#include "graphics/vertex_buffer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/resource_hold.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/gl/gl_shaders.h"
#include "graphics/texture_slots.h"
#include "graphics/vertex_format.h"

namespace {

// The index is the script's handle and a null entry is a free slot. Entries are pointers, so a
// VertexBuffer stays at its address when the table grows.
std::vector<std::unique_ptr<VertexBuffer>> buffers;

// Whole primitives per piece: one vertex for points, two for lines, three for triangles.
int32_t PrimitiveVertices(int32_t type) {
    switch (type) {
        case kPrimLineList: return 2;
        case kPrimTriangleList: return 3;
        default: return 1;
    }
}

void CopyIntoBatch(const uint8_t* source, int32_t type, TextureObject* texture, int32_t format, int32_t count,
                   int32_t stride) {
    // The batcher sizes the room from the format and count, so stride must be that format's stride
    // or the copy would not match it.
    void* room = GR_Batch_Alloc(type, texture, format, count);
    std::memcpy(room, source, static_cast<size_t>(count) * static_cast<size_t>(stride));
}

void ReleaseStatic(VertexBuffer& buffer) {
    if (buffer.staticBuffer == nullptr) return;
    gl::VertexBuffer_Release(buffer.staticBuffer->buffer);
    delete buffer.staticBuffer;
    // Nulling the pointer lets this run again for the same buffer, as when graphics shut down
    // first and the buffer is retired later.
    buffer.staticBuffer = nullptr;
}

// Empties the buffer's slot and retires it: the static buffer and the data go when no call holds it.
void Retire(std::unique_ptr<VertexBuffer>& slot) {
    // release() nulls the slot before the retirement, so the handle stops resolving immediately
    // and the next create may reuse it.
    Resource_Retire(slot.release(), [](void* retired) {
        auto* buffer = static_cast<VertexBuffer*>(retired);
        ReleaseStatic(*buffer);
        delete buffer;
    });
}

}  // namespace

int32_t VertexBuffer_Create(int32_t size, bool minimum) {
    if (minimum) size = std::max(size, kVertexBufferMinimumSize);
    auto buffer = std::make_unique<VertexBuffer>();
    buffer->capacity = std::max(size, 0);
    buffer->data.assign(static_cast<size_t>(buffer->capacity), 0);
    auto empty = std::find(buffers.begin(), buffers.end(), nullptr);
    // The index is taken before the resize, which invalidates the iterator. With 32 full slots it
    // is 32, the first of the new ones once the table has 64.
    size_t slot = static_cast<size_t>(empty - buffers.begin());
    if (empty == buffers.end()) buffers.resize(buffers.empty() ? 32 : buffers.size() * 2);
    buffers[slot] = std::move(buffer);
    return static_cast<int32_t>(slot);
}

VertexBuffer* VertexBuffer_Get(int32_t handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= buffers.size()) return nullptr;
    return buffers[static_cast<size_t>(handle)].get();
}

bool VertexBuffer_Delete(int32_t handle) {
    VertexBuffer* buffer = VertexBuffer_Get(handle);
    if (buffer == nullptr) return false;
    Retire(buffers[static_cast<size_t>(handle)]);
    return true;
}

bool VertexBuffer_Begin(VertexBuffer& buffer, VertexFormat& format) {
    if (buffer.frozen) return false;
    buffer.writtenMask = 0;
    buffer.usedBytes = 0;
    buffer.vertexCount = 0;
    buffer.elementsWritten = 0;
    buffer.buildingFormatId = format.id;
    buffer.elementsPerVertex = static_cast<int32_t>(format.elements.size());
    buffer.buildingFormat = &format;
    return true;
}

bool VertexBuffer_Reserve(VertexBuffer& buffer, int32_t bytes) {
    // Counted in 64 bits: near the largest size a 32-bit sum would wrap.
    const int64_t needed = int64_t{buffer.usedBytes} + bytes;
    if (needed > kVertexBufferLargestSize) return false;
    if (buffer.capacity >= needed) return true;
    // usedBytes never exceeds capacity, so this covers what is needed: capacity 32768 with 32760
    // used and 12 more gives 32768 + 16384 + 12 = 49164. The resize may move the data, so callers
    // take pointers into it only afterwards.
    const int64_t grown = int64_t{buffer.capacity} + buffer.capacity / 2 + bytes;
    buffer.capacity = static_cast<int32_t>(std::min<int64_t>(grown, kVertexBufferLargestSize));
    buffer.data.resize(static_cast<size_t>(buffer.capacity), 0);
    return true;
}

int32_t VertexBuffer_PieceVertices(int32_t stride, int32_t type) {
    const int32_t whole = PrimitiveVertices(type);
    // Rounded down so that no primitive is split between pieces: if 50 vertices fit, a triangle
    // list gets 50 / 3 * 3 = 48.
    return std::min(GR_Batch_MaxBytes() / stride, GR_Batch_MaxVertices()) / whole * whole;
}

void VertexBuffer_Submit(VertexBuffer& buffer, int32_t type, TextureObject* texture) {
    const int32_t format = buffer.contentsFormatId;
    if (buffer.frozen) {
        // Null after VertexBuffer_ReleaseFrozen, while frozen stays set and the data is gone, so
        // nothing can be drawn.
        if (buffer.staticBuffer != nullptr) {
            GR_D3D_DrawBuffer(type, buffer.vertexCount, 0, format, texture, buffer.staticBuffer);
        }
        return;
    }
    const VertexFormat* layout = VertexFormat_Find(format);
    if (layout == nullptr || layout->stride <= 0 || buffer.vertexCount <= 0) return;
    const int32_t stride = layout->stride;
    const uint8_t* source = buffer.data.data();
    if (static_cast<int64_t>(stride) * buffer.vertexCount < GR_Batch_MaxBytes() &&
        buffer.vertexCount < GR_Batch_MaxVertices()) {
        CopyIntoBatch(source, type, texture, format, buffer.vertexCount, stride);
        return;
    }
    // Too large for one batch: pieces of whole primitives; a strip or fan cannot be cut and is not drawn.
    if (type == kPrimLineStrip || type == kPrimTriangleStrip || type == kPrimTriangleFan) return;
    const int32_t piece = VertexBuffer_PieceVertices(stride, type);
    // The last piece takes what is left: 108 vertices in pieces of 48 go as 48, 48 and 12.
    for (int32_t first = 0; first < buffer.vertexCount; first += piece) {
        const int32_t count = std::min(piece, buffer.vertexCount - first);
        CopyIntoBatch(source + static_cast<size_t>(first) * static_cast<size_t>(stride), type, texture, format, count,
                      stride);
    }
}

bool VertexBuffer_Freeze(VertexBuffer& buffer) {
    if (!GR_DeviceExists() || VertexFormat_Find(buffer.contentsFormatId) == nullptr || buffer.vertexCount <= 0) return false;
    auto* node = new VertexBufferNode{};
    if (!GR_VertexBuffer_Create(node, buffer.contentsFormatId, buffer.vertexCount, 0) || node->buffer == 0) {
        if (node->buffer != 0) gl::VertexBuffer_Release(node->buffer);
        delete node;
        return false;
    }
    // The upload must come before the data is cleared. capacity is not reset below, so it still
    // reports the size from before the freeze.
    GR_VertexBuffer_Update(node, buffer.data.data(), static_cast<uint32_t>(buffer.usedBytes));
    buffer.staticBuffer = node;
    buffer.data.clear();
    buffer.data.shrink_to_fit();
    buffer.frozen = true;
    return true;
}

void VertexBuffer_ReleaseFrozen() {
    for (auto& buffer : buffers) {
        if (buffer != nullptr) ReleaseStatic(*buffer);
    }
}

void VertexBuffer_FreeAll() {
    for (auto& buffer : buffers) Retire(buffer);
    buffers.clear();
}
