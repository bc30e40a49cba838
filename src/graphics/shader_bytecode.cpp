/*
 * Reads compiled shader containers without a device: it extracts the vertex input signature, walks
 * a stage's instructions and checks the stage against resource limits. Each entry point finds its
 * chunk by tag through FindChunk, which bounds-checks the container before handing out a pointer
 * into it. The limit check is a visitor run by the instruction walk, so a malformed stream and an
 * exceeded limit both come back as false with a reason in the error string.
 */
#include "graphics/shader_bytecode.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kChunkTableAt = 32;  // "DXBC", the checksum, a version word, the size and the chunk count

// Copies the bytes instead of casting the pointer, since chunk offsets come from the file and need
// not be aligned. The caller must have made sure that four bytes are there.
uint32_t Word(const uint8_t* at) {
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

// The bytes of the first chunk with one of the tags; empty (and false) when there is none or the container is bad.
bool FindChunk(const std::vector<uint8_t>& container, std::initializer_list<const char*> tags, const uint8_t*& data,
               uint32_t& size) {
    // Each failing return leaves data and size as the caller set them; both callers start them at
    // null and 0.
    if (container.size() < kChunkTableAt || std::memcmp(container.data(), "DXBC", 4) != 0) return false;
    const uint64_t count = Word(container.data() + 28);
    // Dividing the space left, not multiplying the count, bounds the table of four-byte offsets: a
    // 40-byte container has room for at most 2 entries.
    if (count > (container.size() - kChunkTableAt) / 4) return false;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = Word(container.data() + kChunkTableAt + 4 * i);
        // The offset is compared first so that the subtraction cannot wrap. The 8 bytes are the
        // chunk's tag and its size word, which precede the data.
        if (at > container.size() || container.size() - at < 8) return false;
        const uint64_t chunkSize = Word(container.data() + at + 4);
        if (chunkSize > container.size() - at - 8) return false;
        // The container's order decides, not the order of the tags: the first chunk matching
        // either tag is returned.
        for (const char* tag : tags) {
            if (std::memcmp(container.data() + at, tag, 4) == 0) {
                data = container.data() + at + 8;
                size = static_cast<uint32_t>(chunkSize);
                return true;
            }
        }
    }
    return false;
}

// Opcodes whose counts the limits hold.
constexpr uint32_t kCustomData = 53;
constexpr uint32_t kDeclareConstantBuffer = 89;
constexpr uint32_t kDeclareTemps = 104;
constexpr uint32_t kDeclareIndexableTemp = 105;
constexpr uint32_t kImmediateConstantBufferClass = 3;
// The declarations, which take no instruction slot: the shader-model-4 ones, the global flags, and shader model 5's.
bool IsDeclaration(uint32_t opcode) {
    return (opcode >= 88 && opcode <= 106) || (opcode >= 143 && opcode <= 162) || opcode == kCustomData;
}

}  // namespace

bool ShaderBytecode_InputSignature(const std::vector<uint8_t>& bytecode, std::vector<ShaderSignatureInput>& out,
                                   std::string& error) {
    // The message is set up front and cleared only on success, so the early returns below need no
    // text of their own. After a failure, out may still hold the elements read before the bad one.
    error = "the input signature cannot be read";
    out.clear();
    const uint8_t* chunk = nullptr;
    uint32_t size = 0;
    if (!FindChunk(bytecode, {"ISGN", "ISG1"}, chunk, size) || size < 8) return false;
    // The later form puts a stream word before each element and a precision word after it.
    const bool withStreams = std::memcmp(chunk - 8, "ISG1", 4) == 0;
    // An element is six words, or eight with the stream and precision words: 24 or 32 bytes.
    const uint64_t elementSize = withStreams ? 32 : 24;
    const uint64_t count = Word(chunk), first = Word(chunk + 4);
    if (first > size || count > (size - first) / elementSize) return false;
    for (uint64_t i = 0; i < count; ++i) {
        // Stepping over the stream word lets both forms be read with the same offsets below.
        const uint8_t* element = chunk + first + i * elementSize + (withStreams ? 4 : 0);
        const uint32_t name = Word(element);
        if (name >= size) return false;
        const auto* text = reinterpret_cast<const char*>(chunk + name);
        const size_t length = strnlen(text, size - name);
        // Name offsets count from the start of the chunk's data. A scan that reaches the chunk's
        // end found no terminator, so the name is refused.
        if (length == size - name) return false;
        // The system-value word is any number the file holds; only none (0) needs a vertex element.
        out.push_back({std::string(text, length), static_cast<int32_t>(Word(element + 4)),
                       static_cast<int32_t>(Word(element + 16)), Word(element + 8) != 0});
    }
    error.clear();
    return true;
}

// Hands each instruction to the visitor as a vector of its words, opcode token first. That vector
// is reused for the next instruction, so a visitor must copy whatever it wants to keep. A visitor
// that returns false stops the walk and supplies the error; on success the error string is left
// alone.
bool ShaderBytecode_EachInstruction(const std::vector<uint8_t>& bytecode, const InstructionVisitor& visit,
                                    std::string& error) {
    const uint8_t* chunk = nullptr;
    uint32_t size = 0;
    if (!FindChunk(bytecode, {"SHDR", "SHEX"}, chunk, size) || size < 8) {
        error = "the stage holds no shader program";
        return false;
    }
    // The program states its own length in words, header included; capping it at the chunk's size
    // keeps a wrong value from leading the walk past the data.
    const uint64_t words = std::min<uint64_t>(Word(chunk + 4), size / 4);
    std::vector<uint32_t> instruction;
    // The first two words are the program's header, so instructions start at word 2.
    for (uint64_t at = 2; at < words;) {
        const uint32_t token = Word(chunk + 4 * at);
        uint64_t length = (token >> 24) & 0x7F;
        // Custom data can outgrow the seven-bit length field, so its length is the whole next
        // word. A missing next word gives 0, which is refused below.
        if ((token & 0x7FF) == kCustomData) length = at + 1 < words ? Word(chunk + 4 * (at + 1)) : 0;
        // A length of 0 would keep the walk in place forever, and one beyond the remaining words
        // would read past the program.
        if (length == 0 || length > words - at) {
            error = "the stage's token stream cannot be walked";
            return false;
        }
        instruction.resize(length);
        std::memcpy(instruction.data(), chunk + 4 * at, 4 * length);
        if (!visit(instruction, error)) return false;
        at += length;
    }
    return true;
}

bool ShaderBytecode_WithinLimits(const std::vector<uint8_t>& bytecode, std::string& error) {
    // The totals are 64-bit so that adding the file's 32-bit counts does not wrap round to a small
    // number that passes.
    uint64_t temporaries = 0, indexable = 0, instructions = 0;
    return ShaderBytecode_EachInstruction(bytecode, [&](const std::vector<uint32_t>& words, std::string& reason) {
        const uint32_t token = words[0];
        const uint32_t opcode = token & 0x7FF;
        const size_t length = words.size();
        if (opcode == kDeclareTemps && length >= 2) temporaries += words[1];
        // Indexable registers count towards both totals: a declaration of 100 adds 100 to the
        // temporaries and 100 to the smaller indexable allowance.
        if (opcode == kDeclareIndexableTemp && length >= 4) {
            temporaries += words[2];
            indexable += words[2];
        }
        // A constant buffer's operand: its token, its slot, its size in registers.
        const bool bufferTooLarge = opcode == kDeclareConstantBuffer && length >= 4 &&
                                    words[3] > kStageConstantBufferRegisters;
        // The data's class sits in bits 11 to 15 of the token. Two leading words are followed by
        // four words per register, so 4096 registers make 16386 words.
        const bool immediatesTooMany = opcode == kCustomData &&
                                       ((token >> 11) & 0x1F) == kImmediateConstantBufferClass &&
                                       (length - 2) / 4 > kStageConstantBufferRegisters;
        if (bufferTooLarge || immediatesTooMany) {
            reason = "a constant buffer of the stage has more than 4096 registers";
            return false;
        }
        if (temporaries > kStageTemporaryRegisters) {
            reason = "the stage's temporary registers are more than 4096";
            return false;
        }
        if (indexable > kDeviceIndexableRegisters) {
            reason = "the stage's indexable temporary registers are more than the device is given (256)";
            return false;
        }
        // The counter advances only for opcodes that are not declarations, and a count equal to
        // the limit still passes.
        if (!IsDeclaration(opcode) && ++instructions > kStageInstructions) {
            reason = "the stage has more than 65536 instructions";
            return false;
        }
        return true;
    }, error);
}
