// Turns a stage's Direct3D shader bytecode (shader model 4 or 5) into GLSL of the OpenGL device's version (3.30 at the
// least; see gl_user_shaders.h): the bytecode goes to SPIR-V through vkd3d-shader,
// the SPIR-V to GLSL through spirv-cross. Names in the GLSL are fixed so that the two stages of a program link and
// the device can bind what they use:
// - constant buffer register r: the uniform block "zk_vs_cb<r>" or "zk_ps_cb<r>" (std140, registers of vec4);
// - texture register t read through sampler register s: the sampler "zk_vs_t<t>_s<s>" or "zk_ps_t<t>_s<s>", drawn
//   from texture stage t; a texture read without a sampler (a load, a size) through "zk_vs_t<t>_load" or
//   "zk_ps_t<t>_load", also drawn from texture stage t;
// - stage outputs and inputs between the stages: "zk_varying<register>";
// - the vertex stage multiplies the position's y by the uniform "zk_TargetFlip" after its own work;
// - a pixel stage reading its position (SV_Position) gets it measured from the target's top-left, as Direct3D
//   measures it: the uniform "zk_TargetHeight" is the target's height where the device's rows run from its bottom
//   (the back buffer), 0 where they run from its top (a texture).
// The translators are libraries that assert, and may crash or hang, on bytecode they do not expect: translations run
// in a child process, the translator, bounded in time and memory, so that a damaged stage only answers false. Before
// that, a stage past Direct3D 11's own limits or the device's bound on indexable temporaries is refused
// (graphics/shader_bytecode.h), and after it, GLSL past kLargestStageGlsl.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/shader_bytecode.h"

// The registers a stage may use, as the device has them.
constexpr int32_t kShaderConstantBufferRegisters = 14;
constexpr int32_t kShaderTextureRegisters = 8;

// The most GLSL one stage may give the device: the software renderer's compile and first draw grow with it
// (measured: 2.4 s and 2.7 s for 147 KB).
constexpr size_t kLargestStageGlsl = 128 * 1024;

struct TranslatedStage {
    std::string glsl;
    struct TextureSampler {
        std::string name;
        int32_t textureRegister;
    };
    std::vector<TextureSampler> samplers;
    std::vector<ShaderSignatureInput> inputs;  // of a vertex stage
};

// The GLSL version every device has, which a stage is translated for where there is no device.
constexpr int32_t kLeastGlslVersion = 330;

// Translates for a device of GLSL glslVersion (330 for 3.30). False, with the translator's message in error, for
// bytecode it cannot turn into GLSL; a stage that needs a later GLSL version than the device's says which
// instruction needs which version. Each bytecode is translated once in the run for each version: its answer is kept
// for the shaders that share the stage and for the device made again.
bool ShaderStage_Translate(const std::vector<uint8_t>& bytecode, bool pixel, int32_t glslVersion, TranslatedStage& out,
                           std::string& error);

// While one is open, the stages translated go to one translator, started at the first stage not yet kept and ended
// with the load; a stage that ends it answers false and the next starts a fresh one. Each stage has 2 s of the
// translator's CPU time and the load 10 s in all: past that, each further stage of the load has 0.5 s, well above
// what a sound stage takes, so that only runaway stages are refused. A stage translated with no load open is a load
// of its own. Loads may nest: the outermost one counts.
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

// The translation's steps, as ShaderStage_Translate runs them apart: the bytecode to SPIR-V (vkd3d-shader), the SPIR-V
// to GLSL of a version with the names above (spirv-cross), and the answer that carries the GLSL and its samplers out
// of the child process. The fuzz target runs the first apart and the others, which are ours, in its own process.
bool ShaderStage_ToSpirv(const std::vector<uint8_t>& bytecode, bool pixel, std::vector<uint32_t>& spirv,
                         std::string& error);
bool ShaderStage_ToGlsl(const std::vector<uint32_t>& spirv, bool pixel, int32_t glslVersion, TranslatedStage& out,
                        std::string& error);
std::string ShaderStage_EncodeAnswer(bool ok, const std::string& message, const TranslatedStage& stage);
bool ShaderStage_DecodeAnswer(const std::string& answer, TranslatedStage& out, std::string& error);
