// The frame on the device: the scene opens with the screen target as render target 0, and the present swaps, paced
// by the frame timing method, after copying the screen target onto the back buffer unless the frame was drawn there.
#include <SDL.h>

#include "core/console.h"
#include "core/timing.h"
#include "graphics/batcher.h"
#include "graphics/debug_overlay.h"
#include "graphics/device.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/render_state.h"
#include "graphics/render_targets.h"
#include "graphics/screen_frame.h"
#include "graphics/state_manager.h"
#include "graphics/texture_object.h"
#include "graphics/view.h"
#include "platform/display_window.h"

namespace {

int currentSwapInterval = -1;

void SetSwapInterval(int interval) {
    if (interval == currentSwapInterval) return;
    SDL_GL_SetSwapInterval(interval);
    currentSwapInterval = interval;
}

void MarkBoundsAfterMatrix(const Matrix4x4& world, const Matrix4x4& viewMatrix, const Matrix4x4& projection) {
    GR_SetMatrices(&world, &viewMatrix, &projection);
    GR_MarkViewBoundsDirty();
}

void UpdateRefreshRate() {
    if (display.window == nullptr) return;
    int index = SDL_GetWindowDisplayIndex(display.window->Handle());
    SDL_DisplayMode mode;
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
        display.dwmRefreshRate = display.refreshRate = static_cast<float>(mode.refresh_rate);
    }
    if (index != display.currentMonitor) {
        display.currentMonitor = index;
        display.sleepTimingFallback = false;
    }
    if (display.refreshRate >= display.dwmRefreshRate) display.refreshRate = display.dwmRefreshRate;
}

// The output's next vertical blank, from the display's timing: blanks fall a refresh period apart from the first
// one this runner waited for. The length of the wait, or -1 when the window is on no display with a known rate.
int64_t WaitForOutputVBlank() {
    static int64_t firstBlank = -1;
    if (display.window == nullptr) return -1;
    const int index = SDL_GetWindowDisplayIndex(display.window->Handle());
    SDL_DisplayMode mode;
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0) return -1;
    const int64_t period = 1000000 / mode.refresh_rate;
    const int64_t start = Timing_GetTime();
    if (firstBlank < 0) firstBlank = start;
    Timing_Sleep_Wrapper(period - (start - firstBlank) % period);
    return Timing_GetTime() - start;
}

void FallBackToSleeping(const char* why) {
    debugOutputConsole.Output("%s", why);
    display.sleepTimingFallback = true;
    display.longWaitCount = 0;
    display.vblankWaitRead = display.vblankWaitWrite = 0;
}

// Keeps the last 60 waits; too many long ones (the blank did not come when due) mean the waits cannot be trusted.
void NoteVBlankWait(int64_t wait, float refreshPeriod) {
    const float longWait = 1.1f * refreshPeriod;
    const int32_t next = (display.vblankWaitWrite + 1) % kVBlankWaitRing;
    if (next == display.vblankWaitRead) {
        if (static_cast<float>(display.vblankWaits[display.vblankWaitRead]) > longWait) --display.longWaitCount;
        display.vblankWaitRead = (display.vblankWaitRead + 1) % kVBlankWaitRing;
    }
    display.vblankWaits[display.vblankWaitWrite] = wait;
    if (static_cast<float>(wait) > longWait) ++display.longWaitCount;
    display.vblankWaitWrite = next;
    if (display.longWaitCount >= 10)
        FallBackToSleeping("Vsync wait times out of bounds - reverting to sleep based timing\n");
}

}  // namespace

bool GR_BeginFrame() {
    if (!GR_DeviceExists()) return false;
    GR_D3D_BeginScene();
    return true;
}

void GR_D3D_BeginScene() {
    if (display.sceneOpen || !GR_DeviceExists()) return;
    GR_ResetTextureStages();
    GR_Screen_BeginFrame();
    GR_SetRenderTarget(0, GR_Texture_GetScreenTarget());
    display.sceneOpen = true;
    DebugTimer_BeginFrame();
}

bool End_Frame(bool present) {
    if (!GR_DeviceExists()) return false;
    GR_D3D_EndScene();
    if (present) {
        int64_t start = Timing_GetTime();
        GR_D3D_PresentFrame();
        display.presentTime = Timing_GetTime() - start - display.vblankWaitTime;
    } else {
        GR_D3D_WaitForVBlank();
        display.presentTime = 0;
    }
    return true;
}

void GR_D3D_EndScene() {
    if (!display.sceneOpen) return;
    if (GR_DeviceExists()) {
        GR_RunSceneEndHook();
        GR_Batch_Flush();
        GR_Batch_EndFrame();
        display.sceneOpen = false;
    }
}

void GR_D3D_PresentFrame() {
    GR_Display_ShowWindowOnce();
    GR_D3D_BlitToBackBuffer();
    GR_D3D_Present();
    UpdateRefreshRate();
}

void GR_D3D_BlitToBackBuffer() {
    if (GR_Screen_BeforePresent(renderStates.requestedRender[kRS_FogEnable] != 0)) return;
    GR_PushTargets();
    for (int32_t i = 0; i < 4; ++i) GR_SetRenderTarget(i, nullptr);
    Matrix4x4 world, viewMatrix, projection, identity;
    GR_GetMatrix(kMatrixWorld, world);
    GR_GetMatrix(kMatrixView, viewMatrix);
    GR_GetMatrix(kMatrixProjection, projection);
    Matrix_Identity(identity);
    MarkBoundsAfterMatrix(identity, identity, identity);
    StateManager_SetState(kRS_BlendEnable, 0);
    StateManager_SaveBlock();
    StateManager_SetState(kRS_ColourWriteMask, 15);
    StateManager_SetState(kRS_AlphaTest, 0);
    StateManager_SetState(kRS_CullMode, 0);
    StateManager_SetState(kRS_DepthTest, 0);
    GR_SetViewport(0, 0, display.swapWidth, display.swapHeight);
    GR_Batch_Flush();
    // The screen target drawn 1:1 without blending or fog is its own copy: the device copies it, a pass cheaper
    // than drawing it as a quad. Neither overlaps the frame's drawing on a software rasteriser: it finishes a
    // target's queued drawing before anything copies or samples it (from another context too), so a quad keeps
    // that wait and adds a shaded pass over the window.
    TextureObject* screen = GR_Texture_GetScreenTarget();
    if (screen == nullptr || screen->device == nullptr || renderStates.requestedRender[kRS_FogEnable] != 0 ||
        !gl::Targets_CopyToBackBuffer(*screen->device)) {
        auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(kPrimTriangleStrip, screen, kFormatUVColourPos, 4));
        v[0] = {0.0f, 1.0f, 0xFFFFFFFFu, -1.0f, -1.0f, 0.0f};
        v[1] = {0.0f, 0.0f, 0xFFFFFFFFu, -1.0f, 1.0f, 0.0f};
        v[2] = {1.0f, 1.0f, 0xFFFFFFFFu, 1.0f, -1.0f, 0.0f};
        v[3] = {1.0f, 0.0f, 0xFFFFFFFFu, 1.0f, 1.0f, 0.0f};
        GR_Batch_Flush();
    }
    MarkBoundsAfterMatrix(world, viewMatrix, projection);
    StateManager_RestoreBlock();
    StateManager_SetState(kRS_BlendEnable, 1);
    GR_SetViewport(0, 0, display.clientWidth, display.clientHeight);
    GR_PopTargets();
}

void GR_D3D_Present() {
    display.vblankWaitTime = 0;
    if (display.resetCountdown == 1) return;
    int interval;
    if (display.timingMethod == 0 || display.sleepTimingFallback) {
        interval = display.vsync ? 1 : 0;
    } else {
        int64_t start = Timing_GetTime();
        bool skipped = GR_D3D_WaitForVBlank();
        display.vblankWaitTime = Timing_GetTime() - start;
        interval = (!skipped || display.vblankCount != 0) ? 1 : 0;
    }
    SetSwapInterval(interval);
    GR_D3D_SwapWindow();
    if (GR_D3D_DeviceWasReset()) GR_D3D_RecoverDeviceLost();
}

void GR_D3D_SwapWindow() {
    if (display.window == nullptr) return;
    GR_Screen_BeforeSwap();
    SDL_GL_SwapWindow(display.window->Handle());
    gl::Targets_AfterSwap();
}

bool GR_D3D_WaitForVBlank() {
    display.previousVBlankTime = display.lastVBlankTime;
    int64_t now = Timing_GetTime();
    if (display.lastVBlankTime < 0) display.lastVBlankTime = now;
    float refreshPeriod = 1000000.0f / display.refreshRate;
    int64_t targetPeriod = static_cast<int64_t>(1000000.0 / display.targetSpeed);
    bool answer;
    if (display.resetCountdown == 1) {
        answer = false;
    } else if (display.vblankCount <= 0) {
        answer = true;
    } else if ((now - display.lastVBlankTime) - display.drift >= targetPeriod) {
        answer = true;
    } else {
        int64_t sleep = targetPeriod - static_cast<int64_t>(0.9f * refreshPeriod);
        sleep = sleep - (now - display.lastVBlankTime);
        sleep = sleep + display.drift;
        if (sleep < 0) sleep = 0;
        if (sleep > 1000000) sleep = 1000000;
        Timing_Sleep_Wrapper(sleep);
        const int64_t wait = WaitForOutputVBlank();
        if (wait < 0) {
            FallBackToSleeping(
                "Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
        } else {
            NoteVBlankWait(wait, refreshPeriod);
        }
        answer = false;
    }
    now = Timing_GetTime();
    display.lastVBlankTime = now;
    if (display.previousVBlankTime >= 0) {
        int64_t whole = static_cast<int64_t>(refreshPeriod);
        display.drift += targetPeriod - (now - display.previousVBlankTime);
        if (display.drift < -whole) display.drift = -whole;
        if (display.drift > whole) display.drift = whole;
    }
    return answer;
}

void GR_Display_ShowWindowOnce() {
    if (!display.firstShowPending || display.window == nullptr) return;
    display.window->Show();
    int rounds = (display.startupFlags & kDisplayPumpOnce) ? 1 : 10;
    for (int i = 0; i < rounds; ++i) display.window->PumpMessages();
    display.firstShowPending = false;
}
