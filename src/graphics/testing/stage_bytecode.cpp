#include "graphics/testing/stage_bytecode.h"

#include <cstring>

#include "ds/md5.h"

namespace stage_bytecode {
namespace {

constexpr uint32_t kFourComponents = 2;
constexpr uint32_t kSwizzleMode = 1 << 2;
constexpr uint32_t kOneIndex = 1 << 20;
constexpr uint32_t kTwoIndices = 2 << 20;
constexpr uint32_t kConstantBufferType = 8;
constexpr uint32_t kChecksumEnd = 20;  // "DXBC" and the checksum itself are not summed

uint32_t Swizzle(const char* letters) {
    uint32_t bits = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const char* at = std::strchr("xyzw", letters[i]);
        bits |= static_cast<uint32_t>(at - "xyzw") << (2 * i);
    }
    return bits;
}

uint32_t Token(uint32_t opcode, size_t length, uint32_t control = 0) {
    return opcode | control << 11 | static_cast<uint32_t>(length) << 24;
}

void Put32(std::vector<uint8_t>& out, uint32_t word) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

std::vector<uint8_t> Signature(const std::vector<SignatureElement>& elements, bool output) {
    std::vector<uint8_t> chunk;
    Put32(chunk, static_cast<uint32_t>(elements.size()));
    Put32(chunk, 8);
    uint32_t names = 8 + 24 * static_cast<uint32_t>(elements.size());
    for (const SignatureElement& e : elements) {
        Put32(chunk, names);
        names += static_cast<uint32_t>(e.semantic.size()) + 1;
        Put32(chunk, e.index);
        Put32(chunk, e.systemValue);
        Put32(chunk, 3);  // float components
        Put32(chunk, e.reg);
        // Inputs give the components read; outputs the ones never written.
        Put32(chunk, e.mask | (output ? (~e.mask & 15u) : e.mask) << 8);
    }
    for (const SignatureElement& e : elements) {
        chunk.insert(chunk.end(), e.semantic.begin(), e.semantic.end());
        chunk.push_back(0);
    }
    while (chunk.size() % 4 != 0) chunk.push_back(0);
    return chunk;
}

}  // namespace

Tokens Dest(OperandType type, uint32_t reg, uint32_t mask) {
    return {kFourComponents | mask << 4 | type << 12 | kOneIndex, reg};
}

Tokens Src(OperandType type, uint32_t reg, const char* swizzle) {
    if (type == kSampler) return {type << 12 | kOneIndex, reg};
    return {kFourComponents | kSwizzleMode | Swizzle(swizzle) << 4 | type << 12 | kOneIndex, reg};
}

Tokens ConstantBuffer(uint32_t slot, uint32_t reg, const char* swizzle) {
    return {kFourComponents | kSwizzleMode | Swizzle(swizzle) << 4 | kConstantBufferType << 12 | kTwoIndices, slot, reg};
}

Tokens Instruction(uint32_t opcode, std::initializer_list<Tokens> operands, uint32_t control) {
    Tokens tokens = {0};
    for (const Tokens& operand : operands) tokens.insert(tokens.end(), operand.begin(), operand.end());
    tokens[0] = Token(opcode, tokens.size(), control);
    return tokens;
}

Tokens DeclareConstantBuffer(uint32_t slot, uint32_t registers) {
    return Instruction(89, {ConstantBuffer(slot, registers, "xyzw")});
}

Tokens DeclareSampler(uint32_t slot) { return Instruction(90, {Src(kSampler, slot, "")}); }

Tokens DeclareTexture2D(uint32_t slot) {
    constexpr uint32_t kTexture2D = 3, kFloatReturns = 0x5555;
    return Instruction(88, {{kResource << 12 | kOneIndex, slot}, {kFloatReturns}}, kTexture2D);
}

Tokens DeclareInput(uint32_t reg, uint32_t mask, bool pixel) {
    constexpr uint32_t kLinear = 2;
    return pixel ? Instruction(98, {Dest(kInput, reg, mask)}, kLinear) : Instruction(95, {Dest(kInput, reg, mask)});
}

Tokens DeclareOutput(uint32_t reg, uint32_t mask, bool position) {
    return position ? Instruction(103, {Dest(kOutput, reg, mask), {1}}) : Instruction(101, {Dest(kOutput, reg, mask)});
}

Tokens DeclareTemps(uint32_t count) { return Instruction(104, {{count}}); }

std::vector<uint8_t> Container(bool pixel, int model, const std::vector<SignatureElement>& inputs,
                               const std::vector<SignatureElement>& outputs, const std::vector<Tokens>& program) {
    std::vector<uint8_t> code;
    Put32(code, (pixel ? 0u : 1u) << 16 | static_cast<uint32_t>(model) << 4);
    Put32(code, 0);  // length in words, below
    for (const Tokens& tokens : program) {
        for (uint32_t word : tokens) Put32(code, word);
    }
    const uint32_t words = static_cast<uint32_t>(code.size() / 4);
    std::memcpy(code.data() + 4, &words, 4);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> chunks = {
        {"ISGN", Signature(inputs, false)}, {"OSGN", Signature(outputs, true)}, {model >= 5 ? "SHEX" : "SHDR", code}};
    std::vector<uint8_t> out = {'D', 'X', 'B', 'C'};
    out.resize(kChecksumEnd);
    Put32(out, 1);
    const size_t sizeAt = out.size();
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(chunks.size()));
    uint32_t at = static_cast<uint32_t>(out.size() + 4 * chunks.size());
    for (const auto& chunk : chunks) {
        Put32(out, at);
        at += 8 + static_cast<uint32_t>(chunk.second.size());
    }
    for (const auto& [tag, bytes] : chunks) {
        out.insert(out.end(), tag, tag + 4);
        Put32(out, static_cast<uint32_t>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    const uint32_t size = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + sizeAt, &size, 4);
    FixChecksum(out);
    return out;
}

// MD5's block function over the summed bytes, with a closing of its own: the bit count goes first in the last
// block and (bits >> 2) | 1 last.
void FixChecksum(std::vector<uint8_t>& container) {
    if (container.size() < kChecksumEnd) return;
    const uint8_t* bytes = container.data() + kChecksumEnd;
    const size_t length = container.size() - kChecksumEnd;
    const size_t whole = length / 64 * 64;
    MD5 md5;
    MD5_Init(md5);
    MD5_Update(md5, bytes, whole);
    const size_t rest = length - whole;
    const uint32_t bits = static_cast<uint32_t>(length * 8);
    uint8_t block[128] = {};
    size_t blockBytes;
    if (rest + 1 > 56) {
        std::memcpy(block, bytes + whole, rest);
        block[rest] = 0x80;
        std::memcpy(block + 64, &bits, 4);
        blockBytes = 128;
    } else {
        std::memcpy(block, &bits, 4);
        std::memcpy(block + 4, bytes + whole, rest);
        block[4 + rest] = 0x80;
        blockBytes = 64;
    }
    const uint32_t last = (bits >> 2) | 1;
    std::memcpy(block + blockBytes - 4, &last, 4);
    MD5_Update(md5, block, blockBytes);
    std::memcpy(container.data() + 4, md5.state, 16);
}

std::vector<uint8_t> MatrixVertexStage(int model) {
    const std::vector<Tokens> program = {
        DeclareConstantBuffer(0, 20),
        DeclareInput(0, 7, false),
        DeclareInput(1, 3, false),
        DeclareOutput(0, 15, true),
        DeclareOutput(1, 3, false),
        DeclareTemps(1),
        Instruction(kMul, {Dest(kTemp, 0, 15), Src(kInput, 0, "xxxx"), ConstantBuffer(0, 16, "xyzw")}),
        Instruction(kMad, {Dest(kTemp, 0, 15), Src(kInput, 0, "yyyy"), ConstantBuffer(0, 17, "xyzw"),
                           Src(kTemp, 0, "xyzw")}),
        Instruction(kMad, {Dest(kTemp, 0, 15), Src(kInput, 0, "zzzz"), ConstantBuffer(0, 18, "xyzw"),
                           Src(kTemp, 0, "xyzw")}),
        Instruction(kAdd, {Dest(kOutput, 0, 15), Src(kTemp, 0, "xyzw"), ConstantBuffer(0, 19, "xyzw")}),
        Instruction(kMov, {Dest(kOutput, 1, 3), Src(kInput, 1, "xyxx")}),
        Instruction(kRet, {}),
    };
    return Container(false, model, {{"POSITION", 0, 0, 0, 7}, {"TEXCOORD", 0, 0, 1, 3}},
                     {{"SV_Position", 0, 1, 0, 15}, {"TEXCOORD", 0, 0, 1, 3}}, program);
}

std::vector<uint8_t> TintPixelStage(int model) {
    const std::vector<Tokens> program = {
        DeclareConstantBuffer(0, 8),
        DeclareSampler(0),
        DeclareTexture2D(0),
        DeclareInput(1, 3, true),
        DeclareOutput(0, 15, false),
        DeclareTemps(2),
        Instruction(kSample, {Dest(kTemp, 0, 15), Src(kInput, 1, "xyxx"), Src(kResource, 0, "xyzw"),
                              Src(kSampler, 0, "")}),
        Instruction(kMul, {Dest(kTemp, 0, 15), Src(kTemp, 0, "xyzw"), ConstantBuffer(0, 0, "xyzw")}),
        Instruction(kItof, {Dest(kTemp, 1, 15), ConstantBuffer(0, 1, "xxxx")}),
        Instruction(kMul, {Dest(kTemp, 0, 15), Src(kTemp, 0, "xyzw"), Src(kTemp, 1, "xyzw")}),
        Instruction(kMov, {Dest(kTemp, 1, 3), ConstantBuffer(0, 2, "xyxx")}),
        Instruction(kMov, {Dest(kTemp, 1, 12), ConstantBuffer(0, 3, "xxxy")}),
        Instruction(kAdd, {Dest(kTemp, 0, 15), Src(kTemp, 0, "xyzw"), Src(kTemp, 1, "xyzw")}),
        Instruction(kAdd, {Dest(kOutput, 0, 15), Src(kTemp, 0, "xyzw"), ConstantBuffer(0, 4, "xyzw")}),
        Instruction(kRet, {}),
    };
    return Container(true, model, {{"SV_Position", 0, 1, 0, 15}, {"TEXCOORD", 0, 0, 1, 3}},
                     {{"SV_Target", 0, 0, 0, 15}}, program);
}

}  // namespace stage_bytecode
