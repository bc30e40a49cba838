// MP3 files made at test time: silent frames written byte by byte, and a tone encoded by Debian's lame.
#pragma once

#include <cstdint>
#include <vector>

// frames MPEG-1 layer III frames of mono silence at 44100 Hz and 128 kbit/s (1152 samples each).
std::vector<uint8_t> SilentMp3(int32_t frames);
// A 16-bit mono sine tone at rate encoded by lame at 128 kbit/s; empty when lame is not installed or fails.
std::vector<uint8_t> ToneMp3(float frequency, int32_t rate, int32_t frames, int16_t amplitude);
