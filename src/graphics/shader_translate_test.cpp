// Stage bytecode translated without a device: the GLSL names the device binds come back from the child process and
// the vertex stage's input signature is read beside it, every word as an integer; bytecode the translator asserts on
// (a temporary register past the ones declared) ends only the child, and the stage answers refused; a stage is written
// in the GLSL version asked for, and one that needs a later version than that is refused naming the instruction and
// the version it needs.
#include "graphics/shader_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/testing/stage_bytecode.h"

namespace shader_translate_test {

using namespace stage_bytecode;

TEST(ShaderTranslate, AStageComesBackWithItsNamesSamplersAndSignature) {
    TranslatedStage vertex, pixel;
    std::string error;
    ASSERT_TRUE(ShaderStage_Translate(MatrixVertexStage(5), false, kLeastGlslVersion, vertex, error)) << error;
    EXPECT_NE(vertex.glsl.find("uniform zk_vs_cb0"), std::string::npos) << vertex.glsl;
    EXPECT_NE(vertex.glsl.find("out vec2 zk_varying1;"), std::string::npos) << vertex.glsl;
    ASSERT_EQ(vertex.inputs.size(), 2u);
    EXPECT_EQ(vertex.inputs[0].semantic, "POSITION");
    EXPECT_EQ(vertex.inputs[0].reg, 0);
    EXPECT_EQ(vertex.inputs[1].semantic, "TEXCOORD");
    EXPECT_EQ(vertex.inputs[1].reg, 1);
    ASSERT_TRUE(ShaderStage_Translate(TintPixelStage(4), true, kLeastGlslVersion, pixel, error)) << error;
    ASSERT_EQ(pixel.samplers.size(), 1u);
    EXPECT_EQ(pixel.samplers[0].name, "zk_ps_t0_s0");
    EXPECT_EQ(pixel.samplers[0].textureRegister, 0);
    EXPECT_TRUE(pixel.inputs.empty());
}

TEST(ShaderTranslate, BytecodeTheTranslatorAssertsOnIsRefused) {
    const std::vector<uint8_t> bytecode =
        Container(true, 4, {}, {{"SV_Target", 0, 0, 0, 15}},
                  {DeclareOutput(0, 15, false), DeclareTemps(1),
                   Instruction(kMov, {Dest(kOutput, 0, 15), Src(kTemp, 5, "xyzw")}), Instruction(kRet, {})});
    TranslatedStage stage;
    std::string error;
    EXPECT_FALSE(ShaderStage_Translate(bytecode, true, kLeastGlslVersion, stage, error));
    EXPECT_EQ(error, "the translator failed on the bytecode");
}

// A signature's system-value word holds whatever number the file gives: one outside the known system values still
// marks an input the device fills in, and the stage translates.
TEST(ShaderTranslate, ASignaturesSystemValueWordIsReadAsTheIntegerItIs) {
    for (uint32_t word : {0x40u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        const std::vector<uint8_t> bytecode =
            Container(false, 4, {{"POSITION", 0, word, 0, 7}}, {{"SV_Position", 0, 1, 0, 15}},
                      {DeclareInput(0, 7, false), DeclareOutput(0, 15, true),
                       Instruction(kMov, {Dest(kOutput, 0, 7), Src(kInput, 0, "xyzx")}),
                       Instruction(kMov, {Dest(kOutput, 0, 8), Literal(FloatBits(1.0f))}), Instruction(kRet, {})});
        TranslatedStage stage;
        std::string error;
        ASSERT_TRUE(ShaderStage_Translate(bytecode, false, kLeastGlslVersion, stage, error)) << word << ": " << error;
        ASSERT_EQ(stage.inputs.size(), 1u) << word;
        EXPECT_EQ(stage.inputs[0].semantic, "POSITION") << word;
        EXPECT_TRUE(stage.inputs[0].systemValue) << word;
    }
}

// GatherGreen is textureGather with a component, which GLSL has from 4.00 on.
TEST(ShaderTranslate, AStageIsWrittenForTheVersionAskedAndOneNeedingALaterVersionSaysWhichInstructionNeedsIt) {
    const struct {
        int32_t version;
        bool translated;
        const char* error;
    } cases[] = {
        {330, false,
         "the stage's gather4 of the green component (GatherGreen) needs GLSL 4.00, and the device has 3.30"},
        {400, true, ""},
        {450, true, ""},
    };
    for (const auto& c : cases) {
        TranslatedStage stage;
        std::string error;
        EXPECT_EQ(ShaderStage_Translate(GatherGreenPixelStage(), true, c.version, stage, error), c.translated)
            << c.version;
        EXPECT_EQ(error, c.error) << c.version;
        if (c.translated) {
            EXPECT_EQ(stage.glsl.rfind("#version " + std::to_string(c.version) + "\n", 0), 0u) << stage.glsl;
        }
    }
}

}  // namespace shader_translate_test
