/*
 * Exercises the panning code through its three entry points: table building on locally made
 * devices, the angle of single pan indices, and the override text on small parallel arrays of
 * speakers and angles. Gains are read as panningTable[pan index][speaker], so the column is the
 * speaker's enumerator and not its output channel number. Each test makes its own devices and
 * arrays, so the tests can run in any order.
 */
#include "audio/pan_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/al.h"
#include "audio/device.h"

namespace pan_table_test {

// No format is set before the build, so this also relies on a newly made device being stereo.
TEST(PanTableTest, StereoGainsAheadRightAndBehind) {
    ALCdevice_struct device;
    ALu_BuildPanTable(&device);
    ASSERT_EQ(device.outputChannels, 2);
    EXPECT_EQ(device.speakerOfOutput[0], kFrontLeft);
    EXPECT_EQ(device.speakerOfOutput[1], kFrontRight);
    struct Case {
        int32_t k;
        float left;
        float right;
    };
    // A quarter turn is 128 indices. Ahead and behind give each speaker sqrt(0.5), so the squared
    // gains add up to 1; hard right and hard left leave one speaker alone.
    for (const Case c : {Case{0, 0.70710677f, 0.70710677f}, Case{128, 0.0f, 1.0f}, Case{256, 0.70710677f, 0.70710677f},
                         Case{384, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.k);
        EXPECT_NEAR(device.panningTable[c.k][kFrontLeft], c.left, 1e-6f);
        EXPECT_NEAR(device.panningTable[c.k][kFrontRight], c.right, 1e-6f);
        // The table has a column for the centre even in stereo, and it has to stay zero.
        EXPECT_EQ(device.panningTable[c.k][kFrontCenter], 0.0f);
    }
}

TEST(PanTableTest, PanAnglesOfTheFourDirections) {
    EXPECT_FLOAT_EQ(ALu_PanAngle(0), 0.0f);
    EXPECT_FLOAT_EQ(ALu_PanAngle(128), 1.5707964f);
    // The upper half of the index range counts as negative angles, so half a turn is -pi and not
    // +pi, and 384 (270 degrees) is -90 degrees.
    EXPECT_FLOAT_EQ(ALu_PanAngle(256), -3.1415927f);
    EXPECT_FLOAT_EQ(ALu_PanAngle(384), -1.5707964f);
    EXPECT_FLOAT_EQ(ALu_PanAngle(64), 0.7853982f);
}

TEST(PanTableTest, OutputOrderOfEachLayout) {
    struct Case {
        int32_t format;
        std::vector<int32_t> order;
    };
    // Quad runs round the listener from back left to back right, while the larger layouts begin
    // with the front pair, centre and low frequency. 6.1 then has the side pair before the back
    // centre, and 7.1 the back pair before the sides.
    const Case cases[] = {
        {AL_FORMAT_MONO16, {kFrontCenter}},
        {AL_FORMAT_QUAD16, {kBackLeft, kFrontLeft, kFrontRight, kBackRight}},
        {AL_FORMAT_51CHN16, {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft, kBackRight}},
        {AL_FORMAT_61CHN8,
         {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kSideLeft, kSideRight, kBackCenter}},
        {AL_FORMAT_71CHN32,
         {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft, kBackRight, kSideLeft, kSideRight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ALCdevice_struct device;
        device.format = c.format;
        ALu_BuildPanTable(&device);
        ASSERT_EQ(device.outputChannels, static_cast<int32_t>(c.order.size()));
        EXPECT_EQ(std::vector<int32_t>(device.speakerOfOutput, device.speakerOfOutput + device.outputChannels),
                  c.order);
        // Straight ahead: the centre speaker alone where there is one, and never the low-frequency channel.
        EXPECT_EQ(device.panningTable[0][kLowFrequency], 0.0f);
        if (c.format != AL_FORMAT_QUAD16) {
            EXPECT_FLOAT_EQ(device.panningTable[0][kFrontCenter], 1.0f);
        }
    }
}

TEST(PanTableTest, LayoutOverrideMovesNamedSpeakersAndSorts) {
    int32_t speakers[] = {kBackLeft, kFrontLeft, kFrontRight, kBackRight};
    float angles[] = {-2.3561945f, -0.7853982f, 0.7853982f, 2.3561945f};
    testing::internal::CaptureStdout();
    // One text covers the parser's cases: fl and bl move, the blank entry and the bare "fr" are
    // passed over silently, and zz and br=200 are reported and change nothing. In degrees the
    // result is fl -100, bl -20, fr 45, br 135, so the first two speakers swap places.
    ALu_ReadSpeakerLayout("layout", "fl=-100, ,bl = -20,zz=5,br=200,fr", speakers, angles, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unknown speaker for layout: \"zz\"\nInvalid angle for speaker \"br\": 200\n");
    EXPECT_EQ(std::vector<int32_t>(speakers, speakers + 4),
              (std::vector<int32_t>{kFrontLeft, kBackLeft, kFrontRight, kBackRight}));
    EXPECT_FLOAT_EQ(angles[0], -100.0f * 3.1415927f / 180.0f);
    EXPECT_FLOAT_EQ(angles[1], -20.0f * 3.1415927f / 180.0f);

    ALu_ReadSpeakerLayout("layout", "", speakers, angles, 4);  // nothing changes
    EXPECT_EQ(speakers[0], kFrontLeft);
}

}  // namespace pan_table_test
