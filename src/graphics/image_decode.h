// Decoding PNG, GIF and JPEG data held in memory into 32-bit pixels: four bytes per pixel (red, green, blue,
// alpha), rows from the top. Every decode has its own reader; the pixel block is the caller's, freed with
// MemoryManager::Free. Corrupt or truncated data fails cleanly.
#pragma once

#include <cstdint>

// The most memory one decoded image may take, at four bytes a pixel: 256 MiB, a square of 8192 pixels. A larger
// image is refused as a failed decode before anything is allocated for it. The game's own images are far smaller
// (its texture pages are 2048 pixels square), and one image is held at most twice while it becomes a sprite or a
// texture (its pixels and the copy the texture or the device keeps), so the largest accepted costs half a gigabyte.
constexpr uint64_t kImageMaxDecodedBytes = uint64_t{8192} * 8192 * 4;
// Whether an image of width x height decodes within kImageMaxDecodedBytes.
bool Image_FitsMemoryBound(int64_t width, int64_t height);
// The same bound for an image made at run time by size (a colour, a gradient, a grab of a surface or the screen):
// false, with "<what>: an image of W x H pixels is larger than the largest of 256 MiB" on the debug console, when it
// does not fit; nothing may then be allocated for it.
bool Image_MadeSizeFits(const char* what, int64_t width, int64_t height);

// With scaling allowed and a global texture scale of 2 or more, the image is halved once per factor of two while
// both sides are at least 2. On failure both sizes are -1.
uint8_t* PNG_DecodeFromMemory(const uint8_t* data, uint32_t size, int32_t& width, int32_t& height,
                              bool allowScaling);
// While a check is set, a PNG decode asks it between its rows and fails as soon as it answers true: a decode of
// seconds is given up when the process is asked to end. None (the start) decodes every image whole.
using ImageAbandonCheck = bool (*)();
void Image_SetAbandonCheck(ImageAbandonCheck abandoned);
// The size a decode would give, from the header alone.
bool PNG_ReadSize(const uint8_t* data, uint32_t size, int32_t& width, int32_t& height, bool allowScaling);
uint8_t* GIF_DecodeFromMemory(const uint8_t* data, uint32_t size, int32_t& width, int32_t& height);
uint8_t* JPEG_DecodeFromMemory(const uint8_t* data, uint32_t size, int32_t& width, int32_t& height);

// texture_global_scale: a power of two, 1 at start.
void Image_SetGlobalTextureScale(int32_t scale);
int32_t Image_GetGlobalTextureScale();

// Halves an image in place (2 x 2 box average in 16.16 fixed-point steps).
void Image_HalveBox(int32_t targetWidth, int32_t targetHeight, uint8_t* target, int32_t sourceWidth,
                    int32_t sourceHeight, const uint8_t* source);

// RGBA pixels as a PNG file (8 bits per channel, no interlace); false, with the stage's message on the debug
// console, when a stage fails. The path is used as given.
bool write_png_file(const char* path, const uint8_t* pixels, int32_t width, int32_t height);
// The same into a memory-manager block that the caller frees; none on failure.
uint8_t* PNG_EncodeToMemory(const uint8_t* pixels, int32_t width, int32_t height, uint32_t& size);
