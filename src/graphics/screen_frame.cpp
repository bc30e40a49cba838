#include "graphics/screen_frame.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "core/console.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/render_targets.h"
#include "graphics/surface.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"

namespace {

bool frameOnBackBuffer = false;
// The screen target's texture holds the frame last presented: one drawn into it or moved there from the back buffer.
// A texture just made holds the screen as a fresh one starts.
bool textureHoldsFrame = true;

// The application surface takes the back buffer from the screen target while the screen holds nothing of the frame
// but a clear: the room is drawn on the back buffer, and the surface's copy over the whole screen at the frame's end
// hands the back buffer back to the screen with the room on it. The surface's texture then misses those pixels; they
// stay on the back buffer until anything else is drawn there. Only a frame drawn on the back buffer lends it, which
// a real window's frame never is: its swap would lose the surface's pixels, which are read, sampled and drawn on
// after it.
TextureObject* surfaceOnBackBuffer = nullptr;
TextureObject* surfaceLeftOnBackBuffer = nullptr;
uint32_t backBufferChangesAtHandBack = 0;
bool surfaceKeepsTexture = false;  // once the surface's pixels were needed after they were lost
bool screenClearOwed = false;      // the screen's clear, taken from the back buffer, for its texture
bool screenMissing = false;        // the screen's texture lacks the last frame the surface took the place of
float screenClear[4] = {};

SwapPixels swapPixels = SwapPixels::kAsDriver;

TextureObject* ApplicationSurfaceTexture() {
    const SurfaceRecord* record = Surface_Find(ApplicationSurfaceId);
    return record != nullptr ? GR_Texture_GetObject(record->textureId) : nullptr;
}

// Nothing has been drawn on the back buffer since the surface handed it back, and no swap lost it.
bool SurfaceStillOnBackBuffer() {
    return surfaceLeftOnBackBuffer != nullptr && frameOnBackBuffer &&
           gl::Targets_BackBufferChanges() == backBufferChangesAtHandBack;
}

// Something needed the surface's pixels after they were lost: from now on the surface stays in its texture.
void KeepSurfaceTexture(const char* why) {
    if (!surfaceKeepsTexture) {
        debugOutputConsole.Output("%s: the application surface is no longer drawn on the back buffer\n", why);
    }
    surfaceKeepsTexture = true;
}

// The surface's texture takes back the pixels it left on the back buffer, when they are still there.
void RestoreSurfaceTexture(TextureObject* object) {
    if (object == nullptr || object != surfaceLeftOnBackBuffer) return;
    if (SurfaceStillOnBackBuffer()) {
        gl::Targets_CopyFromBackBuffer(*object->device);
    } else {
        KeepSurfaceTexture("The application surface was needed after the back buffer was drawn over");
    }
    surfaceLeftOnBackBuffer = nullptr;
}

// The application surface goes back to its texture with what the back buffer holds of it; the screen stays in its
// texture for the rest of the frame.
void MoveSurfaceToTexture() {
    TextureObject* surface = std::exchange(surfaceOnBackBuffer, nullptr);
    if (gl::Targets_TakeBackBufferLost()) KeepSurfaceTexture("The application surface was drawn over lost pixels");
    if (gl::Targets_BackBufferWritten()) gl::Targets_CopyFromBackBuffer(*surface->device);
    gl::Targets_HandOverBackBuffer(nullptr, true, 0, false);
    GR_BindRenderTargets();
}

}  // namespace

void GR_Screen_Reset() {
    frameOnBackBuffer = false;
    textureHoldsFrame = true;
    surfaceOnBackBuffer = surfaceLeftOnBackBuffer = nullptr;
    screenClearOwed = screenMissing = false;
    gl::Targets_SetBackBufferBacking(nullptr);
}

void GR_Screen_ForgetTexture(const TextureObject* object) {
    if (object == nullptr) return;
    if (object == surfaceOnBackBuffer) surfaceOnBackBuffer = nullptr;
    if (object == surfaceLeftOnBackBuffer) surfaceLeftOnBackBuffer = nullptr;
}

void GR_Screen_BeginFrame() {
    if (surfaceOnBackBuffer != nullptr) MoveSurfaceToTexture();
    screenClearOwed = false;
    const TextureObject* screen = GR_Texture_GetScreenTarget();
    // A real window's swap loses the back buffer: its frames are drawn in the screen target's texture, which keeps
    // them for what reads or samples the screen after the present, and the present draws the texture onto the back
    // buffer.
    frameOnBackBuffer = GR_Screen_SwapKeepsPixels() && screen != nullptr && screen->device != nullptr &&
                        display.window != nullptr && gl::Targets_MatchesBackBuffer(*screen->device);
    gl::Targets_SetBackBufferBacking(frameOnBackBuffer && textureHoldsFrame ? screen->device : nullptr);
    if (!frameOnBackBuffer) RestoreSurfaceTexture(surfaceLeftOnBackBuffer);
    gl::Targets_TakeBackBufferLost();
}

bool GR_Screen_OnBackBuffer(const TextureObject* object) {
    if (object == nullptr) return false;
    if (surfaceOnBackBuffer != nullptr) return object == surfaceOnBackBuffer;
    return frameOnBackBuffer && object == GR_Texture_GetScreenTarget();
}

void GR_Screen_BeforeBind(TextureObject* const targets[4]) {
    TextureObject* surface = targets[0];
    if (surface == nullptr || surface == surfaceOnBackBuffer) return;
    const bool alone = targets[1] == nullptr && targets[2] == nullptr && targets[3] == nullptr;
    if (!alone || surfaceKeepsTexture || !frameOnBackBuffer || surfaceOnBackBuffer != nullptr ||
        surface != ApplicationSurfaceTexture() || surface->device == nullptr ||
        !gl::Targets_MatchesBackBuffer(*surface->device) || !gl::Targets_BackBufferBound() ||
        gl::Targets_BackBufferDrawn()) {
        RestoreSurfaceTexture(surface);
        return;
    }
    // Nothing was drawn on the screen in this frame but a clear: the back buffer holds what the surface left on it if
    // nothing was drawn there since. The screen keeps its clear or, without one, the last frame only in a texture
    // that holds it; the copy of the surface over the whole screen covers either.
    const bool left = surface == surfaceLeftOnBackBuffer;
    const bool pixelsHere = left && SurfaceStillOnBackBuffer();
    surfaceLeftOnBackBuffer = nullptr;
    screenClearOwed = gl::Targets_TakeBackBufferClear(screenClear);
    screenMissing = !screenClearOwed && !textureHoldsFrame;
    // Pixels the screen's drawing found lost are no concern of the surface's.
    gl::Targets_TakeBackBufferLost();
    frameOnBackBuffer = false;
    textureHoldsFrame = true;
    surfaceOnBackBuffer = surface;
    gl::Targets_HandOverBackBuffer(left ? nullptr : surface->device, pixelsHere, surface->device->depth, true);
}

void GR_Screen_AfterBind(const TextureObject* target) {
    if (!screenClearOwed || target == nullptr || target != GR_Texture_GetScreenTarget() ||
        GR_Screen_OnBackBuffer(target)) {
        return;
    }
    screenClearOwed = false;
    gl::Targets_Clear(true, screenClear, false, 0.0f, 0);
}

bool GR_Screen_HandBack(const TextureObject* source, const TextureObject* target) {
    TextureObject* screen = GR_Texture_GetScreenTarget();
    if (source == nullptr || source != surfaceOnBackBuffer || target != screen || !gl::Targets_BackBufferWritten()) {
        return false;
    }
    // The screen's texture is covered whole: its clear, still waiting, is never seen.
    gl::Targets_FinishClearBeforeOverwriting(screen->device->texture);
    screenClearOwed = screenMissing = false;
    surfaceOnBackBuffer = nullptr;
    if (gl::Targets_TakeBackBufferLost()) KeepSurfaceTexture("The application surface was drawn over lost pixels");
    // A surface cleared whole before it was drawn on is taken to be cleared so in the next frame too: its pixels are
    // left on the back buffer. One drawn over its last pixels keeps them in its texture.
    const bool clearedFirst = gl::Targets_BackBufferClearedFirst();
    if (!clearedFirst) gl::Targets_CopyFromBackBuffer(*source->device);
    gl::Targets_HandOverBackBuffer(nullptr, true, 0, false);
    frameOnBackBuffer = true;
    textureHoldsFrame = false;
    GR_BindRenderTargets();
    surfaceLeftOnBackBuffer = clearedFirst ? const_cast<TextureObject*>(source) : nullptr;
    backBufferChangesAtHandBack = gl::Targets_BackBufferChanges();
    ++batchCounters.draws;
    return true;
}

void GR_Screen_BeforeDepthTest() {
    TextureObject* targets[4];
    GR_GetTargetsAtCurrentLevel(targets);
    if (surfaceOnBackBuffer != nullptr && targets[0] == surfaceOnBackBuffer) MoveSurfaceToTexture();
}

void GR_Screen_BeforeSample(TextureObject* object) {
    if (object == nullptr) return;
    if (object == surfaceOnBackBuffer) {
        MoveSurfaceToTexture();
    } else if (GR_Screen_OnBackBuffer(object)) {
        GR_Screen_MoveToTexture();
    } else {
        RestoreSurfaceTexture(object);
    }
}

void GR_Screen_MoveToTexture() {
    if (surfaceOnBackBuffer != nullptr) {
        MoveSurfaceToTexture();
        return;
    }
    if (!frameOnBackBuffer) return;
    frameOnBackBuffer = false;
    gl::Targets_SetBackBufferBacking(nullptr);
    gl::Targets_CopyFromBackBuffer(*GR_Texture_GetScreenTarget()->device);
    textureHoldsFrame = true;
    GR_BindRenderTargets();
}

bool GR_Screen_BeforePresent(bool fogOn) {
    if (surfaceOnBackBuffer != nullptr) MoveSurfaceToTexture();
    if (std::exchange(screenMissing, false)) KeepSurfaceTexture("The screen was shown without its last frame");
    if (fogOn) GR_Screen_MoveToTexture();
    if (!frameOnBackBuffer) {
        textureHoldsFrame = true;
        return false;
    }
    textureHoldsFrame = false;
    return true;
}

void GR_Screen_BeforeSwap() {
    gl::Targets_FinishClear();
    gl::Targets_BeforeSwap(GR_Screen_SwapKeepsPixels());
}

// SDL's offscreen driver draws a window into an off-screen buffer that a swap leaves as it is; a real window's back
// buffer is undefined after a swap.
bool GR_Screen_SwapKeepsPixels() {
    if (swapPixels != SwapPixels::kAsDriver) return swapPixels == SwapPixels::kKept;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

void GR_Screen_SetSwapPixels(SwapPixels swap) {
    // Between two frames: the textures take what the back buffer holds of the surface and the screen, as a window
    // whose swap loses the back buffer has them.
    RestoreSurfaceTexture(surfaceLeftOnBackBuffer);
    if (frameOnBackBuffer && !textureHoldsFrame) {
        gl::Targets_CopyFromBackBuffer(*GR_Texture_GetScreenTarget()->device);
        textureHoldsFrame = true;
    }
    swapPixels = swap;
    surfaceKeepsTexture = false;
}

ScreenPixels GR_Screen_SurfacePixelsForRead(TextureObject* object) {
    if (object != nullptr && object == surfaceOnBackBuffer) return ScreenPixels::kBackBuffer;
    if (object != nullptr && object == surfaceLeftOnBackBuffer && SurfaceStillOnBackBuffer()) {
        return ScreenPixels::kBackBuffer;
    }
    RestoreSurfaceTexture(object);
    return ScreenPixels::kTexture;
}

ScreenPixels GR_Screen_PixelsForRead() { return frameOnBackBuffer ? ScreenPixels::kBackBuffer : ScreenPixels::kTexture; }
