// A data file's shader chunk holding the tests' tint shader (the generator's matrix vertex stage and tint pixel
// stage with their records), loaded as the shader table.
#pragma once

#include <optional>

#include "shader_writer.h"

namespace tint_shader {

datafile::ShaderStageInfo VertexStage(int model);
// Uniforms: "tint" (float4), "count" (int), "offsets" (float2[2]), "uMatrix" (float4x4); the sampler zk_BaseTexture.
datafile::ShaderStageInfo PixelStage(int model);
std::optional<datafile::ShaderInfo> Shader(const char* name, datafile::ShaderStageInfo vertex,
                                           datafile::ShaderStageInfo pixel);
// Writes the shaders into a chunk and loads it (the image lives until the next load).
void Load(const std::vector<std::optional<datafile::ShaderInfo>>& shaders);

}  // namespace tint_shader
