// A sampler stage is handed to the device only when what it samples with changed since it was last handed over.
// Whatever order the states come in, the sampler object bound to the stage must hold exactly the states last
// applied, and a device that dropped its objects must get every state again even when the values did not change.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>

#include "graphics/gl/gl_pipeline.h"
#include "graphics/state_manager.h"
#include "graphics/testing/test_device.h"

namespace sampler_apply_test {

constexpr int kStage = 0;

// The sampler states of one stage as the state manager holds them.
struct StageStates {
    uint32_t magFilter, minFilter, mipFilter, addressU, addressV;
    float lodBias, minLod, maxLod;
    uint32_t maxAnisotropy;
};

// What the bound sampler object should then report.
struct DeviceStates {
    GLint minFilter, magFilter, wrapS, wrapT;
    float lodBias, minLod, maxLod;
};

struct Case {
    const char* name;
    StageStates states;
    DeviceStates expected;
};

PipelineValues WithStage(const StageStates& s) {
    PipelineValues v = stateManager.values;
    v.magFilter[kStage] = s.magFilter, v.minFilter[kStage] = s.minFilter, v.mipFilter[kStage] = s.mipFilter;
    v.addressU[kStage] = s.addressU, v.addressV[kStage] = s.addressV;
    v.lodBias[kStage] = s.lodBias, v.minLod[kStage] = s.minLod, v.maxLod[kStage] = s.maxLod;
    v.maxAnisotropy[kStage] = s.maxAnisotropy;
    return v;
}

void ExpectBoundSampler(const DeviceStates& e, const char* name) {
    GLint sampler = 0;
    glActiveTexture(GL_TEXTURE0 + kStage);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    ASSERT_NE(sampler, 0) << name;
    const GLuint s = static_cast<GLuint>(sampler);
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
    glGetSamplerParameteriv(s, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetSamplerParameteriv(s, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetSamplerParameteriv(s, GL_TEXTURE_WRAP_S, &wrapS);
    glGetSamplerParameteriv(s, GL_TEXTURE_WRAP_T, &wrapT);
    GLfloat lodBias = 0, minLod = 0, maxLod = 0;
    glGetSamplerParameterfv(s, GL_TEXTURE_LOD_BIAS, &lodBias);
    glGetSamplerParameterfv(s, GL_TEXTURE_MIN_LOD, &minLod);
    glGetSamplerParameterfv(s, GL_TEXTURE_MAX_LOD, &maxLod);
    EXPECT_EQ(minFilter, e.minFilter) << name;
    EXPECT_EQ(magFilter, e.magFilter) << name;
    EXPECT_EQ(wrapS, e.wrapS) << name;
    EXPECT_EQ(wrapT, e.wrapT) << name;
    EXPECT_EQ(lodBias, e.lodBias) << name;
    EXPECT_EQ(minLod, e.minLod) << name;
    EXPECT_EQ(maxLod, e.maxLod) << name;
}

// Each case follows the one before it, so every case is applied over states that differ from it in some way, and
// the last goes back to the first.
const Case kCases[] = {
    {"linear, clamped",
     {1, 1, 1, 1, 1, 0.0f, 0.0f, 16.0f, 16},
     {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0.0f, 0.0f, 16.0f}},
    {"point, repeated",
     {0, 0, 0, 0, 0, 0.0f, 0.0f, 16.0f, 16},
     {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT, 0.0f, 0.0f, 16.0f}},
    {"repeated across only",
     {0, 0, 0, 0, 1, 0.0f, 0.0f, 16.0f, 16},
     {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_REPEAT, GL_CLAMP_TO_EDGE, 0.0f, 0.0f, 16.0f}},
    {"level range and bias",
     {0, 0, 0, 0, 1, 1.5f, 1.0f, 3.0f, 16},
     {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_REPEAT, GL_CLAMP_TO_EDGE, 1.5f, 1.0f, 3.0f}},
    {"anisotropic",
     {0, 0, 2, 1, 1, 0.0f, 0.0f, 16.0f, 4},
     {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0.0f, 0.0f, 16.0f}},
    {"linear, clamped again",
     {1, 1, 1, 1, 1, 0.0f, 0.0f, 16.0f, 16},
     {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0.0f, 0.0f, 16.0f}},
};

class SamplerApplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        TestDevice_BeginFrame();
    }
    // The stage goes back to the state manager's values at the next draw.
    void TearDown() override { stateManager.flags |= kSM_SamplerStage0 << kStage; }
};

TEST_F(SamplerApplyTest, BoundSamplerHoldsTheStatesLastAppliedWhicheverCameBefore) {
    for (const Case& c : kCases) {
        gl::Pipeline_ApplySampler(kStage, WithStage(c.states));
        ExpectBoundSampler(c.expected, c.name);
        // Applying the same states again, as every frame's restored block does, leaves them as they are.
        gl::Pipeline_ApplySampler(kStage, WithStage(c.states));
        ExpectBoundSampler(c.expected, c.name);
    }
}

TEST_F(SamplerApplyTest, StatesAreHandedOverAgainAfterTheDeviceObjectsAreReleased) {
    const Case& point = kCases[1];
    gl::Pipeline_ApplySampler(kStage, WithStage(point.states));
    ExpectBoundSampler(point.expected, point.name);
    // The same values after a release: the new sampler object must still be given them and be bound.
    stateManager.ReleaseAll();
    gl::Pipeline_ApplySampler(kStage, WithStage(point.states));
    ExpectBoundSampler(point.expected, point.name);
}

}  // namespace sampler_apply_test
