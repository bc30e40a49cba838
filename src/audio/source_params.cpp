// Listener space, distance attenuation, the cone, doppler and panning of one source. Float arithmetic throughout;
// square roots, arc cosine and power in double precision rounded back to float, so results match bit for bit.

#include "audio/source_params.h"

#include <algorithm>
#include <cmath>

#include "audio/al_objects.h"

namespace {

struct Vec3 {
    float x, y, z;
};

Vec3 Of(const float* v) { return {v[0], v[1], v[2]}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Root(float value) { return static_cast<float>(std::sqrt(static_cast<double>(value))); }
float Length(Vec3 v) { return Root(Dot(v, v)); }

// A vector of length 0 stays as it is.
Vec3 Normalise(Vec3 v) {
    const float length = Length(v);
    if (length == 0.0f) return v;
    return {v.x / length, v.y / length, v.z / length};
}

float Inverse(float d, float ref, float rolloff) {
    const float denominator = (d - ref) * rolloff + ref;
    return ref > 0.0f && denominator > 0.0f ? ref / denominator : 1.0f;
}

float Linear(float d, float ref, float max, float rolloff) {
    if (max == ref) return 1.0f;
    return 1.0f - (std::min(d, max) - ref) * rolloff / (max - ref);
}

float Exponent(float d, float ref, float rolloff) {
    if (!(d > 0.0f && ref > 0.0f)) return 1.0f;
    return static_cast<float>(std::pow(static_cast<double>(d / ref), static_cast<double>(-rolloff)));
}

float Cone(const SALSource& source, Vec3 toListener, Vec3 direction) {
    const float cosine = std::clamp(Dot(toListener, direction), -1.0f, 1.0f);
    const float angle = static_cast<float>(std::acos(static_cast<double>(cosine))) * 180.0f / 3.1415927f;
    const float inner = source.coneInnerAngle;
    const float outer = source.coneOuterAngle;
    if (angle >= inner && angle <= outer) {
        if (outer == inner) return 1.0f;  // the ramp has no width: its start
        return 1.0f + (angle - inner) / (outer - inner) * (source.coneOuterGain - 1.0f);
    }
    return angle > outer ? source.coneOuterGain : 1.0f;
}

// A velocity along toListener, kept inside the doppler limit.
float LimitedSpeed(float v, float vmax) {
    if (v >= vmax) return vmax - 1.0f;
    if (v <= -vmax) return 1.0f - vmax;
    return v;
}

// A source placed at infinity or at no number (its position, the listener's, a falloff distance or a gain beyond
// the float range) has no distance or direction: its gains would be NaN or infinite and would carry that into the
// mix that every source shares. Such a source is silent, and one whose doppler has no number plays at its pitch.
SourceParams SilentUnlessFinite(SourceParams result, int32_t outputChannels) {
    float* end = result.gains + outputChannels;
    if (!std::all_of(result.gains, end, [](float gain) { return std::isfinite(gain); })) {
        std::fill(result.gains, end, 0.0f);
    }
    if (!std::isfinite(result.pitchFactor)) result.pitchFactor = 1.0f;
    return result;
}

}  // namespace

float ALu_DistanceAttenuation(const SALSource& source, float d) {
    const float ref = source.referenceDistance;
    const float max = source.maxDistance;
    const float rolloff = source.rolloffFactor;
    const auto clamped = [&] { return std::clamp(d, ref, max); };
    switch (source.distanceModel) {
        case AL_INVERSE_DISTANCE: return Inverse(d, ref, rolloff);
        case AL_INVERSE_DISTANCE_CLAMPED: return max < ref ? 1.0f : Inverse(clamped(), ref, rolloff);
        case AL_LINEAR_DISTANCE: return Linear(d, ref, max, rolloff);
        case AL_LINEAR_DISTANCE_CLAMPED: return max < ref ? 1.0f : Linear(clamped(), ref, max, rolloff);
        case AL_EXPONENT_DISTANCE: return Exponent(d, ref, rolloff);
        case AL_EXPONENT_DISTANCE_CLAMPED: return max < ref ? 1.0f : Exponent(clamped(), ref, rolloff);
        default: return 1.0f;
    }
}

SourceParams ALu_UpdateSourceParams(const SALSource& source, const SALContext& context, const ALCdevice_struct& device,
                                    float baseGain) {
    // 1. Listener space.
    Vec3 position;
    Vec3 sourceVelocity;
    Vec3 direction;
    Vec3 listenerVelocity;
    if (!source.relative) {
        const Vec3 n = Normalise(Of(context.listenerAt));
        const Vec3 u = Normalise(Of(context.listenerUp));
        const Vec3 r = Normalise(Cross(n, u));
        const auto project = [&](Vec3 v) { return Vec3{Dot(v, r), Dot(v, u), -Dot(v, n)}; };
        const Vec3 p = {source.position[0] - context.listenerPosition[0],
                        source.position[1] - context.listenerPosition[1],
                        source.position[2] - context.listenerPosition[2]};
        position = project(p);
        sourceVelocity = project(Of(source.velocity));
        direction = project(Of(source.direction));
        listenerVelocity = project(Of(context.listenerVelocity));
    } else {
        position = Of(source.position);
        sourceVelocity = Of(source.velocity);
        direction = Of(source.direction);
        listenerVelocity = {0.0f, 0.0f, 0.0f};
    }

    // 2 to 5. Distance, cone and gain limits.
    const Vec3 toListener = Normalise({-position.x, -position.y, -position.z});
    const float d = Length(position);
    const float attenuation = ALu_DistanceAttenuation(source, d);
    float gain = Cone(source, toListener, Normalise(direction)) * attenuation * baseGain;
    gain = std::min(gain, source.maxGain);
    gain = std::max(gain, source.minGain);
    gain *= context.listenerGain;

    SourceParams result{};
    if (source.directOutput) {
        for (int32_t i = 0; i < device.outputChannels; ++i) result.gains[i] = gain;
        result.pitchFactor = 1.0f;
        return SilentUnlessFinite(result, device.outputChannels);
    }

    // 7. Doppler.
    const float df = source.dopplerFactor * context.dopplerFactor;
    const float ss = context.speedOfSound * context.dopplerVelocity;
    if (df == 0.0f) {
        result.pitchFactor = 1.0f;
    } else {
        const float vmax = ss / df;
        const float vs = LimitedSpeed(Dot(toListener, sourceVelocity), vmax);
        const float vl = LimitedSpeed(Dot(toListener, listenerVelocity), vmax);
        result.pitchFactor = (ss - vl * df) / (ss - vs * df);
    }

    // 8. Pan index and weights.
    float x = position.x;
    float z = position.z;
    const float r = std::max(d, source.referenceDistance);
    if (r > 0.0f) {
        x /= r;
        z /= r;
    }
    const float s = std::fabs(x) + std::fabs(z);
    // Inside 0.5 to 128.5 for any direction; a direction that is no number gives no index.
    const float index = s == 0.0f ? 0.0f : std::fabs(x) * 128.0f / s + 0.5f;
    int32_t k = std::isfinite(index) ? static_cast<int32_t>(index) : 0;
    if (-z < 0.0f) k = 256 - k;
    if (x < 0.0f) k = 512 - k;
    k %= kPanIndexes;
    const float w = Root(x * x + z * z);
    const float a = 1.0f / Root(static_cast<float>(device.outputChannels));

    // 9. Gains per output channel.
    for (int32_t i = 0; i < device.outputChannels; ++i) {
        const int32_t c = device.speakerOfOutput[i];
        result.gains[i] = c == kLowFrequency ? gain : (device.panningTable[k][c] * w + a * (1.0f - w)) * gain;
    }
    return SilentUnlessFinite(result, device.outputChannels);
}
