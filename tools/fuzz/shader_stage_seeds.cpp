// Stage bytecode of the tests' generator: the vertex and the pixel stage in shader models 4 and 5, and the stages
// reading SV_VertexID, SV_Position, integer bits, textures without a sampler and an indexable temporary, a gather of
// green written for GLSL 3.30 and 4.50, and a vertex stage whose input's system-value word is no known value, each
// behind the byte that names its stage.
#include "graphics/testing/stage_bytecode.h"
#include "seeds.h"

namespace seeds {

Seeds ShaderStageSeeds() {
    Seeds out;
    auto add = [&out](bool pixel, const Bytes& stage, bool laterGlsl = false) {
        Bytes seed = {static_cast<uint8_t>((pixel ? 1 : 0) | (laterGlsl ? 2 : 0))};
        seed.insert(seed.end(), stage.begin(), stage.end());
        out.push_back(std::move(seed));
    };
    for (int model : {4, 5}) {
        add(false, stage_bytecode::MatrixVertexStage(model));
        add(true, stage_bytecode::TintPixelStage(model));
        add(true, stage_bytecode::PositionPixelStage(model));
        add(true, stage_bytecode::LoadPixelStage(model));
    }
    add(false, stage_bytecode::VertexIdStage());
    add(true, stage_bytecode::BitsPixelStage());
    add(true, stage_bytecode::IndexedTempPixelStage(16));
    for (bool laterGlsl : {false, true}) add(true, stage_bytecode::GatherGreenPixelStage(), laterGlsl);
    using namespace stage_bytecode;
    add(false, Container(false, 4, {{"POSITION", 0, 0xFFFFFFFFu, 0, 7}}, {{"SV_Position", 0, 1, 0, 15}},
                         {DeclareInput(0, 7, false), DeclareOutput(0, 15, true),
                          Instruction(kMov, {Dest(kOutput, 0, 7), Src(kInput, 0, "xyzx")}),
                          Instruction(kMov, {Dest(kOutput, 0, 8), Literal(FloatBits(1.0f))}), Instruction(kRet, {})}));
    return out;
}

}  // namespace seeds
