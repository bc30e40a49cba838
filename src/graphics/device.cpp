/*
 * Creates the OpenGL context on the window, keeps the sizes the picture is drawn at, and switches
 * between window and full screen. Start-up runs from GR_D3D_InitDisplay through GR_D3D_InitDevice
 * to the context and then the swap chain. Later size changes wait in the pending size and the
 * reset countdown until GR_Display_Reset applies them through GR_Display_ApplyMode, which ends in
 * the swap chain again. All of these steps share the global display state, and GL objects are
 * released before the context is deleted.
 */
#include "graphics/device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/game_data_flags.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "graphics/batcher.h"
#include "graphics/debug_overlay.h"
#include "graphics/gl/gl_shaders.h"
#include "graphics/gl/gl_targets.h"
#include "graphics/gl/gl_texture.h"
#include "graphics/render_state.h"
#include "graphics/render_targets.h"
#include "graphics/shader_resource.h"
#include "graphics/state_manager.h"
#include "graphics/surface.h"
#include "graphics/texture_object.h"
#include "graphics/texture_slots.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_format.h"
#include "graphics/view.h"
#include "platform/display_window.h"
#include "platform/message_box.h"
#include "platform/window_drawable.h"
#include "platform/window_settings.h"

DisplayState display;

namespace {

// The size of the screen the window is on.
void ScreenSize(DisplayWindow* window, int32_t& width, int32_t& height) {
    // SDL answers a negative index on failure, which falls back to screen 0. If the bounds cannot
    // be read either, width and height keep what the caller put in them.
    const int screen = SDL_GetWindowDisplayIndex(window->Handle());
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(screen > 0 ? screen : 0, &bounds) == 0) {
        width = bounds.w;
        height = bounds.h;
    }
}

// Full screen fills the screen of a real display; without one (SDL's offscreen driver), or in a run kept in a window
// (-inawindow), the window keeps its size.
bool FullscreenFillsScreen() { return Display_IsReal() && !runner::InAWindow; }

// Must run while the context still exists, since GL objects can only be deleted through it.
void ReleaseDeviceObjects() {
    Surface_FreeAll();
    GR_Texture_FreeScreenTargets();
    GR_Batch_ReleaseBuffers();
    ShaderM_ReleaseAll();
    stateManager.ReleaseAll();
    // The next pointer is read after the release call, so TextureObject_ReleaseDevice must leave
    // the object itself allocated and linked.
    for (TextureObject* object = GR_Texture_FirstObject(); object != nullptr; object = object->next) {
        TextureObject_ReleaseDevice(object);
    }
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) GR_SetTextureStage(stage, nullptr, true);
    gl::Targets_Release();
    gl::Texture_ReleaseShared();
    GR_ResetTargetStack();
}

}  // namespace

bool GR_D3D_InitDisplay(DisplayWindow* window, int32_t width, int32_t height, uint32_t flags) {
    // A pass of the game (game_restart, game_change, the next game of a test) starts with the display as a fresh
    // process has it: the last pass's buffer size would otherwise stretch this one's frames.
    if (!GR_DeviceExists()) display = DisplayState{};
    // Filled only while no buffer size is known. A window dimension of 0 falls back to the size
    // the caller asked for.
    if (display.bufferWidth == 0 || display.bufferHeight == 0) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window->Handle(), &w, &h);
        display.bufferWidth = w > 0 ? w : width;
        display.bufferHeight = h > 0 ? h : height;
    }
    // The size asked for never exceeds the buffer: 1920 x 1080 asked of a 1280 x 720 window
    // becomes 1280 x 720.
    if (width > display.bufferWidth) width = display.bufferWidth;
    if (height > display.bufferHeight) height = display.bufferHeight;
    // A failed query answers -1 and is refused here as well, as is a packed 24-bit mode.
    int32_t depth = GR_Display_GetColourDepth();
    if (depth != 16 && depth != 32) {
        GR_ShowMessage(
            "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this in your "
            "display properties and run again.");
        return false;
    }
    bool ok = GR_D3D_InitDevice(window, width, height, flags);
    Matrix4x4 identity;
    Matrix_Identity(identity);
    GR_SetMatrix(kMatrixWorld, identity);
    GR_Texture_FreeTable();
    StateManager_ResetShadow();
    GR_SetDefaultStates();
    GR_D3D_ClearTarget(0, 1.0f, 0, 3);
    if (GR_DeviceExists()) {
        GR_Batch_Flush();
        view.storedViewport = {0, 0, display.clientWidth, display.clientHeight};
        GR_SetViewport(0, 0, display.clientWidth, display.clientHeight);
    }
    // GR_D3D_InitDevice takes its sizes by value, so in full screen these are still the clamped
    // size asked for, while the projection below covers the client size the swap chain settled on.
    view.drawWidth = width;
    view.drawHeight = height;
    GR_SetViewProjection(0.0f, 0.0f, static_cast<float>(display.clientWidth),
                         static_cast<float>(display.clientHeight), 0.0f);
    DebugOverlay_Init();
    GR_CreateWhiteTexture();
    return ok;
}

bool GR_D3D_InitDevice(DisplayWindow* window, int32_t width, int32_t height, uint32_t flags) {
    if (flags & kDisplayFullscreen) {
        // Kept for the first GR_Display_ApplyMode that finds the display windowed: a game started
        // in full screen has had no window size applied yet, and this becomes it.
        display.startRequestWidth = width;
        display.startRequestHeight = height;
        display.fullscreen = display.fullscreenActive = true;
        ScreenSize(window, width, height);
        display.bufferWidth = width;
        display.bufferHeight = height;
    } else {
        display.fullscreen = display.fullscreenActive = false;
    }
    display.aaLevel = 0;
    display.vsync = (flags & kDisplayVSync) != 0;
    display.window = window;
    if (!GR_D3D_CreateDevice()) return false;
    GR_D3D_CreateSwapChain(window, width, height, flags);
    // The limit can only be asked of a current context, so this stays after GR_D3D_CreateDevice.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    GR_Texture_SetMaxSize(maxSize);
    GR_Texture_CreateScreenTargets();
    GR_D3D_CreateBuiltinShaders();
    StateManager_MarkAllDirty();
    display.deviceReady = true;
    ShaderM_RecreateAll();
    renderStateFlags.startupInterpolation = (flags & kDisplayInterpolation) != 0;
    GR_SetTextureInterpolation(renderStateFlags.startupInterpolation);
    display.keepAspectRatio = (flags & kDisplayKeepAspect) != 0;
    display.aaSupported = 0;
    int32_t maxSamples = gl::Texture_MaxSamples();
    // Each bit has the value of its sample count, from 2 to 16. With at most 8 samples the mask is
    // 2 + 4 + 8 = 14, which GR_Display_SetAA tests directly against a count.
    for (int32_t bit = 1; bit <= 4; ++bit) {
        if ((1 << bit) <= maxSamples) display.aaSupported |= 1u << bit;
    }
    return true;
}

bool GR_D3D_CreateDevice() {
    if (display.window == nullptr) return false;
    SDL_GLContext context = SDL_GL_CreateContext(display.window->Handle());
    if (context == nullptr) {
        debugOutputConsole.Output("OpenGL: no usable device: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(display.window->Handle(), context);
    display.context = context;
    // Depth in clip space runs from 0 to 1, as the projections build it.
    if (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control")) {
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // These are the names of Mesa's software renderers; the result only chooses the line that is
    // logged.
    bool software = renderer != nullptr && (std::strstr(renderer, "llvmpipe") != nullptr ||
                                            std::strstr(renderer, "softpipe") != nullptr);
    debugOutputConsole.Output(software ? "OpenGL: Using software device\n" : "OpenGL: Using hardware device\n");
    return true;
}

// The back buffer is the window's own: it has the size the window's drawable has after the mode is set, which is
// the size asked for unless the window manager has not answered yet (a window not shown), gave another, or does not
// run at all (a window switched to full screen then keeps its size). The display's sizes, through which the picture
// is placed and the pointer mapped, follow it.
void GR_D3D_CreateSwapChain(DisplayWindow* window, int32_t width, int32_t height, uint32_t flags) {
    // Taken before the sizes are overwritten, to tell at the end whether the drawable really
    // changed.
    const int32_t lastWidth = display.swapWidth, lastHeight = display.swapHeight;
    display.window = window;
    display.startupFlags = flags;
    display.swapWidth = display.clientWidth = width;
    display.swapHeight = display.clientHeight = height;
    // Without a device only the sizes asked for are recorded; the window is not touched and a
    // pending size stays pending.
    if (!GR_DeviceExists()) return;
    if (display.outputWidth == 0) ScreenSize(window, display.outputWidth, display.outputHeight);
    SDL_Window* handle = window->Handle();
    // display.fullscreen is what is wanted, fullscreenActive what was reached. They differ when
    // SDL refuses the switch or when the run is kept in a window.
    if (display.fullscreen && FullscreenFillsScreen()) {
        display.fullscreenActive = SDL_SetWindowFullscreen(handle, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    } else {
        SDL_SetWindowFullscreen(handle, 0);
        display.fullscreenActive = false;
    }
    // The drawable is measured only after the mode switch, because the switch can change it.
    // Buffer, client and swap sizes then all take the measured value.
    WindowDrawable_Size(handle, display.swapWidth, display.swapHeight);
    display.clientWidth = display.bufferWidth = display.swapWidth;
    display.clientHeight = display.bufferHeight = display.swapHeight;
    gl::Targets_SetBackBufferSize(display.swapWidth, display.swapHeight);
    GR_SetRenderTarget(0, nullptr);
    GR_SetViewport(0, 0, display.swapWidth, display.swapHeight);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    gl::Targets_Clear(true, black, false, 1.0f, 0);
    // A driver that asks the window's size only when it swaps would draw the next frame at the old size: the clear
    // is shown once, so that the first frame drawn fills the window.
    const bool resized = display.swapWidth != lastWidth || display.swapHeight != lastHeight;
    // At the first creation the last width is 0 and nothing is shown. After a lost device the old
    // sizes are passed in again, so an unchanged drawable needs no swap either.
    if (lastWidth > 0 && resized) GR_D3D_SwapWindow();
    stateManager.flags |= kSM_Blend;
    // The request has been met; -1 marks that none is waiting, which GR_Display_ApplyMode and
    // GR_Display_ApplyPendingWindowSize test for.
    display.pendingWindowWidth = display.pendingWindowHeight = -1;
}

// Objects go first and the context last. A second call finds no device and does nothing, so
// GR_D3D_RecoverDeviceLost can call it again after a failed attempt.
void GR_D3D_Shutdown() {
    if (!GR_DeviceExists()) return;
    VertexBuffer_ReleaseFrozen();
    ReleaseDeviceObjects();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(display.context));
    display.context = nullptr;
    display.deviceReady = false;
    display.sceneOpen = false;
}

bool GR_D3D_RecoverDeviceLost() {
    if (display.window == nullptr) return false;
    display.sceneOpen = false;
    GR_D3D_Shutdown();
    if (!GR_D3D_CreateDevice()) return false;
    // The shutdown leaves the swap sizes and startup flags alone, so the new context gets the same
    // mode as the lost one.
    GR_D3D_CreateSwapChain(display.window, display.swapWidth, display.swapHeight, display.startupFlags);
    GR_Texture_CreateScreenTargets();
    GR_D3D_CreateBuiltinShaders();
    StateManager_MarkAllDirty();
    display.deviceReady = true;
    ShaderM_RecreateAll();
    return true;
}

bool GR_D3D_DeviceWasReset() {
    // Worked out once, at the first call, so a context must be current by then. The flag is tested
    // before glGetGraphicsResetStatus, which must not be called where the driver lacks it.
    static const bool robust = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_KHR_robustness");
    return robust && glGetGraphicsResetStatus() != GL_NO_ERROR;
}

bool GR_D3D_ShadersSupported() { return true; }

void GR_ReportDeviceFailure(const char* callText, std::source_location at) {
    const char* file = at.file_name();
    const char* slash = std::strrchr(file, '/');
    const char* backslash = std::strrchr(file, '\\');
    // The later of the two separators wins, so paths that mix both kinds are cut at the last one.
    if (backslash != nullptr && (slash == nullptr || backslash > slash)) slash = backslash;
    char text[1024];
    std::snprintf(text, sizeof text, "OpenGL call failed\n\nCall: %s at line %d in file %s", callText,
                  static_cast<int>(at.line()), slash != nullptr ? slash : file);
    GR_ShowMessage(text);
}

void GR_ShowMessage(const char* text) {
    const char* title = display.window != nullptr ? SDL_GetWindowTitle(display.window->Handle()) : "";
    platform::ShowMessage(title != nullptr ? title : "", text);
}

void GR_ReportError(const char* text) { Error_Report(text, false); }

int32_t GR_Display_GetColourDepth() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return -1;
    // Counts whole bytes, so a format with 24 used bits stored in 4 bytes answers 32, and a 15-bit
    // one answers 16.
    return static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8;
}

int32_t GR_Display_GetFrequency() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return -1;
    // SDL gives 0 when the rate is not known, as distinct from the -1 of a failed query.
    return mode.refresh_rate;
}

int32_t GR_Display_GetMouseX() {
    int x = 0, y = 0;
    // Desktop coordinates, not relative to the window; GR_Display_SetMousePos takes the same kind.
    SDL_GetGlobalMouseState(&x, &y);
    return x;
}

int32_t GR_Display_GetMouseY() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return y;
}

void GR_Display_SetMousePos(int32_t x, int32_t y) {
    // The pointer is moved only while the window is active, so that another program's pointer is
    // not pulled away.
    if (display.window != nullptr && display.window->IsActive()) SDL_WarpMouseGlobal(x, y);
}

int32_t GR_Display_GetOutputWidth() { return display.outputWidth; }
int32_t GR_Display_GetOutputHeight() { return display.outputHeight; }
int32_t GR_Display_GetBufferWidth() { return display.bufferWidth; }
int32_t GR_Display_GetBufferHeight() { return display.bufferHeight; }

void GR_Display_SetAA(int32_t samples) {
    // The mask test alone would let 3 through, since 3 & 14 is 2; the power of two test stops it.
    // With a mask of 14, 4 is accepted, while 3 and 16 set the level to 0.
    bool supported = samples > 0 && samples < 32 && (display.aaSupported & static_cast<uint32_t>(samples)) != 0 &&
                     (samples & (samples - 1)) == 0;
    display.aaLevel = supported ? samples : 0;
}

void GR_Display_SetVSync(bool flag) { display.vsync = flag; }

void GR_Display_ApplyPendingWindowSize() {
    // The pending size is not cleared here, so the GR_Display_ApplyMode that ends the countdown
    // still finds it as a request.
    if (display.fullscreen || display.pendingWindowWidth < 0 || display.window == nullptr) return;
    SDL_SetWindowSize(display.window->Handle(), display.pendingWindowWidth, display.pendingWindowHeight);
    GR_SetScreenSize(display.pendingWindowWidth, display.pendingWindowHeight);
}

bool GR_Display_ApplyMode() {
    if (display.window == nullptr) return false;
    display.sleepTimingFallback = false;
    // Read before GR_D3D_CreateSwapChain updates fullscreenActive, while it still tells the mode
    // the window is in.
    bool leavingFullscreen = display.fullscreenActive && !display.fullscreen;
    // First change to a window after a full screen start. Started with 800 x 600, the window
    // becomes 800 x 600 unless another size is already pending, which wins. The -1 makes this
    // happen once.
    if (!display.fullscreen && display.startRequestWidth >= 0) {
        if (display.pendingWindowWidth < 0) {
            display.pendingWindowWidth = display.startRequestWidth;
            display.pendingWindowHeight = display.startRequestHeight;
        }
        display.startRequestWidth = display.startRequestHeight = -1;
        leavingFullscreen = true;
    }
    bool requested = display.pendingWindowWidth >= 0;
    int32_t width = requested ? display.pendingWindowWidth : display.clientWidth;
    int32_t height = requested ? display.pendingWindowHeight : display.clientHeight;
    bool alreadySized = display.clientWidth == width && display.clientHeight == height;
    // With no request the size is compared with itself, so this is set then too. It keeps the
    // windowed branch below from resizing and centring a window that already has its size.
    if (alreadySized) display.sizeChanged = true;
    if (display.fullscreen) {
        if (FullscreenFillsScreen()) ScreenSize(display.window, width, height);
        // A size asked for during full screen is not applied but saved, and becomes the window's
        // size on leaving.
        if (requested) {
            display.savedWidth = display.pendingWindowWidth;
            display.savedHeight = display.pendingWindowHeight;
        }
    } else {
        if (requested) {
            display.savedWidth = width;
            display.savedHeight = height;
        } else if (leavingFullscreen && display.savedWidth > 0) {
            width = display.savedWidth;
            height = display.savedHeight;
        }
        if (leavingFullscreen) {
            // Given while the window is still full screen, the size is the one it takes back when it leaves.
            SDL_SetWindowSize(display.window->Handle(), width, height);
        } else if (!display.sizeChanged) {
            debugOutputConsole.Output("Resizing window...");
            SDL_SetWindowSize(display.window->Handle(), width, height);
            SDL_SetWindowPosition(display.window->Handle(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    display.bufferWidth = width;
    display.bufferHeight = height;
    GR_D3D_CreateSwapChain(display.window, width, height, display.startupFlags);
    // Comes after the swap chain, which may have replaced the sizes with those of the drawable.
    GR_Texture_CreateScreenTarget();
    return true;
}

// Moves the countdown on by one step per call. From 10, nine calls put the pending size on the
// window and the tenth resets the display.
void GR_Display_RunResetCountdown() {
    if (display.resetCountdown > 1) {
        GR_Display_ApplyPendingWindowSize();
        --display.resetCountdown;
    } else if (display.resetCountdown == 1) {
        GR_Display_Reset();
        // Cleared after the reset, whether or not it succeeded, so a countdown started by a resize
        // during the reset is dropped.
        display.resetCountdown = 0;
    }
}

void GR_Display_OnWindowResized(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return;
    // A report of the size already in use, such as one that follows our own mode change, must not
    // start another reset.
    if (width == display.swapWidth && height == display.swapHeight) return;
    if (display.fullscreen) {
        display.resetCountdown = 1;
        return;
    }
    // A repeated report of the same size leaves the countdown running instead of starting it over.
    if (width == display.pendingWindowWidth && height == display.pendingWindowHeight) return;
    display.sizeChanged = true;
    display.pendingWindowWidth = width;
    display.pendingWindowHeight = height;
    // Each new size starts the wait again, so dragging the window's edge resets the display once
    // the size has settled rather than at every step. A countdown already at 1 is due and is not
    // put off.
    if (display.resetCountdown != 1) display.resetCountdown = 10;
}

bool GR_Display_Reset() {
    Surface_FreeAll();
    if (!GR_Display_ApplyMode()) return false;
    GR_D3D_ClearTarget(0, 1.0f, 0, 3);
    if (LayerModeEnabled) {
        StateManager_ApplyAll();
    } else {
        GR_SetDefaultStates();
    }
    return true;
}

// What may need GL is released before GR_D3D_Shutdown deletes the context; the frees after it run
// without one. With a device, Surface_FreeAll runs a second time inside the shutdown, so it must
// accept having nothing left to free.
void GR_Finalise() {
    GR_FreeWhiteTexture();
    DebugOverlay_Shutdown();
    Surface_FreeAll();
    GR_Batch_Finalise();
    GR_D3D_Shutdown();
    VertexBuffer_FreeAll();
    VertexFormat_FreeAll();
    Shader_FreeAll();
}
