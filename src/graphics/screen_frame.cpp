#include "graphics/screen_frame.h"

#include <SDL.h>

#include <cstring>

#include "core/console.h"
#include "graphics/device.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/render_targets.h"
#include "graphics/texture_object.h"

namespace {

bool frameOnBackBuffer = false;
// The screen target's texture holds the frame last presented: a frame drawn into it, or a copy kept at the present.
// A texture just made holds the screen as a fresh one starts.
bool textureHoldsFrame = true;
bool keepNextFrame = false;
bool keepEveryFrame = false;

// SDL's offscreen driver draws a window into an off-screen buffer that a swap leaves as it is; a real window's back
// buffer is undefined after a swap.
bool SwapKeepsPixels() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

// Something needed the pixels of a frame after its swap, which no copy held: from now on every present keeps one.
void KeepEveryFrame(const char* why) {
    if (!keepEveryFrame) debugOutputConsole.Output("%s: each frame now keeps a copy of the screen\n", why);
    keepEveryFrame = true;
}

// A frame on the back buffer that drew over pixels its swap lost (the back buffer drawn on for any other reason is
// covered whole).
void NoteLostPixels() {
    if (gl::Targets_TakeBackBufferLost() && frameOnBackBuffer) {
        KeepEveryFrame("A frame was drawn over pixels its swap lost");
    }
}

}  // namespace

void GR_Screen_Reset() {
    frameOnBackBuffer = false;
    textureHoldsFrame = true;
    gl::Targets_SetBackBufferBacking(nullptr);
}

void GR_Screen_BeginFrame() {
    const TextureObject* screen = GR_Texture_GetScreenTarget();
    frameOnBackBuffer = screen != nullptr && screen->device != nullptr && display.window != nullptr &&
                        gl::Targets_MatchesBackBuffer(*screen->device);
    gl::Targets_SetBackBufferBacking(frameOnBackBuffer && textureHoldsFrame ? screen->device : nullptr);
    gl::Targets_TakeBackBufferLost();
}

bool GR_Screen_OnBackBuffer(const TextureObject* object) {
    return frameOnBackBuffer && object != nullptr && object == GR_Texture_GetScreenTarget();
}

void GR_Screen_MoveToTexture() {
    if (!frameOnBackBuffer) return;
    NoteLostPixels();
    frameOnBackBuffer = false;
    gl::Targets_SetBackBufferBacking(nullptr);
    TextureObject* screen = GR_Texture_GetScreenTarget();
    if (gl::Targets_BackBufferWritten() || SwapKeepsPixels()) {
        gl::Targets_CopyFromBackBuffer(*screen->device);
    } else if (!textureHoldsFrame) {
        KeepEveryFrame("The screen was sampled after its swap");
    }
    textureHoldsFrame = true;
    GR_BindRenderTargets();
}

void GR_Screen_KeepNextFrame() { keepNextFrame = true; }

bool GR_Screen_BeforePresent(bool fogOn) {
    if (fogOn) GR_Screen_MoveToTexture();
    NoteLostPixels();
    const bool keep = (keepNextFrame || keepEveryFrame) && !SwapKeepsPixels();
    keepNextFrame = false;
    if (!frameOnBackBuffer) {
        textureHoldsFrame = true;
        return false;
    }
    if (keep) gl::Targets_CopyFromBackBuffer(*GR_Texture_GetScreenTarget()->device);
    textureHoldsFrame = keep;
    return true;
}

void GR_Screen_BeforeSwap() { gl::Targets_BeforeSwap(SwapKeepsPixels()); }

ScreenPixels GR_Screen_PixelsForRead() {
    if (!frameOnBackBuffer) return ScreenPixels::kTexture;
    if (gl::Targets_BackBufferWritten() || SwapKeepsPixels()) return ScreenPixels::kBackBuffer;
    if (textureHoldsFrame) return ScreenPixels::kTexture;
    KeepEveryFrame("The screen was read after its swap");
    return ScreenPixels::kNone;
}
