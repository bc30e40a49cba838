// Stage bytecode of the tests' generator: the vertex and the pixel stage in shader models 4 and 5, each behind the
// byte that names its stage.
#include "graphics/testing/stage_bytecode.h"
#include "seeds.h"

namespace seeds {

Seeds ShaderStageSeeds() {
    Seeds out;
    for (int model : {4, 5}) {
        for (bool pixel : {false, true}) {
            Bytes seed = {static_cast<uint8_t>(pixel ? 1 : 0)};
            const Bytes stage = pixel ? stage_bytecode::TintPixelStage(model) : stage_bytecode::MatrixVertexStage(model);
            seed.insert(seed.end(), stage.begin(), stage.end());
            out.push_back(std::move(seed));
        }
    }
    return out;
}

}  // namespace seeds
