// The SHDR chunk: one record per shader (or an empty slot) with its name, kind, attribute names and two stage
// records. A stage record lays out its tables, names and bytecode after its header, every offset counted from the
// record's start; a shader given only one stage's error text is written with that text in the stage's place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

struct ShaderConstantBufferInfo {
    std::string name;
    uint32_t reg = 0;
    uint32_t size = 0;
};
struct ShaderUniformInfo {
    std::string name;
    uint32_t buffer = 0, offset = 0, size = 0, typeCode = 0, columns = 0, rows = 0, elements = 0;
};
struct ShaderSamplerInfo {
    std::string name;
    uint32_t reg = 0;
};
struct ShaderInputInfo {
    std::string semantic;
    uint32_t index = 0;
};
struct ShaderStageInfo {
    std::vector<ShaderConstantBufferInfo> constantBuffers;
    std::vector<ShaderUniformInfo> uniforms;
    std::vector<ShaderSamplerInfo> samplers;
    std::vector<ShaderInputInfo> inputs;
    std::vector<uint8_t> bytecode;
};

struct ShaderInfo {
    std::string name;
    uint32_t kind = 0;  // bit 31 adds the extended fields (version 2, all zero)
    std::vector<std::string> attributes;
    // Each stage is a record, or an error text, or absent. A shader with an error text is written with that text
    // alone, in its stage's word.
    std::optional<ShaderStageInfo> vertex, pixel;
    std::string vertexError, pixelError;
};

// Adds SHDR; an empty slot is written as offset 0.
void WriteShaders(DataFileWriter& writer, const std::vector<std::optional<ShaderInfo>>& shaders);

}  // namespace datafile
