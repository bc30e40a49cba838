// The mixer: the playing sources of the current context resampled, weighted per output channel, summed and
// written in the device's sample format; then every playing source moved on by the same frames.
#pragma once

#include <cstdint>

class ALCdevice_struct;

// Fills frames × the device's channels samples of the device format. Nothing without a current context.
void ALu_Mix(ALCdevice_struct* device, void* buffer, int32_t frames);
// Moves every playing source of the current context on by frames (the frames it was mixed for when it started
// inside the chunk); sources that run out stop.
void ALu_AdvanceSources(ALCdevice_struct* device, int32_t frames);

// The weight of channel sourceChannel of a two-channel source in output channel outputChannel.
float ALu_ChannelMapGain(int32_t outputChannels, int32_t sourceChannel, int32_t outputChannel);
// Adds frames of a source area (sourceChannels interleaved floats) into an output area (outputChannels
// interleaved), with gains gliding from current to target over rampLength frames (none when it is 0).
void ALu_ApplyGains(int32_t sourceChannels, const float* source, int32_t outputChannels, float* output,
                    const float* current, const float* target, int32_t rampLength, int32_t frames);
