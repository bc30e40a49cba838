// User shaders of the data file (the SHDR chunk): one resource per shader with its name, kind, stage records and
// compile result, the selection of the shader that draws, and the uniform setters behind the script built-ins.
// A shader whose stages the device cannot make answers not compiled, and drawing keeps the built-in shading while
// it is selected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/shader_program.h"

class ChunkReader;

struct ShaderResource {
    int32_t index;
    // Distinct for every shader loaded in the run: a shader of a table loaded later (another pass of the game) at
    // the same index is told apart from the one before it.
    int32_t serial;
    std::string name;
    int32_t kind;  // bit 31 cleared
    std::vector<std::string> attributes;
    std::string error;  // empty when the shader is usable
    bool hasError = false;
    uint8_t errorStage = 0;  // 0 vertex, 1 pixel
    int32_t program = -1;
    // Looked up when the program is made; -1 when absent.
    int32_t baseTextureRegister = -1;
    int32_t matricesUniform = -1, lightsDirectionUniform = -1, lightsPosRangeUniform = -1,
            lightsColourUniform = -1, ambientColourUniform = -1, lightingEnabledUniform = -1;
};

// Replaces the shader table by the chunk's shaders; false when the chunk is damaged (reported on it).
bool SHDR_Load(ChunkReader& chunk);
void Shader_InstallChunkLoader();
// The table as loaded; an id of -1 or past the end names none.
ShaderResource* Shader_Get(int32_t id);
bool Shader_Exists(int32_t id);
int32_t Shader_Count();
// The first shader of exactly that name, or -1.
int32_t Shader_FindByName(const char* name);
// Frees the table and the programs (end of a run).
void Shader_FreeAll();

// Selection. Shader_Set refuses an id outside the table with "Illegal shader handle" and answers false; -1
// selects none. A changed selection is applied at once.
bool Shader_Set(int32_t id);
void Shader_Reset();
void Shader_Apply();
ShaderResource* Shader_Pending();
ShaderResource* Shader_Applied();
// The program of the applied shader, or null (no shader, or one that did not compile).
ShaderProgram* Shader_AppliedProgram();
// Writes the five matrices to the applied shader's zk_Matrices (the batch is already flushed).
void Shader_WriteMatrices();

// Uniform setters on the applied shader: each flushes the batch and applies a pending change first; a handle
// outside the applied program's uniforms does nothing.
void ShaderM_SetUniformF(int32_t handle, int32_t count, const float* values);
void ShaderM_SetUniformI(int32_t handle, int32_t count, const int32_t* values);
void ShaderM_SetUniformMatrix(int32_t handle, int32_t count, const float* matrices);
