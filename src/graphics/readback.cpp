/*
 * Moves pixel rectangles between textures and memory, and draws part of one texture at pixel
 * scale. Reads and writes share one path: flush the batcher, clip the rectangle to the texture,
 * make sure the texture is on the device, then transfer only the clipped part while stepping
 * through memory at the full rectangle's row pitch. The surface, back buffer and single-pixel
 * readers all end in GR_ReadTexture, whose block passes to the caller.
 */
#include "graphics/readback.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/screen_frame.h"
#include "graphics/surface.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"

namespace {

// The part of a rectangle inside a texture: skipped columns and rows for a negative corner, the copied size
// limited by the texture.
struct Clip {
    int32_t x, y, skipColumns, skipRows, width, height;
};

bool ClipToTexture(const TextureObject* texture, int32_t x, int32_t y, int32_t width, int32_t height, Clip& clip) {
    clip = {x, y, 0, 0, width, height};
    // Clips the copy in place, so the original x and y remain for the subtraction below. With x =
    // -10 and width 30 on a texture 100 wide, clip.x becomes 0, clip.width 20 and skipColumns 10.
    if (!GR_ClipToSize(texture->width, texture->height, clip.x, clip.y, clip.width, clip.height)) return false;
    // What lies on the texture is narrower than the rectangle, so the skipped part is too.
    clip.skipColumns = static_cast<int32_t>(int64_t{clip.x} - x);
    clip.skipRows = static_cast<int32_t>(int64_t{clip.y} - y);
    return true;
}

// A rectangle the readers hand out whole as a block: no side larger than the largest texture (no image could be
// made of more), which keeps the block's size and row pitch within 32 bits.
bool BlockFits(int32_t width, int32_t height) { return width > 0 && height > 0 && GR_Texture_Fits(width, height); }

}  // namespace

bool GR_ClipToSize(int32_t sizeWidth, int32_t sizeHeight, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + width, sizeWidth);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, sizeHeight);
    // An empty or negative size also ends up here, since its right or bottom edge does not pass
    // the left or top one. The references are written only after this test.
    if (right <= left || bottom <= top) return false;
    x = static_cast<int32_t>(left);
    y = static_cast<int32_t>(top);
    width = static_cast<int32_t>(right - left);
    height = static_cast<int32_t>(bottom - top);
    return true;
}

uint8_t* GR_ReadTexture(TextureObject* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Draws still queued in the batcher may target this texture, so they have to go out before its
    // pixels are read.
    GR_Batch_Flush();
    Clip clip;
    if (texture == nullptr || !BlockFits(width, height) || !ClipToTexture(texture, x, y, width, height, clip)) {
        return nullptr;
    }
    GR_Texture_EnsureUploaded(texture, true, -1);
    if (texture->device == nullptr) return nullptr;
    // The frame's pixels may be in the back buffer or in a texture, so the source is asked for at
    // each read and selects the gl call below.
    const ScreenPixels from = texture == GR_Texture_GetScreenTarget() ? GR_Screen_PixelsForRead()
                                                                      : GR_Screen_SurfacePixelsForRead(texture);
    const uint32_t bytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    // Zeroed because the transfer fills only the clipped part; the rest of the block keeps these
    // zeros.
    auto* block = static_cast<uint8_t*>(MemAlloc(bytes, true));
    // The first pixel that lies on the texture: with width 30, 2 skipped rows and 10 skipped
    // columns it is (2 * 30 + 10) * 4 = 280 bytes in. The pitch stays width * 4, so each clipped
    // row lands in its own row of the block.
    uint8_t* start = block + (static_cast<size_t>(clip.skipRows) * width + clip.skipColumns) * 4;
    const bool read =
        from == ScreenPixels::kBackBuffer
            ? gl::Targets_ReadBackBuffer(clip.x, clip.y, clip.width, clip.height, start, width * 4)
            : gl::Texture_Read(*texture->device, clip.x, clip.y, clip.width, clip.height, start, width * 4);
    if (!read) {
        GR_ReportDeviceFailure("GR_D3D_Context->Map");
        MemoryManager::Free(block);
        return nullptr;
    }
    return block;
}

uint8_t* GR_ReadTextureRect(TextureObject* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    return GR_ReadTexture(texture, x, y, width, height);
}

uint8_t* GR_ReadBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height) {
    GR_Batch_Flush();
    return GR_ReadTexture(GR_Texture_GetScreenTarget(), x, y, width, height);
}

uint8_t* Surface_GrabBitmap(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!GR_DeviceExists() || !BlockFits(width, height)) return nullptr;
    GR_Batch_Flush();
    const SurfaceRecord* record = Surface_Find(id);
    TextureObject* texture = record != nullptr ? GR_Texture_GetObject(record->textureId) : nullptr;
    if (texture == nullptr) return nullptr;
    // The sums are widened, as a large x plus width could overflow 32 bits and pass for inside.
    if (x >= 0 && y >= 0 && int64_t{x} + width <= texture->width && int64_t{y} + height <= texture->height) {
        return GR_ReadTextureRect(texture, x, y, width, height);
    }
    debugOutputConsole.Output("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x,
                              y, width, height);
    uint8_t* block = GR_ReadTexture(texture, x, y, width, height);
    if (block != nullptr) return block;
    // Reached when the rectangle misses the surface altogether or the read fails. The caller still
    // gets a block of the full size, whereas the inside path above hands on a null. BlockFits has
    // already kept the product within 32 bits.
    return static_cast<uint8_t*>(
        MemoryManager::AllocRaw(static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4, true));
}

uint32_t GR_GetPixel(int32_t x, int32_t y) {
    // Every call flushes the batch and makes a device read for one pixel, so loops over an area do
    // better with one GR_ReadBackBuffer. A result of 0 may also be a real pixel of that value.
    uint8_t* block = GR_ReadBackBuffer(x, y, 1, 1);
    if (block == nullptr) return 0;
    uint32_t pixel;
    std::memcpy(&pixel, block, 4);
    MemoryManager::Free(block);
    return pixel;
}

void GR_WriteTexture(const uint8_t* pixels, TextureObject* texture, int32_t x, int32_t y, int32_t width,
                     int32_t height) {
    // Queued draws that sample the old contents must be issued before those are overwritten.
    GR_Batch_Flush();
    Clip clip;
    if (texture == nullptr || !ClipToTexture(texture, x, y, width, height, clip)) return;
    GR_Texture_EnsureUploaded(texture, true, -1);
    if (texture->device == nullptr) return;
    // pixels describes the whole unclipped rectangle, so the rows and columns off the texture are
    // stepped over in the source.
    const uint8_t* start = pixels + (static_cast<size_t>(clip.skipRows) * width + clip.skipColumns) * 4;
    gl::Texture_UpdateRegion(*texture->device, clip.x, clip.y, clip.width, clip.height, start, width * 4);
}

void Surface_CopyPart(TextureObject* destination, float x, float y, TextureObject* source, float sourceX,
                      float sourceY, float width, float height) {
    if (destination == nullptr || source == nullptr) return;
    GR_Batch_Flush();
    Matrix4x4 saved[5];
    for (int32_t i = 0; i < 5; ++i) GR_GetMatrix(i, saved[i]);
    // One unit becomes one pixel of the destination. The destination gives only this size: it is
    // not bound here, so the caller must already have made it the current target.
    GR_SetProjectionOrtho(0.0f, 0.0f, static_cast<float>(destination->width),
                          static_cast<float>(destination->height), 0.0f);
    float sw = static_cast<float>(source->width), sh = static_cast<float>(source->height);
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // Texture coordinates are fractions of the source: a part 32 wide from sourceX 16 of a 64-wide
    // texture runs from 0.25 to 0.75.
    GR_Texture_DrawQuad(source, x, y, x + width, y, x + width, y + height, x, y + height, sourceX / sw, sourceY / sh,
                        (sourceX + width) / sw, (sourceY + height) / sh, white);
    // The quad must be drawn while the pixel projection is still set, so this flush comes before
    // the matrices are put back.
    GR_Batch_Flush();
    GR_SetMatrix(kMatrixView, saved[kMatrixView]);
    GR_SetMatrix(kMatrixProjection, saved[kMatrixProjection]);
    GR_SetMatrix(kMatrixWorld, saved[kMatrixWorld]);
    const GR_Viewport& viewport = GR_GetViewport();
    GR_SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}
