// Render-target binding, clearing and the viewport on OpenGL. Render targets are framebuffer attachments of one
// shared framebuffer; the back buffer is the window's own framebuffer.
#pragma once

#include <cstdint>

struct TextureDeviceRecord;

namespace gl {

// Binds up to four colour targets (gaps as none) and the depth buffer of depthSource (attached while depth is in
// use); with no colour target and no depth buffer the back buffer is bound.
void Targets_Bind(const TextureDeviceRecord* const colour[4], const TextureDeviceRecord* depthSource);
bool Targets_BackBufferBound();
// The bound target's height where the device's window rows run from its bottom (the back buffer), 0 where they run
// from its top (a texture, drawn flipped).
int32_t Targets_BottomUpHeight();
void Targets_SetBackBufferSize(int32_t width, int32_t height);
// Clears every bound colour target to rgba and, when asked, the depth and stencil buffer; ignores the scissor and
// every write mask. The colour clear of render targets waits until their pixels are needed (see below).
void Targets_Clear(bool colour, const float rgba[4], bool depthStencil, float depth, uint32_t stencil);
// Carries out a colour clear still waiting: every draw, read, upload, copy, resolve or bind change calls this first,
// so nothing sees or writes the targets' pixels out of order with the clear.
void Targets_FinishClear();
// Before a draw into the bound targets: also carries out a waiting copy the draw writes or samples.
void Targets_BeforeDraw();
// The same before every texel of a texture is overwritten: a waiting clear of that texture alone is dropped instead.
void Targets_FinishClearBeforeOverwriting(uint32_t texture);
// Before a draw that replaces every pixel of the bound back buffer, alpha too: a waiting clear of it is dropped.
void Targets_BeforeOverwritingBackBuffer();
// Whether depth or stencil tests run: the depth-stencil buffer of the bound targets is attached only then (a
// clear meanwhile is kept and done when it is attached).
void Targets_UseDepth(bool inUse);
// A depth-stencil buffer about to be deleted: nothing waits for it any more.
void Targets_ForgetDepth(uint32_t buffer);
// Whether a render target has the back buffer's size and one sample: the back buffer can stand in for it.
bool Targets_MatchesBackBuffer(const TextureDeviceRecord& target);
// Copies level 0 of a render target of the back buffer's size onto the bound back buffer, texel for pixel (the texels
// a copy onto it still waiting stands for); false (nothing done) when the back buffer is not bound or the sizes
// differ, or the target is multisampled.
bool Targets_CopyToBackBuffer(const TextureDeviceRecord& source);
// The reverse: the back buffer onto level 0 of a render target that matches it, all of it replaced.
void Targets_CopyFromBackBuffer(TextureDeviceRecord& destination);
// Reads a rectangle of the back buffer, in pixels from its top left, into rows from the top rowPitch bytes apart
// (RGBA, eight bits each); false when the read failed.
bool Targets_ReadBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* pixels, int32_t rowPitch);
// Whether anything was drawn, cleared or copied onto the back buffer since the last swap: after a swap its pixels
// are undefined until then.
bool Targets_BackBufferWritten();
// The render target that holds what the back buffer showed before its swap (none: nothing does). A draw onto the
// back buffer that is not yet written after a swap builds on those pixels: they are copied back first. Without a
// backing such a draw is noted instead (see below).
void Targets_SetBackBufferBacking(const TextureDeviceRecord* backing);
// Whether a draw has built on back-buffer pixels that a swap left undefined since the last call.
bool Targets_TakeBackBufferLost();
// Whether anything was drawn or copied onto the back buffer since the last swap or hand-over (clears aside).
bool Targets_BackBufferDrawn();
// Counts the draws, copies and clears carried out on the back buffer: its pixels are as they were while the count
// stays.
uint32_t Targets_BackBufferChanges();
// Whether the back buffer was cleared whole before anything was drawn on it since the last hand-over.
bool Targets_BackBufferClearedFirst();
// The whole clear of the bound back buffer, still waiting or carried out, when nothing has been drawn on it since the
// last swap or hand-over: it is given up to the caller, who keeps it for the pixels it was meant for. False, with
// nothing changed, otherwise.
bool Targets_TakeBackBufferClear(float rgba[4]);
// The back buffer now stands in for another target: it already holds that target's pixels (holdsPixels), or they are
// in the backing texture (nullptr: nowhere) and nothing of the target is drawn on it yet. Clears of the target's
// depth-stencil buffer (0: none) wait until the buffer is attached: the back buffer's own stencil buffer is the
// window's, not the target's. asTarget: the target is a render target, drawn on the back buffer exactly as on its
// texture; else the screen.
void Targets_HandOverBackBuffer(const TextureDeviceRecord* backing, bool holdsPixels, uint32_t depth,
                                bool asTarget);
// Before the window's buffers are swapped: a clear still waiting is carried out, and the new back buffer counts as
// unwritten unless the swap keeps its pixels.
void Targets_BeforeSwap(bool swapKeepsPixels);
// After the swap: waits until the frame two swaps back is drawn, so that at most two frames are queued on the device.
void Targets_AfterSwap();
// Viewport and scissor rectangle, in pixels from the top left of the bound target.
void Targets_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void Targets_Release();

}  // namespace gl
