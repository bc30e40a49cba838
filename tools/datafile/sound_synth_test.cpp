/*
 * Tests the synthesiser by building WAV images and reading their bytes back. One recipe is varied
 * by shape, length, volume and seed, so a failure points at the part that was changed. Exact
 * samples are not compared with stored ones, only header fields, length, loudness and
 * repeatability.
 */
#include "sound_synth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "testing/written_words.h"

namespace datafile {
namespace sound_synth_test {

SoundRecipe Recipe(const std::string& shape, uint32_t length, float volume = 1.0f) {
    SoundRecipe r;
    r.name = "snd_test";
    r.shape = shape;
    r.length = length;
    r.pitch = 440;
    r.seed = 3;
    r.volume = volume;
    return r;
}

int32_t Peak(const std::vector<uint8_t>& wav) {
    int32_t peak = 0;
    // Samples start after the 44-byte header. The cast to 16 bits restores the sign: bytes FF FF
    // make 65535, which becomes -1.
    for (size_t at = 44; at + 1 < wav.size(); at += 2) {
        peak = std::max(peak, std::abs(static_cast<int16_t>(wav[at] | wav[at + 1] << 8)));
    }
    return peak;
}

TEST(SoundSynth, EveryShapeMakesAnAudibleMonoWavOfItsLength) {
    for (const char* shape : {"tone", "chirp", "drop", "noise", "voice", "beat", "loop", "music"}) {
        const std::vector<uint8_t> wav = Sound_MakeWav(Recipe(shape, 1000));
        ASSERT_GT(wav.size(), 44u) << shape;
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        // The two size fields must agree with the real length, less 8 for the RIFF field and less
        // 44 for the data field.
        EXPECT_EQ(WordAt(wav, 4), wav.size() - 8) << shape;
        EXPECT_EQ(WordAt(wav, 24), static_cast<uint32_t>(kSynthRate));
        EXPECT_EQ(wav[22], 1);   // mono
        EXPECT_EQ(wav[34], 16);  // bits
        EXPECT_EQ(WordAt(wav, 40), wav.size() - 44) << shape;
        // A second, give or take the seam a loop drops and the whole notes music keeps.
        EXPECT_NEAR(static_cast<double>(wav.size() - 44) / 2, kSynthRate, kSynthRate * 0.11) << shape;
        EXPECT_GT(Peak(wav), 3000) << shape;
        EXPECT_EQ(wav, Sound_MakeWav(Recipe(shape, 1000))) << shape;
    }
    // Zero volume must give pure silence, so no maker's offset may leak past the scaling.
    EXPECT_EQ(Peak(Sound_MakeWav(Recipe("tone", 20, 0.0f))), 0);
    EXPECT_THROW(Sound_MakeWav(Recipe("hum", 10)), std::invalid_argument);
}

TEST(SoundSynth, TheSeedPicksTheTune) {
    // Four seconds hold 16 notes, leaving the two seeds room to drift apart.
    SoundRecipe a = Recipe("music", 4000), b = a;
    b.seed = 4;
    EXPECT_NE(Sound_MakeWav(a), Sound_MakeWav(b));
}

}  // namespace sound_synth_test
}  // namespace datafile
