// Stage bytecode: the first byte says the stage (bit 0 set: pixel), the rest is the container, whose checksum is
// written afresh so that every mutation reaches the translators instead of stopping at the checksum. What is ours
// runs here, where a fault is a finding: the limits and the input signature read from the bytecode, the SPIR-V's
// renaming into GLSL, the child's answer encoded and decoded. vkd3d-shader, which asserts on bytecode it does not
// expect, runs apart in a bounded child process, as the game runs it; its faults end only the child.
#include <cstring>
#include <string>
#include <vector>

#include "graphics/shader_bytecode.h"
#include "graphics/shader_translate.h"
#include "graphics/testing/stage_bytecode.h"
#include "platform/process.h"

// The bounds the game's translation runs under.
constexpr int32_t kTranslationSeconds = 5;
constexpr uint64_t kTranslationBytes = 512ull << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const bool pixel = (bytes[0] & 1) != 0;
    std::vector<uint8_t> bytecode(bytes + 1, bytes + size);
    stage_bytecode::FixChecksum(bytecode);
    std::string error;
    std::vector<ShaderSignatureInput> inputs;
    ShaderBytecode_InputSignature(bytecode, inputs, error);
    if (!ShaderBytecode_WithinLimits(bytecode, error)) return 0;
    std::string words;
    const bool ended = Process_RunApart(
        [&bytecode, pixel] {
            std::vector<uint32_t> spirv;
            std::string message;
            if (!ShaderStage_ToSpirv(bytecode, pixel, spirv, message)) return std::string();
            return std::string(reinterpret_cast<const char*>(spirv.data()), spirv.size() * 4);
        },
        kTranslationSeconds, kTranslationBytes, words);
    if (!ended || words.empty()) return 0;
    std::vector<uint32_t> spirv(words.size() / 4);
    std::memcpy(spirv.data(), words.data(), spirv.size() * 4);
    TranslatedStage stage, decoded;
    const bool ok = ShaderStage_ToGlsl(spirv, pixel, stage, error);
    ShaderStage_DecodeAnswer(ShaderStage_EncodeAnswer(ok, error, stage), decoded, error);
    return 0;
}
