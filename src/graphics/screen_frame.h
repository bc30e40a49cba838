// Where the frame's screen target is drawn. When the window's back buffer has the screen target's size, a frame
// draws the screen target straight onto the back buffer and the present only swaps: no copy of the whole frame.
// The screen target's texture then stands idle; it is filled from the back buffer only for what needs it (a
// texture sample of the screen, several targets bound with it, fog at the present, a read after the swap).
#pragma once

#include <cstdint>

struct TextureObject;

// The screen target was made or freed: it is its texture until the next frame starts.
void GR_Screen_Reset();
// At the scene's start: the back buffer takes the screen target's place for this frame when it can.
void GR_Screen_BeginFrame();
// Whether the object is the screen target and drawn on the back buffer.
bool GR_Screen_OnBackBuffer(const TextureObject* object);
// The screen target goes back to its texture for the rest of the frame, with what the back buffer holds of it.
void GR_Screen_MoveToTexture();
// The next present keeps a copy of the frame for reads after its swap (a read between two frames).
void GR_Screen_KeepNextFrame();
// Before the present: true when the back buffer already holds the frame and only the swap remains; false when the
// screen target's texture is to be drawn onto it. fogOn: the present draws through the fog.
bool GR_Screen_BeforePresent(bool fogOn);
// Just before the window's buffers are swapped.
void GR_Screen_BeforeSwap();

// Where a read of the screen target finds the frame's pixels: its texture, the back buffer, or nowhere (the
// back buffer was swapped and no copy was kept: every later present keeps one).
enum class ScreenPixels { kTexture, kBackBuffer, kNone };
ScreenPixels GR_Screen_PixelsForRead();
