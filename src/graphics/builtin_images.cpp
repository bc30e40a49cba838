/*
 * Draws a set of images in code and serves them by index from one memory block laid out as a
 * count, size and offset pairs, and image data. BuiltinImages_Init builds that block once and
 * records it through BuiltinImages_SetTable, which can also record a table from elsewhere.
 * BuiltinImages_Get returns pointers into the block, or into a separately kept PNG for the two
 * large pictures. Because textures may go on pointing at this memory, neither the block nor a
 * drawn picture is changed or released once made.
 */
#include "graphics/builtin_images.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/memory_manager.h"
#include "graphics/debug_font.h"
#include "graphics/image_decode.h"
#include "graphics/texture_object.h"

namespace {

// Borrowed pointer to the table in use, either ownTable's data or a block owned by the caller of
// BuiltinImages_SetTable; null until one is recorded.
const uint8_t* table = nullptr;
uint32_t tableBytes = 0;
// Filled once by BuiltinImages_Init and then left alone, since a reallocation would move the
// images under the textures that point at them.
std::vector<uint8_t> ownTable;
// Entries 16 and 17, large pictures that most runs never show, are drawn on first use and kept beside the table.
constexpr int32_t kFirstPicture = 16;
std::vector<uint8_t> ownPictures[kBuiltinImageCount - kFirstPicture];

// Goes through memcpy so that p may have any alignment; the bytes are taken in the machine's own
// order, as PutU32 writes them.
uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

// Coverage (0..1) of a 64 x 64 particle shape at pixel centre (x, y) measured from the image's centre, in units of
// the half side.
float ShapeCoverage(int32_t shape, float x, float y) {
    float r = std::sqrt(x * x + y * y);
    float angle = std::atan2(y, x);
    auto clamp01 = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    switch (shape) {
        // Pixel centres lie at odd multiples of 1/64, so only 0.015625 on either side of the
        // middle passes and the dot is 2 x 2 pixels.
        case 1: return std::fabs(x) < 0.04f && std::fabs(y) < 0.04f ? 1.0f : 0.0f;  // pixel
        // Full up to r = 0.8875 and zero from 0.95: the factor 16 makes the soft edge 1/16 of the
        // half side, which is 2 pixels.
        case 2: return clamp01((0.95f - r) * 16.0f);                                   // disk
        case 3: return std::fabs(x) < 0.9f && std::fabs(y) < 0.9f ? 1.0f : 0.0f;      // square
        case 4: return std::fabs(y) < 0.08f && std::fabs(x) < 0.95f ? 1.0f : 0.0f;    // line
        case 5: {                                                                      // star
            // The absolute cosine of 2.5 times the angle peaks five times per turn, so the edge
            // swings between 0.45 in the notches and 0.95 at the five tips.
            float edge = 0.45f + 0.5f * std::pow(std::fabs(std::cos(2.5f * angle)), 3.0f);
            return clamp01((edge - r) * 16.0f);
        }
        case 6: return clamp01((0.12f - std::fabs(r - 0.8f)) * 16.0f);  // circle
        // Strongest at r = 0.6, falling evenly to zero at 0.25 and 0.95.
        case 7: return clamp01(1.0f - std::fabs(r - 0.6f) / 0.35f);    // ring
        case 8: return clamp01(1.0f - r);                              // sphere
        case 9: return clamp01(1.0f - r) * clamp01(1.0f - r) + clamp01(0.06f - std::fabs(x * y)) * 8.0f;  // flare
        case 10: return clamp01(1.0f - r) * clamp01(0.15f - std::fabs(std::fabs(x) - std::fabs(y)) * 0.5f) * 6.0f;
        case 11: {  // explosion
            float edge = 0.7f + 0.2f * std::sin(7.0f * angle) * std::cos(3.0f * angle);
            return clamp01((edge - r) * 4.0f);
        }
        case 12:    // cloud
        case 13: {  // smoke
            float n = 0.5f + 0.25f * std::sin(9.0f * x + 4.0f * y) * std::cos(7.0f * y - 3.0f * x);
            return clamp01((1.0f - r) * (shape == 12 ? 1.6f : 1.1f)) * n;
        }
        case 14: {  // snow
            float arms = std::fabs(std::cos(3.0f * angle));
            // The sine of three times the angle is zero every 60 degrees, which leaves six arms,
            // cut off at r = 0.9; the second term adds a small core.
            return clamp01((0.08f - std::fabs(r * std::sin(3.0f * angle)) * 0.5f) * 12.0f) * (r < 0.9f ? 1.0f : 0.0f) +
                   clamp01((0.2f - r) * 10.0f) * arms;
        }
        // Shape 0 ends here and becomes a solid white square.
        default: return 1.0f;
    }
}

// Writes a 16-byte header (tag, width, height, zero) and then 4 bytes per pixel, so a 64 x 64
// shape takes 16 + 16384 = 16400 bytes.
void AppendRaw(std::vector<uint8_t>& out, uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
    out.insert(out.end(), {'R', 'A', 'W', ' '});
    PutU32(out, width);
    PutU32(out, height);
    PutU32(out, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    out.insert(out.end(), bytes, bytes + pixels.size() * 4);
}

std::vector<uint32_t> Shape(int32_t shape) {
    std::vector<uint32_t> pixels(64 * 64);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            // The half pixel puts the samples at pixel centres, evenly about zero: column 0 gives
            // -0.984375 and column 63 gives 0.984375.
            float fx = (static_cast<float>(x) + 0.5f - 32.0f) / 32.0f, fy = (static_cast<float>(y) + 0.5f - 32.0f) / 32.0f;
            float a = ShapeCoverage(shape, fx, fy);
            // Some shapes add or scale terms past 1. The flare reaches about 1.43 near its centre,
            // which would become 366 and lose its top bit when shifted into the alpha byte.
            a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
            pixels[static_cast<size_t>(y) * 64 + x] = 0x00FFFFFFu | (static_cast<uint32_t>(a * 255.0f + 0.5f) << 24);
        }
    }
    return pixels;
}

// A soft white glow (entry 16) or the splash: a dark vertical gradient with a pale band (entry 17).
std::vector<uint32_t> Picture(int32_t width, int32_t height, bool glow) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t p;
            if (glow) {
                float fx = (x + 0.5f) / width * 2.0f - 1.0f, fy = (y + 0.5f) / height * 2.0f - 1.0f;
                // Squaring the falloff makes the glow fade quickly: halfway to the edge it is
                // 0.25, an alpha of 63, and beyond radius 1 it is 0.
                float a = 1.0f - std::sqrt(fx * fx + fy * fy);
                a = a < 0.0f ? 0.0f : a * a;
                p = 0x00FFFFFFu | (static_cast<uint32_t>(a * 255.0f) << 24);
            } else {
                float t = static_cast<float>(y) / height;
                // At a height of 1080 this covers rows 519 to 561. Even there g and b stay below
                // 256, so neither spills into the next channel.
                float band = std::fabs(t - 0.5f) < 0.02f ? 1.0f : 0.0f;
                auto g = static_cast<uint32_t>(20.0f + 40.0f * t + 120.0f * band);
                auto b = static_cast<uint32_t>(30.0f + 60.0f * t + 120.0f * band);
                p = 0xFF000000u | (b << 16) | (g << 8) | (g / 2);
            }
            pixels[static_cast<size_t>(y) * width + x] = p;
        }
    }
    return pixels;
}

// Entry 16 (1024 x 1024 glow) or 17 (1920 x 1080 splash) as a PNG file.
std::vector<uint8_t> DrawPicture(int32_t index) {
    const bool glow = index == 16;
    const int32_t w = glow ? 1024 : 1920, h = glow ? 1024 : 1080;
    std::vector<uint32_t> pixels = Picture(w, h, glow);
    uint32_t size = 0;
    uint8_t* png = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), w, h, size);
    std::vector<uint8_t> file(png, png + size);
    MemoryManager::Free(png);
    return file;
}

}  // namespace

// Keeps the pointer without copying, so the block must outlive its use here. Null clears the
// record, after which BuiltinImages_Get finds nothing until a table is set again.
void BuiltinImages_SetTable(const uint8_t* newTable) {
    table = newTable;
    tableBytes = 0;
    if (table == nullptr) return;
    uint32_t count = ReadU32(table);
    for (uint32_t i = 0; i < count; ++i) tableBytes += ReadU32(table + 4 + i * 8);
}

void BuiltinImages_Init() {
    // Textures made from the table point into it: it is drawn once for the run and only recorded again.
    if (!ownTable.empty()) {
        BuiltinImages_SetTable(ownTable.data());
        return;
    }
    std::vector<std::vector<uint8_t>> images(kFirstPicture);
    for (int32_t i = 0; i < 15; ++i) AppendRaw(images[static_cast<size_t>(i)], 64, 64, Shape(i));
    std::vector<uint32_t> font(kDebugFontImageWidth * kDebugFontImageHeight);
    for (size_t i = 0; i < font.size(); ++i) font[i] = 0x00FFFFFFu | (static_cast<uint32_t>(kDebugFontAlpha[i]) << 24);
    AppendRaw(images[15], kDebugFontImageWidth, kDebugFontImageHeight, font);
    std::vector<uint8_t> out;
    PutU32(out, kBuiltinImageCount);
    // The images start right after the header, at 4 + 18 * 8 = 148; the second follows at 148 +
    // 16400 = 16548. They must be appended below in this same order.
    uint32_t offset = 4 + kBuiltinImageCount * 8;
    for (const auto& image : images) {
        PutU32(out, static_cast<uint32_t>(image.size()));
        PutU32(out, offset);
        offset += static_cast<uint32_t>(image.size());
    }
    // The pictures' entries stay empty in the table; they are drawn when first asked for.
    for (int32_t i = kFirstPicture; i < kBuiltinImageCount; ++i) {
        PutU32(out, 0);
        PutU32(out, offset);
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    // Moved to its final place before the pointer is taken, so the recorded address is the one
    // that lasts.
    ownTable = std::move(out);
    BuiltinImages_SetTable(ownTable.data());
}

// Tells built-in image memory from other data by address alone. A picture not yet drawn has no
// memory and is passed over.
bool BuiltinImages_Contains(const void* pointer) {
    const auto* p = static_cast<const uint8_t*>(pointer);
    if (table != nullptr && p >= table && p < table + tableBytes) return true;
    for (const auto& picture : ownPictures) {
        if (!picture.empty() && p >= picture.data() && p < picture.data() + picture.size()) return true;
    }
    return false;
}

const uint8_t* BuiltinImages_Get(int32_t index, uint32_t& size) {
    size = 0;
    if (table == nullptr || index < 0 || static_cast<uint32_t>(index) >= ReadU32(table)) return nullptr;
    // Only the table drawn here leaves these entries empty; a table recorded from elsewhere is
    // read for them like for any other index.
    if (table == ownTable.data() && index >= kFirstPicture) {
        std::vector<uint8_t>& picture = ownPictures[index - kFirstPicture];
        if (picture.empty()) picture = DrawPicture(index);
        size = static_cast<uint32_t>(picture.size());
        return picture.data();
    }
    size = ReadU32(table + 4 + index * 8);
    // Entry i keeps its size at byte 4 + 8 * i and its offset at 8 + 8 * i, so entry 15 is read at
    // bytes 124 and 128.
    return table + ReadU32(table + 8 + index * 8);
}

TextureObject* GR_Texture_CreateFromBuiltin(int32_t index) {
    if (table == nullptr) BuiltinImages_Init();
    uint32_t size;
    const uint8_t* data = BuiltinImages_Get(index, size);
    return GR_Texture_CreateObject(data, size, nullptr, true);
}
