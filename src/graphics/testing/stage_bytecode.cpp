/*
 * Assembles shader bytecode word by word. The operand functions return an operand's words,
 * Instruction joins them behind an opcode word that carries the total length, and the stage
 * functions list declarations and instructions in program order. Container wraps such a list with
 * its two signatures and a chunk table, and writes the checksum last. Nothing here checks that the
 * pieces agree: a stage has to declare the temporaries and constant registers it uses, and the
 * registers in its signatures have to be the ones its instructions use.
 */
#include "graphics/testing/stage_bytecode.h"

#include <cstring>

#include "ds/md5.h"

namespace stage_bytecode {
namespace {

// Fields of an operand word: bits 0 and 1 hold a code for the component count (2 stands for four
// components), bits 2 and 3 the selection mode, the bits from 4 up the mask, swizzle or component,
// the bits from 12 the operand type, and the bits from 20 the number of indices that follow.
constexpr uint32_t kOneComponent = 1;
constexpr uint32_t kFourComponents = 2;
constexpr uint32_t kSwizzleMode = 1 << 2;
constexpr uint32_t kSelectOneMode = 2 << 2;
constexpr uint32_t kOneIndex = 1 << 20;
constexpr uint32_t kTwoIndices = 2 << 20;
constexpr uint32_t kConstantBufferType = 8;
constexpr uint32_t kChecksumEnd = 20;  // "DXBC" and the checksum itself are not summed

// The letter at position i fills bits 2i and 2i + 1, so the first letter sits lowest. Four letters
// are read without a length check; a shorter string must not get here.
uint32_t Swizzle(const char* letters) {
    uint32_t bits = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const char* at = std::strchr("xyzw", letters[i]);
        bits |= static_cast<uint32_t>(at - "xyzw") << (2 * i);
    }
    return bits;
}

// The length counts 32-bit words and includes the opcode word itself, so a lone ret is 62 | 1 <<
// 24 = 0x0100003E. Bit 31 is not part of the length: TextureInstruction uses it as a flag.
uint32_t Token(uint32_t opcode, size_t length, uint32_t control = 0) {
    return opcode | control << 11 | static_cast<uint32_t>(length) << 24;
}

void Put32(std::vector<uint8_t>& out, uint32_t word) {
    // Lowest byte first, so 0x0100003E is stored as 3E 00 00 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

std::vector<uint8_t> Signature(const std::vector<SignatureElement>& elements, bool output) {
    std::vector<uint8_t> chunk;
    Put32(chunk, static_cast<uint32_t>(elements.size()));
    // The elements start right after these two words, at byte 8 of the chunk.
    Put32(chunk, 8);
    // Names follow the table of 24-byte elements, and their offsets count from the start of the
    // chunk. With POSITION and TEXCOORD the names start at 8 + 48 = 56, and the second is at 56 +
    // 9 = 65, the 9 including the closing zero.
    uint32_t names = 8 + 24 * static_cast<uint32_t>(elements.size());
    for (const SignatureElement& e : elements) {
        Put32(chunk, names);
        names += static_cast<uint32_t>(e.semantic.size()) + 1;
        Put32(chunk, e.index);
        Put32(chunk, e.systemValue);
        Put32(chunk, e.componentType);
        Put32(chunk, e.reg);
        // Inputs give the components read; outputs the ones never written.
        const uint32_t read = e.read < 0 ? e.mask : static_cast<uint32_t>(e.read);
        // An input with mask 7 and no read given stores 0x0707; an output with mask 3 stores
        // 0x0C03, as z and w are never written.
        Put32(chunk, e.mask | (output ? (~e.mask & 15u) : read) << 8);
    }
    // Must run in the same order as the loop above, which has already fixed each name's offset.
    for (const SignatureElement& e : elements) {
        chunk.insert(chunk.end(), e.semantic.begin(), e.semantic.end());
        chunk.push_back(0);
    }
    while (chunk.size() % 4 != 0) chunk.push_back(0);
    return chunk;
}

}  // namespace

Tokens Dest(OperandType type, uint32_t reg, uint32_t mask) {
    // Mask mode is 0 in the mode bits, so no mode constant appears: o0.xyzw becomes 0x001020F2
    // followed by the register number 0.
    return {kFourComponents | mask << 4 | type << 12 | kOneIndex, reg};
}

Tokens Src(OperandType type, uint32_t reg, const char* swizzle) {
    // A sampler has no components to select, so the swizzle is not looked at and callers may pass
    // an empty string.
    if (type == kSampler) return {type << 12 | kOneIndex, reg};
    return {kFourComponents | kSwizzleMode | Swizzle(swizzle) << 4 | type << 12 | kOneIndex, reg};
}

Tokens Scalar(OperandType type, uint32_t reg, char component) {
    const auto index = static_cast<uint32_t>(std::strchr("xyzw", component) - "xyzw");
    return {kFourComponents | kSelectOneMode | index << 4 | type << 12 | kOneIndex, reg};
}

// Src would drop the component for a sampler; Scalar keeps it, and a gather needs it to know which
// channel to return.
Tokens SamplerComponent(uint32_t slot, char component) { return Scalar(kSampler, slot, component); }

Tokens Literal(uint32_t word) { return {kOneComponent | kImmediate << 12, word}; }

Tokens Literal4(uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
    return {kFourComponents | kImmediate << 12, x, y, z, w};
}

// Copies the bits rather than converting the number: 1.0f gives 0x3F800000 and 0.5f gives
// 0x3F000000.
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

Tokens IndexedTemp(uint32_t array, uint32_t indexTemp, char indexComponent, bool dest) {
    // Tells that the second index is an immediate offset plus a register operand. The offset is
    // the 0 behind the array number, and the two words of the register operand are appended last,
    // which makes five words in all.
    constexpr uint32_t kSecondIndexImmediatePlusRelative = 3 << 25;
    const uint32_t components = dest ? 15u << 4 : kSwizzleMode | Swizzle("xyzw") << 4;
    Tokens tokens = {kFourComponents | components | kIndexableTemp << 12 | kTwoIndices |
                         kSecondIndexImmediatePlusRelative,
                     array, 0};
    const Tokens index = Scalar(kTemp, indexTemp, indexComponent);
    tokens.insert(tokens.end(), index.begin(), index.end());
    return tokens;
}

Tokens ConstantBuffer(uint32_t slot, uint32_t reg, const char* swizzle) {
    // Two index words follow, first the slot and then the register: cb0[16].xyzw is 0x00208E46, 0,
    // 16.
    return {kFourComponents | kSwizzleMode | Swizzle(swizzle) << 4 | kConstantBufferType << 12 | kTwoIndices, slot, reg};
}

Tokens Instruction(uint32_t opcode, std::initializer_list<Tokens> operands, uint32_t control) {
    // The 0 holds the opcode's place, since the length is known only once the operands have been
    // joined. A mov of four literals to o0 has 1 + 2 + 5 = 8 words, so its first word becomes
    // 0x08000036. The operands are appended unread, which lets declarations pass bare words as
    // well.
    Tokens tokens = {0};
    for (const Tokens& operand : operands) tokens.insert(tokens.end(), operand.begin(), operand.end());
    tokens[0] = Token(opcode, tokens.size(), control);
    return tokens;
}

Tokens TextureInstruction(uint32_t opcode, std::initializer_list<Tokens> operands, uint32_t control) {
    constexpr uint32_t kExtended = 1u << 31, kResourceDimension = 2, kReturnType = 3, kTexture2D = 3, kFloat = 5;
    Tokens tokens = Instruction(opcode, operands, control);
    tokens[0] |= kExtended;
    // The two words go between the opcode and its operands. The first has the extended bit set
    // because another follows; the second leaves it clear and so ends the chain.
    tokens.insert(tokens.begin() + 1, {kExtended | kResourceDimension | kTexture2D << 6,
                                       kReturnType | kFloat << 6 | kFloat << 10 | kFloat << 14 | kFloat << 18});
    // Instruction counted the length before the two words went in. An ld of 7 words thus becomes
    // 9, and its opcode word 0x8900002D with the extended bit.
    tokens[0] += 2u << 24;
    return tokens;
}

Tokens DeclareRefactoringAllowed() {
    constexpr uint32_t kDeclareGlobalFlags = 106, kRefactoringAllowed = 1;
    return Instruction(kDeclareGlobalFlags, {}, kRefactoringAllowed);
}

Tokens DeclareConstantBuffer(uint32_t slot, uint32_t registers) {
    // In a declaration the second index is the size and not a register: 20 makes cb0[0] to cb0[19]
    // available.
    return Instruction(89, {ConstantBuffer(slot, registers, "xyzw")});
}

Tokens DeclareSampler(uint32_t slot) { return Instruction(90, {Src(kSampler, slot, "")}); }

Tokens DeclareTexture2D(uint32_t slot) {
    constexpr uint32_t kTexture2D = 3, kFloatReturns = 0x5555;
    // The return type has four bits for each of the four components, 5 meaning float, hence
    // 0x5555. The dimension goes in the opcode word's control bits.
    return Instruction(88, {{kResource << 12 | kOneIndex, slot}, {kFloatReturns}}, kTexture2D);
}

Tokens DeclareInput(uint32_t reg, uint32_t mask, bool pixel) {
    constexpr uint32_t kLinear = 2;
    // Only a pixel stage's inputs are interpolated, so it has an opcode of its own with the
    // interpolation mode as control.
    return pixel ? Instruction(98, {Dest(kInput, reg, mask)}, kLinear) : Instruction(95, {Dest(kInput, reg, mask)});
}

Tokens DeclarePixelPosition(uint32_t reg, uint32_t mask) {
    constexpr uint32_t kLinearNoPerspective = 4, kPosition = 1;
    // The word behind the operand names the system value; it is the same 1 that the signature
    // gives for SV_Position.
    return Instruction(100, {Dest(kInput, reg, mask), {kPosition}}, kLinearNoPerspective);
}

Tokens DeclareVertexId(uint32_t reg) {
    constexpr uint32_t kVertexId = 6;
    return Instruction(96, {Dest(kInput, reg, 1), {kVertexId}});
}

Tokens DeclareOutput(uint32_t reg, uint32_t mask, bool position) {
    return position ? Instruction(103, {Dest(kOutput, reg, mask), {1}}) : Instruction(101, {Dest(kOutput, reg, mask)});
}

// The inner braces make one operand that holds the single word count, not a vector of count zeros.
Tokens DeclareTemps(uint32_t count) { return Instruction(104, {{count}}); }

Tokens DeclareIndexableTemp(uint32_t array, uint32_t registers, uint32_t components) {
    return Instruction(105, {{array, registers, components}});
}

// Lays out a 32-byte header, the chunk offsets, then the input signature, output signature and
// code, each behind its tag and byte count. With three chunks the first starts at 32 + 3 * 4 = 44.
std::vector<uint8_t> Container(bool pixel, int model, const std::vector<SignatureElement>& inputs,
                               const std::vector<SignatureElement>& outputs, const std::vector<Tokens>& program) {
    std::vector<uint8_t> code;
    // The stage kind is in the upper half, 0 for pixel and 1 for vertex, and the major version
    // from bit 4: a model 5 vertex stage starts with 0x00010050.
    Put32(code, (pixel ? 0u : 1u) << 16 | static_cast<uint32_t>(model) << 4);
    Put32(code, 0);  // length in words, below
    for (const Tokens& tokens : program) {
        for (uint32_t word : tokens) Put32(code, word);
    }
    // Counts the version word and the length word too, not just the program.
    const uint32_t words = static_cast<uint32_t>(code.size() / 4);
    std::memcpy(code.data() + 4, &words, 4);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> chunks = {
        {"ISGN", Signature(inputs, false)}, {"OSGN", Signature(outputs, true)}, {model >= 5 ? "SHEX" : "SHDR", code}};
    std::vector<uint8_t> out = {'D', 'X', 'B', 'C'};
    // Leaves 16 zero bytes for the checksum behind the tag.
    out.resize(kChecksumEnd);
    Put32(out, 1);
    const size_t sizeAt = out.size();
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(chunks.size()));
    uint32_t at = static_cast<uint32_t>(out.size() + 4 * chunks.size());
    for (const auto& chunk : chunks) {
        Put32(out, at);
        // The 8 is the chunk's own tag and byte count, which stand before its bytes.
        at += 8 + static_cast<uint32_t>(chunk.second.size());
    }
    for (const auto& [tag, bytes] : chunks) {
        out.insert(out.end(), tag, tag + 4);
        Put32(out, static_cast<uint32_t>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    const uint32_t size = static_cast<uint32_t>(out.size());
    std::memcpy(out.data() + sizeAt, &size, 4);
    // Has to be the last step, because the sum covers the total size written just above.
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
    // Only whole blocks are passed, here and at the end, so the state can be read directly;
    // finishing MD5 in the usual way would add the standard padding on top of this one.
    MD5_Update(md5, bytes, whole);
    const size_t rest = length - whole;
    const uint32_t bits = static_cast<uint32_t>(length * 8);
    uint8_t block[128] = {};
    size_t blockBytes;
    // One block has room for the bit count (4 bytes), up to 55 remaining bytes, the 0x80 and the
    // closing word (4 bytes), 64 in all. From 56 remaining bytes on, the rest and its 0x80 get a
    // block of their own, and the bit count opens the next one.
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
    // For 100 summed bytes the bit count is 800 and this word is 200 | 1 = 201.
    const uint32_t last = (bits >> 2) | 1;
    std::memcpy(block + blockBytes - 4, &last, 4);
    MD5_Update(md5, block, blockBytes);
    std::memcpy(container.data() + 4, md5.state, 16);
}

namespace {

// o0 = v0.xyz1 times the world-view-projection matrix, the fifth of zk_Matrices (cb0[16] to cb0[19]), through r0.
std::vector<Tokens> PositionTimesMatrix() {
    // The mul starts the sum in r0 and each mad adds to it, so the order is fixed. The input's w
    // counts as 1, which is why register 19 is added without a multiplication. The caller must
    // declare v0.xyz, cb0 with 20 registers and at least one temporary; afterwards r0 is free
    // again.
    return {
        Instruction(kMul, {Dest(kTemp, 0, 15), Src(kInput, 0, "xxxx"), ConstantBuffer(0, 16, "xyzw")}),
        Instruction(kMad, {Dest(kTemp, 0, 15), Src(kInput, 0, "yyyy"), ConstantBuffer(0, 17, "xyzw"),
                           Src(kTemp, 0, "xyzw")}),
        Instruction(kMad, {Dest(kTemp, 0, 15), Src(kInput, 0, "zzzz"), ConstantBuffer(0, 18, "xyzw"),
                           Src(kTemp, 0, "xyzw")}),
        Instruction(kAdd, {Dest(kOutput, 0, 15), Src(kTemp, 0, "xyzw"), ConstantBuffer(0, 19, "xyzw")}),
    };
}

}  // namespace

std::vector<uint8_t> MatrixVertexStage(int model) {
    std::vector<Tokens> program = {
        DeclareConstantBuffer(0, 20), DeclareInput(0, 7, false), DeclareInput(1, 3, false),
        DeclareOutput(0, 15, true),   DeclareOutput(1, 3, false), DeclareTemps(1),
    };
    for (Tokens& tokens : PositionTimesMatrix()) program.push_back(std::move(tokens));
    program.push_back(Instruction(kMov, {Dest(kOutput, 1, 3), Src(kInput, 1, "xyxx")}));
    program.push_back(Instruction(kRet, {}));
    return Container(false, model, {{"POSITION", 0, 0, 0, 7}, {"TEXCOORD", 0, 0, 1, 3}},
                     {{"SV_Position", 0, 1, 0, 15}, {"TEXCOORD", 0, 0, 1, 3}}, program);
}

std::vector<uint8_t> TintPixelStage(int model) {
    // The int has to pass through itof before it can scale the colour. Then r1 is reused: its xy
    // take cb0[2].xy, and its zw take cb0[3].xy, since under mask 12 only the last two letters of
    // "xxxy" count. Each element of the float2 array starts a new register. cb0 is declared with 8
    // registers to hold the whole matrix at 4 to 7, though only its first is read.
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

std::vector<uint8_t> VertexIdStage() {
    const float half = 0.5f;
    std::vector<Tokens> program = {
        DeclareConstantBuffer(0, 20), DeclareInput(0, 7, false),  DeclareVertexId(1),
        DeclareOutput(0, 15, true),   DeclareOutput(1, 3, false), DeclareTemps(1),
    };
    // The position must be finished first, because the texture coordinates are worked out in the
    // same r0.
    for (Tokens& tokens : PositionTimesMatrix()) program.push_back(std::move(tokens));
    // The bfi puts the id's lowest bit at bit 1, which equals (id << 1) & 2. Ids 0, 1, 2 and 3
    // give (0, 0), (2, 0), (0, 2) and (2, 2), halved to the corners (0, 0), (1, 0), (0, 1) and (1,
    // 1).
    const std::vector<Tokens> texcoords = {
        Instruction(kBfi, {Dest(kTemp, 0, 1), Literal(1), Literal(1), Scalar(kInput, 1, 'x'), Literal(0)}),
        Instruction(kAnd, {Dest(kTemp, 0, 2), Scalar(kInput, 1, 'x'), Literal(2)}),
        Instruction(kUtof, {Dest(kTemp, 0, 3), Src(kTemp, 0, "xyxx")}),
        Instruction(kMul, {Dest(kOutput, 1, 3), Src(kTemp, 0, "xyxx"),
                           Literal4(FloatBits(half), FloatBits(half), 0, 0)}),
        Instruction(kRet, {}),
    };
    program.insert(program.end(), texcoords.begin(), texcoords.end());
    // The id is a uint, so its component type is given as 1 in place of the default float.
    return Container(false, 5, {{"POSITION", 0, 0, 0, 7}, {"SV_VertexID", 0, 6, 1, 1, 1}},
                     {{"SV_Position", 0, 1, 0, 15}, {"TEXCOORD", 0, 0, 1, 3}}, program);
}

std::vector<uint8_t> PositionPixelStage(int model) {
    const uint32_t one = FloatBits(1.0f);
    // lt yields all ones or zero for each component, so a bitwise and joins the two tests and movc
    // picks green on any nonzero result. Pixel centres lie at halves: with cb0[0].xy = (8, 8) the
    // pixel at 7.5 is green and the one at 8.5 red.
    const std::vector<Tokens> program = {
        DeclareConstantBuffer(0, 1),
        DeclarePixelPosition(0, 3),
        DeclareOutput(0, 15, false),
        DeclareTemps(1),
        Instruction(kLt, {Dest(kTemp, 0, 3), Src(kInput, 0, "xyxx"), ConstantBuffer(0, 0, "xyxx")}),
        Instruction(kAnd, {Dest(kTemp, 0, 1), Scalar(kTemp, 0, 'y'), Scalar(kTemp, 0, 'x')}),
        Instruction(kMovc, {Dest(kOutput, 0, 15), Src(kTemp, 0, "xxxx"), Literal4(0, one, 0, one),
                            Literal4(one, 0, 0, one)}),
        Instruction(kRet, {}),
    };
    return Container(true, model, {{"SV_Position", 0, 1, 0, 15}}, {{"SV_Target", 0, 0, 0, 15}}, program);
}

std::vector<uint8_t> BitsPixelStage() {
    // Despite its name this is 1/255, which scales the integer results to colour values.
    const uint32_t third = FloatBits(1.0f / 255.0f);
    // Temporaries are reused, so the order matters: r0.z and r0.w must be summed into r0.y before
    // bfrev overwrites r0.z. For x = 0xF200 red is 242 + (-1) = 241 before scaling. The sum suits
    // the unsigned utof, as the signed field is negative only when bit 15 is set, and then the
    // unsigned one is at least 128.
    const std::vector<Tokens> program = {
        DeclareConstantBuffer(0, 1),
        DeclareOutput(0, 15, false),
        DeclareTemps(1),
        Instruction(kUbfe, {Dest(kTemp, 0, 1), Literal(8), Literal(8), ConstantBuffer(0, 0, "xxxx")}),
        Instruction(kIbfe, {Dest(kTemp, 0, 2), Literal(4), Literal(12), ConstantBuffer(0, 0, "xxxx")}),
        Instruction(kIadd, {Dest(kTemp, 0, 1), Scalar(kTemp, 0, 'y'), Scalar(kTemp, 0, 'x')}),
        Instruction(kF32ToF16, {Dest(kTemp, 0, 2), ConstantBuffer(0, 0, "wwww")}),
        Instruction(kFirstBitHi, {Dest(kTemp, 0, 4), Scalar(kTemp, 0, 'y')}),
        Instruction(kBfi, {Dest(kTemp, 0, 8), Literal(4), Literal(4), ConstantBuffer(0, 0, "yyyy"), Literal(0)}),
        Instruction(kIadd, {Dest(kTemp, 0, 2), Scalar(kTemp, 0, 'z'), Scalar(kTemp, 0, 'w')}),
        Instruction(kUtof, {Dest(kTemp, 0, 3), Src(kTemp, 0, "xyxx")}),
        Instruction(kBfrev, {Dest(kTemp, 0, 4), ConstantBuffer(0, 0, "zzzz")}),
        Instruction(kF16ToF32, {Dest(kTemp, 0, 4), Scalar(kTemp, 0, 'z')}),
        Instruction(kMul, {Dest(kOutput, 0, 7), Src(kTemp, 0, "xyzx"), Literal4(third, third, third, 0)}),
        Instruction(kMov, {Dest(kOutput, 0, 8), Literal(FloatBits(1.0f))}),
        Instruction(kRet, {}),
    };
    return Container(true, 5, {}, {{"SV_Target", 0, 0, 0, 15}}, program);
}

std::vector<uint8_t> LoadPixelStage(int model) {
    // Model 5 gets the dimension and return-type words with its texture instructions, model 4 the
    // plain form.
    auto texture = [model](uint32_t opcode, std::initializer_list<Tokens> operands, uint32_t control = 0) {
        return model >= 5 ? TextureInstruction(opcode, operands, control) : Instruction(opcode, operands, control);
    };
    // Added as an integer this wraps round to a subtraction of one, turning a size of 16 x 16 into
    // the last texel, (15, 15).
    const uint32_t minusOne = ~0u;
    // ld takes the mip level from the address's w, so r0.zw are cleared to read level 0, the level
    // whose size resinfo returned.
    const std::vector<Tokens> program = {
        DeclareTexture2D(1),
        DeclareOutput(0, 15, false),
        DeclareTemps(1),
        texture(kResinfo, {Dest(kTemp, 0, 3), Literal(0), Src(kResource, 1, "xyzw")}, kResinfoUint),
        Instruction(kIadd, {Dest(kTemp, 0, 3), Src(kTemp, 0, "xyxx"), Literal4(minusOne, minusOne, 0, 0)}),
        Instruction(kMov, {Dest(kTemp, 0, 12), Literal4(0, 0, 0, 0)}),
        texture(kLd, {Dest(kOutput, 0, 15), Src(kTemp, 0, "xyzw"), Src(kResource, 1, "xyzw")}),
        Instruction(kRet, {}),
    };
    return Container(true, model, {}, {{"SV_Target", 0, 0, 0, 15}}, program);
}

std::vector<uint8_t> GatherGreenPixelStage() {
    // Green is chosen by the sampler operand's component; the texture's swizzle only orders the
    // four gathered values.
    const std::vector<Tokens> program = {
        DeclareRefactoringAllowed(),
        DeclareSampler(0),
        DeclareTexture2D(0),
        DeclareInput(1, 3, true),
        DeclareOutput(0, 15, false),
        TextureInstruction(kGather4, {Dest(kOutput, 0, 15), Src(kInput, 1, "xyxx"), Src(kResource, 0, "xyzw"),
                                      SamplerComponent(0, 'y')}),
        Instruction(kRet, {}),
    };
    // The position is in the signature but not read.
    return Container(true, 5, {{"SV_Position", 0, 1, 0, 15, 3, 0}, {"TEXCOORD", 0, 0, 1, 3}},
                     {{"SV_Target", 0, 0, 0, 15}}, program);
}

// Registers must be at least 4, because x0[0] to x0[3] are written whatever the size.
std::vector<uint8_t> IndexedTempPixelStage(uint32_t registers) {
    std::vector<Tokens> program = {
        DeclareConstantBuffer(0, 1),
        DeclareOutput(0, 15, false),
        DeclareTemps(2),
        DeclareIndexableTemp(0, registers, 4),
    };
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t value = FloatBits(static_cast<float>(i) / 255.0f);
        // The index goes through r1.x even though i is known here, so that the writes to the array
        // are indexed at run time too.
        program.push_back(Instruction(kMov, {Dest(kTemp, 1, 1), Literal(i)}));
        program.push_back(Instruction(kMov, {IndexedTemp(0, 1, 'x', true), Literal4(value, 0, 0, FloatBits(1.0f))}));
    }
    // mov copies the int's bits unchanged, as an index needs. Only 0 to 3 reach a register that
    // was written; 2 gives a red of 2/255.
    program.push_back(Instruction(kMov, {Dest(kTemp, 0, 1), ConstantBuffer(0, 0, "xxxx")}));
    program.push_back(Instruction(kMov, {Dest(kTemp, 0, 15), IndexedTemp(0, 0, 'x', false)}));
    program.push_back(Instruction(kMov, {Dest(kOutput, 0, 15), Src(kTemp, 0, "xyzw")}));
    program.push_back(Instruction(kRet, {}));
    return Container(true, 5, {}, {{"SV_Target", 0, 0, 0, 15}}, program);
}

}  // namespace stage_bytecode
