/*
 * Keeps one window and one graphics device for a whole test program, and gives each test a known
 * drawing state and the pixels it drew. A test calls TestDevice_Ensure first and goes on only when
 * it answers true, then TestDevice_BeginFrame, draws, and reads the result with
 * TestDevice_ReadFrame.
 */
#include "graphics/testing/test_device.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "core/memory_manager.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/readback.h"
#include "graphics/render_state.h"
#include "graphics/surface.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"
#include "platform/display_window.h"

namespace {
std::unique_ptr<DisplayWindow> window;
bool tried = false;

void Shutdown() {
    // The device and its textures go before the window they were made on, and SDL is shut down
    // last.
    GR_Finalise();
    GR_Texture_FreeAll();
    window.reset();
    SDL_Quit();
}
}  // namespace

bool TestDevice_Ensure() {
    if (!tried) {
        // Set before the attempt, so a window that could not be made is not tried again by later
        // calls.
        tried = true;
        window = DisplayWindow_CreateOwn(kTestDeviceWidth, kTestDeviceHeight, true, false);
        if (window != nullptr) GR_D3D_InitDisplay(window.get(), kTestDeviceWidth, kTestDeviceHeight, 0);
        std::atexit(Shutdown);
    } else if (window != nullptr && !GR_DeviceExists()) {
        // A game run earlier in the program ended its pass by finalising the device: make it again on this window.
        GR_D3D_InitDisplay(window.get(), kTestDeviceWidth, kTestDeviceHeight, 0);
    }
    return GR_DeviceExists();
}

void TestDevice_BeginFrame() {
    while (Surface_StackDepth() > 0) Surface_ResetTarget();
    if (display.sceneOpen) End_Frame(false);
    Matrix4x4 identity;
    Matrix_Identity(identity);
    GR_SetMatrix(kMatrixWorld, identity);
    StateManager_ResetShadow();
    GR_SetDefaultStates();
    GR_BeginFrame();
    GR_ViewportRaw(0, 0, kTestDeviceWidth, kTestDeviceHeight);
    GR_SetViewProjection(0.0f, 0.0f, kTestDeviceWidth, kTestDeviceHeight, 0.0f);
}

std::vector<uint32_t> TestDevice_ReadFrame() {
    uint8_t* block = GR_ReadBackBuffer(0, 0, kTestDeviceWidth, kTestDeviceHeight);
    // Starts as 128 x 96 = 12288 zeros, which the caller gets when the read-back gives no block.
    std::vector<uint32_t> pixels(static_cast<size_t>(kTestDeviceWidth) * kTestDeviceHeight, 0);
    if (block != nullptr) {
        const auto* p = reinterpret_cast<const uint32_t*>(block);
        pixels.assign(p, p + pixels.size());
        MemoryManager::Free(block);
    }
    return pixels;
}
