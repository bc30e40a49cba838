// Texture objects: size, format and the source of the pixels (PNG or "RAW " data, a CPU copy, or nothing for a
// render target), with a device half that is made when the texture is first needed and may be released at any
// time. Also the eight texture stages, the default white texture and the screen target.
#pragma once

#include <cstdint>

struct TextureDeviceRecord;

// Object format codes.
enum TextureFormat : int32_t {
    kTextureFormatRGBA8 = 6,
    kTextureFormatRGB565 = 11,
    kTextureFormatR16F = 9,
    kTextureFormatR32F = 10,
};

// Object flags.
enum TextureObjectFlags : uint32_t {
    kTO_RenderTarget = 0x1,
    kTO_NoScale = 0x2,
    kTO_Depth = 0x8,
    kTO_WantsMipmaps = 0x10,
    kTO_Uploaded = 0x80,
    kTO_Keep = 0x100,
    kTO_OwnsSource = 0x200,  // the source data came from the memory manager and is freed with the object
};

// Creation flags of TextureObject_Create.
enum TextureCreateFlags : uint32_t {
    kTC_RenderTarget = 0x2,
    kTC_Depth = 0x4,
    kTC_WantsMipmaps = 0x20,
    kTC_Keep = 0x40,
};

struct TextureObject {
    int32_t format;
    int32_t width;
    int32_t height;
    int32_t mipLevels;  // 0: as many as the size allows; n: at most n beyond the first
    int32_t slotId;
    uint32_t flags;
    TextureDeviceRecord* device;
    uint8_t* cpuCopy;
    const uint8_t* sourceData;
    uint32_t sourceLength;
    TextureObject* next;
};

struct TextureDescription {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t format;
};

TextureObject* TextureObject_Create(int32_t width, int32_t height, int32_t mipLevels, uint32_t flags, int32_t format);
TextureObject* TextureObject_CreateFromPixels(const uint8_t* pixels, int32_t width, int32_t height,
                                              TextureDescription* description);
bool TextureObject_SetPixels(TextureObject* object, int32_t width, int32_t height, const uint8_t* pixels);
bool TextureObject_UpdateRegion(TextureObject* object, int32_t x, int32_t y, int32_t width, int32_t height);
void TextureObject_ReleaseDevice(TextureObject* object);

// An object for PNG or "RAW " data (length bounds the data), sized from the data; nothing is uploaded.
TextureObject* GR_Texture_CreateObject(const uint8_t* data, uint32_t length, TextureDescription* description,
                                       bool scalingAllowed);
void GR_Texture_EnsureUploaded(TextureObject* object, bool resolve, int32_t mipMode);
void GR_Texture_Prefetch(TextureObject* object);
void SetupD3DTexture(TextureObject* object, int32_t mipMode);
void GR_Texture_ReleaseDevice(TextureObject* object);
void GR_Texture_DeleteObject(TextureObject* object);

void GR_SetTextureStage(int32_t stage, TextureObject* object, bool force);
void GR_SetTexture(int32_t stage, TextureObject* object);
TextureObject* GR_GetStageTexture(int32_t stage);
void GR_ResetTextureStages();

void GR_Texture_CreateDefault();
void GR_Texture_CreateScreenTargets();
void GR_Texture_CreateScreenTarget();
void GR_Texture_FreeScreenTargets();
TextureObject* GR_Texture_GetDefault();
TextureObject* GR_Texture_GetScreenTarget();

// The largest texture side, from the device's capabilities.
void GR_Texture_SetMaxSize(int32_t deviceMaximum);
int32_t GR_Texture_GetMaxSize();
// Whether an image of these sides fits the largest texture: one that does not is refused from its header, before
// anything is decoded for it.
bool GR_Texture_Fits(int32_t width, int32_t height);
int32_t GR_Texture_PowerOfTwo(int32_t n);
int32_t GR_BytesPerPixel(int32_t format);

// Every texture object, newest first.
TextureObject* GR_Texture_FirstObject();
