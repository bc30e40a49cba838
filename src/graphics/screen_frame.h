// Where the frame's screen target is drawn. When the window's swap keeps the back buffer (the off-screen window) and
// the back buffer has the screen target's size, a frame draws the screen target straight onto the back buffer and
// the present only swaps: no copy of the whole frame. The screen target's texture then stands idle; it is filled
// from the back buffer only for what needs it (a texture sample of the screen, several targets bound with it, fog
// at the present). The application surface of the back buffer's size then borrows the back buffer while the screen
// holds nothing of the frame but a clear, and gives it back when it is copied over the whole screen: the room is
// drawn where it is shown, and nothing waits for the room's drawing to sample it. Its texture is filled from the
// back buffer only for what needs it.
// A real window's swap loses the back buffer: there the frame is drawn in the screen target's texture and the
// application surface in its own, where their pixels stay for the reads after the swap, and the present draws the
// screen target onto the back buffer.
#pragma once

#include <cstdint>

struct TextureObject;

// The screen target was made or freed: it is its texture until the next frame starts.
void GR_Screen_Reset();
// At the scene's start: the back buffer takes the screen target's place for this frame when it can.
void GR_Screen_BeginFrame();
// The screen target or application surface was freed.
void GR_Screen_ForgetTexture(const TextureObject* object);
// Whether the object is the target drawn on the back buffer: the screen target or the application surface.
bool GR_Screen_OnBackBuffer(const TextureObject* object);
// Before render targets are bound: the application surface bound alone takes the back buffer when it can, or its
// texture gets back the pixels it left there.
void GR_Screen_BeforeBind(TextureObject* const targets[4]);
// After they are bound: the screen target in its texture gets the clear it had on the back buffer.
void GR_Screen_AfterBind(const TextureObject* target);
// A whole copy of source onto target, left undone when it gives the back buffer back: true when the source is the
// application surface on the back buffer and the target the screen.
bool GR_Screen_HandBack(const TextureObject* source, const TextureObject* target);
// Before a draw with a depth or stencil test: the application surface drawn goes back to its texture, which has the
// depth-stencil buffer.
void GR_Screen_BeforeDepthTest();
// Before a texture is sampled: the target on the back buffer goes back to its texture, and a surface's texture gets
// back the pixels it left there.
void GR_Screen_BeforeSample(TextureObject* object);
// The target on the back buffer goes back to its texture for the rest of the frame, with what the back buffer holds
// of it.
void GR_Screen_MoveToTexture();
// Before the present: true when the back buffer already holds the frame and only the swap remains; false when the
// screen target's texture is to be drawn onto it. fogOn: the present draws through the fog.
bool GR_Screen_BeforePresent(bool fogOn);
// Just before the window's buffers are swapped.
void GR_Screen_BeforeSwap();
// What a swap does to the back buffer's pixels: the video driver tells (the off-screen one keeps them, a real window
// loses them), or, for tests, kept or lost whatever the driver. Set between two frames.
enum class SwapPixels { kAsDriver, kKept, kLost };
void GR_Screen_SetSwapPixels(SwapPixels swap);
// Whether the window's swap keeps the back buffer: only then is a frame drawn on it.
bool GR_Screen_SwapKeepsPixels();

// Where a read of the screen target finds the frame's pixels: its texture or the back buffer.
enum class ScreenPixels { kTexture, kBackBuffer };
ScreenPixels GR_Screen_PixelsForRead();
// The same for any other texture: the back buffer for the application surface whose pixels are there.
ScreenPixels GR_Screen_SurfacePixelsForRead(TextureObject* object);
