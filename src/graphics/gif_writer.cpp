#include "graphics/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "buffers/buffer_manager.h"
#include "core/memory_manager.h"
#include "graphics/neuquant.h"
#include "graphics/readback.h"
#include "graphics/surface.h"
#include "graphics/texture_slots.h"

namespace {

constexpr int32_t kBufferStartSize = 16384;
constexpr int32_t kGrowBuffer = 1;
constexpr int32_t kMaxSide = 65535;  // a GIF's screen width and height are 16-bit
// Every frame is held whole until the GIF is saved, at five bytes a pixel while it is made: a screen of more pixels
// than a 4096-pixel square is refused.
constexpr int64_t kMaxPixels = int64_t{4096} * 4096;
constexpr int32_t kQuantiserSampleFactor = 30;

GifFileType* Find(int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < OpenGifs.size() ? OpenGifs[static_cast<size_t>(id)] : nullptr;
}

int32_t BufferOf(const GifFileType* gif) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(gif->UserData)); }

// giflib's output: every byte goes to the GIF's buffer at its position.
int WriteToBuffer(GifFileType* gif, const GifByteType* bytes, int count) {
    Buffer_WriteRawToIndex(BufferOf(gif), bytes, count);
    return count;
}

// Entry r x 32 + g x 4 + b holds the middle of each level.
ColorMapObject* MakeFixedPalette() {
    GifColorType colours[256];
    for (int32_t r = 0; r < 8; ++r) {
        for (int32_t g = 0; g < 8; ++g) {
            for (int32_t b = 0; b < 4; ++b) {
                GifColorType& c = colours[r * 32 + g * 4 + b];
                c.Red = static_cast<GifByteType>((r * 2 + 1) * 255 / 16);
                c.Green = static_cast<GifByteType>((g * 2 + 1) * 255 / 16);
                c.Blue = static_cast<GifByteType>((b * 2 + 1) * 255 / 8);
            }
        }
    }
    return GifMakeMapObject(256, colours);
}

// The looping block ("NETSCAPE2.0", loop count 0: for ever) and the graphics control block with the delay.
void AddFrameExtensions(SavedImage* frame, int32_t delay) {
    static const char kApplication[] = "NETSCAPE2.0";
    GifByteType loop[3] = {1, 0, 0};
    GifByteType control[4] = {0, static_cast<GifByteType>(delay & 0xFF), static_cast<GifByteType>((delay >> 8) & 0xFF),
                              0};
    GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, APPLICATION_EXT_FUNC_CODE, 11,
                         reinterpret_cast<GifByteType*>(const_cast<char*>(kApplication)));
    GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, CONTINUE_EXT_FUNC_CODE, 3, loop);
    GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, GRAPHICS_EXT_FUNC_CODE, 4, control);
}

// The part of the surface a frame covers: its corner in the surface and its size, read back as a block.
struct SurfacePart {
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint8_t* pixels = nullptr;
};

// The GIF-sized frame's pixels from the part of the surface it covers (outside the surface: 0, and not inside).
std::vector<uint32_t> FramePixels(const SurfacePart& part, int32_t width, int32_t height, int32_t x, int32_t y,
                                  std::vector<bool>* inside) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    inside->assign(pixels.size(), false);
    // The part lies inside the frame, so its rows and columns in the frame are not negative.
    const auto firstRow = static_cast<int32_t>(int64_t{part.y} - y);
    const auto firstColumn = static_cast<int32_t>(int64_t{part.x} - x);
    for (int32_t row = 0; row < part.height; ++row) {
        const size_t at = static_cast<size_t>(firstRow + row) * static_cast<size_t>(width) + firstColumn;
        std::memcpy(&pixels[at], part.pixels + static_cast<size_t>(row) * part.width * 4,
                    static_cast<size_t>(part.width) * 4);
        std::fill_n(inside->begin() + static_cast<ptrdiff_t>(at), part.width, true);
    }
    return pixels;
}

// The frame's raster (malloc'd, as giflib frees it) and, when quantising, a palette of its own; no raster after a
// quantiser error.
GifByteType* MakeRaster(const std::vector<uint32_t>& pixels, const std::vector<bool>& inside, int32_t background,
                        bool quantise, ColorMapObject** palette) {
    auto* raster = static_cast<GifByteType*>(std::malloc(pixels.size()));
    if (raster == nullptr) return nullptr;
    std::memset(raster, background, pixels.size());
    if (!quantise) {
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (inside[i]) raster[i] = static_cast<GifByteType>(Gif_FixedPaletteIndex(pixels[i] & 0xFFFFFF));
        }
        return raster;
    }
    auto* quantiser = static_cast<NeuQuant*>(MemAlloc(sizeof(NeuQuant), true));
    const bool learnt = NeuQuant_Init(quantiser, kQuantiserSampleFactor) &&
                        NeuQuant_Quantise(quantiser, pixels.data(), static_cast<int32_t>(pixels.size()));
    if (learnt) {
        GifColorType colours[256];
        for (int32_t k = 0; k < 256; ++k) {
            colours[k].Red = static_cast<GifByteType>(quantiser->colourMap[k][2]);
            colours[k].Green = static_cast<GifByteType>(quantiser->colourMap[k][1]);
            colours[k].Blue = static_cast<GifByteType>(quantiser->colourMap[k][0]);
        }
        *palette = GifMakeMapObject(256, colours);
        for (size_t i = 0; i < pixels.size(); ++i) {
            raster[i] = static_cast<GifByteType>(NeuQuant_Map(quantiser, pixels[i]));
        }
    } else {
        std::free(raster);
        raster = nullptr;
    }
    MemoryManager::Free(quantiser);
    return raster;
}

// Writes the whole GIF into its buffer and frees the id; the buffer's handle.
int32_t Encode(int32_t id) {
    GifFileType* gif = OpenGifs[static_cast<size_t>(id)];
    OpenGifs[static_cast<size_t>(id)] = nullptr;
    const int32_t buffer = BufferOf(gif);
    // Closing the record (which EGifSpew does) frees the record but not its frames and palette.
    SavedImage* frames = gif->SavedImages;
    const int32_t frameCount = gif->ImageCount;
    ColorMapObject* palette = gif->SColorMap;
    EGifSetGifVersion(gif, true);
    EGifSpew(gif);
    for (int32_t i = 0; i < frameCount; ++i) {
        SavedImage& frame = frames[i];
        GifFreeMapObject(frame.ImageDesc.ColorMap);
        std::free(frame.RasterBits);
        GifFreeExtensions(&frame.ExtensionBlockCount, &frame.ExtensionBlocks);
    }
    std::free(frames);
    GifFreeMapObject(palette);
    return buffer;
}

}  // namespace

int32_t GifList_FindFreeSlot() {
    for (size_t i = 0; i < OpenGifs.size(); ++i) {
        if (OpenGifs[i] == nullptr) return static_cast<int32_t>(i);
    }
    const size_t first = OpenGifs.size();
    OpenGifs.resize(first == 0 ? 1 : first * 2, nullptr);
    return static_cast<int32_t>(first);
}

int32_t Gif_FixedPaletteIndex(uint32_t colour) {
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    return static_cast<int32_t>((red * 8 / 256) * 32 + (green * 8 / 256) * 4 + blue * 4 / 256);
}

int32_t Gif_Open(int32_t width, int32_t height, std::optional<uint32_t> background) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return -1;
    if (int64_t{width} * height > kMaxPixels) return -1;
    const int32_t buffer = Buffer_Create(kBufferStartSize, kGrowBuffer, 1);
    if (Buffer_Get(buffer) == nullptr) return -1;
    int error = 0;
    GifFileType* gif = EGifOpen(reinterpret_cast<void*>(static_cast<intptr_t>(buffer)), WriteToBuffer, &error);
    if (gif == nullptr) {
        Buffer_Free(buffer);
        return -1;
    }
    gif->SWidth = width;
    gif->SHeight = height;
    gif->SColorResolution = 8;
    gif->SBackGroundColor = background ? Gif_FixedPaletteIndex(*background) : 0;
    gif->AspectByte = 0;
    gif->SColorMap = MakeFixedPalette();
    const int32_t id = GifList_FindFreeSlot();
    OpenGifs[static_cast<size_t>(id)] = gif;
    return id;
}

int32_t Gif_AddSurface(int32_t id, int32_t surface, int32_t delay, int32_t x, int32_t y, int32_t quantise) {
    GifFileType* gif = Find(id);
    if (gif == nullptr || !Surface_Exists(surface)) return -1;
    TextureObject* texture = GR_Texture_GetObject(Surface_GetTexture(surface));
    if (texture == nullptr) return -1;
    const int32_t width = gif->SWidth;
    const int32_t height = gif->SHeight;
    // Only the part of the surface under the frame is read back: a large surface is never held whole.
    SurfacePart part{x, y, width, height};
    if (GR_ClipToSize(Surface_GetWidth(surface), Surface_GetHeight(surface), part.x, part.y, part.width,
                      part.height)) {
        part.pixels = GR_ReadTexture(texture, part.x, part.y, part.width, part.height);
        if (part.pixels == nullptr) return -1;
    } else {
        part.width = part.height = 0;
    }
    std::vector<bool> inside;
    const std::vector<uint32_t> pixels = FramePixels(part, width, height, x, y, &inside);
    if (part.pixels != nullptr) MemoryManager::Free(part.pixels);

    ColorMapObject* palette = nullptr;
    GifByteType* raster = MakeRaster(pixels, inside, gif->SBackGroundColor, quantise != 0, &palette);
    SavedImage* frame = raster != nullptr ? GifMakeSavedImage(gif, nullptr) : nullptr;
    if (frame == nullptr) {
        std::free(raster);
        GifFreeMapObject(palette);
        return -1;
    }
    frame->ImageDesc = GifImageDesc{0, 0, width, height, false, palette};
    frame->RasterBits = raster;
    AddFrameExtensions(frame, delay);
    return 0;
}

int32_t Gif_Save(int32_t id, const char* fileName) {
    if (Find(id) == nullptr) return -1;
    const int32_t buffer = Encode(id);
    if (IBuffer* bytes = Buffer_Get(buffer)) bytes->Save(fileName, 0, -1);
    Buffer_Free(buffer);
    return 0;
}

int32_t Gif_SaveBuffer(int32_t id) {
    if (Find(id) == nullptr) return -1;
    return Encode(id);
}
