// Test signals and what tests measure of them: a sine tone as a WAV image, and a recorder of everything the
// output devices mix.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// A RIFF WAVE image of a 16-bit mono sine tone.
std::vector<uint8_t> ToneWav(float frequency, int32_t rate, int32_t frames, int16_t amplitude);

// Records the first channel of every 16-bit stereo mix while it exists (through the devices' mix tap).
class MixRecorder {
public:
    MixRecorder();
    MixRecorder(const MixRecorder&) = delete;
    MixRecorder& operator=(const MixRecorder&) = delete;
    ~MixRecorder();

    std::vector<int16_t> Left();
    static int32_t ZeroCrossings(const std::vector<int16_t>& samples);
    static int32_t Peak(const std::vector<int16_t>& samples);

private:
    static std::mutex s_lock;
    static std::vector<int16_t> s_left;
};
