// Stage bytecode: the first byte says the stage (bit 0 set: pixel) and the GLSL version written (bit 1 set: 4.50,
// else 3.30), the rest is the container, whose checksum is
// written afresh so that every mutation reaches the translators instead of stopping at the checksum. What is ours
// runs here, where a fault is a finding: the limits and the input signature read from the bytecode, the SPIR-V's
// renaming into GLSL, the child's answer encoded and decoded. vkd3d-shader and spirv-cross, which assert on input they
// do not expect, run first in a bounded translator process, as the game runs them; their faults end only that
// process, and only the SPIR-V that came through both whole is turned into GLSL again here.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/shader_bytecode.h"
#include "graphics/shader_translate.h"
#include "graphics/testing/stage_bytecode.h"
#include "platform/process.h"

namespace {

// The game's bound on one stage; the run's inputs share one translator, whose sum is bounded only by a week.
constexpr int64_t kWeekMs = 7 * 24 * 3600 * 1000ll;
constexpr WorkerProcess::Bounds kSpirvBounds = {2000, kWeekMs, 30000, 512ull << 20};

// The GLSL versions written: the least every device has, and the software renderer's.
int32_t GlslVersion(uint8_t kind) { return (kind & 2) != 0 ? 450 : kLeastGlslVersion; }

// The request is the first byte of the input and the bytecode; the answer the SPIR-V's words, empty where
// vkd3d-shader refused the bytecode.
std::string ToSpirvWords(const std::string& request) {
    const bool pixel = (request[0] & 1) != 0;
    const std::vector<uint8_t> bytecode(request.begin() + 1, request.end());
    std::vector<uint32_t> spirv;
    std::string message;
    if (!ShaderStage_ToSpirv(bytecode, pixel, spirv, message)) return std::string();
    TranslatedStage stage;
    ShaderStage_ToGlsl(spirv, pixel, GlslVersion(static_cast<uint8_t>(request[0])), stage, message);
    return std::string(reinterpret_cast<const char*>(spirv.data()), spirv.size() * 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const bool pixel = (bytes[0] & 1) != 0;
    std::vector<uint8_t> bytecode(bytes + 1, bytes + size);
    stage_bytecode::FixChecksum(bytecode);
    std::string error;
    std::vector<ShaderSignatureInput> inputs;
    ShaderBytecode_InputSignature(bytecode, inputs, error);
    if (!ShaderBytecode_WithinLimits(bytecode, error)) return 0;
    static WorkerProcess translator(ToSpirvWords, kSpirvBounds);
    std::string request(1, static_cast<char>(bytes[0] & 3));
    request.append(bytecode.begin(), bytecode.end());
    std::string words;
    if (translator.Run(request, words) != WorkerProcess::Outcome::Answered || words.empty()) return 0;
    std::vector<uint32_t> spirv(words.size() / 4);
    std::memcpy(spirv.data(), words.data(), spirv.size() * 4);
    TranslatedStage stage, decoded;
    const bool ok = ShaderStage_ToGlsl(spirv, pixel, GlslVersion(bytes[0]), stage, error);
    ShaderStage_DecodeAnswer(ShaderStage_EncodeAnswer(ok, error, stage), decoded, error);
    return 0;
}
