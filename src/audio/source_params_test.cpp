/*
 * Checks the distance attenuation on its own and then the full gain and pitch calculation, with
 * exact numbers worked out from the formulas. The fixture holds one device, one context and one
 * source. A test changes their fields, runs the calculation and reads the gains per output and the
 * pitch factor. Settings a test leaves alone keep their defaults, so several expected values
 * depend on those defaults too.
 */
#include "audio/source_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/al_objects.h"
#include "audio/pan_table.h"

namespace source_params_test {

// GoogleTest builds a new fixture for each test, so fields changed in one test do not reach the
// next.
class SourceParamsTest : public ::testing::Test {
protected:
    // Panned gains are read from the device's table, so it has to be built before a test body
    // runs.
    void SetUp() override { ALu_BuildPanTable(&device); }

    // Passes a base gain of 1, so source.gain has no effect here. The position stays set for later
    // calls in the same test.
    SourceParams At(float x, float y, float z) {
        source.position[0] = x;
        source.position[1] = y;
        source.position[2] = z;
        return ALu_UpdateSourceParams(source, context, device, 1.0f);
    }

    // Declared before context, which is constructed with its address.
    ALCdevice_struct device;
    SALContext context{&device};
    SALSource source;
};

TEST_F(SourceParamsTest, DistanceModels) {
    struct Case {
        int32_t model;
        float d;
        float expected;
    };
    // With these settings inverse at 4 gives 2 / ((4 - 2) * 1 + 2) = 0.5, and at 1 it gives 2 / 1
    // = 2: unclamped, a source nearer than the reference distance gets louder. Clamping turns 1
    // into 2 and 40 into 10, hence 1 and 2 / 10 = 0.2. Linear at 6 gives 1 - 4 / 8 = 0.5, exponent
    // at 8 gives 4 to the power -1 = 0.25. A distance of 0 and unknown models give 1.
    source.referenceDistance = 2.0f;
    source.maxDistance = 10.0f;
    source.rolloffFactor = 1.0f;
    const Case cases[] = {
        {AL_INVERSE_DISTANCE, 4.0f, 0.5f},
        {AL_INVERSE_DISTANCE, 1.0f, 2.0f},
        {AL_INVERSE_DISTANCE_CLAMPED, 1.0f, 1.0f},
        {AL_INVERSE_DISTANCE_CLAMPED, 40.0f, 0.2f},
        {AL_LINEAR_DISTANCE, 6.0f, 0.5f},
        {AL_LINEAR_DISTANCE, 20.0f, 0.0f},
        {AL_LINEAR_DISTANCE_CLAMPED, 1.0f, 1.0f},
        {AL_EXPONENT_DISTANCE, 8.0f, 0.25f},
        {AL_EXPONENT_DISTANCE_CLAMPED, 40.0f, 0.2f},
        {AL_EXPONENT_DISTANCE, 0.0f, 1.0f},
        {0, 40.0f, 1.0f},
        {0x1234, 40.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.model << " at " << c.d);
        source.distanceModel = c.model;
        EXPECT_FLOAT_EQ(ALu_DistanceAttenuation(source, c.d), c.expected);
    }
    source.maxDistance = 1.0f;  // max below ref: the clamped models do not attenuate
    // The early return also keeps std::clamp from getting a low bound above its high bound, which
    // is undefined.
    source.distanceModel = AL_LINEAR_DISTANCE_CLAMPED;
    EXPECT_FLOAT_EQ(ALu_DistanceAttenuation(source, 40.0f), 1.0f);
}

TEST_F(SourceParamsTest, PanDirectionsFollowTheListenerAxes) {
    // No distance model means an attenuation of 1, so the gains show panning alone.
    source.distanceModel = 0;
    const float r = 0.70710677f;  // cos and sin of 45 degrees
    struct Case {
        const char* what;
        float x, z;
        float left, right;
    };
    // Five units away with a reference distance of 1 the directional weight is 1: the pan table alone decides.
    const Case cases[] = {
        {"ahead", 0.0f, -5.0f, r, r},
        {"right", 5.0f, 0.0f, 0.0f, 1.0f},
        {"left", -5.0f, 0.0f, 1.0f, 0.0f},
        {"behind", 0.0f, 5.0f, r, r},
    };
    // In listener space, ahead gives pan index 0, right gives 128 (128.5 cut to an integer),
    // behind gives 256 - 0 = 256 and left gives 512 - 128 = 384.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceParams p = At(c.x, 0.0f, c.z);
        // An absolute tolerance, because EXPECT_FLOAT_EQ counts units in the last place and would
        // reject even a tiny residue where 0 is expected.
        EXPECT_NEAR(p.gains[0], c.left, 1e-6f);
        EXPECT_NEAR(p.gains[1], c.right, 1e-6f);
    }
}

TEST_F(SourceParamsTest, ASourceAtTheListenerIsAmbientOnEveryOutput) {
    source.gain = 0.8f;
    // The calculation does not read source.gain itself, so it is passed as the base gain. At
    // distance 0 the directional weight is 0, which leaves 1 / sqrt(2) on both outputs whatever
    // the pan table holds.
    const SourceParams p = ALu_UpdateSourceParams(source, context, device, source.gain);
    const float a = 1.0f / std::sqrt(2.0f);
    EXPECT_FLOAT_EQ(p.gains[0], a * 0.8f);
    EXPECT_FLOAT_EQ(p.gains[1], a * 0.8f);
    EXPECT_FLOAT_EQ(p.pitchFactor, 1.0f);
}

TEST_F(SourceParamsTest, GainLimitsListenerGainAndDirectOutput) {
    source.distanceModel = AL_LINEAR_DISTANCE;
    source.referenceDistance = 1.0f;
    source.maxDistance = 3.0f;
    source.rolloffFactor = 4.0f;  // near the max distance the attenuation is below 0
    source.minGain = 0.1f;
    context.listenerGain = 0.5f;
    source.directOutput = true;
    // The attenuation is 1 - (2.5 - 1) * 4 / (3 - 1) = -2. The min gain lifts that to 0.1 before
    // the listener's 0.5 halves it.
    const SourceParams p = At(2.5f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.gains[0], 0.05f);  // raised to the min gain, then the listener's gain
    EXPECT_FLOAT_EQ(p.gains[1], 0.05f);
    // The result starts zeroed and only the device's outputs are filled, so entries past the
    // second stay 0.
    EXPECT_EQ(p.gains[2], 0.0f);
}

TEST_F(SourceParamsTest, ConeAndDoppler) {
    source.distanceModel = 0;
    source.directOutput = true;
    // Both limits are compared with the angle off the axis as it is, without halving: beyond 90
    // degrees the outer gain applies in full.
    source.coneInnerAngle = 30.0f;
    source.coneOuterAngle = 90.0f;
    source.coneOuterGain = 0.25f;
    source.direction[2] = -1.0f;  // pointing away from the listener, which is at +z from the source
    EXPECT_FLOAT_EQ(At(0.0f, 0.0f, -4.0f).gains[0], 0.25f);
    source.direction[2] = 1.0f;  // pointing at the listener
    EXPECT_FLOAT_EQ(At(0.0f, 0.0f, -4.0f).gains[0], 1.0f);
    source.direction[0] = 1.0f;  // 45 degrees off: a quarter of the way from inner to outer
    // (45 - 30) / (90 - 30) = 0.25 of the ramp, which gives 0.8125.
    EXPECT_FLOAT_EQ(At(0.0f, 0.0f, -4.0f).gains[0], 1.0f + 0.25f * (0.25f - 1.0f));
    source.direction[0] = 0.0f;

    // Direct output returns a pitch of 1 before the doppler step, so it must be off here.
    source.directOutput = false;
    source.velocity[2] = 34.33f;  // moving toward the listener at a tenth of the speed of sound
    const SourceParams p = At(0.0f, 0.0f, -4.0f);
    EXPECT_FLOAT_EQ(p.pitchFactor, 343.3f / (343.3f - 34.33f));
    // A factor of 0 takes its own branch, since the speed limit is a division by it.
    source.dopplerFactor = 0.0f;
    EXPECT_FLOAT_EQ(At(0.0f, 0.0f, -4.0f).pitchFactor, 1.0f);
}

TEST_F(SourceParamsTest, APlaceAtInfinityOrOfNoNumberIsSilentAndKeepsItsPitch) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        void (*place)(SALSource&, SALContext&);
    };
    const Case cases[] = {
        {"right at infinity", [](SALSource& s, SALContext&) { s.position[0] = kInfinity; }},
        {"behind at infinity", [](SALSource& s, SALContext&) { s.position[2] = kInfinity; }},
        {"height of no number", [](SALSource& s, SALContext&) { s.position[1] = kNaN; }},
        {"listener at infinity", [](SALSource&, SALContext& c) { c.listenerPosition[0] = -kInfinity; }},
        {"listener facing no number", [](SALSource&, SALContext& c) { c.listenerAt[0] = kNaN; }},
        {"listener gain of infinity", [](SALSource&, SALContext& c) { c.listenerGain = kInfinity; }},
        {"direct at a listener gain of infinity",
         [](SALSource& s, SALContext& c) {
             s.directOutput = true;
             c.listenerGain = kInfinity;
         }},
        {"a gain of infinity attenuated to nothing",
         [](SALSource& s, SALContext&) {
             // An infinite gain alone would be capped by a finite max gain. Multiplied by an
             // attenuation of 0 it becomes NaN, which passes through both std::min and std::max
             // and is caught only by the final finite check.
             s.gain = kInfinity;
             s.distanceModel = AL_LINEAR_DISTANCE_CLAMPED;
             s.maxDistance = 2.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh objects for each case, so that an infinity or NaN set by one does not carry into
        // the next.
        SALSource placed;
        SALContext listening{&device};
        placed.position[2] = -4.0f;
        placed.velocity[0] = 10.0f;
        c.place(placed, listening);
        const SourceParams p = ALu_UpdateSourceParams(placed, listening, device, placed.gain);
        for (int32_t i = 0; i < device.outputChannels; ++i) EXPECT_EQ(p.gains[i], 0.0f) << "output " << i;
        // Finite is enough: the cases that change only a gain still get a pitch from the normal
        // doppler step.
        EXPECT_TRUE(std::isfinite(p.pitchFactor));
    }
}

}  // namespace source_params_test
