#include "graphics/shader_program.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

#include "core/console.h"

namespace {

// A device's constant buffer holds at most 4096 registers of 16 bytes; a record asking for more (a damaged data
// file) gets that much, and its uniforms past it keep only what lies inside.
constexpr int32_t kLargestConstantBuffer = 4096 * 16;

bool RefuseStage(const ShaderStageRecord&) { return false; }

ShaderStageCompiler compiler = {RefuseStage, RefuseStage};
std::vector<std::unique_ptr<ShaderProgram>> programs;

int32_t UsageOfSemantic(const std::string& semantic) {
    static const char* const names[] = {"POSITION", "COLOR",    "NORMAL",     "TEXCOORD",  "BLENDWEIGHT", "BLENDINDICES",
                                        "PSIZE",    "TANGENT",  "BINORMAL",   "TESSFACTOR", "POSITIONT",  "FOG"};
    for (int32_t i = 0; i < 12; ++i) {
        if (strcasecmp(semantic.c_str(), names[i]) == 0) return i + 1;
    }
    return 4;
}

void AddStage(ShaderProgram& program, const ShaderStageRecord& stage, int32_t stageIndex) {
    const auto firstBuffer = static_cast<int32_t>(program.constantBuffers.size());
    for (const ShaderStageRecord::ConstantBuffer& b : stage.constantBuffers) {
        const int32_t size = std::clamp(b.size, 0, kLargestConstantBuffer);
        program.constantBuffers.push_back({b.reg, size, stageIndex, std::vector<uint8_t>(static_cast<size_t>(size)),
                                           true});
    }
    for (const ShaderStageRecord::Sampler& s : stage.samplers) program.samplers.push_back({s.name, s.reg, stageIndex});
    for (const ShaderStageRecord::Uniform& u : stage.uniforms) {
        if (u.buffer < 0 || u.buffer >= static_cast<int32_t>(stage.constantBuffers.size())) continue;
        const int32_t buffer = u.buffer + firstBuffer;
        ShaderConstantBuffer& target = program.constantBuffers[static_cast<size_t>(buffer)];
        // A uniform reaching past its buffer is kept only with the part that lies inside it.
        if (u.offset < 0 || u.offset > target.size) continue;
        const int32_t size = std::min(u.size, target.size - u.offset);
        program.uniforms.push_back({u.name, target.data.data() + u.offset, buffer, u.offset, std::max(size, 0),
                                    u.typeCode, u.columns, u.rows, u.elements});
    }
}

}  // namespace

void ShaderProgram_SetCompiler(const ShaderStageCompiler& replacement) { compiler = replacement; }

int32_t ShaderProgram_Create(const ShaderStageRecord& vertex, const ShaderStageRecord& pixel, int32_t kind) {
    if (!compiler.vertex(vertex)) return -1;
    if (!compiler.pixel(pixel)) return -2;
    auto program = std::make_unique<ShaderProgram>();
    program->vertex = vertex;
    program->pixel = pixel;
    program->kind = kind;
    AddStage(*program, vertex, 0);
    AddStage(*program, pixel, 1);
    for (const ShaderStageRecord::Input& input : vertex.inputs) {
        program->inputs.push_back({UsageOfSemantic(input.semantic), input.index});
    }
    programs.push_back(std::move(program));
    return static_cast<int32_t>(programs.size()) - 1;
}

ShaderProgram* ShaderProgram_Get(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= programs.size()) return nullptr;
    return programs[static_cast<size_t>(index)].get();
}

void ShaderProgram_FreeAll() { programs.clear(); }

int32_t ShaderProgram_FindUniform(const ShaderProgram& program, const char* name) {
    const std::string underscored = std::string("_") + name;
    for (size_t i = 0; i < program.uniforms.size(); ++i) {
        if (program.uniforms[i].name == name || program.uniforms[i].name == underscored) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t ShaderProgram_FindSampler(const ShaderProgram& program, const char* name) {
    const std::string prefixed = std::string("sampler__") + name;
    for (const ShaderSampler& sampler : program.samplers) {
        if (sampler.name == name || sampler.name == prefixed) return sampler.reg;
    }
    return -1;
}

void ShaderProgram_WriteUniform(ShaderProgram& program, int32_t index, const void* data, int32_t bytes) {
    ShaderUniform& uniform = program.uniforms[static_cast<size_t>(index)];
    // A uniform that lies wholly outside its buffer keeps nothing.
    if (uniform.size == 0) return;
    const auto* source = static_cast<const uint8_t*>(data);
    if (uniform.columns != 4 && uniform.elements != 0 && uniform.rows == 1) {
        // Each element of an array of short vectors takes one 16-byte register. Counted in 64 bits: the column
        // count comes from the data file.
        const int64_t elementBytes = int64_t{uniform.columns} * 4;
        const int64_t n = elementBytes > 0 ? bytes / elementBytes : 0;
        if (n < 1) {
            releaseConsole.Output("Trying to set too little data for shader uniform %s...\n", uniform.name.c_str());
            return;
        }
        const int64_t rest = bytes - n * elementBytes;
        if (n * 16 - 16 + elementBytes > uniform.size || (rest > 0 && n * 16 + rest > uniform.size)) {
            releaseConsole.Output("Trying to set too much data for shader uniform %s...\n", uniform.name.c_str());
            return;
        }
        for (int64_t i = 0; i < n; ++i) {
            std::memcpy(uniform.data + 16 * i, source + elementBytes * i, static_cast<size_t>(elementBytes));
        }
        if (rest > 0) std::memcpy(uniform.data + 16 * n, source + elementBytes * n, static_cast<size_t>(rest));
    } else if (program.kind == 1 && uniform.columns == 4 && uniform.rows == 4 && uniform.typeCode == 5) {
        const int32_t blocks = std::min(bytes, uniform.size) / 64;
        for (int32_t b = 0; b < blocks; ++b) {
            float given[16], stored[16];
            std::memcpy(given, source + 64 * b, 64);
            for (int32_t row = 0; row < 4; ++row) {
                for (int32_t column = 0; column < 4; ++column) stored[row * 4 + column] = given[column * 4 + row];
            }
            std::memcpy(uniform.data + 64 * b, stored, 64);
        }
    } else {
        std::memcpy(uniform.data, source, static_cast<size_t>(std::min(bytes, uniform.size)));
    }
    program.constantBuffers[static_cast<size_t>(uniform.buffer)].dirty = true;
}
