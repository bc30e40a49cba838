// Stage bytecode read without a device: the input signature of a vertex stage as the bytecode declares it, and a
// container whose last chunk runs past its end refused by both readers, leaving nothing behind.
#include "graphics/shader_translate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/testing/stage_bytecode.h"

namespace shader_translate_test {

TEST(ShaderTranslate, TheVertexStagesSignatureGivesEachInputsRegister) {
    std::vector<ShaderSignatureInput> inputs;
    ASSERT_TRUE(ShaderStage_InputSignature(stage_bytecode::MatrixVertexStage(5), inputs));
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].semantic, "POSITION");
    EXPECT_EQ(inputs[0].reg, 0);
    EXPECT_EQ(inputs[1].semantic, "TEXCOORD");
    EXPECT_EQ(inputs[1].semanticIndex, 0);
    EXPECT_EQ(inputs[1].reg, 1);
    EXPECT_FALSE(inputs[1].systemValue);
}

// The signature reader keeps the elements it read before the chunk that fails: they are freed all the same.
TEST(ShaderTranslate, AChunkRunningPastTheContainerIsRefusedByBothReaders) {
    std::vector<uint8_t> bytecode = stage_bytecode::MatrixVertexStage(4);
    const std::string bytes(bytecode.begin(), bytecode.end());
    const uint32_t huge = 0x00646361;
    std::memcpy(bytecode.data() + bytes.find("SHDR") + 4, &huge, 4);
    stage_bytecode::FixChecksum(bytecode);
    std::vector<ShaderSignatureInput> inputs;
    EXPECT_FALSE(ShaderStage_InputSignature(bytecode, inputs));
    TranslatedStage stage;
    std::string error;
    EXPECT_FALSE(ShaderStage_Translate(bytecode, false, stage, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace shader_translate_test
