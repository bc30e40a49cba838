// Sprites per second through the batcher into an offscreen target: 10 000 textured quads a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/render_state.h"
#include "graphics/texture_slots.h"
#include "graphics/view.h"
#include "platform/display_window.h"

namespace {

// Device setup, texture upload and teardown stay outside the timed loop, so an iteration covers
// just one frame from GR_BeginFrame to End_Frame. All quads share one texture.
void BM_BatcherQuads(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment; this has to run before SDL picks
    // its video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<DisplayWindow> window = DisplayWindow_CreateOwn(640, 480, true, false);
    if (window == nullptr || !GR_D3D_InitDisplay(window.get(), 640, 480, 0)) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const uint32_t texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    int32_t texture = GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(texels), 16);
    constexpr int kQuads = 10000;
    for (auto _ : state) {
        GR_BeginFrame();
        for (int i = 0; i < kQuads; ++i) {
            // Positions step one pixel right and wrap to a new row 30 pixels down: the last quad,
            // i = 9999, lands at x = 399, y = 450, inside the 640 x 480 target.
            GR_Texture_DrawExt(texture, 1.0f, 1.0f, static_cast<float>(i % 640), static_cast<float>((i / 640) * 30),
                               8.0f, 8.0f, 0.0f, 0xFFFFFF, 1.0f);
        }
        End_Frame(false);
    }
    state.counters["sprites_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kQuads, benchmark::Counter::kIsRate);
    GR_Texture_Free(texture);
    GR_Finalise();
}

BENCHMARK(BM_BatcherQuads)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
