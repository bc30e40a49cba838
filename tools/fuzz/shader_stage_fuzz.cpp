// Stage bytecode: the first byte says the stage (bit 0 set: pixel), the rest is the container, whose checksum is
// written afresh so that every mutation reaches the translators (vkd3d-shader to SPIR-V, spirv-cross to GLSL, the
// input signature) instead of stopping at the checksum. The translation runs in its bounded translator process, as
// the game runs it: what the libraries do there must end in an answer here. Each input is a load of its own, with
// its own bounds, and its answer is not kept: the run would grow by every input.
#include <string>
#include <vector>

#include "graphics/shader_translate.h"
#include "graphics/testing/stage_bytecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const bool pixel = (bytes[0] & 1) != 0;
    std::vector<uint8_t> bytecode(bytes + 1, bytes + size);
    stage_bytecode::FixChecksum(bytecode);
    TranslatedStage stage;
    std::string error;
    ShaderStage_Translate(bytecode, pixel, stage, error);
    ShaderTranslation_ForgetKept();
    return 0;
}
