// The per-mix calculation that turns a source's settings, the listener and the device's layout into one gain per
// output channel and a doppler pitch factor.
#pragma once

#include "audio/device.h"

struct SALContext;
struct SALSource;

struct SourceParams {
    float gains[kMaxChannels];
    float pitchFactor;
};

// The distance attenuation of a source at distance d under its distance model.
float ALu_DistanceAttenuation(const SALSource& source, float d);
SourceParams ALu_UpdateSourceParams(const SALSource& source, const SALContext& context, const ALCdevice_struct& device,
                                    float baseGain);
