// Pixel stages that write one colour, a different bytecode for each colour, for tests and benchmarks that need many
// shaders; with the tint shader's vertex stage they make whole shaders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/testing/stage_bytecode.h"
#include "shader_writer.h"

namespace colour_stage {

// An operand of four immediate values.
stage_bytecode::Tokens Immediate(const float (&values)[4]);
// A pixel stage of shader model 5 writing the colour (red, green, blue, alpha from 0 to 1) to SV_Target0.
std::vector<uint8_t> ColourPixelStage(const float (&colour)[4]);
// A shader of the tint shader's vertex stage (model 5) and the colour pixel stage.
std::optional<datafile::ShaderInfo> ColourShader(const std::string& name, const float (&colour)[4]);

}  // namespace colour_stage
