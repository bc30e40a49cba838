// Turns a stage's Direct3D shader bytecode (shader model 4 or 5) into GLSL 330 for the OpenGL device: the bytecode
// goes to SPIR-V through vkd3d-shader, the SPIR-V to GLSL through spirv-cross. Names in the GLSL are fixed so that
// the two stages of a program link and the device can bind what they use:
// - constant buffer register r: the uniform block "zk_vs_cb<r>" or "zk_ps_cb<r>" (std140, registers of vec4);
// - texture register t read through sampler register s: the sampler "zk_vs_t<t>_s<s>" or "zk_ps_t<t>_s<s>", drawn
//   from texture stage t;
// - stage outputs and inputs between the stages: "zk_varying<register>";
// - the vertex stage multiplies the position's y by the uniform "zk_TargetFlip" after its own work.
// The translators are libraries that assert, and may crash or hang, on bytecode they do not expect: translations run
// in a child process, the translator, bounded in time and memory, so that a damaged stage only answers false.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The registers a stage may use, as the device has them.
constexpr int32_t kShaderConstantBufferRegisters = 14;
constexpr int32_t kShaderTextureRegisters = 8;

// An input of the vertex stage's signature, as the bytecode declares it.
struct ShaderSignatureInput {
    std::string semantic;
    int32_t semanticIndex;
    int32_t reg;
    bool systemValue;  // filled in by the device, needs no vertex element
};

struct TranslatedStage {
    std::string glsl;
    struct TextureSampler {
        std::string name;
        int32_t textureRegister;
    };
    std::vector<TextureSampler> samplers;
    std::vector<ShaderSignatureInput> inputs;  // of a vertex stage
};

// False, with the translator's message in error, for bytecode it cannot turn into GLSL. Each bytecode is translated
// once in the run: its answer is kept for the shaders that share the stage and for the device made again.
bool ShaderStage_Translate(const std::vector<uint8_t>& bytecode, bool pixel, TranslatedStage& out, std::string& error);

// While one is open, the stages translated go to one translator, started at the first stage not yet kept and ended
// with the load; a stage that ends it answers false and the next starts a fresh one. Each stage has 2 s of the
// translator's CPU time and the load 10 s in all: past that, the load's stages not yet kept answer false. A stage
// translated with no load open is a load of its own. Loads may nest: the outermost one counts.
class ShaderTranslationLoad {
public:
    ShaderTranslationLoad();
    ~ShaderTranslationLoad();
    ShaderTranslationLoad(const ShaderTranslationLoad&) = delete;
    ShaderTranslationLoad& operator=(const ShaderTranslationLoad&) = delete;
};

struct ShaderTranslationCounts {
    int32_t translatorsStarted;
    int32_t stagesTranslated;  // sent to a translator, not found among the kept ones
};
ShaderTranslationCounts ShaderTranslation_Counts();
// The kept translations go with the programs, at the end of the run.
void ShaderTranslation_ForgetKept();
