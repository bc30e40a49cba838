/*
 * Shows a splash image centred in the window, with bars on the sides it does not fill, for up to
 * five frames while the game starts. Splash_Show runs the loop: each pass clears to black, draws
 * through Splash_Draw, presents and pumps messages, so a quit stops it. Splash_Draw takes its
 * texture from SplashTexture, which loads it on first use and holds it in the shared splash state.
 * A last Splash_Draw with a negative frame drops the file's image, so that a later show reads the
 * file afresh.
 */
#include "shell/splash.h"

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "core/timing.h"
#include "datafile/game_data.h"
#include "files/load_save.h"
#include "graphics/batcher.h"
#include "graphics/builtin_images.h"
#include "graphics/device.h"
#include "graphics/draw_primitives.h"
#include "graphics/image_decode.h"
#include "graphics/render_state.h"
#include "graphics/texture_object.h"
#include "graphics/view.h"
#include "platform/game_window.h"
#include "world/run_state.h"

namespace {

constexpr int32_t kSplashFrames = 5;
constexpr int32_t kBuiltinSplashImage = 17;
// The first frame ever drawn skips this wait, so a first show of five frames waits four times.
constexpr int64_t kFrameWait = 500000;

struct SplashState {
    TextureObject* builtin = nullptr;  // kept for the run
    TextureObject* file = nullptr;
    uint8_t* fileData = nullptr;
    bool fileTried = false;
    bool drawnBefore = false;
};
SplashState splash;

// The object is sized from the image's header alone: a side no texture holds, or more pixels than an image may
// take in memory, is refused there, before anything is decoded for it, and the console says why.
bool Drawable(const TextureObject& file) {
    // A 16384 x 16383 image stops here when the largest texture is 8192; with a limit of 16384 it
    // passes, and the memory bound below refuses it.
    if (!GR_Texture_Fits(file.width, file.height)) {
        debugOutputConsole.Output("splash.png is %d x %d, beyond the largest texture (%d): no splash is drawn\n",
                                  file.width, file.height, GR_Texture_GetMaxSize());
        return false;
    }
    if (!Image_FitsMemoryBound(file.width, file.height)) {
        debugOutputConsole.Output("splash.png is %d x %d, more than an image may take (%d MiB): no splash is drawn\n",
                                  file.width, file.height, static_cast<int32_t>(kImageMaxDecodedBytes >> 20));
        return false;
    }
    return true;
}

TextureObject* SplashTexture() {
    if ((gameData.header.infoFlags & kInfoBuiltinSplash) != 0) {
        if (splash.builtin == nullptr) splash.builtin = GR_Texture_CreateFromBuiltin(kBuiltinSplashImage);
        return splash.builtin;
    }
    if (!splash.fileTried) {
        // Marked before the read, so a missing or refused file is not looked for again on each
        // frame.
        splash.fileTried = true;
        int32_t size = 0;
        splash.fileData = LoadSave_ReadLookup("splash.png", &size);
        if (splash.fileData != nullptr) {
            splash.file = GR_Texture_CreateObject(splash.fileData, static_cast<uint32_t>(size), nullptr, false);
        }
        if (splash.file != nullptr && !Drawable(*splash.file)) {
            GR_Texture_DeleteObject(splash.file);
            splash.file = nullptr;
        }
    }
    return splash.file;
}

}  // namespace

bool Splash_IsWanted() {
    // Only the path is looked up, so a file that later fails to load still gets its frames, black
    // ones.
    return (gameData.header.infoFlags & kInfoBuiltinSplash) != 0 || !LoadSave_LookupPath("splash.png").empty();
}

void Splash_Draw(int32_t frame) {
    if (frame < 0) {
        GR_Texture_DeleteObject(splash.file);
        MemoryManager::Free(splash.fileData);
        // The built-in texture and drawnBefore carry over; fileTried goes back to false, which
        // lets the next draw read the file again.
        splash = {splash.builtin, nullptr, nullptr, false, splash.drawnBefore};
        return;
    }
    TextureObject* texture = SplashTexture();
    if (texture != nullptr && texture->width > 0 && texture->height > 0) {
        const auto w = static_cast<float>(display.clientWidth), h = static_cast<float>(display.clientHeight);
        GR_SetViewProjection(0.0f, 0.0f, w, h, 0.0f);
        // Bars on the two sides the image does not reach, as fractions of the window.
        const float imageRatio = static_cast<float>(texture->width) / static_cast<float>(texture->height);
        const float windowRatio = w / h;
        float barX = 0.0f, barY = 0.0f;
        // At most one bar is non-zero. A 4:3 image in a 1920 x 1080 window gives (1 - 0.75) / 2 *
        // 1920 = 240 units on the left and on the right.
        if (windowRatio > imageRatio) barX = (1.0f - imageRatio / windowRatio) / 2.0f * w;
        if (windowRatio < imageRatio) barY = (1.0f - windowRatio / imageRatio) / 2.0f * h;
        auto* v = static_cast<Vertex_UVColourPos*>(
            GR_Batch_Alloc(kPrimTriangleStrip, texture, kFormatUVColourPos, 4));
        v[0] = {0.0f, 1.0f, 0xFFFFFFFFu, barX, h - barY, 0.5f};
        v[1] = {0.0f, 0.0f, 0xFFFFFFFFu, barX, barY, 0.5f};
        v[2] = {1.0f, 1.0f, 0xFFFFFFFFu, w - barX, h - barY, 0.5f};
        v[3] = {1.0f, 0.0f, 0xFFFFFFFFu, w - barX, barY, 0.5f};
        GR_Batch_Flush();
    }
    // The wait comes before the caller presents this frame, so it holds the previous one on
    // screen.
    if (splash.drawnBefore) Timing_Sleep(kFrameWait);
    splash.drawnBefore = true;
}

int32_t Splash_Show() {
    if (runner::Headless || !GR_DeviceExists() || !Splash_IsWanted()) return 0;
    const bool interpolation = GR_GetTextureInterpolation();
    GR_SetTextureInterpolation(true);
    // A quit asked for meanwhile (the window closed, an interrupt) ends the splash at once, even while a large image
    // of it is still being decoded.
    Image_SetAbandonCheck(Window_QuitPending);
    int32_t shown = 0;
    while (shown < kSplashFrames && !run::quitRequested) {
        GR_BeginFrame();
        GR_Draw_Clear(0xFF000000u);
        Splash_Draw(shown++);
        End_Frame(true);
        Win32_ProcessMessages();
    }
    Image_SetAbandonCheck(nullptr);
    GR_SetTextureInterpolation(interpolation);
    Splash_Draw(-1);
    return shown;
}
