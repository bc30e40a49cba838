// The graphics device: the OpenGL context on the game window, the swap chain's sizes and modes, display resets,
// the central check of failing device calls, and shut-down. Also the frame's begin, end and present.
#pragma once

#include <cstdint>
#include <source_location>

class DisplayWindow;

// DisplayStartupFlags.
enum DisplayStartupFlags : uint32_t {
    kDisplayFullscreen = 0x1,
    kDisplayVSync = 0x2,
    kDisplayInterpolation = 0x8,
    kDisplayKeepAspect = 0x10,
    kDisplayPumpOnce = 0x4000,
};

// The number of vertical-blank waits the frame timing remembers.
constexpr int32_t kVBlankWaitRing = 60;

struct DisplayState {
    DisplayWindow* window = nullptr;
    void* context = nullptr;  // the OpenGL context; none: no device
    bool software = false;    // -software: Mesa's software renderer
    int32_t swapWidth = 0, swapHeight = 0;
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t bufferWidth = 0, bufferHeight = 0;
    int32_t savedWidth = 0, savedHeight = 0;
    int32_t pendingWindowWidth = -1, pendingWindowHeight = -1;
    int32_t startRequestWidth = -1, startRequestHeight = -1;
    bool fullscreen = false;
    bool fullscreenActive = false;
    bool sizeChanged = false;
    uint32_t startupFlags = 0;
    bool keepAspectRatio = false;
    bool vsync = true;
    int32_t aaLevel = 0;
    uint32_t aaSupported = 0;
    int32_t outputWidth = 0, outputHeight = 0;
    float refreshRate = 60.0f;
    float dwmRefreshRate = 60.0f;
    int32_t currentMonitor = -1;
    bool deviceReady = false;
    int32_t resetCountdown = 0;
    bool firstShowPending = true;
    // Frame.
    bool sceneOpen = false;
    int32_t timingMethod = 1;  // 0 sleep-based, 1 vertical-blank counting
    bool sleepTimingFallback = false;
    int32_t vblankCount = 0;
    int32_t targetSpeed = 60;
    int64_t lastVBlankTime = -1;
    int64_t previousVBlankTime = -1;
    int64_t drift = 0;
    // The last 60 vertical-blank waits (a ring from read to write index) and how many of them were long.
    int64_t vblankWaits[kVBlankWaitRing] = {};
    int32_t vblankWaitRead = 0, vblankWaitWrite = 0;
    int32_t longWaitCount = 0;
    int64_t vblankWaitTime = 0;
    int64_t presentTime = 0;
};

extern DisplayState display;

inline bool GR_DeviceExists() { return display.context != nullptr; }

bool GR_D3D_InitDisplay(DisplayWindow* window, int32_t width, int32_t height, uint32_t flags);
bool GR_D3D_InitDevice(DisplayWindow* window, int32_t width, int32_t height, uint32_t flags);
bool GR_D3D_CreateDevice();
void GR_D3D_CreateSwapChain(DisplayWindow* window, int32_t width, int32_t height, uint32_t flags);
void GR_D3D_Shutdown();
// Rebuilds the device in place after the context was lost: every surface is freed, textures upload again when
// next drawn, the built-in shaders and the screen target are made again and every state is applied afresh.
bool GR_D3D_RecoverDeviceLost();
// Whether the driver reports that the context was reset since it was made (only drivers with robustness can).
bool GR_D3D_DeviceWasReset();
bool GR_D3D_ShadersSupported();

// Reports the last failing device call (text of the call, caller's file and line) in a message box; never stops
// the program.
void GR_ReportDeviceFailure(const char* callText, std::source_location at = std::source_location::current());
// A message box captioned with the window's title (texts that must reach the user, such as oversized textures).
void GR_ShowMessage(const char* text);
// A non-fatal runtime error report.
void GR_ReportError(const char* text);

// Display modes and the mouse in screen coordinates.
int32_t GR_Display_GetColourDepth();
int32_t GR_Display_GetFrequency();
int32_t GR_Display_GetMouseX();
int32_t GR_Display_GetMouseY();
void GR_Display_SetMousePos(int32_t x, int32_t y);
int32_t GR_Display_GetOutputWidth();
int32_t GR_Display_GetOutputHeight();
int32_t GR_Display_GetBufferWidth();
int32_t GR_Display_GetBufferHeight();
void GR_Display_SetAA(int32_t samples);
void GR_Display_SetVSync(bool flag);
void GR_Display_ApplyPendingWindowSize();
bool GR_Display_ApplyMode();
// Once a frame, before the scene opens: while a reset is counted down the pending window size is applied; when
// the count reaches 1 the display is reset.
void GR_Display_RunResetCountdown();
bool GR_Display_Reset();
// The window's size changed under the display: the window manager's answer to a mode switch (it may come after the
// reset that asked for it, when the window was not shown yet) or the user's resize. Unless the back buffer already
// has the size, a reset rebuilds it at the window's size: at the next frame in full screen; windowed, as after a
// resize by the user, 10 frames on, the size becoming the window's.
void GR_Display_OnWindowResized(int32_t width, int32_t height);

// The frame.
bool GR_BeginFrame();
void GR_D3D_BeginScene();
bool End_Frame(bool present);
void GR_D3D_EndScene();
void GR_D3D_PresentFrame();
void GR_D3D_BlitToBackBuffer();
void GR_D3D_Present();
// Shows the back buffer (no pacing).
void GR_D3D_SwapWindow();
bool GR_D3D_WaitForVBlank();
void GR_Display_ShowWindowOnce();

// The graphics resources' shut-down at the end of a run.
void GR_Finalise();
