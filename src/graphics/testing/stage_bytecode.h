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
    uint32_t systemValue;  // 0 none, 1 position, 6 vertex id
    uint32_t reg;
    uint32_t mask;
    uint32_t componentType = 3;  // 1 uint, 2 int, 3 float
    int32_t read = -1;           // of an input, the components the stage reads; -1 for all of mask
};

// One instruction or declaration: its opcode word (with the length filled in) and operand words.
using Tokens = std::vector<uint32_t>;

// Operands. A mask selects written components (bits x 1, y 2, z 4, w 8); a swizzle is four letters like "xyzw".
enum OperandType : uint32_t {
    kTemp = 0,
    kInput = 1,
    kOutput = 2,
    kIndexableTemp = 3,
    kImmediate = 4,
    kSampler = 6,
    kResource = 7,
};
Tokens Dest(OperandType type, uint32_t reg, uint32_t mask);
Tokens Src(OperandType type, uint32_t reg, const char* swizzle);
// One component of a register, as the compiler reads a source of a one-component result ("r0.y").
Tokens Scalar(OperandType type, uint32_t reg, char component);
// A sampler with the component a gather returns selected ("s0.y").
Tokens SamplerComponent(uint32_t slot, char component);
Tokens ConstantBuffer(uint32_t slot, uint32_t reg, const char* swizzle);
// Literals: one 32-bit word, or four ("l(1.0, 2.0, 0, 0)"); floats by their bits.
Tokens Literal(uint32_t word);
Tokens Literal4(uint32_t x, uint32_t y, uint32_t z, uint32_t w);
uint32_t FloatBits(float value);
// A register of an indexable temporary array, its index a component of a temporary ("x0[r0.x + 0].xyzw"), read
// whole or written whole.
Tokens IndexedTemp(uint32_t array, uint32_t indexTemp, char indexComponent, bool dest);
Tokens Instruction(uint32_t opcode, std::initializer_list<Tokens> operands, uint32_t control = 0);
// A shader-model-5 texture instruction ("ld_indexable(texture2d)(float,float,float,float)"): the opcode with its
// resource-dimension and return-type tokens.
Tokens TextureInstruction(uint32_t opcode, std::initializer_list<Tokens> operands, uint32_t control = 0);

// Opcodes used by the stages below.
enum Opcode : uint32_t {
    kAdd = 0,
    kAnd = 1,
    kFtoi = 27,
    kIadd = 30,
    kItof = 43,
    kLd = 45,
    kLt = 49,
    kMad = 50,
    kMov = 54,
    kMovc = 55,
    kMul = 56,
    kResinfo = 61,
    kRet = 62,
    kSample = 69,
    kGather4 = 109,
    kUtof = 86,
    kF32ToF16 = 130,
    kF16ToF32 = 131,
    kFirstBitHi = 135,
    kUbfe = 138,
    kIbfe = 139,
    kBfi = 140,
    kBfrev = 141,
};
// resinfo's control: the sizes as unsigned integers ("resinfo_uint").
constexpr uint32_t kResinfoUint = 2;

// The declarations the stages need; the global flags as the compiler writes them by default ("dcl_globalFlags
// refactoringAllowed").
Tokens DeclareRefactoringAllowed();
Tokens DeclareConstantBuffer(uint32_t slot, uint32_t registers);
Tokens DeclareSampler(uint32_t slot);
Tokens DeclareTexture2D(uint32_t slot);
Tokens DeclareInput(uint32_t reg, uint32_t mask, bool pixel);
// A pixel stage's SV_Position ("dcl_input_ps_siv linear noperspective v0.xy, position").
Tokens DeclarePixelPosition(uint32_t reg, uint32_t mask);
// A vertex stage's SV_VertexID ("dcl_input_sgv v0.x, vertex_id").
Tokens DeclareVertexId(uint32_t reg);
Tokens DeclareOutput(uint32_t reg, uint32_t mask, bool position);
Tokens DeclareTemps(uint32_t count);
Tokens DeclareIndexableTemp(uint32_t array, uint32_t registers, uint32_t components);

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
// The matrix vertex stage with SV_VertexID (v1.x) besides POSITION, TEXCOORD0 made from it as the compiler makes
// float2((id << 1) & 2, id & 2) * 0.5: with a bit-field insert.
std::vector<uint8_t> VertexIdStage();
// Green where both SV_Position.x and .y are below cb0[0].xy (a float2), red elsewhere.
std::vector<uint8_t> PositionPixelStage(int model);
// Integer bit instructions on cb0[0] (a uint4 "bits"): red = ubfe(8, 8, x) + ibfe(4, 12, x), green = bfi(4, 4, y, 0)
// + firstbit_hi(f32tof16(asfloat(w))), blue = f16tof32(bfrev(z)), each divided by 255; alpha 1.
std::vector<uint8_t> BitsPixelStage();
// The texture t1 read without a sampler: its size by resinfo, then its bottom-right texel by ld.
std::vector<uint8_t> LoadPixelStage(int model);
// Texture2D.GatherGreen of t0 through s0 at TEXCOORD0, returned as the colour, as the compiler writes
//     float4 main(float4 position : SV_Position, float2 uv : TEXCOORD0) : SV_Target
//     { return tex.GatherGreen(samp, uv); }
// for ps_5_0 (the container without its resource and statistics chunks, which the runner does not read):
//     dcl_globalFlags refactoringAllowed
//     dcl_sampler s0, mode_default
//     dcl_resource_texture2d (float,float,float,float) t0
//     dcl_input_ps linear v1.xy
//     dcl_output o0.xyzw
//     gather4_indexable(texture2d)(float,float,float,float) o0.xyzw, v1.xyxx, t0.xyzw, s0.y
//     ret
std::vector<uint8_t> GatherGreenPixelStage();
// A pixel stage whose indexable temporary x0 has registers registers (besides two temporaries): x0[i] = i / 255
// for the first four, then x0[cb0[0].x] is the colour's red (cb0[0] an int).
std::vector<uint8_t> IndexedTempPixelStage(uint32_t registers);

}  // namespace stage_bytecode
