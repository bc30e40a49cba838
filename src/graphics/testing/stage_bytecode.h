// Direct3D shader bytecode for tests, written from the public token format: the container with its checksum, the
// input and output signatures and the token stream of shader model 4 (SHDR) or 5 (SHEX). The ready-made stages
// are the ones the shader tests draw with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace stage_bytecode {

struct SignatureElement {
    std::string semantic;
    uint32_t index;
    uint32_t systemValue;  // 0 none, 1 position
    uint32_t reg;
    uint32_t mask;
};

// One instruction or declaration: its opcode word (with the length filled in) and operand words.
using Tokens = std::vector<uint32_t>;

// Operands. A mask selects written components (bits x 1, y 2, z 4, w 8); a swizzle is four letters like "xyzw".
enum OperandType : uint32_t { kTemp = 0, kInput = 1, kOutput = 2, kImmediate = 4, kSampler = 6, kResource = 7 };
Tokens Dest(OperandType type, uint32_t reg, uint32_t mask);
Tokens Src(OperandType type, uint32_t reg, const char* swizzle);
Tokens ConstantBuffer(uint32_t slot, uint32_t reg, const char* swizzle);
Tokens Instruction(uint32_t opcode, std::initializer_list<Tokens> operands, uint32_t control = 0);

// Opcodes used by the stages below.
enum Opcode : uint32_t {
    kAdd = 0,
    kItof = 43,
    kMad = 50,
    kMov = 54,
    kMul = 56,
    kRet = 62,
    kSample = 69,
};

// The declarations the stages need.
Tokens DeclareConstantBuffer(uint32_t slot, uint32_t registers);
Tokens DeclareSampler(uint32_t slot);
Tokens DeclareTexture2D(uint32_t slot);
Tokens DeclareInput(uint32_t reg, uint32_t mask, bool pixel);
Tokens DeclareOutput(uint32_t reg, uint32_t mask, bool position);
Tokens DeclareTemps(uint32_t count);

// The container around a stage's tokens; model is 4 or 5.
std::vector<uint8_t> Container(bool pixel, int model, const std::vector<SignatureElement>& inputs,
                               const std::vector<SignatureElement>& outputs, const std::vector<Tokens>& program);
// Writes the container's checksum over the bytes after it, as the translator checks it.
void FixChecksum(std::vector<uint8_t>& container);

// A vertex stage: POSITION (v0.xyz) times the world-view-projection matrix (registers 16 to 19 of constant buffer
// 0, the fifth of zk_Matrices) to the position, TEXCOORD0 (v1.xy) passed on.
std::vector<uint8_t> MatrixVertexStage(int model);
// A pixel stage: texture t0 through sampler s0 at TEXCOORD0, times cb0[0] (a float4), times cb0[1].x (an int),
// plus (cb0[2].xy, cb0[3].xy) (a float2 array of two) plus cb0[4] (the first register of a float4x4).
std::vector<uint8_t> TintPixelStage(int model);

}  // namespace stage_bytecode
