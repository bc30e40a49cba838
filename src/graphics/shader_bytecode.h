// What the runner reads itself from a stage's Direct3D bytecode, before any translator sees it: the container's
// chunks, the input signature (every word read as an integer), and the stage's sizes held against Direct3D 11's own
// limits, so that a stage no Direct3D device would run never reaches this device, and against the device's bound on
// indexable temporaries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Direct3D 11's limits on a stage: temporary registers (r#) and indexable temporary registers (x#) in all, and the
// registers of a constant buffer or of the immediate constant buffer; the instruction slots every device offers.
constexpr uint32_t kStageTemporaryRegisters = 4096;
constexpr uint32_t kStageConstantBufferRegisters = 4096;
constexpr uint32_t kStageInstructions = 65536;
// The most indexable temporary registers the device is given: the software renderer's first draw of a stage that
// writes such an array at computed places grows with its size (measured: 1.2 s at 256 registers, 7.5 s at 1,024,
// 20 s at 4,094).
constexpr uint32_t kDeviceIndexableRegisters = 256;

// An input of the vertex stage's signature, as the bytecode declares it.
struct ShaderSignatureInput {
    std::string semantic;
    int32_t semanticIndex;
    int32_t reg;
    bool systemValue;  // filled in by the device, needs no vertex element
};

// The input signature's elements; false with the reason for a container or signature that cannot be read.
bool ShaderBytecode_InputSignature(const std::vector<uint8_t>& bytecode, std::vector<ShaderSignatureInput>& out,
                                   std::string& error);
// Hands each instruction and declaration of the stage's token stream, its words from the opcode token on, to visit
// in order; false with the reason for a stream that cannot be walked, or with visit's when it answers false.
using InstructionVisitor = std::function<bool(const std::vector<uint32_t>& words, std::string& error)>;
bool ShaderBytecode_EachInstruction(const std::vector<uint8_t>& bytecode, const InstructionVisitor& visit,
                                    std::string& error);
// False with the reason for a stage whose token stream cannot be walked or goes past the limits and bound above.
bool ShaderBytecode_WithinLimits(const std::vector<uint8_t>& bytecode, std::string& error);
