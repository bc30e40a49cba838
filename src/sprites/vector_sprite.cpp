// Vector sprites: reading the payload into the sprite (size, box, origin and masks from its frame list), the
// gradient and bitmap textures its fills need, and sprite files of vector shapes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/debug_console.h"
#include "core/memory_manager.h"
#include "ds/memory_stream.h"
#include "files/load_save.h"
#include "graphics/image_decode.h"
#include "graphics/texture_slots.h"
#include "sprites/sprite.h"
#include "sprites/vector_payload.h"

namespace {

constexpr int32_t kLinearGradientWidth = 256;
constexpr int32_t kRadialGradientSide = 64;
// Masks larger than this many pixels in all are refused: they could only come from a damaged payload.
constexpr uint64_t kMostMaskPixels = uint64_t{1} << 28;

// A payload colour 0xAARRGGBB as the four bytes red, green, blue, alpha of a texture pixel.
uint32_t PixelOf(uint32_t argb) { return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16); }

// The integer part of a bound; values outside the int range (or not numbers) give 0.
int32_t IntegerPart(float value) {
    // The comparison is negated so that NaN, which fails every comparison, also gives 0. The limit
    // is the largest float below 2 to the power 31, so the cast cannot overflow; it truncates
    // toward zero, and -3.5 becomes -3.
    if (!(std::fabs(value) < 2147483520.0f)) return 0;
    return static_cast<int32_t>(value);
}

int32_t MakeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    return GR_Texture_CreateFromPixels(width, height, reinterpret_cast<const uint8_t*>(pixels.data()),
                                       static_cast<uint32_t>(pixels.size() * 4));
}

// Bakes the gradient's colour ramp into a small texture and returns its slot, or -1 for a kind
// that is neither linear nor radial. A linear ramp is one row with a pixel for each position 0 to
// 255.
int32_t MakeGradientTexture(const VectorFill& fill) {
    if (fill.gradientKind == eVectorGradient_Linear) {
        std::vector<uint32_t> pixels(kLinearGradientWidth);
        for (int32_t i = 0; i < kLinearGradientWidth; ++i) pixels[i] = PixelOf(Vector_GradientColour(fill, i));
        return MakeTexture(kLinearGradientWidth, 1, pixels);
    }
    if (fill.gradientKind == eVectorGradient_Radial) {
        const int32_t side = kRadialGradientSide;
        std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
        for (int32_t j = 0; j < side; ++j) {
            for (int32_t i = 0; i < side; ++i) {
                const auto di = static_cast<float>(i - 31), dj = static_cast<float>(j - 31);
                // The distance from pixel (31, 31) is scaled so that 31 pixels away is position
                // 255. Corners lie beyond that: pixel (0, 0) is about 43.8 away and gives 360, so
                // Vector_GradientColour is also asked for positions above 255.
                const auto position = static_cast<int32_t>(std::sqrt(di * di + dj * dj) / 31.0f * 255.0f);
                pixels[static_cast<size_t>(j) * side + i] = PixelOf(Vector_GradientColour(fill, position));
            }
        }
        return MakeTexture(side, side, pixels);
    }
    return -1;
}

// Pixels whose table entries or words hold the bytes red, green, blue, alpha.
int32_t MakeDirectTexture(const VectorStyle& style) {
    const std::vector<uint8_t>& block = style.blocks[0];
    const uint64_t count = static_cast<uint64_t>(std::max(style.bitmapWidth, 0)) * std::max(style.bitmapHeight, 0);
    // Dividing the block size, rather than multiplying the count by 4, keeps the check free of
    // overflow. A block longer than needed is accepted and its tail ignored.
    if (count == 0 || block.size() / 4 < count) return -1;
    std::vector<uint32_t> pixels(count);
    std::memcpy(pixels.data(), block.data(), count * 4);
    return MakeTexture(style.bitmapWidth, style.bitmapHeight, pixels);
}

// Builds a texture from one-byte indices in block 0 and four-byte colours in block 2. Returns -1
// when the size is not positive or the index block is too short.
int32_t MakeColourMappedTexture(const VectorStyle& style) {
    const int32_t w = style.bitmapWidth, h = style.bitmapHeight;
    if (w <= 0 || h <= 0) return -1;
    // Index rows are padded to a multiple of four bytes: a width of 2 takes 4 bytes a row, a width
    // of 5 takes 8. Both the size check and the row offset below must use this stride, not the
    // width.
    const uint64_t rowBytes = (static_cast<uint64_t>(w) + 3) / 4 * 4;
    const std::vector<uint8_t>& indices = style.blocks[0];
    const std::vector<uint8_t>& table = style.blocks[2];
    if (indices.size() < rowBytes * static_cast<uint64_t>(h)) return -1;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const size_t entry = static_cast<size_t>(indices[static_cast<size_t>(y * rowBytes) + x]) * 4;
            // An index past the end of the colour table leaves its pixel at 0, which is fully
            // transparent, instead of reading outside the table.
            if (entry + 4 <= table.size()) std::memcpy(&pixels[static_cast<size_t>(y) * w + x], &table[entry], 4);
        }
    }
    return MakeTexture(w, h, pixels);
}

// An encoded picture (JPEG, PNG or GIF); a JPEG with an alpha block gets its alpha from the inflated block.
int32_t MakeDecodedTexture(const VectorStyle& style, const std::vector<uint8_t>& jpegTables) {
    std::vector<uint8_t> data;
    // Only kind 0 relies on the tables shared by the whole payload; they have to come before the
    // picture's own bytes so that the decoder sees one continuous stream.
    if (style.bitmapKind == 0) data = jpegTables;
    data.insert(data.end(), style.blocks[0].begin(), style.blocks[0].end());
    if (data.empty()) return -1;
    int32_t w = 0, h = 0;
    const auto size = static_cast<uint32_t>(data.size());
    uint8_t* pixels = style.bitmapKind == 3   ? PNG_DecodeFromMemory(data.data(), size, w, h, false)
                      : style.bitmapKind == 4 ? GIF_DecodeFromMemory(data.data(), size, w, h)
                                              : JPEG_DecodeFromMemory(data.data(), size, w, h);
    if (pixels == nullptr || w <= 0 || h <= 0) {
        // The decoder's buffer belongs to this function, so it is freed here too when the size is
        // unusable.
        if (pixels != nullptr) MemoryManager::Free(pixels);
        return -1;
    }
    if (style.bitmapKind == 2 && !style.blocks[1].empty()) {
        CStream packed;
        packed.WriteBytes(style.blocks[1].data(), static_cast<int64_t>(style.blocks[1].size()));
        // Writing left the position at the end; inflating has to read from the start.
        packed.SetPosition(0);
        CStream alpha;
        const size_t count = static_cast<size_t>(w) * h;
        // The position after inflating tells how many bytes were written. If inflating fails or
        // yields fewer than one byte per pixel, the decoded alpha stays as it was.
        if (CStream_Inflate(&packed, &alpha) == 0 && static_cast<size_t>(alpha.GetPosition()) >= count) {
            const uint8_t* bytes = alpha.GetBuffer();
            for (size_t i = 0; i < count; ++i) pixels[i * 4 + 3] = bytes[i];
        }
    }
    const int32_t slot = GR_Texture_CreateFromPixels(w, h, pixels, static_cast<uint32_t>(w) * h * 4);
    MemoryManager::Free(pixels);
    return slot;
}

int32_t MakeBitmapTexture(const VectorStyle& style, const std::vector<uint8_t>& jpegTables) {
    switch (style.bitmapKind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: return MakeDecodedTexture(style, jpegTables);
        case 5:
        case 8: return MakeColourMappedTexture(style);
        case 6:
        case 7:
        case 9: return MakeDirectTexture(style);
        default: return -1;
    }
}

// Creates the textures the payload needs and stores their slots in it. Bitmap styles with a page
// entry are skipped, since their picture comes from the sprite's page entries. A texture that
// cannot be made leaves -1 and does not fail the load.
void MakeTextures(VectorPayload& payload) {
    for (VectorStyle& style : payload.styles) {
        if (style.type == eVectorStyle_Bitmap && style.pageEntry < 0) {
            style.textureSlot = MakeBitmapTexture(style, payload.jpegTables);
        }
        for (VectorSubshape& subshape : style.subshapes) {
            for (VectorFill& fill : subshape.fills) {
                if (fill.type == eVectorFill_Gradient) fill.textureSlot = MakeGradientTexture(fill);
            }
        }
    }
}

void FreeTextures(VectorPayload& payload) {
    for (VectorStyle& style : payload.styles) {
        if (style.textureSlot >= 0) GR_Texture_Free(style.textureSlot);
        for (VectorSubshape& subshape : style.subshapes) {
            for (VectorFill& fill : subshape.fills) {
                if (fill.textureSlot >= 0) GR_Texture_Free(fill.textureSlot);
            }
        }
    }
}

}  // namespace

// Check this before drawing: a payload without styles still loads and gives a positive frameCount.
bool CSprite::HasVectorFrames() const {
    return vector != nullptr && !vector->styles.empty() && !vector->frames.empty();
}

// The sprite owns the payload, and the payload holds the only record of its texture slots, so the
// textures are freed before it is deleted. Calling this again does nothing.
void CSprite::FreeVector() {
    if (vector == nullptr) return;
    FreeTextures(*vector);
    delete vector;
    vector = nullptr;
}

// Replaces the sprite's vector data with the given payload. The old data goes first, so a failed
// load leaves the sprite without any, with the reason in error. The new payload stays in a local
// owner until it passes every check, and textures are made only after that, so an early return has
// nothing to release.
bool CSprite::LoadVector(const uint8_t* payload, size_t size, int32_t x, int32_t y, bool fromFile,
                         std::string& error) {
    FreeVector();
    auto loaded = std::make_unique<VectorPayload>();
    if (payload == nullptr) {
        error = "there is no vector payload";
        return false;
    }
    if (!VectorPayload_Read(payload, size, *loaded, error)) return false;
    const uint64_t maskPixels = static_cast<uint64_t>(loaded->maskWidth) * static_cast<uint64_t>(loaded->maskHeight) *
                                loaded->maskRuns.size();
    if (!loaded->maskRuns.empty() && maskPixels > kMostMaskPixels) {
        error = "masks of " + std::to_string(loaded->maskWidth) + " x " + std::to_string(loaded->maskHeight) +
                " pixels are too large";
        return false;
    }
    vector = loaded.release();
    MakeTextures(*vector);
    frameCount = static_cast<int32_t>(vector->frames.size());

    const float* bounds = vector->bounds;  // left, right, top, bottom
    if (!vector->maskRuns.empty()) {
        // Stored masks decide the size even when the bounds differ: 4 x 2 masks give a 4 x 2
        // sprite though the bounds may reach 40 x 30.
        width = vector->maskWidth;
        height = vector->maskHeight;
        if (fromFile) precise = true;
    } else {
        // Without masks the size is the right and bottom edge, not the extent: bounds from -3.5 to
        // 40.7 give a width of 40. A negative edge gives 0.
        width = std::max(IntegerPart(bounds[1]), 0);
        height = std::max(IntegerPart(bounds[3]), 0);
        if (fromFile) precise = false;
    }
    storedMaskCount = static_cast<int32_t>(vector->maskRuns.size());
    SetMasksFromRuns(vector->maskRuns);
    if (fromFile) {
        bboxMode = eSpriteBBox_Automatic;
        preload = true;
    }
    // A sprite from the data file that is not precise keeps the box and origin already set from
    // its record. This must come before the radius below, which uses both.
    if (fromFile || precise) {
        TakeVectorBox();
        xOrigin = x;
        yOrigin = y;
    }
    kind = eSpriteKind_Vector;
    transparent = true;
    float largest = 0.0f;
    for (int32_t cx : {bboxLeft, bboxRight}) {
        for (int32_t cy : {bboxTop, bboxBottom}) {
            // The subtraction is done in 64 bits because an origin near the int limits would
            // overflow 32. With the box -3..40 by -2..30 and origin (7, 8), the farthest corner is
            // (33, 22) away, about 39.7, and the radius becomes 39.
            const float dx = static_cast<float>(int64_t{cx} - xOrigin), dy = static_cast<float>(int64_t{cy} - yOrigin);
            largest = std::max(largest, std::sqrt(dx * dx + dy * dy));
        }
    }
    boundingRadius = Sprite_RadiusToInt(largest);
    return true;
}

// Needs a loaded payload, as vector is not tested here.
void CSprite::TakeVectorBox() {
    const float* bounds = vector->bounds;  // left, right, top, bottom
    bboxLeft = IntegerPart(bounds[0]);
    bboxRight = IntegerPart(bounds[1]);
    bboxTop = IntegerPart(bounds[2]);
    bboxBottom = IntegerPart(bounds[3]);
}

// The bounds are stored left, right, top, bottom but SpriteRect takes left, top, right, bottom,
// hence the index order 0, 2, 1, 3. The frame number must already be in range.
SpriteRect CSprite::VectorFrameBounds(int32_t frame) const {
    const float* b = vector->frames[static_cast<size_t>(frame)].bounds;  // left, right, top, bottom
    return {IntegerPart(b[0]), IntegerPart(b[2]), IntegerPart(b[1]), IntegerPart(b[3])};
}

// Returns false without a message when the file cannot be read, and with one when its contents are
// refused.
bool CSprite::LoadVectorFile(const char* path, int32_t x, int32_t y) {
    int32_t size = 0;
    uint8_t* data = LoadSave_ReadLookup(path, &size);
    if (data == nullptr) return false;
    std::string error;
    // Clamping the size keeps a negative one from turning into a huge size_t.
    const bool loaded = LoadVector(data, static_cast<size_t>(std::max(size, 0)), x, y, true, error);
    MemoryManager::Free(data);
    if (!loaded) DebugConsole().Output("Vector sprite %s could not be read: %s\n", path, error.c_str());
    return loaded;
}
