/*
 * Describes a small two-stage shader by hand and sends it through the data file writer and the
 * chunk walker to SHDR_Load, so that tests get their shaders by way of a data file. VertexStage
 * and PixelStage pair the buffer, uniform and input records with bytecode for the same model,
 * Shader joins two stages under a name, and Load takes a list of the results.
 */
#include "graphics/testing/tint_shader.h"

#include <cstring>

#include "datafile/game_data_image.h"
#include "graphics/shader_resource.h"
#include "graphics/testing/stage_bytecode.h"

namespace tint_shader {

datafile::ShaderStageInfo VertexStage(int model) {
    datafile::ShaderStageInfo stage;
    stage.constantBuffers = {{"Matrices", 0, 320}};
    stage.uniforms = {{"zk_Matrices", 0, 0, 320, 5, 4, 4, 5}};
    stage.inputs = {{"POSITION", 0}, {"TEXCOORD", 0}};
    stage.bytecode = stage_bytecode::MatrixVertexStage(model);
    return stage;
}

datafile::ShaderStageInfo PixelStage(int model) {
    datafile::ShaderStageInfo stage;
    stage.constantBuffers = {{"Globals", 0, 128}};
    // The ranges must stay apart inside the 128-byte buffer: count takes bytes 16 to 20, offsets
    // 32 to 56, and uMatrix runs from 64 to exactly 128.
    stage.uniforms = {{"tint", 0, 0, 16, 3, 4, 1, 0},
                      {"count", 0, 16, 4, 2, 1, 1, 0},
                      {"offsets", 0, 32, 24, 3, 2, 1, 2},  // float2[2]: a register and a half
                      {"uMatrix", 0, 64, 64, 3, 4, 4, 0}};
    stage.samplers = {{"zk_BaseTexture", 0}};
    stage.bytecode = stage_bytecode::TintPixelStage(model);
    return stage;
}

std::optional<datafile::ShaderInfo> Shader(const char* name, datafile::ShaderStageInfo vertex,
                                           datafile::ShaderStageInfo pixel) {
    datafile::ShaderInfo shader;
    shader.name = name;
    shader.vertex = std::move(vertex);
    shader.pixel = std::move(pixel);
    return shader;
}

void Load(const std::vector<std::optional<datafile::ShaderInfo>>& shaders) {
    datafile::DataFileWriter writer;
    datafile::WriteShaders(writer, shaders);
    static GameDataImage image;  // stage texts point into it while the shaders live
    image = GameDataImage(writer.Build());
    GameData_WalkChunks(image, [](ChunkReader& chunk) {
        if (std::strcmp(chunk.Tag(), "SHDR") == 0) SHDR_Load(chunk);
    });
}

}  // namespace tint_shader
