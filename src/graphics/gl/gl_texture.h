// The device half of a texture object on OpenGL: the texture, an optional multisampled twin that a render target
// is drawn into and resolved from, and an optional depth-stencil buffer.
#pragma once

#include <cstdint>

enum TextureDeviceFlags : uint32_t {
    kTD_NeedsResolve = 0x1,
    kTD_Multisampled = 0x2,
    kTD_Mippable = 0x4,
    kTD_HasMips = 0x8,
};

struct TextureDeviceRecord {
    uint32_t texture;
    uint32_t twin;   // multisampled colour buffer of a render target
    uint32_t depth;  // depth-stencil buffer
    uint32_t flags;
    int32_t format;
    int32_t width;
    int32_t height;
    int32_t levels;
    int32_t samples;
};

namespace gl {

// Creates the texture (and for a render target its twin and depth buffer); false leaves nothing behind.
bool Texture_Create(TextureDeviceRecord& record, bool renderTarget, bool depth);
// Sends one level (tightly packed rows).
void Texture_UploadLevel(const TextureDeviceRecord& record, int32_t level, int32_t width, int32_t height,
                         const uint8_t* pixels);
// Sends a rectangle of level 0 taken from rows rowPitch bytes apart.
void Texture_UpdateRegion(const TextureDeviceRecord& record, int32_t x, int32_t y, int32_t width, int32_t height,
                          const uint8_t* pixels, int32_t rowPitch);
void Texture_Resolve(TextureDeviceRecord& record);
// Copies the whole of level 0 of one single-sampled texture onto another of the same size and format; false, with
// nothing done, when the device cannot copy textures (it needs OpenGL 4.3 or the copy-image extension). The copy
// waits while neither texture changes and the destination is not read (see below); both records must stay alive
// until it is done or they are released. With the back buffer bound in the destination's place, nothing is copied
// (false): the caller draws the source, which replaces every pixel.
bool Texture_CopyWhole(TextureDeviceRecord& source, TextureDeviceRecord& destination);
// A waiting whole copy is carried out before either of its textures is written or its destination is read: these
// are called with the texture about to be written or read.
void Texture_FinishCopyInvolving(uint32_t texture);
void Texture_FinishCopyOnto(uint32_t texture);
// The same before a draw into the bound colour textures (0 for none), with the textures bound for sampling.
void Texture_FinishCopyBeforeDraw(const uint32_t boundColour[4]);
// The texture that holds the record's texels now: the copy's source while a copy onto the record waits.
uint32_t Texture_Texels(const TextureDeviceRecord& record);
// The texture about to be cleared whole: a copy onto it that waits is dropped, and a copy from it is done by giving
// the destination the source's texture and the source the destination's. Returns the texture that now stands for
// the cleared record, to be attached in place of the one passed.
uint32_t Texture_BeforeWholeClear(uint32_t texture);
void Texture_Release(TextureDeviceRecord& record);
void Texture_Bind(int32_t stage, const TextureDeviceRecord* record);
// Reads a rectangle of level 0 into rows rowPitch bytes apart; false when the read failed.
bool Texture_Read(const TextureDeviceRecord& record, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint8_t* pixels, int32_t rowPitch);
// Sample count usable for multisampled render targets of the colour format, 0 when not.
int32_t Texture_MaxSamples();
// Releases the framebuffer that reads go through and forgets a waiting copy.
void Texture_ReleaseShared();

}  // namespace gl
