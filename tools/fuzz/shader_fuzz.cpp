// Shader records: the SHDR chunks of a data file, with a stage compiler that accepts every stage so that each
// program is made from its records (constant buffers, uniforms laid into them, samplers, inputs), then every
// uniform written through its layout.
#include <cstring>
#include <vector>

#include "datafile/game_data_image.h"
#include "fuzz_support.h"
#include "graphics/shader_program.h"
#include "graphics/shader_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool compiling = [] {
        ShaderProgram_SetCompiler({[](ShaderProgram&) { return true; }, [](ShaderProgram&) { return true; }});
        return true;
    }();
    (void)compiling;
    fuzz::Prepare();
    GameDataImage image(std::vector<uint8_t>(bytes, bytes + size));
    GameData_WalkChunks(image, [](ChunkReader& chunk) {
        if (std::memcmp(chunk.Tag(), "SHDR", 4) == 0) SHDR_Load(chunk);
    });
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int32_t id = 0; id < Shader_Count(); ++id) {
        ShaderProgram* program = ShaderProgram_Get(Shader_Get(id)->program);
        if (program == nullptr) continue;
        for (size_t u = 0; u < program->uniforms.size(); ++u) {
            ShaderProgram_WriteUniform(*program, static_cast<int32_t>(u), values, sizeof values);
        }
    }
    Shader_FreeAll();
    ShaderProgram_FreeAll();
    return 0;
}
