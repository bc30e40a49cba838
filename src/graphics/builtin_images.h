// The images the runner carries itself: a table of 18 entries, each a "RAW " image or a PNG file. Entries 0 to 14
// are 64 x 64 (1 to 14 the particle shapes pixel, disk, square, line, star, circle, ring, sphere, flare, spark,
// explosion, cloud, smoke, snow), 15 the 256 x 128 debug-font image, 16 a 1024 x 1024 PNG (start-up and
// particles) and 17 the 1920 x 1080 splash PNG.
#pragma once

#include <cstdint>

struct TextureObject;

constexpr int32_t kBuiltinImageCount = 18;

// Table layout: u32 count N, then N pairs (u32 size in bytes, u32 offset from the table's start), then the images.
void BuiltinImages_SetTable(const uint8_t* table);
// Draws the runner's own images into a table kept for the run (once: textures made from it point into it) and
// records it; the two pictures (16 and 17) are drawn when first asked for.
void BuiltinImages_Init();
bool BuiltinImages_Contains(const void* pointer);
// The entry's data and size; none and 0 past the count.
const uint8_t* BuiltinImages_Get(int32_t index, uint32_t& size);
TextureObject* GR_Texture_CreateFromBuiltin(int32_t index);
