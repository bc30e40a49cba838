// The black-tint colour that a user shader's "zk_SpineTintBlackColour" uniform receives while skeletons draw: the
// colour a slot's dark colour gives, and the draw's alpha. Sending it flushes the batch, so it is sent only when
// the shader or the values change.
#pragma once

#include <cstdint>

namespace skeleton {

class BlackTintCache {
public:
    // The shader last seen: its id, -1 for none.
    int32_t Shader() const { return shader_; }
    // Takes the applied shader and its uniform (-1 when it has none); the next values are sent whatever they are.
    void TakeShader(int32_t shader, int32_t uniform) {
        shader_ = shader;
        uniform_ = uniform;
        fresh_ = true;
    }
    int32_t Uniform() const { return uniform_; }
    // True when the values are to be sent: the shader has the uniform and it just changed or they differ from
    // those sent last; they are then the ones sent.
    bool Update(const float values[4]) {
        if (uniform_ < 0) return false;
        if (!fresh_ && values[0] == sent_[0] && values[1] == sent_[1] && values[2] == sent_[2] &&
            values[3] == sent_[3]) {
            return false;
        }
        fresh_ = false;
        for (int i = 0; i < 4; ++i) sent_[i] = values[i];
        return true;
    }

private:
    int32_t shader_ = -1;
    int32_t uniform_ = -1;
    float sent_[4] = {};
    bool fresh_ = false;
};

}  // namespace skeleton
