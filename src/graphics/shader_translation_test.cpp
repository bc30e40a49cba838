// Where and when stages are translated: a load's stages go to one translator process, each bytecode once however
// many shaders share it, and a device made again translates nothing; a stage that ends the translator or runs it
// past its bound answers not compiled, and the next stage goes to a fresh one; once runaway stages have spent the
// load's time, a sound stage still compiles; what the translator prints never reaches the game's standard error.
#include "graphics/shader_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/captured_stdout.h"
#include "graphics/batcher.h"
#include "graphics/device.h"
#include "graphics/shader_resource.h"
#include "graphics/testing/colour_stage.h"
#include "graphics/testing/stage_bytecode.h"
#include "graphics/testing/test_device.h"
#include "graphics/testing/tint_shader.h"

namespace shader_translation_test {

using colour_stage::ColourShader;
using namespace stage_bytecode;

constexpr float kRed[4] = {1, 0, 0, 1};
constexpr float kGreen[4] = {0, 1, 0, 1};
constexpr float kBlue[4] = {0, 0, 1, 1};

class ShaderTranslation : public testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
        ShaderTranslation_ForgetKept();  // what tests before translated
    }
    void TearDown() override { Shader_FreeAll(); }

    // A shader whose pixel stage is the bytecode given.
    static std::optional<datafile::ShaderInfo> WithPixelStage(const char* name, std::vector<uint8_t> bytecode) {
        datafile::ShaderStageInfo pixel;
        pixel.bytecode = std::move(bytecode);
        return tint_shader::Shader(name, tint_shader::VertexStage(5), std::move(pixel));
    }
    static bool Compiled(int32_t id) { return Shader_Get(id)->error.empty(); }
};

TEST_F(ShaderTranslation, ALoadSendsEachBytecodeOnceToOneTranslatorAndADeviceMadeAgainSendsNone) {
    const ShaderTranslationCounts before = ShaderTranslation_Counts();
    tint_shader::Load({ColourShader("shd_red", kRed), ColourShader("shd_green", kGreen),
                       ColourShader("shd_red_again", kRed)});
    const ShaderTranslationCounts loaded = ShaderTranslation_Counts();
    for (int32_t id = 0; id < 3; ++id) EXPECT_TRUE(Compiled(id)) << id;
    EXPECT_EQ(loaded.stagesTranslated - before.stagesTranslated, 3);  // the vertex stage, red and green
    EXPECT_EQ(loaded.translatorsStarted - before.translatorsStarted, 1);
    ASSERT_TRUE(GR_D3D_RecoverDeviceLost());
    EXPECT_NE(ShaderProgram_Get(Shader_Get(1)->program)->device.program, 0u);
    const ShaderTranslationCounts reset = ShaderTranslation_Counts();
    EXPECT_EQ(reset.stagesTranslated, loaded.stagesTranslated);
    EXPECT_EQ(reset.translatorsStarted, loaded.translatorsStarted);
}

TEST_F(ShaderTranslation, AStageThatEndsTheTranslatorAnswersNotCompiledAndTheNextGoesToAFreshOne) {
    // A temporary register past the ones declared: the translator asserts.
    const std::vector<uint8_t> asserting =
        Container(true, 4, {}, {{"SV_Target", 0, 0, 0, 15}},
                  {DeclareOutput(0, 15, false), DeclareTemps(1),
                   Instruction(kMov, {Dest(kOutput, 0, 15), Src(kTemp, 5, "xyzw")}), Instruction(kRet, {})});
    // Temporaries without end, which the translator would declare one by one: refused before any translator sees
    // them, so only the asserting stage starts a translator afresh (a stage past the translator's bound of time is
    // the worker's own test).
    const std::vector<uint8_t> runaway =
        Container(true, 4, {}, {{"SV_Target", 0, 0, 0, 15}},
                  {DeclareOutput(0, 15, false), DeclareTemps(0x7FFFFFFF),
                   Instruction(kMov, {Dest(kOutput, 0, 15), Src(kTemp, 5, "xyzw")}), Instruction(kRet, {})});
    const ShaderTranslationCounts before = ShaderTranslation_Counts();
    std::string printed = CapturedStdout([&] {
        tint_shader::Load({ColourShader("shd_red", kRed), WithPixelStage("shd_asserting", asserting),
                           ColourShader("shd_green", kGreen), WithPixelStage("shd_runaway", runaway),
                           ColourShader("shd_blue", kBlue)});
    });
    EXPECT_TRUE(Compiled(0));
    EXPECT_FALSE(Compiled(1));
    EXPECT_TRUE(Compiled(2));
    EXPECT_FALSE(Compiled(3));
    EXPECT_TRUE(Compiled(4));
    EXPECT_EQ(ShaderTranslation_Counts().translatorsStarted - before.translatorsStarted, 2);
    EXPECT_NE(printed.find("The pixel stage cannot be made on this device: the translator failed on the bytecode"),
              std::string::npos)
        << printed;
}

// 16,000 loops one after another, each adding and breaking at once: inside every limit, but the translator's time
// grows with the square of the loops (measured: 23 s in the release build), far past the stage's bound of 2 s. Each
// is made apart by its count of temporaries, so that none is found among the kept ones.
std::vector<uint8_t> RunawayStage(uint32_t i) {
    constexpr uint32_t kLoop = 48, kBreakc = 3, kEndLoop = 22, kNonZero = 1 << 7;
    std::vector<Tokens> program = {DeclareOutput(0, 15, false), DeclareTemps(2 + i)};
    for (int loop = 0; loop < 16000; ++loop) {
        program.push_back(Instruction(kLoop, {}));
        program.push_back(Instruction(kAdd, {Dest(kTemp, 0, 15), Src(kTemp, 0, "yzwx"), Src(kTemp, 1, "xyzw")}));
        program.push_back(Instruction(kBreakc, {Scalar(kTemp, 0, 'x')}, kNonZero));
        program.push_back(Instruction(kEndLoop, {}));
    }
    program.push_back(Instruction(kMov, {Dest(kOutput, 0, 15), Src(kTemp, 0, "xyzw")}));
    program.push_back(Instruction(kRet, {}));
    return Container(true, 5, {}, {{"SV_Target", 0, 0, 0, 15}}, program);
}

// Five runaway stages spend the load's 10 s; the sixth is cut at the short bound that follows, and a sound stage
// after them still compiles and draws.
TEST_F(ShaderTranslation, ASoundStageAfterRunawaysThatSpentTheLoadsTimeCompilesAndDraws) {
    std::vector<std::optional<datafile::ShaderInfo>> shaders;
    for (uint32_t i = 0; i < 6; ++i) {
        shaders.push_back(WithPixelStage(("shd_runaway" + std::to_string(i)).c_str(), RunawayStage(i)));
    }
    shaders.push_back(ColourShader("shd_green", kGreen));
    const std::string printed = CapturedStdout([&] { tint_shader::Load(shaders); });
    for (int32_t id = 0; id < 6; ++id) EXPECT_FALSE(Compiled(id)) << id;
    std::string refusals;
    for (int32_t id = 0; id < 6; ++id) {
        refusals += "The pixel stage cannot be made on this device: the translator ran past its bound of time on the "
                    "bytecode\n";
    }
    EXPECT_EQ(printed, refusals);
    ASSERT_TRUE(Compiled(6));
    Shader_Set(6);
    auto* v = static_cast<Vertex_UVColourPos*>(GR_Batch_Alloc(kPrimTriangleList, nullptr, kFormatUVColourPos, 6));
    const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 6; ++c) v[c] = {0, 0, 0xFFFFFFFFu, 10 + 20 * corners[c][0], 20 + 20 * corners[c][1], 0};
    GR_Batch_Flush();
    Shader_Reset();
    EXPECT_EQ(TestDevice_ReadFrame()[30 * kTestDeviceWidth + 20], 0xFF00FF00u);
}

TEST_F(ShaderTranslation, WhatTheTranslatorPrintsDoesNotReachStandardError) {
    constexpr uint32_t kDeclareGlobalFlags = 106, kSkipOptimisation = 0x10;
    const std::vector<uint8_t> unoptimised =
        Container(true, 4, {}, {{"SV_Target", 0, 0, 0, 15}},
                  {Instruction(kDeclareGlobalFlags, {}, kSkipOptimisation), DeclareOutput(0, 15, false),
                   Instruction(kMov, {Dest(kOutput, 0, 15), colour_stage::Immediate(kRed)}), Instruction(kRet, {})});
    testing::internal::CaptureStderr();
    tint_shader::Load({WithPixelStage("shd_unoptimised", unoptimised)});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Compiled(0));
}

}  // namespace shader_translation_test
