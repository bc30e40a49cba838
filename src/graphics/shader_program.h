// The device side of a user shader: its two stage records as the data file describes them, the constant buffers
// kept as CPU copies (uploaded when dirty), the uniform and sampler name tables, the vertex inputs and the input
// layouts made for the vertex formats it drew. A stage compiler makes the device's vertex and pixel shaders from a
// stage's bytecode: the OpenGL device's translates the bytecode to GLSL (graphics/shader_translate.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/gl/gl_user_shaders.h"
#include "graphics/shader_translate.h"

struct ShaderStageRecord {
    struct ConstantBuffer {
        std::string name;
        int32_t reg;
        int32_t size;
    };
    struct Uniform {
        std::string name;
        int32_t buffer;  // within the stage
        int32_t offset, size, typeCode, columns, rows, elements;
    };
    struct Sampler {
        std::string name;
        int32_t reg;
    };
    struct Input {
        std::string semantic;
        int32_t index;
    };
    std::vector<ConstantBuffer> constantBuffers;
    std::vector<Uniform> uniforms;
    std::vector<Sampler> samplers;
    std::vector<Input> inputs;
    std::vector<uint8_t> bytecode;
};

struct ShaderConstantBuffer {
    int32_t reg;
    int32_t size;
    int32_t stage;  // 0 vertex, 1 pixel
    std::vector<uint8_t> data;
    bool dirty;
    uint32_t device = 0;  // made at the first upload
};

struct ShaderUniform {
    std::string name;
    uint8_t* data;  // inside its constant buffer's CPU copy
    int32_t buffer;  // index into the program's constant buffers
    int32_t offset, size, typeCode, columns, rows, elements;
};

struct ShaderSampler {
    std::string name;
    int32_t reg;
    int32_t stage;
};

struct ShaderInput {
    int32_t usage;  // 1 to 12, the vertex usages; unknown semantics count as texture coordinates
    int32_t semanticIndex;
};

// The vertex attributes of one vertex format for a program, and the device's vertex array of them; none (made false)
// when the format does not give every input the vertex stage reads. A failure is kept and not tried again.
struct InputLayoutCacheEntry {
    int32_t format;
    bool made;
    std::vector<gl::UserAttribute> attributes;
    gl::UserVertexArray vertexArray;
};

struct ShaderProgram {
    ShaderStageRecord vertex, pixel;
    gl::UserProgram device;
    std::vector<gl::UserSampler> deviceSamplers;  // of both stages, as translated
    std::vector<ShaderSignatureInput> signature;  // the vertex stage's inputs, as its bytecode declares them
    std::vector<InputLayoutCacheEntry> layouts;
    int32_t lastLayout = -1;
    std::vector<ShaderConstantBuffer> constantBuffers;  // the vertex stage's first
    std::vector<ShaderSampler> samplers;
    std::vector<ShaderUniform> uniforms;  // a uniform's script handle is its index here
    std::vector<ShaderInput> inputs;
    int32_t kind = 0;  // of the shader; kind 1 stores 4 x 4 matrices transposed
};

// Makes a stage's device shader from the program's stage record (the pixel stage's also links the program); the
// device answers false for bytecode it cannot run.
struct ShaderStageCompiler {
    bool (*vertex)(ShaderProgram& program) = nullptr;
    bool (*pixel)(ShaderProgram& program) = nullptr;
};
// Sets the compiler used from now on; the default one is the OpenGL device's.
void ShaderProgram_SetCompiler(const ShaderStageCompiler& compiler);
// The OpenGL device's compiler, kept for tests that set another one.
ShaderStageCompiler ShaderProgram_DeviceCompiler();

// The program's index, or -1 when the vertex shader cannot be made and -2 when the pixel shader cannot.
int32_t ShaderProgram_Create(const ShaderStageRecord& vertex, const ShaderStageRecord& pixel, int32_t kind);
ShaderProgram* ShaderProgram_Get(int32_t index);
// Programs live for the run; this empties the list at its end.
void ShaderProgram_FreeAll();

// The attributes of a vertex format (16, 24, 36 or a user format's id) for the program, made once and cached; null
// when the format cannot feed the vertex stage (said on the debug console when the layout is first made).
InputLayoutCacheEntry* ShaderProgram_GetInputLayout(ShaderProgram& program, int32_t format);
// Uploads each dirty constant buffer and binds every one to its stage's register.
void ShaderProgram_BindConstants(ShaderProgram& program);

// What the draws under user shaders made and sent, counted for the run.
struct ShaderProgramCounters {
    int32_t layoutsMade;      // input layouts, also the ones that failed
    int32_t constantUploads;  // constant buffers copied to the device
};
extern ShaderProgramCounters shaderProgramCounters;

// Around a display reset: the device objects of every program go, the CPU copies and tables stay; then both stages
// are made again from their records (a program whose stages fail keeps none and no longer draws).
void ShaderM_ReleaseAll();
void ShaderM_RecreateAll();

// The uniform index whose name is name or "_" + name (case-sensitive, first in order); -1 when none.
int32_t ShaderProgram_FindUniform(const ShaderProgram& program, const char* name);
// The register of the sampler named name or "sampler__" + name; -1 when none.
int32_t ShaderProgram_FindSampler(const ShaderProgram& program, const char* name);

// Writes bytes into a uniform by its layout (arrays of short vectors one 16-byte register per element) and marks
// its constant buffer dirty when the bytes it held changed.
void ShaderProgram_WriteUniform(ShaderProgram& program, int32_t uniform, const void* data, int32_t bytes);
