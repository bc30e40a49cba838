/*
 * Builds small shaders whose pixel stage moves a literal colour to o0 and returns, so different
 * colours give different bytecode; the vertex stage is the tint shader's.
 */
#include "graphics/testing/colour_stage.h"

#include <cstring>

#include "graphics/testing/tint_shader.h"

namespace colour_stage {

stage_bytecode::Tokens Immediate(const float (&values)[4]) {
    constexpr uint32_t kFourImmediates = 2 | stage_bytecode::kImmediate << 12;
    stage_bytecode::Tokens immediate = {kFourImmediates, 0, 0, 0, 0};
    // The floats are copied as raw bits behind the operand word 0x4002: 1.0f is stored as
    // 0x3F800000, not as the integer 1.
    std::memcpy(&immediate[1], values, sizeof values);
    return immediate;
}

std::vector<uint8_t> ColourPixelStage(const float (&colour)[4]) {
    using namespace stage_bytecode;
    return Container(true, 5, {}, {{"SV_Target", 0, 0, 0, 15}},
                     {DeclareOutput(0, 15, false), Instruction(kMov, {Dest(kOutput, 0, 15), Immediate(colour)}),
                      Instruction(kRet, {})});
}

std::optional<datafile::ShaderInfo> ColourShader(const std::string& name, const float (&colour)[4]) {
    datafile::ShaderStageInfo pixel;
    pixel.bytecode = ColourPixelStage(colour);
    return tint_shader::Shader(name.c_str(), tint_shader::VertexStage(5), std::move(pixel));
}

}  // namespace colour_stage
