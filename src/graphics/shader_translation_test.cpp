// Where and when stages are translated: a load's stages go to one translator process, each bytecode once however
// many shaders share it, and a device made again translates nothing; a stage that ends the translator or runs it
// past its bound answers not compiled, and the next stage goes to a fresh one; what the translator prints never
// reaches the game's standard error.
#include "graphics/shader_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/captured_stdout.h"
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
