// Pixel transfer between a buffer and a surface: 32-bit pixels, rows from the top.
#include <algorithm>
#include <cstring>

#include "core/ibuffer.h"
#include "core/memory_manager.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "graphics/texture_slots.h"

namespace {

// The texture of a surface and its size; null when the surface does not exist.
TextureObject* SurfaceTexture(int32_t surface, int64_t* width, int64_t* height) {
    if (!Surface_Exists(surface)) return nullptr;
    *width = Surface_GetWidth(surface);
    *height = Surface_GetHeight(surface);
    return GR_Texture_GetObject(Surface_GetTexture(surface));
}

}  // namespace

void IBuffer::GetSurface(int32_t surface, int32_t, int64_t offset, int64_t modulo) {
    int64_t width = 0;
    int64_t height = 0;
    TextureObject* texture = SurfaceTexture(surface, &width, &height);
    if (texture == nullptr || width < 1 || height < 1 || offset < 0 || size < offset + width * height * 4) return;
    // Rows are modulo bytes further apart than they are long: every row must lie inside the block.
    const int64_t rowBytes = width * 4;
    const int64_t rowStep = rowBytes + modulo;
    const int64_t lastRow = offset + (height - 1) * rowStep;
    if (lastRow < 0 || lastRow + rowBytes > size) return;
    uint8_t* pixels = GR_ReadTexture(texture, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (pixels == nullptr) return;
    for (int64_t row = 0; row < height; ++row) {
        std::memcpy(data + offset + row * rowStep, pixels + row * rowBytes, static_cast<size_t>(rowBytes));
    }
    NoteWritten(std::max(offset, lastRow) + rowBytes);
    MemoryManager::Free(pixels);
}

void IBuffer::SetSurface(int32_t surface, int64_t offset, int64_t) {
    int64_t width = 0;
    int64_t height = 0;
    TextureObject* texture = SurfaceTexture(surface, &width, &height);
    if (texture == nullptr || width < 1 || height < 1 || offset < 0 || size < offset + width * height * 4) return;
    GR_WriteTexture(data + offset, texture, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
}
