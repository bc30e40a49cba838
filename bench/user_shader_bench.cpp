// Draws under a user shader against the same draws under the built-in shader, on the test device: 2 000 batches of
// one textured quad each a frame (every batch is one draw, as where a game breaks its batches often), timed by the
// main thread's CPU time (the software device draws the pixels on threads of its own) and by the clock.
//   user_draw:                 the tint shader applied, its uniforms set once
//   user_draw_matrix_changed:  the world matrix set before every draw, so that every draw uploads a constant buffer
//                              (the user shader's zk_Matrices, the built-in shader's matrices)
//   user_draw_tint_changed:    the tint shader's pixel-stage uniform set to another value before every draw, against
//                              built-in draws that change their pixel-stage state (their texture) every draw: on the
//                              software device any such change between draws costs alike, built-in or user
//   user_draw_tint_unchanged:  the pixel-stage uniform set to the value it holds before every draw, against the plain
//                              built-in draws
// ratio_vs_builtin = the user shader's main-thread time / the built-in shader's, measured in the same iteration;
// wall_ratio_vs_builtin the same by the clock.
// What shaders add to a game's start, by the clock: the shader chunk loaded on the device (each stage translated in
// the translator process, compiled and linked), against a chunk without shaders; added_s = the seconds added.
//   shaders_at_start:         200 shaders, each with a pixel stage of its own
//   runaway_shaders_at_start: a sound shader, then 50 whose pixel stage declares temporaries without end (the
//                             translator would run until its bound; the limits refuse them before it sees them)
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/matrix.h"
#include "graphics/shader_program.h"
#include "graphics/shader_resource.h"
#include "graphics/testing/colour_stage.h"
#include "graphics/testing/stage_bytecode.h"
#include "graphics/testing/test_device.h"
#include "graphics/testing/tint_shader.h"
#include "graphics/texture_slots.h"

#include "bench_support.h"

namespace {

constexpr int kFrames = 5;
constexpr int kBatches = 2000;

int64_t ThreadCpuNs() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// The textures drawn: the first, or the one a setter chose for the draw.
int32_t textures[2] = {-1, -1};
int32_t drawnTexture = -1;

// Texture which of textures, of one grey; it reads its pixels from its data while it lives.
int32_t MakeTexture(int which, uint8_t grey) {
    static std::vector<uint8_t> raws[2];
    std::vector<uint8_t>& raw = raws[which];
    raw.assign(16 + 4 * 4 * 4, grey);
    const uint32_t header[4] = {0x20574152u, 4, 4, 0};  // "RAW ", 4 x 4
    std::memcpy(raw.data(), header, sizeof header);
    return GR_Texture_CreateFromData(raw.data(), static_cast<uint32_t>(raw.size()), false);
}

// Frames of one-quad batches; before each draw, set (when given) writes the shader's uniforms, the matrices or the
// texture drawn.
void DrawFrames(void (*set)(int)) {
    for (int frame = 0; frame < kFrames; ++frame) {
        TestDevice_BeginFrame();
        for (int i = 0; i < kBatches; ++i) {
            if (set != nullptr) set(i);
            auto* v = static_cast<Vertex_UVColourPos*>(
                GR_Batch_Alloc(kPrimTriangleList, GR_Texture_GetObject(drawnTexture), kFormatUVColourPos, 6));
            const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
            const float x = static_cast<float>(i % 120), y = static_cast<float>((i / 120) * 5 % 90);
            for (int c = 0; c < 6; ++c) {
                v[c] = {corners[c][0], corners[c][1], 0xFF80C0FFu, x + 8 * corners[c][0], y + 8 * corners[c][1], 0};
            }
            GR_Batch_Flush();
        }
        End_Frame(false);
    }
}

int32_t tintUniform = -1;

void SetOnce(int i) {
    if (i != 0) return;
    const float tint[4] = {1, 1, 1, 1};
    ShaderM_SetUniformF(tintUniform, 4, tint);
    const int32_t count = 1;
    ShaderM_SetUniformI(ShaderProgram_FindUniform(*Shader_AppliedProgram(), "count"), 1, &count);
}

void MoveEveryDraw(int i) {
    Matrix4x4 world;
    Matrix_Identity(world);
    world(3, 0) = static_cast<float>(i % 2);
    GR_SetMatrix(kMatrixWorld, world);
}

void TintEveryDraw(int i) {
    SetOnce(i);
    const float tint[4] = {static_cast<float>(i % 2), 1, 1, 1};
    ShaderM_SetUniformF(tintUniform, 4, tint);
}

void SameTintEveryDraw(int i) {
    SetOnce(i);
    const float tint[4] = {1, 1, 1, 1};
    ShaderM_SetUniformF(tintUniform, 4, tint);
}

void AlternateTexture(int i) { drawnTexture = textures[i % 2]; }

void Compare(benchmark::State& state, void (*userSet)(int), void (*builtinSet)(int)) {
    if (!TestDevice_Ensure()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    textures[0] = MakeTexture(0, 0x80);
    textures[1] = MakeTexture(1, 0x40);
    tint_shader::Load({tint_shader::Shader("shd_tint", tint_shader::VertexStage(5), tint_shader::PixelStage(5))});
    double userCpu = 0, builtinCpu = 0, userWall = 0, builtinWall = 0;
    for (auto _ : state) {
        for (bool user : {false, true}) {
            Shader_Set(user ? 0 : -1);
            if (user) tintUniform = ShaderProgram_FindUniform(*Shader_AppliedProgram(), "tint");
            drawnTexture = textures[0];
            const int64_t cpu = ThreadCpuNs();
            const auto wall = bench::Clock::now();
            DrawFrames(user ? userSet : builtinSet);
            (user ? userCpu : builtinCpu) += static_cast<double>(ThreadCpuNs() - cpu);
            (user ? userWall : builtinWall) += bench::Nanos(wall, bench::Clock::now());
        }
    }
    Shader_Reset();
    Shader_FreeAll();
    for (int32_t& texture : textures) GR_Texture_Free(std::exchange(texture, -1));
    bench::ReportRatio(state, kFrames * kBatches, "user", userCpu, "builtin", builtinCpu, "_draw_cpu_ns");
    state.counters["wall_ratio_vs_builtin"] = builtinWall > 0 ? userWall / builtinWall : 0;
}

void user_draw(benchmark::State& state) { Compare(state, SetOnce, nullptr); }
void user_draw_matrix_changed(benchmark::State& state) {
    Compare(
        state,
        [](int i) {
            SetOnce(i);
            MoveEveryDraw(i);
        },
        MoveEveryDraw);
}

void user_draw_tint_changed(benchmark::State& state) { Compare(state, TintEveryDraw, AlternateTexture); }
void user_draw_tint_unchanged(benchmark::State& state) { Compare(state, SameTintEveryDraw, nullptr); }

// 200 shaders sharing the tint shader's vertex stage, each writing a colour of its own.
std::vector<std::optional<datafile::ShaderInfo>> ColourShaders(int count) {
    std::vector<std::optional<datafile::ShaderInfo>> shaders;
    for (int i = 0; i < count; ++i) {
        const float colour[4] = {static_cast<float>(i % 256) / 255.0f, static_cast<float>(i / 256) / 255.0f, 0, 1};
        shaders.push_back(colour_stage::ColourShader("shd_colour" + std::to_string(i), colour));
    }
    return shaders;
}

// Temporaries without end: the translator declares them one by one until it is stopped.
std::optional<datafile::ShaderInfo> RunawayShader(int i) {
    using namespace stage_bytecode;
    datafile::ShaderStageInfo pixel;
    pixel.bytecode = Container(true, 4, {}, {{"SV_Target", 0, 0, 0, 15}},
                               {DeclareOutput(0, 15, false), DeclareTemps(0x7FFFFFFF - static_cast<uint32_t>(i)),
                                Instruction(kMov, {Dest(kOutput, 0, 15), Src(kTemp, 5, "xyzw")}), Instruction(kRet, {})});
    return tint_shader::Shader(("shd_runaway" + std::to_string(i)).c_str(), tint_shader::VertexStage(5), pixel);
}

void AddedAtStart(benchmark::State& state, const std::vector<std::optional<datafile::ShaderInfo>>& shaders) {
    if (!TestDevice_Ensure()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    double none = 0, with = 0;
    for (auto _ : state) {
        for (bool load : {false, true}) {
            const auto wall = bench::Clock::now();
            tint_shader::Load(load ? shaders : std::vector<std::optional<datafile::ShaderInfo>>{});
            (load ? with : none) += bench::Nanos(wall, bench::Clock::now());
            if (load && !Shader_Get(0)->error.empty()) state.SkipWithError("the first shader failed");
            Shader_FreeAll();  // the kept translations too
        }
    }
    state.counters["added_s"] = (with - none) / static_cast<double>(state.iterations()) / 1e9;
}

void shaders_at_start(benchmark::State& state) { AddedAtStart(state, ColourShaders(200)); }
void runaway_shaders_at_start(benchmark::State& state) {
    std::vector<std::optional<datafile::ShaderInfo>> shaders = ColourShaders(1);
    for (int i = 0; i < 50; ++i) shaders.push_back(RunawayShader(i));
    AddedAtStart(state, shaders);
}

BENCHMARK(user_draw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(user_draw_matrix_changed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(user_draw_tint_changed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(user_draw_tint_unchanged)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(shaders_at_start)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(runaway_shaders_at_start)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
