/*
 * Manages texture objects, which pair a CPU side (encoded source data or a pixel copy) with a
 * device record that is made on demand. Binding or prefetching an object goes through
 * GR_Texture_EnsureUploaded, which has SetupD3DTexture decode the pixels, create the device
 * texture and fill it. Releasing the device half keeps the CPU side, so the next use can rebuild
 * it, while deleting drops both. The object list, the stage table, the default texture and the
 * screen target are shared state, and references to an object are cleared before its device record
 * goes away.
 */
#include "graphics/texture_object.h"

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/memory_manager.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/image_decode.h"
#include "graphics/render_state.h"
#include "graphics/render_targets.h"
#include "graphics/screen_frame.h"
#include "graphics/state_manager.h"
#include "graphics/texture_debug.h"

namespace {

constexpr uint32_t kRawMagic = 0x20574152;  // "RAW "
// Four 32-bit fields fill the header: the tag at offset 0, width at 4, height at 8 and format at
// 12. The pixels follow directly.
constexpr uint32_t kRawHeaderSize = 16;

// Head of a singly linked list through next, newest object first.
TextureObject* firstObject = nullptr;
int32_t maxTextureSide = 2048;
TextureObject* defaultTexture = nullptr;
TextureObject* screenTarget = nullptr;
// The table does not own its textures. A null entry means that no texture was chosen for the
// stage; the binding functions then put the default texture on the device.
TextureObject* stageTextures[kSamplerStageCount] = {};

// Copies the bytes because the data need not be aligned for a 32-bit read. The value comes out in
// the machine's byte order, so the bytes 2, 0, 0, 0 read as 2 on a little-endian machine.
uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The length test comes before the tag is read, and it also guarantees RawSize a full header and a
// subtraction that cannot wrap below zero.
bool IsRaw(const uint8_t* data, uint32_t length) {
    return data != nullptr && length >= kRawHeaderSize && ReadU32(data) == kRawMagic;
}

bool IsPng(const uint8_t* data, uint32_t length) {
    return data != nullptr && length >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
}

// A RAW block whose header promises more pixels than the data holds is refused.
bool RawSize(const uint8_t* data, uint32_t length, int32_t& width, int32_t& height, int32_t& format) {
    uint32_t w = ReadU32(data + 4), h = ReadU32(data + 8);
    format = ReadU32(data + 12) == 1 ? kTextureFormatRGB565 : kTextureFormatRGBA8;
    // Sides below 2^31 times at most 4 bytes a pixel stay under 2^64, so an accepted size has not
    // overflowed. A 2 x 2 RGBA8 image needs 16 bytes: a block of 32 bytes passes, one of 31 is
    // refused.
    uint64_t bytes = uint64_t{w} * h * static_cast<uint64_t>(GR_BytesPerPixel(format));
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF || bytes > length - kRawHeaderSize) return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

void Link(TextureObject* object) {
    object->next = firstObject;
    firstObject = object;
}

void Unlink(TextureObject* object) {
    // Walks the links themselves and not the objects, so removing the first object needs no
    // special case.
    for (TextureObject** p = &firstObject; *p != nullptr; p = &(*p)->next) {
        if (*p == object) {
            *p = object->next;
            return;
        }
    }
}

// Halves a level on the CPU: 2 x 2 box average, or pairs once one side has reached 1, rounded down.
void HalveLevel(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* target,
                int32_t targetWidth, int32_t targetHeight) {
    for (int32_t y = 0; y < targetHeight; ++y) {
        for (int32_t x = 0; x < targetWidth; ++x) {
            // With a source side of 1 both samples of that axis fall on the same row or column,
            // which keeps the reads inside the image. On an odd side the last one is left out: a
            // width of 5 gives 2 pixels, made from columns 0 to 3.
            int32_t x0 = sourceWidth > 1 ? x * 2 : 0, y0 = sourceHeight > 1 ? y * 2 : 0;
            int32_t x1 = sourceWidth > 1 ? x0 + 1 : x0, y1 = sourceHeight > 1 ? y0 + 1 : y0;
            const uint8_t* a = source + (static_cast<size_t>(y0) * sourceWidth + x0) * 4;
            const uint8_t* b = source + (static_cast<size_t>(y0) * sourceWidth + x1) * 4;
            const uint8_t* c = source + (static_cast<size_t>(y1) * sourceWidth + x0) * 4;
            const uint8_t* d = source + (static_cast<size_t>(y1) * sourceWidth + x1) * 4;
            uint8_t* out = target + (static_cast<size_t>(y) * targetWidth + x) * 4;
            bool both = sourceWidth > 1 && sourceHeight > 1;
            // The sums are done in int, so four bytes cannot overflow, and the division drops the
            // fraction: 10, 20, 30 and 41 give 101 / 4 = 25.
            for (int i = 0; i < 4; ++i) {
                out[i] = both ? static_cast<uint8_t>((a[i] + b[i] + c[i] + d[i]) / 4)
                              : static_cast<uint8_t>((a[i] + (sourceWidth > 1 ? b[i] : c[i])) / 2);
            }
        }
    }
}

// Counts the levels down to 1 x 1 by the longer side: 8 x 2 gives 8, 4, 2, 1, so four levels.
int32_t LevelCount(int32_t width, int32_t height) {
    int32_t levels = 1;
    for (int32_t side = width > height ? width : height; side > 1; side /= 2) ++levels;
    return levels;
}

// Builds each level from the one before it and uploads it. Level 0 must already be on the device,
// and the pixels must have four bytes each.
void SendMipLevels(TextureDeviceRecord& record, const uint8_t* pixels) {
    size_t bytes = static_cast<size_t>(record.width) * record.height * 4;
    uint8_t* scratch[2] = {static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(bytes), false)),
                           static_cast<uint8_t*>(MemAlloc(static_cast<uint32_t>(bytes), false))};
    const uint8_t* previous = pixels;
    int32_t w = record.width, h = record.height;
    for (int32_t level = 1; level < record.levels && (w > 1 || h > 1); ++level) {
        int32_t nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        // The two buffers take turns, level 1 in scratch[1], level 2 in scratch[0], so a level is
        // never written over the one it is read from.
        uint8_t* next = scratch[level & 1];
        HalveLevel(previous, w, h, next, nw, nh);
        gl::Texture_UploadLevel(record, level, nw, nh, next);
        previous = next;
        w = nw;
        h = nh;
    }
    MemoryManager::Free(scratch[0]);
    MemoryManager::Free(scratch[1]);
    // GR_Texture_EnsureUploaded compares this flag with the wanted mip mode to decide whether the
    // texture has to be rebuilt.
    record.flags |= kTD_HasMips;
}

}  // namespace

int32_t GR_BytesPerPixel(int32_t format) {
    switch (format) {
        case kTextureFormatRGBA8:
        case kTextureFormatR32F: return 4;
        case kTextureFormatR16F:
        case kTextureFormatRGB565: return 2;
        default: return 1;
    }
}

// Rounds the device's limit down to one of four powers of two, so 10000 becomes 8192.
// GR_Texture_PowerOfTwo relies on that to stop exactly at the limit.
void GR_Texture_SetMaxSize(int32_t deviceMaximum) {
    maxTextureSide = deviceMaximum >= 16384 ? 16384 : deviceMaximum >= 8192 ? 8192 : deviceMaximum >= 4096 ? 4096
                                                                                                           : 2048;
}

int32_t GR_Texture_GetMaxSize() { return maxTextureSide; }

bool GR_Texture_Fits(int32_t width, int32_t height) { return width <= maxTextureSide && height <= maxTextureSide; }

// Smallest power of two that is not below n, capped at the maximum side: 100 gives 128, 0 gives 1,
// and 5000 under a limit of 4096 gives 4096.
int32_t GR_Texture_PowerOfTwo(int32_t n) {
    int32_t p = 1;
    while (p < n && p < maxTextureSide) p <<= 1;
    return p;
}

TextureObject* GR_Texture_FirstObject() { return firstObject; }

// Makes one of three kinds. A size of 0 gives a bare object whose size the caller fills in, a
// render target keeps its exact size and has no CPU pixels, and anything else gets a pixel buffer
// with both sides rounded up to powers of two.
TextureObject* TextureObject_Create(int32_t width, int32_t height, int32_t mipLevels, uint32_t flags, int32_t format) {
    TextureObject* object = new TextureObject{};
    object->format = format;
    object->slotId = -1;
    object->mipLevels = mipLevels;
    if (width > 0 && height > 0) {
        if (flags & kTC_RenderTarget) {
            object->width = width;
            object->height = height;
            object->mipLevels = 0;
            object->flags |= kTO_RenderTarget | ((flags & kTC_Depth) ? static_cast<uint32_t>(kTO_Depth) : 0u);
        } else {
            object->width = GR_Texture_PowerOfTwo(width);
            object->height = GR_Texture_PowerOfTwo(height);
            // Sides are capped at 16384, so the largest buffer is 2^30 + 16 bytes and fits in 32
            // bits.
            uint32_t bytes = static_cast<uint32_t>(object->width) * static_cast<uint32_t>(object->height) * 4 + 16;
            object->cpuCopy = static_cast<uint8_t*>(MemAlloc(bytes, true));
        }
    }
    if (flags & kTC_WantsMipmaps) object->flags |= kTO_WantsMipmaps;
    if (flags & kTC_Keep) object->flags |= kTO_Keep;
    Link(object);
    return object;
}

TextureObject* TextureObject_CreateFromPixels(const uint8_t* pixels, int32_t width, int32_t height,
                                              TextureDescription* description) {
    TextureObject* object = TextureObject_Create(width, height, 0, 0, kTextureFormatRGBA8);
    TextureObject_SetPixels(object, width, height, pixels);
    // The description reports the rounded size, not the requested one: a 100 x 50 image is
    // described as 128 x 64.
    if (description != nullptr) *description = {object->width, object->height, 32, kTextureFormatRGBA8};
    return object;
}

// Copies a tightly packed four-byte image into the top left of the CPU buffer, cut to the object's
// size. Without such a buffer, or for RGB565, it does nothing and still returns true.
bool TextureObject_SetPixels(TextureObject* object, int32_t width, int32_t height, const uint8_t* pixels) {
    if (object->format == kTextureFormatRGB565 || object->cpuCopy == nullptr) return true;
    int32_t rows = height < object->height ? height : object->height;
    int32_t columns = width < object->width ? width : object->width;
    size_t pitch = static_cast<size_t>(object->width) * 4;
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* row = object->cpuCopy + y * pitch;
        std::memcpy(row, pixels + static_cast<size_t>(y) * width * 4, static_cast<size_t>(columns) * 4);
        // One pixel of edge repeat, so that filtering at the image's edge does not pull in the padding.
        if (columns < object->width && columns > 0) std::memcpy(row + columns * 4, row + (columns - 1) * 4, 4);
    }
    // Repeats the last row once below the image, corner included. For a 3 x 3 image in a 4 x 4
    // object, row 3 copies row 2 and pixel (3, 3) takes pixel (2, 2).
    if (rows < object->height && rows > 0) {
        uint8_t* last = object->cpuCopy + (rows - 1) * pitch;
        uint8_t* below = object->cpuCopy + rows * pitch;
        std::memcpy(below, last, static_cast<size_t>(columns) * 4);
        if (columns < object->width && columns > 0) std::memcpy(below + columns * 4, last + (columns - 1) * 4, 4);
    }
    if (object->device != nullptr) {
        gl::Texture_UpdateRegion(*object->device, 0, 0, object->width, object->height, object->cpuCopy,
                                 static_cast<int32_t>(pitch));
    }
    return true;
}

bool TextureObject_UpdateRegion(TextureObject* object, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (object->cpuCopy == nullptr) return false;
    // Nothing to send yet: the first upload takes the whole CPU buffer, including this change.
    if (object->device == nullptr) return true;
    int32_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    // The far edge is computed from the unclamped start, so a region hanging over the left side
    // shrinks: x = -4 with width 10 covers columns 0 to 5.
    int32_t x1 = x + width > object->width ? object->width : x + width;
    int32_t y1 = y + height > object->height ? object->height : y + height;
    if (x1 <= x0 || y1 <= y0) return true;
    int32_t pitch = object->width * 4;
    gl::Texture_UpdateRegion(*object->device, x0, y0, x1 - x0, y1 - y0,
                             object->cpuCopy + static_cast<size_t>(y0) * pitch + static_cast<size_t>(x0) * 4, pitch);
    return true;
}

// Reads only the size here and leaves decoding to the first upload. The object keeps the data
// pointer without copying, so the data must stay valid as long as the object may be uploaded
// again.
TextureObject* GR_Texture_CreateObject(const uint8_t* data, uint32_t length, TextureDescription* description,
                                       bool scalingAllowed) {
    TextureObject* object = nullptr;
    if (IsRaw(data, length)) {
        int32_t width, height, format;
        if (!RawSize(data, length, width, height, format)) return nullptr;
        // Passing size 0 avoids the rounding and the CPU buffer; the true size is set afterwards.
        object = TextureObject_Create(0, 0, 0, 0, format);
        object->width = width;
        object->height = height;
    } else if (IsPng(data, length)) {
        int32_t width, height;
        if (!PNG_ReadSize(data, length, width, height, scalingAllowed)) {
            debugOutputConsole.Output("an error occured");
            return nullptr;
        }
        object = TextureObject_Create(0, 0, 0, 0, kTextureFormatRGBA8);
        object->width = width;
        object->height = height;
        // Remembers the choice so that the later decode scales, or does not scale, as the size
        // reading here did.
        if (!scalingAllowed) object->flags |= kTO_NoScale;
    } else {
        return nullptr;
    }
    object->sourceData = data;
    object->sourceLength = length;
    if (description != nullptr) {
        *description = {object->width, object->height, GR_BytesPerPixel(object->format) * 8, object->format};
    }
    return object;
}

// Creates the device half from whichever pixel source the object has. On failure it leaves
// object->device null, which callers must check. Mip mode 1 asks for mip levels, 2 follows the
// object's own flag, and other values give a single level.
void SetupD3DTexture(TextureObject* object, int32_t mipMode) {
    const uint8_t* pixels = nullptr;
    uint8_t* decoded = nullptr;
    int32_t width = object->width, height = object->height;
    if (IsRaw(object->sourceData, object->sourceLength)) {
        int32_t format;
        if (!RawSize(object->sourceData, object->sourceLength, width, height, format)) return;
        pixels = object->sourceData + kRawHeaderSize;
    } else if (object->sourceData != nullptr) {
        decoded = PNG_DecodeFromMemory(object->sourceData, object->sourceLength, width, height,
                                       (object->flags & kTO_NoScale) == 0);
        if (decoded == nullptr) return;
        pixels = decoded;
    } else {
        pixels = object->cpuCopy;
    }
    // An object with neither source data nor a CPU buffer can only be drawn into, so it is created
    // as a render target and receives no upload.
    bool renderTarget = pixels == nullptr;

    int32_t limit = GR_Texture_GetMaxSize();
    if (width > limit || height > limit) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Attempting to create a texture of size %d x %d in SetupD3DTexture, this is bigger than the "
                      "maximum allowable dimension (%d)\n",
                      object->width, object->height, limit);
        GR_ShowMessage(text);
        MemoryManager::Free(decoded);
        return;
    }

    TextureDeviceRecord* record = new TextureDeviceRecord{};
    record->format = object->format;
    record->width = width;
    record->height = height;
    if (GR_BytesPerPixel(object->format) == 4 && !renderTarget) record->flags |= kTD_Mippable;
    record->levels = 1;
    bool wantsMips = mipMode == 1 || (mipMode == 2 && (object->flags & kTO_WantsMipmaps));
    if ((record->flags & kTD_Mippable) && wantsMips) {
        record->levels = LevelCount(width, height);
        // mipLevels counts the levels after the base. A 256 x 256 texture has 9 levels, and a
        // mipLevels of 3 cuts that to 4; 0 means no limit.
        if (object->mipLevels > 0 && record->levels > object->mipLevels + 1) record->levels = object->mipLevels + 1;
    }
    if (renderTarget && display.aaLevel >= 1 && display.aaLevel <= gl::Texture_MaxSamples()) {
        record->samples = display.aaLevel;
    }
    if (!gl::Texture_Create(*record, renderTarget, (object->flags & kTO_Depth) != 0)) {
        GR_ReportDeviceFailure("GR_D3D_Device->CreateTexture2D");
        delete record;
        MemoryManager::Free(decoded);
        return;
    }
    if (pixels != nullptr) {
        gl::Texture_UploadLevel(*record, 0, width, height, pixels);
        if (record->levels > 1) SendMipLevels(*record, pixels);
    }
    object->device = record;
    MemoryManager::Free(decoded);
    // The report comes before the flag is set, so it is made once per upload. A release clears the
    // flag, and the next upload reports again.
    if (!(object->flags & kTO_Uploaded)) Texture_ReportUnpacked(object);
    object->flags |= kTO_Uploaded;
}

// Makes sure the object has a device texture that suits the mip mode. A mode of -1 accepts
// whatever is there. The device pointer can still be null afterwards if the upload failed.
void GR_Texture_EnsureUploaded(TextureObject* object, bool resolve, int32_t mipMode) {
    if (object == nullptr) return;
    if (object->device == nullptr) {
        SetupD3DTexture(object, mipMode);
    } else if (mipMode != -1) {
        const TextureDeviceRecord& r = *object->device;
        bool hasMips = (r.flags & kTD_HasMips) != 0;
        bool wants = (object->flags & kTO_WantsMipmaps) != 0;
        // Rebuilds when levels are wanted but absent, or present but unwanted. SetupD3DTexture
        // never marks a render target as mippable, so modes 1 and 2 do not rebuild one, whose
        // pixels have no CPU side to come back from.
        bool misfit = (mipMode == 1 && (r.flags & kTD_Mippable) && !hasMips) ||
                      (mipMode == 2 && wants != hasMips && (r.flags & kTD_Mippable)) || (mipMode == 0 && hasMips);
        if (misfit) {
            TextureObject_ReleaseDevice(object);
            SetupD3DTexture(object, mipMode);
        }
    }
    // The record is read afresh because a rebuild may have replaced it or left none. Clearing the
    // flag keeps the resolve from being repeated until the flag is set again.
    if (resolve && object->device != nullptr && (object->device->flags & kTD_NeedsResolve)) {
        gl::Texture_Resolve(*object->device);
        object->device->flags &= ~kTD_NeedsResolve;
    }
}

void GR_Texture_Prefetch(TextureObject* object) {
    // Uses the mip mode of stage 0, so a later bind there under the same mode finds a fitting
    // texture and need not rebuild it.
    GR_Texture_EnsureUploaded(object, true, static_cast<int32_t>(StateManager_GetSamplerState(0, kSS_MipMode)));
}

// The uploaded flag goes with the device half, so a released texture no longer counts as ready.
void TextureObject_ReleaseDevice(TextureObject* object) {
    if (object->device == nullptr) return;
    if (object->flags & kTO_Uploaded) Texture_ReportFlushed(object);
    object->flags &= ~kTO_Uploaded;
    gl::Texture_Release(*object->device);
    delete object->device;
    object->device = nullptr;
}

// Drops the references to the device record before it is deleted, but keeps the object. Emptying
// the stage entries also matters later: GR_SetTexture would otherwise take the object for already
// bound and not upload it again.
void GR_Texture_ReleaseDevice(TextureObject* object) {
    GR_Batch_ForgetTexture(object);
    Surface_ForgetTexture(object);
    for (TextureObject*& bound : stageTextures) {
        if (bound == object) bound = nullptr;
    }
    TextureObject_ReleaseDevice(object);
}

void GR_Texture_DeleteObject(TextureObject* object) {
    if (object == nullptr) return;
    GR_Batch_ForgetTexture(object);
    // A texture still in use as a render target is refused and stays fully alive; the current
    // screen target is exempt from this check.
    if (object != screenTarget && GR_IsRenderTargetAnywhere(object)) {
        GR_ReportError("Cannot free this surface - call surface_reset_target before calling surface_free\n");
        return;
    }
    Surface_ForgetTexture(object);
    GR_Screen_ForgetTexture(object);
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
        // Forcing skips the tests for an unchanged texture and for target conflicts, and the null
        // object puts the default texture on the stage.
        if (stageTextures[stage] == object) GR_SetTextureStage(stage, nullptr, true);
    }
    TextureObject_ReleaseDevice(object);
    // Source data without the ownership flag belongs to someone else and is left alone.
    if (object->flags & kTO_OwnsSource) MemoryManager::Free(const_cast<uint8_t*>(object->sourceData));
    MemoryManager::Free(object->cpuCopy);
    Unlink(object);
    delete object;
}

TextureObject* GR_GetStageTexture(int32_t stage) {
    return stage >= 0 && stage < kSamplerStageCount ? stageTextures[stage] : nullptr;
}

void GR_SetTexture(int32_t stage, TextureObject* object) { GR_SetTextureStage(stage, object, false); }

// Binds a texture, or the default one for null, to a stage. Unless forced, it returns early when
// nothing changes and refuses a texture that is currently being drawn into, in which case the
// previous binding stays.
void GR_SetTextureStage(int32_t stage, TextureObject* object, bool force) {
    if (stage < 0 || stage >= kSamplerStageCount) return;
    if (!force) {
        if (stageTextures[stage] == object) return;
        if (object != nullptr && GR_TargetLevel() >= 1) {
            if (GR_IsDepthSourceAtCurrentLevel(object)) {
                debugOutputConsole.Output("Trying to set texture that is also bound as depth buffer - bailing...\n");
                return;
            }
            if (GR_IsTargetAtCurrentLevel(object)) {
                debugOutputConsole.Output("Trying to set texture that is also bound as surface - bailing...\n");
                return;
            }
        }
    }
    if (!GR_DeviceExists()) return;
    GR_Screen_BeforeSample(object);
    // Raises the stage's own bit, shifted by the stage number, only when the stage goes from empty
    // to textured.
    if (stageTextures[stage] == nullptr && object != nullptr) stateManager.flags |= kSM_SamplerStage0 << stage;
    stageTextures[stage] = object;
    if (object != nullptr) {
        GR_Texture_EnsureUploaded(object, true,
                                  static_cast<int32_t>(StateManager_GetAppliedSamplerState(stage, kSS_MipMode)));
        if (object->device != nullptr) {
            gl::Texture_Bind(stage, object->device);
        } else {
            // After a failed upload the stage counts as empty and shows the default texture, so
            // the next request for the same object tries again instead of returning early.
            stageTextures[stage] = nullptr;
            GR_Texture_EnsureUploaded(defaultTexture, true, -1);
            gl::Texture_Bind(stage, defaultTexture != nullptr ? defaultTexture->device : nullptr);
        }
    } else {
        GR_Texture_EnsureUploaded(defaultTexture, true, -1);
        gl::Texture_Bind(stage, defaultTexture != nullptr ? defaultTexture->device : nullptr);
    }
    ++batchCounters.textureBinds;
}

void GR_ResetTextureStages() {
    if (!GR_DeviceExists()) return;
    GR_Texture_EnsureUploaded(defaultTexture, true, -1);
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
        stageTextures[stage] = nullptr;
        gl::Texture_Bind(stage, defaultTexture != nullptr ? defaultTexture->device : nullptr);
    }
}

TextureObject* GR_Texture_GetDefault() { return defaultTexture; }
TextureObject* GR_Texture_GetScreenTarget() { return screenTarget; }

void GR_Texture_CreateDefault() {
    // The limit is never below 2048, so this gives 16 and matches the rounded size of the buffer;
    // the fill then covers all its pixels with opaque white.
    int32_t side = GR_Texture_PowerOfTwo(16);
    defaultTexture = TextureObject_Create(side, side, 0, 0, kTextureFormatRGBA8);
    std::memset(defaultTexture->cpuCopy, 0xFF, static_cast<size_t>(side) * side * 4);
}

void GR_Texture_CreateScreenTarget() {
    GR_Screen_Reset();
    if (screenTarget != nullptr) {
        TextureObject* old = screenTarget;
        // Cleared before the deletion, so the old object no longer counts as the screen target and
        // goes through the ordinary in-use check.
        screenTarget = nullptr;
        Surface_ForgetTexture(old);
        GR_Texture_DeleteObject(old);
    }
    // At least 1 on each side, because with a size of 0 TextureObject_Create would skip the render
    // target setup.
    int32_t width = display.bufferWidth > 1 ? display.bufferWidth : 1;
    int32_t height = display.bufferHeight > 1 ? display.bufferHeight : 1;
    // With a depth-stencil buffer like a surface's: clip masks count in it while the frame is drawn in the texture.
    screenTarget =
        TextureObject_Create(width, height, 0, kTC_RenderTarget | kTC_Depth | kTC_Keep, kTextureFormatRGBA8);
    GR_Texture_EnsureUploaded(screenTarget, true, -1);
}

void GR_Texture_CreateScreenTargets() {
    // Frees the earlier pair first, since GR_Texture_CreateDefault overwrites its pointer without
    // deleting the old object.
    GR_Texture_FreeScreenTargets();
    GR_Texture_CreateDefault();
    GR_Texture_CreateScreenTarget();
}

void GR_Texture_FreeScreenTargets() {
    GR_Screen_Reset();
    TextureObject* target = screenTarget;
    screenTarget = nullptr;
    if (target != nullptr) {
        Surface_ForgetTexture(target);
        GR_Texture_DeleteObject(target);
    }
    TextureObject* white = defaultTexture;
    // Cleared before the deletion, because deleting empties the stages that hold the texture, and
    // those would otherwise be bound to the very texture being destroyed. If no default was ever
    // made, the deletion gets null and returns at once.
    defaultTexture = nullptr;
    GR_Texture_DeleteObject(white);
}
