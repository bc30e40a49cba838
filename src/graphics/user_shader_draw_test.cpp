// Shaders of a data file drawn on the OpenGL device: their bytecode (written by the tests' own generator) is
// translated, compiled and linked, and a quad drawn under the shader shows exactly the texture times the uniforms as
// the script set them, placed by zk_Matrices; a user vertex format without colour draws, one without the inputs the
// shader reads draws nothing; damaged bytecode answers not compiled; a lost device made again keeps handles and
// pixels. Stages as the compiler writes them read their pixel's position from the target's top-left, run shader
// model 5's integer bit instructions, read textures without a sampler, leave the stages texture_set_stage filled
// when they have no zk_BaseTexture, and a stage past Direct3D 11's limits answers not compiled.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/captured_stdout.h"
#include "core/testing/raised_errors.h"
#include "core/memory_manager.h"
#include "core/testing/test_values.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/gl/gl_user_shaders.h"
#include "graphics/readback.h"
#include "graphics/shader_builtins.h"
#include "graphics/shader_program.h"
#include "graphics/shader_resource.h"
#include "graphics/surface.h"
#include "graphics/testing/stage_bytecode.h"
#include "graphics/testing/test_device.h"
#include "graphics/testing/tint_shader.h"
#include "graphics/texture_slots.h"
#include "graphics/vertex_buffer.h"
#include "graphics/vertex_builtins.h"

namespace user_shader_draw_test {

using core_testing::Arg;
using core_testing::Result;

constexpr uint32_t kTexel = 0xFF3264C8u;  // red 200, green 100, blue 50, opaque
constexpr uint32_t kCleared = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u, kRed = 0xFF0000FFu;

using tint_shader::Load;
using tint_shader::PixelStage;
using tint_shader::Shader;
using tint_shader::VertexStage;

uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

class UserShaders : public testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        core_testing::RegisterOnce("shader_set", [] { Function_AddGroup(ShaderBuiltins()); });
        core_testing::RegisterOnce("vertex_format_begin", [] {
            Function_AddGroup(VertexFormatBuiltins());
            Function_AddGroup(VertexBufferBuiltins());
            Function_AddGroup(BufferVertexBuiltins());
        });
        Error_EndedByError = false;
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kCleared, 1.0f, 0, 1);
        raw.assign(16 + 4 * 4 * 4, 0);
        const uint32_t header[4] = {0x20574152u, 4, 4, 0};  // "RAW ", 4 x 4
        std::memcpy(raw.data(), header, sizeof header);
        for (size_t i = 16; i < raw.size(); i += 4) std::memcpy(raw.data() + i, &kTexel, 4);
        texture = GR_Texture_CreateFromData(raw.data(), static_cast<uint32_t>(raw.size()), false);
    }
    void TearDown() override {
        Shader_Reset();
        Shader_FreeAll();
        GR_Texture_Free(texture);
        for (int32_t made : madeTextures) GR_Texture_Free(made);
        for (int32_t stage = 0; stage < 4; ++stage) GR_SetTexture(stage, nullptr);
    }

    static double Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args)).v.real;
    }
    static int32_t Uniform(const char* name) { return static_cast<int32_t>(Call("shader_get_uniform", {0, name})); }

    // A quad of the built-in textured format over x 10..30, y 20..40 (moved by the world matrix).
    void DrawQuad() {
        auto* v = static_cast<Vertex_UVColourPos*>(
            GR_Batch_Alloc(kPrimTriangleList, GR_Texture_GetObject(texture), kFormatUVColourPos, 6));
        const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 6; ++i) {
            v[i] = {corners[i][0], corners[i][1], 0xFFFFFFFFu, 10 + 20 * corners[i][0], 20 + 20 * corners[i][1], 0};
        }
        GR_Batch_Flush();
    }
    static uint32_t PixelAt(int32_t x, int32_t y) {
        return TestDevice_ReadFrame()[static_cast<size_t>(y) * kTestDeviceWidth + x];
    }

    // A texture of width x height texels of the given colours, rows from the top; its bytes live in the fixture.
    int32_t MakeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& texels) {
        std::vector<uint8_t>& bytes = textureBytes.emplace_back(16 + texels.size() * 4);
        const uint32_t header[4] = {0x20574152u, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0};
        std::memcpy(bytes.data(), header, sizeof header);
        std::memcpy(bytes.data() + 16, texels.data(), texels.size() * 4);
        return madeTextures.emplace_back(
            GR_Texture_CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false));
    }

    // A quad over the whole of a target of the given size, drawn with the texture (none for -1).
    static void DrawCovering(int32_t width, int32_t height, int32_t withTexture) {
        auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(
            kPrimTriangleList, withTexture >= 0 ? GR_Texture_GetObject(withTexture) : nullptr, kFormatUVColourPos, 6));
        const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 6; ++i) {
            v[i] = {corners[i][0], corners[i][1], 0xFFFFFFFFu, width * corners[i][0], height * corners[i][1], 0};
        }
        GR_Batch_Flush();
    }

    std::vector<uint8_t> raw;  // the texture reads its pixels from here
    int32_t texture = -1;
    std::vector<std::vector<uint8_t>> textureBytes;
    std::vector<int32_t> madeTextures;
};

// The stage records of a shader whose pixel stage is the given bytecode with one constant buffer of 16 bytes holding
// one uniform.
std::optional<datafile::ShaderInfo> OneUniformShader(std::vector<uint8_t> pixelBytecode, const char* uniform,
                                                     uint32_t typeCode, uint32_t columns) {
    datafile::ShaderStageInfo pixel;
    pixel.constantBuffers = {{"Globals", 0, 16}};
    pixel.uniforms = {{uniform, 0, 0, 4 * columns, typeCode, columns, 1, 0}};
    pixel.bytecode = std::move(pixelBytecode);
    return Shader("shd_one_uniform", VertexStage(5), pixel);
}

TEST_F(UserShaders, AQuadUnderTheShaderShowsTheTextureTimesTheUniformsAsWritten) {
    for (int model : {4, 5}) {
        Load({Shader("shd_tint", VertexStage(model), PixelStage(model))});
        ASSERT_EQ(Call("shader_is_compiled", {0}), 1) << model;
        Call("shader_set", {0});
        Result offsets;
        offsets.v = test_values::Row({64 / 255.0, 128 / 255.0, 32 / 255.0, 1});
        Matrix4x4 scale = {{64 / 255.0f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        const struct {
            const char* step;
            std::function<void()> set;
            uint32_t inside;
        } steps[] = {
            {"nothing set: transparent black", [] {}, kCleared},
            {"tint and count",
             [] {
                 Call("shader_set_uniform_f", {Uniform("tint"), 0.5, 1, 1, 1});
                 Call("shader_set_uniform_i", {Uniform("count"), 1});
             },
             Rgba(100, 100, 50, 255)},
            {"count of two", [] { Call("shader_set_uniform_i", {Uniform("count"), 2.9}); }, Rgba(200, 200, 100, 255)},
            {"a float2 array, one register per element",
             [&offsets] {
                 Call("shader_set_uniform_i", {Uniform("count"), 1});
                 Call("shader_set_uniform_f_array", {Uniform("offsets"), offsets.v});
             },
             Rgba(164, 228, 82, 255)},
            {"the world matrix",
             [&scale] {
                 GR_SetMatrix(kMatrixWorld, scale);
                 Call("shader_set_uniform_matrix", {Uniform("uMatrix")});
                 Matrix4x4 identity;
                 Matrix_Identity(identity);
                 GR_SetMatrix(kMatrixWorld, identity);
             },
             Rgba(228, 228, 82, 255)},
        };
        for (const auto& step : steps) {
            step.set();
            DrawQuad();
            EXPECT_EQ(PixelAt(20, 30), step.inside) << model << ": " << step.step;
            EXPECT_EQ(PixelAt(5, 30), kCleared) << model << ": " << step.step;
            EXPECT_EQ(PixelAt(20, 45), kCleared) << model << ": " << step.step;
        }
        // zk_Matrices follows the world matrix set after the shader was applied.
        Matrix4x4 moved = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 60, 0, 0, 1}};
        GR_SetMatrix(kMatrixWorld, moved);
        DrawQuad();
        EXPECT_EQ(PixelAt(80, 30), Rgba(228, 228, 82, 255)) << model;
        Call("shader_reset", {0});
        Shader_FreeAll();
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kCleared, 1.0f, 0, 1);
    }
}

// A vertex buffer of a user format: position and texture coordinates only, or position alone.
TEST_F(UserShaders, UserFormatsWithoutColourDrawAndOnesMissingAnInputDrawNothing) {
    Load({Shader("shd_tint", VertexStage(4), PixelStage(4))});
    Call("shader_set", {0});
    Call("shader_set_uniform_f", {Uniform("tint"), 1, 1, 1, 1});
    Call("shader_set_uniform_i", {Uniform("count"), 1});
    auto submit = [this](bool texcoords) {
        Call("vertex_format_begin");
        Call("vertex_format_add_position_3d");
        if (texcoords) Call("vertex_format_add_texcoord");
        const double format = Call("vertex_format_end");
        const double buffer = Call("vertex_create_buffer");
        Call("vertex_begin", {buffer, format});
        const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
            Call("vertex_position_3d", {buffer, 50 + 20 * c[0], 20 + 20 * c[1], 0});
            if (texcoords) Call("vertex_texcoord", {buffer, c[0], c[1]});
        }
        Call("vertex_end", {buffer});
        const int32_t draws = batchCounters.draws;
        const std::string printed = CapturedStdout([&] {
            Call("vertex_submit", {buffer, kPrimTriangleList, texture});
            GR_Batch_Flush();
        });
        Call("vertex_delete_buffer", {buffer});
        return std::make_pair(batchCounters.draws - draws, printed);
    };
    RaisedErrors errors;
    const auto [draws, printed] = submit(true);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(PixelAt(60, 30), kTexel);
    TestDevice_BeginFrame();
    GR_D3D_ClearTarget(kCleared, 1.0f, 0, 1);
    const auto [refused, message] = submit(false);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(message, "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
    EXPECT_EQ(PixelAt(60, 30), kCleared);
    EXPECT_TRUE(errors.All().empty());
}

// The device's forms are made once: an input layout per vertex format (a failed one too, and not tried again at the
// next draw), a constant buffer's upload only when a uniform in it was written with other bytes than it held.
TEST_F(UserShaders, ALayoutIsMadeOncePerFormatAFailureIsNotRetriedAndACleanBufferIsNotUploadedAgain) {
    Load({Shader("shd_tint", VertexStage(5), PixelStage(5))});
    Call("shader_set", {0});
    Call("shader_set_uniform_f", {Uniform("tint"), 1, 1, 1, 1});
    Call("shader_set_uniform_i", {Uniform("count"), 1});
    Call("vertex_format_begin");
    Call("vertex_format_add_position_3d");
    const double positionOnly = Call("vertex_format_end");
    const double buffer = Call("vertex_create_buffer");
    Call("vertex_begin", {buffer, positionOnly});
    for (int i = 0; i < 3; ++i) Call("vertex_position_3d", {buffer, 50 + 20 * (i % 2), 20 + 20 * (i / 2), 0});
    Call("vertex_end", {buffer});
    const ShaderProgramCounters start = shaderProgramCounters;
    const struct {
        const char* step;
        std::function<void()> draw;
        int32_t layoutsMade, uploads;  // since the start
    } steps[] = {
        {"the first draw", [this] { DrawQuad(); }, 1, 2},
        {"again", [this] { DrawQuad(); }, 1, 2},
        {"a uniform of the pixel stage written with the bytes it holds", [this] {
             Call("shader_set_uniform_f", {Uniform("tint"), 1, 1, 1, 1});
             DrawQuad();
         }, 1, 2},
        {"a uniform of the pixel stage written with others", [this] {
             Call("shader_set_uniform_f", {Uniform("tint"), 0.5, 1, 1, 1});
             DrawQuad();
         }, 1, 3},
        {"a format without the inputs", [&] {
             Call("vertex_submit", {buffer, kPrimTriangleList, texture});
             GR_Batch_Flush();
         }, 2, 3},
        {"that format again", [&] {
             Call("vertex_submit", {buffer, kPrimTriangleList, texture});
             GR_Batch_Flush();
         }, 2, 3},
        {"the first format again", [this] { DrawQuad(); }, 2, 3},
    };
    for (const auto& step : steps) {
        CapturedStdout(step.draw);
        EXPECT_EQ(shaderProgramCounters.layoutsMade - start.layoutsMade, step.layoutsMade) << step.step;
        EXPECT_EQ(shaderProgramCounters.constantUploads - start.constantUploads, step.uploads) << step.step;
    }
    EXPECT_EQ(PixelAt(20, 30), Rgba(100, 100, 50, 255));
    Call("vertex_delete_buffer", {buffer});
}

// Each program and format keeps its vertex array, pointed again when the buffer changes: draws from frozen buffers,
// one after another, show each buffer's own vertices, also after the buffer drawn last was freed.
TEST_F(UserShaders, DrawsFromBufferAfterBufferShowEachOnesVertices) {
    Load({Shader("shd_tint", VertexStage(4), PixelStage(4))});
    Call("shader_set", {0});
    Call("shader_set_uniform_f", {Uniform("tint"), 1, 1, 1, 1});
    Call("shader_set_uniform_i", {Uniform("count"), 1});
    Call("vertex_format_begin");
    Call("vertex_format_add_position_3d");
    Call("vertex_format_add_texcoord");
    const double format = Call("vertex_format_end");
    auto frozenQuad = [format](float x) {
        const double buffer = Call("vertex_create_buffer");
        Call("vertex_begin", {buffer, format});
        const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
            Call("vertex_position_3d", {buffer, x + 10 * c[0], 20 + 10 * c[1], 0});
            Call("vertex_texcoord", {buffer, c[0], c[1]});
        }
        Call("vertex_end", {buffer});
        Call("vertex_freeze", {buffer});
        return buffer;
    };
    auto draw = [this](double buffer) {
        Call("vertex_submit", {buffer, kPrimTriangleList, texture});
        GR_Batch_Flush();
    };
    const double first = frozenQuad(10), second = frozenQuad(40);
    draw(first);
    draw(second);
    Call("vertex_delete_buffer", {second});
    const double third = frozenQuad(70);
    draw(third);
    for (const int32_t x : {15, 45, 75}) EXPECT_EQ(PixelAt(x, 25), kTexel) << x;
    for (const int32_t x : {5, 30, 60, 90}) EXPECT_EQ(PixelAt(x, 25), kCleared) << x;
    Call("vertex_delete_buffer", {first});
    Call("vertex_delete_buffer", {third});
}

// Stages the translator refuses, whatever the damage, answer not compiled and report their error when applied.
TEST_F(UserShaders, DamagedStagesAnswerNotCompiled) {
    // The token stream's length word made huge: with the checksum as it was, and summed again.
    std::vector<uint8_t> flipped = stage_bytecode::TintPixelStage(4);
    const std::string bytes(flipped.begin(), flipped.end());
    flipped[bytes.find("SHDR") + 15] = 0x7F;
    std::vector<uint8_t> resummed = flipped;
    stage_bytecode::FixChecksum(resummed);
    std::vector<uint8_t> cut = stage_bytecode::TintPixelStage(4);
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> farRegister = stage_bytecode::Container(
        true, 4, {}, {{"SV_Target", 0, 0, 0, 15}},
        {stage_bytecode::DeclareConstantBuffer(20, 1), stage_bytecode::DeclareOutput(0, 15, false),
         stage_bytecode::Instruction(stage_bytecode::kMov, {stage_bytecode::Dest(stage_bytecode::kOutput, 0, 15),
                                                            stage_bytecode::ConstantBuffer(20, 0, "xyzw")}),
         stage_bytecode::Instruction(stage_bytecode::kRet, {})});
    const struct {
        const char* name;
        std::vector<uint8_t> bytecode;
    } cases[] = {
        {"a length changed", flipped}, {"a length changed and summed again", resummed}, {"cut in half", cut},
        {"a constant buffer past the device's registers", farRegister}, {"empty", {}},
    };
    for (const auto& c : cases) {
        datafile::ShaderStageInfo pixel = PixelStage(4);
        pixel.bytecode = c.bytecode;
        std::string printed = CapturedStdout([&] { Load({Shader("shd_damaged", VertexStage(4), pixel)}); });
        EXPECT_EQ(Call("shader_is_compiled", {0}), 0) << c.name;
        EXPECT_EQ(Shader_Get(0)->error, "Pixel shader not compatible with this device") << c.name;
        EXPECT_EQ(printed.rfind("The pixel stage cannot be made on this device: ", 0), 0u) << c.name << ": " << printed;
    }
}

// A lost device is made again: the shader's handles still name its uniforms and it draws the same pixels.
TEST_F(UserShaders, ADeviceMadeAgainKeepsHandlesAndPixels) {
    Load({Shader("shd_tint", VertexStage(5), PixelStage(5))});
    Call("shader_set", {0});
    const int32_t tint = Uniform("tint");
    Call("shader_set_uniform_f", {tint, 0.5, 1, 1, 1});
    Call("shader_set_uniform_i", {Uniform("count"), 1});
    DrawQuad();
    ASSERT_EQ(PixelAt(20, 30), Rgba(100, 100, 50, 255));
    ASSERT_TRUE(GR_D3D_RecoverDeviceLost());
    TestDevice_BeginFrame();
    GR_D3D_ClearTarget(kCleared, 1.0f, 0, 1);
    EXPECT_EQ(Uniform("tint"), tint);
    EXPECT_NE(Shader_AppliedProgram()->device.program, 0u);
    DrawQuad();
    EXPECT_EQ(PixelAt(20, 30), Rgba(100, 100, 50, 255));
}

// Direct3D gives a pixel stage SV_Position from the target's top-left, the pixel at column c and row r at
// (c + .5, r + .5), on the screen as on a surface. The stage is green where both coordinates lie below the uniform
// corner, red elsewhere; with the corner at (32 + d, 20 + d), the pixel (31, 19) at (31.5, 19.5) is green for d of 0
// and -0.25, red for -0.75; (30, 18) green, (32, 19), (31, 20) and the target's bottom-left corner red.
TEST_F(UserShaders, PixelPositionsCountFromTheTargetsTopLeftWithCentresAtAHalf) {
    for (int model : {4, 5}) {
        Load({OneUniformShader(stage_bytecode::PositionPixelStage(model), "corner", 3, 2)});
        ASSERT_EQ(Call("shader_is_compiled", {0}), 1) << model;
        const int32_t surface = Surface_Create(64, 48, -1);
        for (bool onSurface : {false, true}) {
            const int32_t width = onSurface ? 64 : kTestDeviceWidth, height = onSurface ? 48 : kTestDeviceHeight;
            for (double d : {0.0, -0.25, -0.75}) {
                if (onSurface) Surface_SetTarget(0, surface);
                Call("shader_set", {0});
                Call("shader_set_uniform_f", {Uniform("corner"), 32 + d, 20 + d});
                DrawCovering(width, height, texture);
                Call("shader_reset", {0});
                std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
                if (onSurface) {
                    uint8_t* read = GR_ReadTexture(GR_Texture_GetObject(Surface_GetTexture(surface)), 0, 0, width,
                                                   height);
                    std::memcpy(pixels.data(), read, pixels.size() * 4);
                    MemoryManager::Free(read);
                    Surface_ResetTarget();
                } else {
                    pixels = TestDevice_ReadFrame();
                }
                auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * width + x)]; };
                const std::string where = std::string(onSurface ? "surface" : "screen") + ", model " +
                                          std::to_string(model) + ", d " + std::to_string(d);
                EXPECT_EQ(at(31, 19), d > -0.5 ? kGreen : kRed) << where;
                EXPECT_EQ(at(30, 18), kGreen) << where;
                EXPECT_EQ(at(32, 19), kRed) << where;
                EXPECT_EQ(at(31, 20), kRed) << where;
                EXPECT_EQ(at(0, height - 1), kRed) << where;
            }
        }
        Surface_Free(surface, true);
        Shader_FreeAll();
    }
}

// Shader model 5's integer bit instructions, as the compiler emits them for shifts and masks, half conversions and
// bit scans. With bits = (0xC800, 6, 0x005A0000, the bits of 2.0):
// - red: ubfe(width 8, offset 8, 0xC800) = 0xC8 = 200, plus ibfe(4, 12, 0xC800) = 0xC as a signed 4-bit field = -4:
//   196;
// - green: bfi(4, 4, 6, 0) = (6 << 4) & 0xF0 = 96, plus firstbit_hi of f32tof16(2.0) = 0x4000, whose highest set
//   bit (14) lies 31 - 14 = 17 from the top: 113;
// - blue: bfrev(0x005A0000) = 0x5A00, the half 192.0, by f16tof32: 192.
// A vertex stage making texture coordinates from SV_VertexID with bfi draws the texture.
TEST_F(UserShaders, IntegerBitInstructionsOfShaderModel5Run) {
    Load({OneUniformShader(stage_bytecode::BitsPixelStage(), "bits", 2, 4)});
    ASSERT_EQ(Call("shader_is_compiled", {0}), 1);
    Call("shader_set", {0});
    Call("shader_set_uniform_i", {Uniform("bits"), 0xC800, 6, 0x005A0000, 0x40000000});
    DrawQuad();
    EXPECT_EQ(PixelAt(20, 30), Rgba(196, 113, 192, 255));
    Call("shader_reset", {0});
    Shader_FreeAll();

    datafile::ShaderStageInfo vertex = VertexStage(5);
    vertex.bytecode = stage_bytecode::VertexIdStage();
    Load({Shader("shd_vertex_id", vertex, PixelStage(5))});
    ASSERT_EQ(Call("shader_is_compiled", {0}), 1);
    Call("shader_set", {0});
    Call("shader_set_uniform_f", {Uniform("tint"), 1, 1, 1, 1});
    Call("shader_set_uniform_i", {Uniform("count"), 1});
    TestDevice_BeginFrame();
    GR_D3D_ClearTarget(kCleared, 1.0f, 0, 1);
    DrawQuad();
    EXPECT_EQ(PixelAt(20, 30), kTexel);
    EXPECT_EQ(PixelAt(5, 30), kCleared);
}

// Texture2D.Load and GetDimensions read t1 without a sampler: the stage asks the size of the texture on stage 1
// (4 x 2) and loads its texel (3, 1), the bottom-right one.
TEST_F(UserShaders, TexturesReadWithoutASamplerComeFromTheirStage) {
    const uint32_t bottomRight = Rgba(10, 20, 30, 255);
    const int32_t onStage = MakeTexture(4, 2, {kGreen, kGreen, kGreen, kGreen, kRed, kRed, kRed, bottomRight});
    for (int model : {4, 5}) {
        datafile::ShaderStageInfo pixel;
        pixel.samplers = {{"tex", 1}};
        pixel.bytecode = stage_bytecode::LoadPixelStage(model);
        Load({Shader("shd_load", VertexStage(model), pixel)});
        ASSERT_EQ(Call("shader_is_compiled", {0}), 1) << model;
        Call("shader_set", {0});
        Call("texture_set_stage", {Call("shader_get_sampler_index", {0, "tex"}), onStage});
        DrawQuad();
        EXPECT_EQ(PixelAt(20, 30), bottomRight) << model;
        Call("shader_reset", {0});
        Shader_FreeAll();
    }
}

// A shader whose sampler is not zk_BaseTexture samples what texture_set_stage put on its stage: the draw's own
// texture (or the white of none) goes to no stage.
TEST_F(UserShaders, AShaderWithoutZkBaseTextureKeepsTheStagesTextures) {
    const uint32_t staged = Rgba(40, 80, 120, 255);
    const int32_t onStage = MakeTexture(2, 2, {staged, staged, staged, staged});
    datafile::ShaderStageInfo pixel = PixelStage(4);
    pixel.samplers = {{"paletteTexture", 0}};
    Load({Shader("shd_staged", VertexStage(4), pixel)});
    Call("shader_set", {0});
    Call("shader_set_uniform_f", {Uniform("tint"), 1, 1, 1, 1});
    Call("shader_set_uniform_i", {Uniform("count"), 1});
    Call("texture_set_stage", {Call("shader_get_sampler_index", {0, "paletteTexture"}), onStage});
    for (int32_t drawn : {texture, -1}) {
        DrawCovering(kTestDeviceWidth, kTestDeviceHeight, drawn);
        EXPECT_EQ(PixelAt(20, 30), staged) << drawn;
    }
}

// Texture2D.GatherGreen returns the green of the four texels of the bilinear footprint, counter-clockwise from the
// one below and left of the sampled place: (i0, j1), (i1, j1), (i1, j0), (i0, j0), j counting rows from the top. The
// quad's centre samples the middle of a 2 x 2 texture, whose footprint is the whole texture, so the colour is the
// greens of the bottom-left, bottom-right, top-right and top-left texels. A device of GLSL 3.30 has no gather of a
// component other than red: the stage is refused, naming the instruction and the version it needs.
TEST_F(UserShaders, GatherGreenReturnsTheFootprintsGreensInOrderOrIsRefusedBelowGlsl400) {
    const int32_t gathered = MakeTexture(2, 2, {Rgba(7, 255, 9, 1), Rgba(7, 20, 9, 1),  // top row
                                                Rgba(7, 60, 9, 1), Rgba(7, 120, 9, 1)});
    datafile::ShaderStageInfo pixel;
    pixel.samplers = {{"tex", 0}};
    pixel.bytecode = stage_bytecode::GatherGreenPixelStage();
    const std::string printed = CapturedStdout([&] { Load({Shader("shd_gather", VertexStage(5), pixel)}); });
    if (gl::UserShader_GlslVersion() < 400) {
        EXPECT_EQ(Call("shader_is_compiled", {0}), 0);
        EXPECT_EQ(printed, "The pixel stage cannot be made on this device: the stage's gather4 of the green component "
                           "(GatherGreen) needs GLSL 4.00, and the device has 3.30\n");
        return;
    }
    ASSERT_EQ(Call("shader_is_compiled", {0}), 1) << printed;
    Call("shader_set", {0});
    Call("texture_set_stage", {Call("shader_get_sampler_index", {0, "tex"}), gathered});
    DrawQuad();
    EXPECT_EQ(PixelAt(20, 30), Rgba(60, 120, 20, 255));
}

// Stages past Direct3D 11's limits or the device's bounds are refused before the device sees them (the device's
// compile and first draw of such a stage grow without bound); one inside them draws. The indexable temporary holds
// i / 255 in register i, and cb0[0].x = 3 picks red 3.
TEST_F(UserShaders, StagesPastDirect3DsLimitsOrTheDevicesBoundsAnswerNotCompiled) {
    using namespace stage_bytecode;
    auto onePixelStage = [](std::vector<Tokens> program) {
        program.push_back(Instruction(kMov, {Dest(kOutput, 0, 15), Literal4(0, 0, 0, 0)}));
        program.push_back(Instruction(kRet, {}));
        return Container(true, 5, {}, {{"SV_Target", 0, 0, 0, 15}}, program);
    };
    std::vector<Tokens> manyInstructions = {DeclareOutput(0, 15, false), DeclareTemps(1)};
    manyInstructions.resize(2 + 65536, Instruction(kMov, {Dest(kTemp, 0, 1), Literal(0)}));
    // dcl_immediateConstantBuffer: the custom-data opcode of class 3, its length in words, four words a register.
    Tokens immediates = {53 | 3 << 11, 2 + 4 * 4097};
    immediates.resize(2 + 4 * 4097, 0);
    // Each a line of about 50 characters of GLSL.
    std::vector<Tokens> muchGlsl = {DeclareConstantBuffer(0, 1), DeclareOutput(0, 15, false), DeclareTemps(1)};
    muchGlsl.resize(3 + 3000, Instruction(kMad, {Dest(kTemp, 0, 15), Src(kTemp, 0, "yzwx"),
                                                 ConstantBuffer(0, 0, "wzyx"), Src(kTemp, 0, "xyzw")}));
    const struct {
        const char* name;
        std::vector<uint8_t> bytecode;
        const char* reason;
    } cases[] = {
        {"an indexable temporary of 65,536 registers", IndexedTempPixelStage(65536),
         "the stage's temporary registers are more than 4096"},
        {"4,095 indexable and 2 temporary registers", IndexedTempPixelStage(4095),
         "the stage's temporary registers are more than 4096"},
        {"a constant buffer of 4,097 registers",
         onePixelStage({DeclareConstantBuffer(0, 4097), DeclareOutput(0, 15, false)}),
         "a constant buffer of the stage has more than 4096 registers"},
        {"an immediate constant buffer of 4,097 registers", onePixelStage({immediates, DeclareOutput(0, 15, false)}),
         "a constant buffer of the stage has more than 4096 registers"},
        {"65,537 instructions", onePixelStage(manyInstructions), "the stage has more than 65536 instructions"},
        {"an indexable temporary of 257 registers", IndexedTempPixelStage(257),
         "the stage's indexable temporary registers are more than the device is given (256)"},
        {"3,000 instructions", onePixelStage(muchGlsl),
         "the stage's GLSL is larger than the device is given (128 KiB)"},
    };
    for (const auto& c : cases) {
        const std::string printed = CapturedStdout([&] { Load({OneUniformShader(c.bytecode, "index", 2, 1)}); });
        EXPECT_EQ(Call("shader_is_compiled", {0}), 0) << c.name;
        EXPECT_EQ(printed, std::string("The pixel stage cannot be made on this device: ") + c.reason + "\n")
            << c.name;
    }
    Load({OneUniformShader(IndexedTempPixelStage(256), "index", 2, 1)});
    ASSERT_EQ(Call("shader_is_compiled", {0}), 1);
    Call("shader_set", {0});
    Call("shader_set_uniform_i", {Uniform("index"), 3});
    DrawQuad();
    EXPECT_EQ(PixelAt(20, 30), Rgba(3, 0, 0, 255));
}

}  // namespace user_shader_draw_test
