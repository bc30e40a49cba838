// Shaders written by the data-file writer load back with their names, kinds and stage tables; with a stage compiler
// that refuses them they answer not compiled. With one that accepts them their uniforms and samplers are found by
// name and uniform writes land in the constant buffers as laid out, marking them dirty only when their bytes change.
#include "graphics/shader_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/captured_stdout.h"
#include "core/testing/raised_errors.h"
#include "core/testing/test_values.h"
#include "datafile/game_data_image.h"
#include "graphics/shader_builtins.h"
#include "graphics/shader_program.h"
#include "shader_writer.h"

namespace shader_resource_test {

using core_testing::Arg;
using core_testing::Result;
using datafile::ShaderInfo;
using datafile::ShaderStageInfo;

bool Accept(ShaderProgram&) { return true; }
bool Refuse(ShaderProgram&) { return false; }

ShaderStageInfo VertexStage() {
    ShaderStageInfo stage;
    stage.constantBuffers = {{"Globals", 0, 64}, {"Matrices", 1, 320}};
    stage.uniforms = {{"_offsets", 0, 0, 56, 3, 2, 1, 4},  // float2[4]: three registers and a half
                      {"tint", 0, 56, 8, 3, 2, 1, 0},
                      {"zk_Matrices", 1, 0, 320, 5, 4, 4, 5}};
    stage.inputs = {{"POSITION", 0}, {"color", 0}, {"WHATEVER", 1}};
    stage.bytecode = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
    return stage;
}

ShaderStageInfo PixelStage() {
    ShaderStageInfo stage;
    stage.constantBuffers = {{"PixelGlobals", 0, 32}};
    stage.uniforms = {{"colour", 0, 0, 16, 3, 4, 1, 0}, {"lost", 5, 0, 4, 3, 1, 1, 0}};
    stage.samplers = {{"sampler__noise", 3}, {"zk_BaseTexture", 1}};
    return stage;
}

// Five slots: a shader with both stages, an empty slot, one whose vertex stage is an error text, one with neither, and
// one whose vertex stage compiled but whose pixel stage is an error text.
std::vector<std::optional<ShaderInfo>> Shaders(uint32_t firstKind) {
    ShaderInfo both;
    both.name = "shd_glow";
    both.kind = firstKind;
    both.attributes = {"in_Position", "in_Colour"};
    both.vertex = VertexStage();
    both.pixel = PixelStage();
    ShaderInfo failed;
    failed.name = "shd_failed";
    failed.vertexError = "line 3: syntax error";
    ShaderInfo none;
    none.name = "shd_none";
    none.kind = 0x80000002u;
    ShaderInfo pixelFailed;
    pixelFailed.name = "shd_pixel_failed";
    pixelFailed.vertex = VertexStage();
    pixelFailed.pixelError = "line 7: undeclared identifier";
    return {both, std::nullopt, failed, none, pixelFailed};
}

class ShaderChunk : public testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("shader_set", [] { Function_AddGroup(ShaderBuiltins()); });
        Error_EndedByError = false;
        ShaderProgram_SetCompiler({Refuse, Refuse});
    }
    void TearDown() override {
        ShaderProgram_SetCompiler(ShaderProgram_DeviceCompiler());
        Shader_FreeAll();
    }

    // Writes the shaders and loads the chunk back; false when the loader found it damaged.
    static bool Load(const std::vector<std::optional<ShaderInfo>>& shaders) {
        datafile::DataFileWriter writer;
        datafile::WriteShaders(writer, shaders);
        return LoadImage(writer.Build());
    }
    static bool LoadImage(std::vector<uint8_t> bytes) {
        static GameDataImage image;  // stage texts point into it while the shaders live
        image = GameDataImage(std::move(bytes));
        bool loaded = false;
        GameData_WalkChunks(image, [&loaded](ChunkReader& chunk) {
            if (std::strcmp(chunk.Tag(), "SHDR") == 0) loaded = SHDR_Load(chunk);
        });
        return loaded;
    }
    static Result Call(const char* name, std::initializer_list<Arg> args = {}) {
        return core_testing::CallByName<Result>(name, core_testing::ValuesOf(args));
    }
    // The array [1, 2, .., count].
    static Result FloatArray(int count) {
        Result array;
        array.v = test_values::Row({});
        for (int i = 0; i < count; ++i) Value_InitReal(Array_ElementForWrite(&array.v, i), i + 1);
        return array;
    }
    static std::vector<float> FloatsAt(const ShaderUniform& uniform, int count) {
        std::vector<float> values(static_cast<size_t>(count));
        std::memcpy(values.data(), uniform.data, values.size() * 4);
        return values;
    }
};

TEST_F(ShaderChunk, TheChunkLoadsBackAndItsRefusedShadersAnswerNotCompiled) {
    std::string printed;
    printed = CapturedStdout([] { ASSERT_TRUE(Load(Shaders(1))); });
    EXPECT_EQ(printed, "Invalid shader (is it marked as incompatible type for this target?) \"shd_none\":\n");
    ASSERT_EQ(Shader_Count(), 4);
    const struct {
        const char* name;
        int32_t kind;
        const char* error;
        uint8_t stage;
    } expected[] = {{"shd_glow", 1, "Vertex shader not compatible with this device", 0},
                    {"shd_failed", 0, "line 3: syntax error", 0},
                    {"shd_none", 2, "Invalid shader", 0},
                    {"shd_pixel_failed", 0, "line 7: undeclared identifier", 1}};
    for (int32_t id = 0; id < 4; ++id) {
        const ShaderResource* shader = Shader_Get(id);
        const auto& e = expected[id];
        EXPECT_EQ(shader->index, id);  // the empty slot takes no id
        EXPECT_EQ(shader->name, e.name);
        EXPECT_EQ(shader->kind, e.kind);
        EXPECT_TRUE(shader->hasError);
        EXPECT_EQ(shader->error, e.error);
        EXPECT_EQ(shader->errorStage, e.stage);
        EXPECT_EQ(shader->program, -1);
        EXPECT_EQ(Shader_FindByName(e.name), id);
        EXPECT_EQ(Call("shader_is_compiled", {id}).v.real, 0);
    }
    EXPECT_EQ(Shader_Get(0)->attributes, (std::vector<std::string>{"in_Position", "in_Colour"}));
    EXPECT_EQ(Shader_FindByName("SHD_GLOW"), -1);
    EXPECT_EQ(Call("shader_get_uniform", {0, "tint"}).v.real, -1);  // no program, no uniforms

    // A selected shader that did not compile is reported as it is applied; drawing keeps the built-in shading.
    RaisedErrors errors;
    Call("shader_set", {1});
    EXPECT_NE(errors.LastReport().find("Vertex Shader compilation\n\nShaderName: shd_failed\n\n\nline 3: syntax error"),
              std::string::npos);
    EXPECT_EQ(Call("shader_current").v.real, 1);
    EXPECT_EQ(Shader_AppliedProgram(), nullptr);
    Call("shader_reset");
    EXPECT_EQ(Call("shader_current").v.real, -1);
    Call("shader_set", {Shader_Count()});
    EXPECT_NE(errors.LastReport().find("\n\n\nIllegal shader handle\n"), std::string::npos);
    Call("shader_get_name", {9});
    EXPECT_EQ(errors.Last(), "Illegal shader index 9");
    const Result name = Call("shader_get_name", {2});
    EXPECT_STREQ(name.v.str->text, "shd_none");
}

TEST_F(ShaderChunk, AcceptedStagesGiveUniformsSamplersAndInputsByName) {
    ShaderProgram_SetCompiler({Accept, Accept});
    ASSERT_TRUE(Load(Shaders(0)));
    const ShaderResource* shader = Shader_Get(0);
    ASSERT_FALSE(shader->hasError);
    EXPECT_EQ(Call("shader_is_compiled", {0}).v.real, 1);
    const ShaderProgram* program = ShaderProgram_Get(shader->program);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->vertex.bytecode, (std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF, 0x01}));
    ASSERT_EQ(program->constantBuffers.size(), 3u);
    EXPECT_EQ(program->constantBuffers[2].stage, 1);
    // The pixel uniform that names a buffer the stage does not have is dropped.
    ASSERT_EQ(program->uniforms.size(), 4u);
    EXPECT_EQ(program->uniforms[3].buffer, 2);

    const struct {
        const char* builtin;
        const char* name;
        double answer;
    } lookups[] = {{"shader_get_uniform", "offsets", 0},         {"shader_get_uniform", "_offsets", 0},
                   {"shader_get_uniform", "colour", 3},          {"shader_get_uniform", "lost", -1},
                   {"shader_get_uniform", "Tint", -1},           {"shader_get_sampler_index", "noise", 3},
                   {"shader_get_sampler_index", "zk_BaseTexture", 1}, {"shader_get_sampler_index", "nothing", -1}};
    for (const auto& l : lookups) EXPECT_EQ(Call(l.builtin, {0, l.name}).v.real, l.answer) << l.name;
    EXPECT_EQ(shader->baseTextureRegister, 1);
    EXPECT_EQ(shader->matricesUniform, 2);
    EXPECT_EQ(shader->ambientColourUniform, -1);
    ASSERT_EQ(program->inputs.size(), 3u);
    EXPECT_EQ(program->inputs[1].usage, 2);  // semantics compare without regard to case
    EXPECT_EQ(program->inputs[2].usage, 4);  // unknown ones count as texture coordinates
    EXPECT_EQ(program->inputs[2].semanticIndex, 1);
}

TEST_F(ShaderChunk, UniformWritesFollowTheUniformsLayout) {
    ShaderProgram_SetCompiler({Accept, Accept});
    ASSERT_TRUE(Load(Shaders(0)));
    Call("shader_set", {0});
    ShaderProgram& program = *Shader_AppliedProgram();
    ShaderConstantBuffer& globals = program.constantBuffers[0];
    globals.dirty = false;

    // An array of float2 takes one 16-byte register per element.
    const Result eight = FloatArray(8);
    Call("shader_set_uniform_f_array", {0, eight.v});
    EXPECT_TRUE(globals.dirty);
    const std::vector<float> registers = FloatsAt(program.uniforms[0], 14);
    EXPECT_EQ(registers, (std::vector<float>{1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0, 7, 8}));

    // Too little data for one element prints the warning and writes nothing.
    globals.dirty = false;
    const Result one = FloatArray(1);
    EXPECT_EQ(CapturedStdout([&one] { Call("shader_set_uniform_f_array", {0, one.v}); }),
              "Trying to set too little data for shader uniform _offsets...\n");
    EXPECT_FALSE(globals.dirty);
    const Result ten = FloatArray(10);
    EXPECT_EQ(CapturedStdout([&ten] { Call("shader_set_uniform_f_array", {0, ten.v}); }),
              "Trying to set too much data for shader uniform _offsets...\n");

    // Two values into a float4 leave the last two as they were; handles out of range do nothing.
    Call("shader_set_uniform_f", {3, 9, 9, 9, 9});
    Call("shader_set_uniform_f", {3, 1, 2});
    EXPECT_EQ(FloatsAt(program.uniforms[3], 4), (std::vector<float>{1, 2, 9, 9}));
    Call("shader_set_uniform_f", {4, 1});
    Call("shader_set_uniform_i", {-1, 1});

    RaisedErrors errors;
    Call("shader_set_uniform_f_array", {0, 5});
    EXPECT_NE(errors.LastReport().find("\n\n\nIllegal argument type\n"), std::string::npos);
    Call("shader_set_uniform_matrix_array", {2, ten.v});
    EXPECT_NE(errors.LastReport().find("\n\n\nIllegal array count\n"), std::string::npos);
}

// A write of the bytes a uniform holds already leaves its buffer clean, whatever its layout: a float4, an array of
// float2 (one register per element), a matrix of kind 1 (stored transposed); one byte changed marks it dirty.
TEST_F(ShaderChunk, AUniformWrittenWithTheBytesItHoldsLeavesItsBufferClean) {
    ShaderProgram_SetCompiler({Accept, Accept});
    auto changedAt = [](int count, int at) {
        Result array = FloatArray(count);
        Value_InitReal(Array_ElementForWrite(&array.v, at), 99);
        return array;
    };
    const Result eight = FloatArray(8), sixteen = FloatArray(16), eightChanged = changedAt(8, 7),
                 sixteenChanged = changedAt(16, 4);
    const struct {
        const char* layout;
        uint32_t kind;
        int32_t uniform;
        std::function<void(bool changed)> write;
    } cases[] = {
        {"a float4", 0, 3, [](bool changed) { Call("shader_set_uniform_f", {3, 1, 2, 3, changed ? 5 : 4}); }},
        {"an array of float2", 0, 0,
         [&](bool changed) { Call("shader_set_uniform_f_array", {0, (changed ? eightChanged : eight).v}); }},
        {"a matrix of kind 1", 1, 2,
         [&](bool changed) { Call("shader_set_uniform_matrix_array", {2, (changed ? sixteenChanged : sixteen).v}); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(Shaders(c.kind)));
        Call("shader_set", {0});
        ShaderProgram& program = *Shader_AppliedProgram();
        const int32_t buffer = program.uniforms[static_cast<size_t>(c.uniform)].buffer;
        bool& dirty = program.constantBuffers[static_cast<size_t>(buffer)].dirty;
        c.write(false);
        dirty = false;
        c.write(false);
        EXPECT_FALSE(dirty) << c.layout;
        c.write(true);
        EXPECT_TRUE(dirty) << c.layout;
        Call("shader_reset");
        Shader_FreeAll();
    }
}

TEST_F(ShaderChunk, KindOneStoresMatricesTransposed) {
    ShaderProgram_SetCompiler({Accept, Accept});
    ASSERT_TRUE(Load(Shaders(1)));
    Call("shader_set", {0});
    const Result sixteen = FloatArray(16);
    Call("shader_set_uniform_matrix_array", {2, sixteen.v});
    const std::vector<float> stored = FloatsAt(Shader_AppliedProgram()->uniforms[2], 16);
    EXPECT_EQ(stored[1], 5);  // row 0 of the stored matrix is column 0 of the given one
    EXPECT_EQ(stored[4], 2);
    EXPECT_EQ(stored[15], 16);
}

TEST_F(ShaderChunk, AStageTableOutsideTheFileIsADamagedChunkNotACrash) {
    ShaderProgram_SetCompiler({Accept, Accept});
    datafile::DataFileWriter writer;
    datafile::WriteShaders(writer, Shaders(0));
    std::vector<uint8_t> bytes = writer.Build();
    // The first stage record is found by its counts (2 buffers, 3 uniforms, no samplers, 3 inputs, 5 bytes of
    // code); its uniform count is made to reach far past the file's end.
    const uint8_t pattern[] = {2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, bytes.end());
    at[4] = 0xFF, at[5] = 0xFF, at[6] = 0xFF;  // a uniform count far past the file's end
    std::string printed = CapturedStdout([&bytes] { EXPECT_FALSE(LoadImage(bytes)); });
    EXPECT_NE(printed.find("Damaged chunk SHDR: shader \"shd_glow\" has a stage table outside the file"),
              std::string::npos);
}

// Records a damaged data file can hold: a constant buffer far larger than a device allows is cut to 64 KiB, and
// writes into a uniform that lies outside its buffer or claims a huge column count change nothing.
TEST(ShaderProgramRecords, HugeBuffersAreCutAndUniformsOutsideThemTakeNoWrites) {
    ShaderProgram_SetCompiler({Accept, Accept});
    ShaderStageRecord vertex;
    vertex.constantBuffers = {{"huge", 0, 0x7FFFFFF0}, {"small", 1, 16}, {"empty", 2, 0}};
    vertex.uniforms = {{"outside", 2, 0, 16, 3, 4, 1, 0}, {"wide", 1, 0, 16, 3, 0x7C000000, 1, 2}};
    const int32_t index = ShaderProgram_Create(vertex, ShaderStageRecord{}, 0);
    ASSERT_GE(index, 0);
    ShaderProgram& program = *ShaderProgram_Get(index);
    EXPECT_EQ(program.constantBuffers[0].size, 65536);
    EXPECT_EQ(program.constantBuffers[0].data.size(), 65536u);
    ASSERT_EQ(program.uniforms.size(), 2u);
    const float values[4] = {1, 2, 3, 4};
    for (ShaderConstantBuffer& buffer : program.constantBuffers) buffer.dirty = false;
    ShaderProgram_WriteUniform(program, 0, values, sizeof values);
    EXPECT_EQ(CapturedStdout([&] { ShaderProgram_WriteUniform(program, 1, values, sizeof values); }),
              "Trying to set too little data for shader uniform wide...\n");
    EXPECT_FALSE(program.constantBuffers[1].dirty);
    EXPECT_FALSE(program.constantBuffers[2].dirty);
    EXPECT_EQ(program.constantBuffers[1].data, std::vector<uint8_t>(16, 0));
    ShaderProgram_FreeAll();
    ShaderProgram_SetCompiler(ShaderProgram_DeviceCompiler());
}

// A uniform's buffer counts within its own stage: the pixel stage's uniforms that name no buffer of the pixel stage
// (the largest index there is among them) are dropped, and the one that does lands in the program's list after the
// vertex stage's buffers.
TEST(ShaderProgramRecords, AUniformNamingNoBufferOfItsStageIsDropped) {
    ShaderProgram_SetCompiler({Accept, Accept});
    ShaderStageRecord vertex, pixel;
    vertex.constantBuffers = {{"vertex", 0, 16}};
    pixel.constantBuffers = {{"pixel", 0, 16}};
    pixel.uniforms = {{"largest", 0x7FFFFFFF, 0, 16, 3, 4, 1, 0},
                      {"next", 1, 0, 16, 3, 4, 1, 0},
                      {"own", 0, 0, 16, 3, 4, 1, 0}};
    const int32_t index = ShaderProgram_Create(vertex, pixel, 0);
    ASSERT_GE(index, 0);
    const ShaderProgram& program = *ShaderProgram_Get(index);
    ASSERT_EQ(program.uniforms.size(), 1u);
    EXPECT_EQ(program.uniforms[0].name, "own");
    EXPECT_EQ(program.uniforms[0].buffer, 1);
    ShaderProgram_FreeAll();
    ShaderProgram_SetCompiler(ShaderProgram_DeviceCompiler());
}

TEST_F(ShaderChunk, TexelSizesOfNumbersThatNameNoTextureAreOne) {
    // -1, a slot never made, and a number past the slots that is no page entry's handle: no texture, never an
    // address.
    for (double texture : {-1.0, 4000.0, 123456789.0, 0.5}) {
        EXPECT_EQ(Call("texture_get_texel_width", {texture}).v.real, 1) << texture;
        EXPECT_EQ(Call("texture_get_texel_height", {texture}).v.real, 1) << texture;
    }
    Call("texture_set_stage", {1, 123456789.0});
}

}  // namespace shader_resource_test
