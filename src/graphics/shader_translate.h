// Turns a stage's Direct3D shader bytecode (shader model 4 or 5) into GLSL 330 for the OpenGL device: the bytecode
// goes to SPIR-V through vkd3d-shader, the SPIR-V to GLSL through spirv-cross. Names in the GLSL are fixed so that
// the two stages of a program link and the device can bind what they use:
// - constant buffer register r: the uniform block "zk_vs_cb<r>" or "zk_ps_cb<r>" (std140, registers of vec4);
// - texture register t read through sampler register s: the sampler "zk_vs_t<t>_s<s>" or "zk_ps_t<t>_s<s>", drawn
//   from texture stage t;
// - stage outputs and inputs between the stages: "zk_varying<register>";
// - the vertex stage multiplies the position's y by the uniform "zk_TargetFlip" after its own work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The registers a stage may use, as the device has them.
constexpr int32_t kShaderConstantBufferRegisters = 14;
constexpr int32_t kShaderTextureRegisters = 8;

struct TranslatedStage {
    std::string glsl;
    struct TextureSampler {
        std::string name;
        int32_t textureRegister;
    };
    std::vector<TextureSampler> samplers;
};

// False, with the translator's message in error, for bytecode it cannot turn into GLSL.
bool ShaderStage_Translate(const std::vector<uint8_t>& bytecode, bool pixel, TranslatedStage& out, std::string& error);

// The vertex stage's input signature, as the bytecode declares it.
struct ShaderSignatureInput {
    std::string semantic;
    int32_t semanticIndex;
    int32_t reg;
    bool systemValue;  // filled in by the device, needs no vertex element
};
bool ShaderStage_InputSignature(const std::vector<uint8_t>& bytecode, std::vector<ShaderSignatureInput>& out);
