// The mixer. Positions are a frame index plus a 14-bit fraction; each source is resampled by linear interpolation,
// weighted with gains that glide from the previous mix's to this one's, summed in floats and converted to the
// device's samples.

#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio/al_objects.h"
#include "audio/alc.h"
#include "audio/saturating_conversion.h"
#include "audio/source_params.h"
#include "core/console.h"
#include "core/memory_manager.h"

namespace {

// A position counts 16384ths of a source frame, so a step of 16384 moves one source frame for each
// output frame.
constexpr uint32_t kFractionBits = 14;
constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1;
// Turns a masked fraction, 0 to 16383, into an interpolation weight from 0 to just under 1.
constexpr float kFractionScale = 6.1035156e-05f;  // 1/16384

// The scratch areas, grown when too small and never shrunk; only the device thread under "ALC" touches them.
struct ScratchArea {
    float* samples = nullptr;
    uint32_t capacity = 0;  // floats

    // The contents are whatever the last mix left, so a caller clears or overwrites what it reads.
    // A larger request may move the block, which makes a pointer from an earlier call stale. The
    // line number is handed on to the memory manager.
    float* Reserve(uint32_t floats, int32_t line) {
        if (floats > capacity) {
            samples = static_cast<float*>(
                MemoryManager::Realloc(samples, floats * sizeof(float), "Files\\Sound\\QBOpenAL\\ALu", line));
            capacity = floats;
        }
        return samples;
    }
};
ScratchArea g_accumulation;
ScratchArea g_sourceArea;
std::vector<SALSource*> g_mixed;  // the sources of one mix, reused

// The source frames to move for each output frame, in 16384ths. A 22050 Hz buffer at pitch 1 on a
// 48000 Hz device gives 0.459375 × 16384, cut to 7526. MixSamples and ALu_AdvanceSources both take
// their step from here, so the position moves on by what was heard.
uint32_t Step(const SALSource& source, const SALBuffer& buffer, const ALCdevice_struct& device) {
    const float step = source.dopplerPitchFactor * source.pitch * static_cast<float>(buffer.frequency) /
                       static_cast<float>(device.frequency) * 16384.0f;
    // Written as a negated comparison so that a NaN ends here too, along with zero and negative
    // pitches. A step of 0 holds the source on its frame.
    if (!(step > 0.0f)) return 0;
    // Converting a float beyond the range of uint32_t is undefined, so such a step is held at the
    // largest value.
    return step >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(step);
}

// Sample readers: the buffer's bytes may sit at any alignment (a WAV image in memory).
struct Unsigned8 {
    static constexpr int32_t kBytes = 1;
    // Byte 128 is silence: 0 reads as -1 and 255 as 0.9921875.
    static float Read(const uint8_t* p) { return static_cast<float>(static_cast<int32_t>(*p) - 128) * 0.0078125f; }
};
struct Signed16 {
    static constexpr int32_t kBytes = 2;
    static float Read(const uint8_t* p) {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        // Divides by 32768, so -32768 reads as -1 and 16384 as 0.5.
        return static_cast<float>(v) * 3.0517578e-05f;
    }
};
struct Float32 {
    static constexpr int32_t kBytes = 4;
    static float Read(const uint8_t* p) {
        float v;
        std::memcpy(&v, p, sizeof v);
        // Floats pass unscaled and unchecked: values beyond 1, infinities and NaNs reach the sum
        // and are dealt with in WriteOutput.
        return v;
    }
};

// Where the cursor lands when it reaches the end of buffer: wrapped for a looping source, carried into the next
// queued buffer otherwise; false when there is nothing more to play.
bool CrossEnd(const SALSource& source, const SALBuffer*& buffer, uint64_t& cursor) {
    // A loop, because one large step can pass several short buffers.
    while (cursor >= static_cast<uint64_t>(buffer->frames)) {
        // An empty buffer ends the source here, before the remainder below could divide by zero.
        if (buffer->frames <= 0) return false;
        if (source.looping) {
            // With 4 frames and a loop start of 0, cursor 1001 becomes 997 % 4 = 1. A later loop
            // start can put the cursor past the end again (start 2, cursor 7 gives 5), so the
            // condition is tested once more and the next round gives 3.
            cursor = buffer->loopStart + (cursor - buffer->frames) % buffer->frames;
            continue;
        }
        // The link is followed only when the buffer is queued on this very source. A buffer may be
        // attached singly here while its queue fields belong to another source.
        const SALBuffer* next = buffer->queuedOn == &source ? buffer->queueNext : nullptr;
        if (next == nullptr) return false;
        // The overshoot is kept, so no frame is dropped or repeated at the seam: cursor 5 in a
        // 4-frame buffer goes 1 frame into the next.
        cursor = next->loopStart + (cursor - buffer->frames);
        buffer = next;
    }
    return true;
}

// The second frame of the interpolation. At the last frame a looping source blends toward its loop
// start; any other repeats the last frame, so nothing past the data is read and a queued buffer
// does not blend into its successor.
uint64_t NextFrame(const SALSource& source, const SALBuffer& buffer, uint64_t cursor) {
    if (cursor + 1 < static_cast<uint64_t>(buffer.frames)) return cursor + 1;
    return source.looping ? static_cast<uint64_t>(buffer.loopStart) : cursor;
}

// One mixing function per (channels, sample type): up to frames frames of the source into out, interleaved.
// Returns the frames produced (fewer when the source runs out).
template <int32_t Channels, typename Sample>
int32_t MixSamples(float* out, int32_t frames, const SALBuffer* buffer, const SALSource& source,
                   const ALCdevice_struct& device) {
    // Taken once, from the buffer the mix begins in, and kept when the queue crosses into another.
    const uint32_t step = Step(source, *buffer, device);
    // The cursor and fraction are local copies. Mixing leaves the source where it stands, and
    // ALu_AdvanceSources moves it afterwards.
    uint64_t cursor = source.playPosition;
    uint32_t fraction = source.fraction;
    // The position may already lie past the end, for instance after an offset was set, so it is
    // brought into a buffer before the first read.
    if (!CrossEnd(source, buffer, cursor)) return 0;
    uint64_t next = NextFrame(source, *buffer, cursor);
    constexpr int32_t kFrameBytes = Channels * Sample::kBytes;
    for (int32_t i = 0; i < frames; ++i) {
        const float f = static_cast<float>(fraction) * kFractionScale;
        const uint8_t* a = buffer->data + cursor * kFrameBytes;
        const uint8_t* b = buffer->data + next * kFrameBytes;
        for (int32_t c = 0; c < Channels; ++c) {
            out[i * Channels + c] =
                (1.0f - f) * Sample::Read(a + c * Sample::kBytes) + f * Sample::Read(b + c * Sample::kBytes);
        }
        // The sum needs 64 bits, since a step held at the 32-bit maximum plus a fraction would
        // wrap. At pitch 0.5 the step is 8192: fractions alternate between 0 and 8192, and the
        // cursor moves every second frame.
        const uint64_t moved = static_cast<uint64_t>(fraction) + step;
        cursor += moved >> kFractionBits;
        fraction = static_cast<uint32_t>(moved & kFractionMask);
        // Frame i is already written, so the count is i + 1. The rest of the area still holds old
        // samples, which the caller must not add.
        if (!CrossEnd(source, buffer, cursor)) return i + 1;
        next = NextFrame(source, *buffer, cursor);
    }
    return frames;
}

using MixFunction = int32_t (*)(float*, int32_t, const SALBuffer*, const SALSource&, const ALCdevice_struct&);

constexpr MixFunction ALu_MixMono8 = &MixSamples<1, Unsigned8>;
constexpr MixFunction ALu_MixMono16 = &MixSamples<1, Signed16>;
constexpr MixFunction ALu_MixMonoFloat = &MixSamples<1, Float32>;
constexpr MixFunction ALu_MixStereo8 = &MixSamples<2, Unsigned8>;
constexpr MixFunction ALu_MixStereo16 = &MixSamples<2, Signed16>;
constexpr MixFunction ALu_MixStereoFloat = &MixSamples<2, Float32>;

// Null for a layout with no reader, such as 8-byte samples or more than two channels; MixSource
// reports it and adds nothing.
MixFunction MixFunctionFor(int32_t channels, int32_t bytes) {
    if (channels == 1) {
        if (bytes == 1) return ALu_MixMono8;
        if (bytes == 2) return ALu_MixMono16;
        if (bytes == 4) return ALu_MixMonoFloat;
    } else if (channels == 2) {
        if (bytes == 1) return ALu_MixStereo8;
        if (bytes == 2) return ALu_MixStereo16;
        if (bytes == 4) return ALu_MixStereoFloat;
    }
    return nullptr;
}

void WriteOutput(const ALCdevice_struct& device, const float* accumulated, void* buffer, int32_t samples) {
    const int32_t bytes = ALu_BytesOfFormat(device.format);
    if (bytes == 2) {
        auto* out = static_cast<int16_t*>(buffer);
        // Full scale is 32768, so a sum of 1.0 already lies one past the largest int16_t and
        // relies on the saturation.
        for (int32_t i = 0; i < samples; ++i) out[i] = Audio_SaturateInt16(accumulated[i] * 32768.0f);
    } else if (bytes == 4) {
        // Finite samples go out as they are, for the device to clip; a NaN is silence and an infinity full scale.
        auto* out = static_cast<float*>(buffer);
        for (int32_t i = 0; i < samples; ++i) {
            const float v = accumulated[i];
            out[i] = std::isnan(v) ? 0.0f : std::isinf(v) ? std::copysign(1.0f, v) : v;
        }
    }
}

void MixSource(SALSource* source, const SALContext& context, const ALCdevice_struct& device, float* accumulation,
               float* sourceArea, int32_t frames) {
    const SALBuffer* buffer = source->currentBuffer;
    // 1. A source started since the last mix begins at the frame of the chunk that matches its start time.
    int32_t offset = 0;
    const int64_t lastMix = QBOpenAL_GetLastMixTime();
    // Cleared on each mix, so that a start offset counts for one chunk only; at 0,
    // ALu_AdvanceSources uses the whole chunk.
    source->framesMixed = 0;
    if (source->playPosition == 0 && lastMix > 0) {
        // Times are in microseconds: a start 10000 after the last mix on a 48000 Hz device gives
        // 480 frames. The rate is the device's, because the offset counts output frames.
        const int64_t delay = (source->playTime - lastMix) * device.frequency / 1000000;
        // A start before the last mix, or one a whole chunk or more after it, begins at the
        // chunk's first frame.
        if (delay > 0 && delay < frames) {
            offset = static_cast<int32_t>(delay);
            source->framesMixed = frames - offset;
        }
    }
    const int32_t n = frames - offset;

    // 2, 3. A restarted source takes its new gains at once; any other glides from the previous mix's.
    const bool restarted = source->restart;
    if (restarted) {
        source->appliedGain = source->gain;
        const SourceParams start = ALu_UpdateSourceParams(*source, context, device, source->gain);
        // The gains to glide from become the ones just computed, so nothing of an earlier play
        // fades into this one.
        std::copy(std::begin(start.gains), std::end(start.gains), source->previousGains);
        source->previousPitchFactor = start.pitchFactor;
        source->restart = false;
    }
    const SourceParams now = ALu_UpdateSourceParams(*source, context, device, source->gain);

    // 4. Resample and add.
    const int32_t channels = ALu_ChannelsOfFormat(buffer->format);
    const int32_t bytes = ALu_BytesOfFormat(buffer->format);
    const MixFunction mix = MixFunctionFor(channels, bytes);
    // The source stays in the playing state, and ALu_AdvanceSources still moves it on in silence.
    if (mix == nullptr) {
        debugOutputConsole.Output("no mixing function for %d source channels %d source bytes\n", channels, bytes);
        return;
    }
    // Set before the mixing function runs, because Step reads it from the source;
    // ALu_AdvanceSources later reads the same value.
    source->dopplerPitchFactor = now.pitchFactor;
    const int32_t produced = mix(sourceArea, n, buffer, *source, device);
    // The ramp spans all n frames even when the source ran out earlier, so its slope does not
    // depend on the source's length. Only the produced frames are added, starting offset frames
    // into the interleaved output.
    ALu_ApplyGains(channels, sourceArea, device.outputChannels, accumulation + offset * device.outputChannels,
                   source->previousGains, now.gains, restarted ? 0 : n, std::min(produced, n));
    std::copy(std::begin(now.gains), std::end(now.gains), source->previousGains);
    source->previousPitchFactor = now.pitchFactor;
    source->appliedGain = source->gain;
}

}  // namespace

float ALu_ChannelMapGain(int32_t outputChannels, int32_t sourceChannel, int32_t outputChannel) {
    const int32_t side = sourceChannel;  // 0 left, 1 right
    const int32_t j = outputChannel;
    switch (outputChannels) {
        // Each side gives half, so a single output carries the average of left and right.
        case 1: return 0.5f;
        case 2: return j == side ? 1.0f : 0.0f;
        case 4: return j == side || j == side + 2 ? 1.0f : 0.0f;
        case 6:
            if (j == side || j == side + 4) return 1.0f;
            // Outputs 2 and 3 take half of both sides: left 0.25 and right 0.5 give 0.375 there.
            return j == 2 || j == 3 ? 0.5f : 0.0f;
        case 8:
            if (j == side || j == side + 4 || j == side + 6) return 1.0f;
            return j == 2 || j == 3 ? 0.5f : 0.0f;
        // An output count without a map gets silence from two-channel sources.
        default: return 0.0f;
    }
}

void ALu_ApplyGains(int32_t sourceChannels, const float* source, int32_t outputChannels, float* output,
                    const float* current, const float* target, int32_t rampLength, int32_t frames) {
    for (int32_t i = 0; i < sourceChannels; ++i) {
        for (int32_t j = 0; j < outputChannels; ++j) {
            float w = 0.0f;
            // A mono source is placed by its gains alone. Above two channels the weight stays 0
            // and nothing is added.
            if (sourceChannels == 1) w = 1.0f;
            else if (sourceChannels == 2) w = ALu_ChannelMapGain(outputChannels, i, j);
            const float start = current[j] * w;
            const float end = target[j] * w;
            const float step = rampLength > 0 ? (end - start) / static_cast<float>(rampLength) : 0.0f;
            // A change this small per frame counts as constant, which also covers a ramp length of
            // 0.
            if (std::fabs(step) > 1.1920929e-07f) {
                float g = start;
                // Frames past the ramp are not added on this path. MixSource keeps within it, as
                // it passes n as the ramp and at most n frames.
                const int32_t ramped = std::min(frames, rampLength);
                for (int32_t k = 0; k < ramped; ++k) {
                    output[k * outputChannels + j] += g * source[k * sourceChannels + i];
                    // The target itself is not reached within the ramp: from 1 to 0.5 over 4
                    // frames the gains are 1, 0.875, 0.75 and 0.625, and the next chunk begins at
                    // 0.5.
                    g += step;
                }
            } else if (std::fabs(start) > 0.001f) {
                for (int32_t k = 0; k < frames; ++k) output[k * outputChannels + j] += start * source[k * sourceChannels + i];
            }
        }
    }
}

void ALu_Mix(ALCdevice_struct* device, void* buffer, int32_t frames) {
    SALContext* context = alcGetCurrentContext();
    // The output buffer is left untouched on this path.
    if (context == nullptr || frames <= 0) return;
    // Held until the end, so the sources gathered below cannot be changed by other holders of the
    // lock while they are mixed.
    NamedMutexLock hold(context->lock);

    g_mixed.clear();
    int32_t widest = 1;
    for (SALSource* source : context->sources) {
        if (source->state != AL_PLAYING || source->currentBuffer == nullptr) continue;
        // No listener bit in common: the source is not mixed, yet ALu_AdvanceSources makes no such
        // test and its time goes on.
        if ((source->listenerMask & device->listenerMask) == 0) continue;
        g_mixed.push_back(source);
        // One source area serves every source in turn, so it is sized for the one with the most
        // channels.
        widest = std::max(widest, ALu_ChannelsOfFormat(source->currentBuffer->format));
    }

    const int32_t channels = device->outputChannels;
    const uint32_t samples = static_cast<uint32_t>(frames) * static_cast<uint32_t>(channels);
    float* accumulation = g_accumulation.Reserve(samples, __LINE__);
    float* sourceArea = g_sourceArea.Reserve(static_cast<uint32_t>(frames) * static_cast<uint32_t>(widest), __LINE__);
    // The area keeps the previous mix's sums and sources only add to it. Without a source to mix,
    // these zeros are the output.
    std::fill(accumulation, accumulation + samples, 0.0f);

    for (SALSource* source : g_mixed) MixSource(source, *context, *device, accumulation, sourceArea, frames);

    WriteOutput(*device, accumulation, buffer, static_cast<int32_t>(samples));
    // The next mix measures the start offsets of new sources from this moment.
    QBOpenAL_SetLastMixTime(QBOpenAL_Now());
}

// Runs after ALu_Mix for the same chunk, since it relies on the framesMixed and dopplerPitchFactor
// left there.
void ALu_AdvanceSources(ALCdevice_struct* device, int32_t frames) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    for (SALSource* source : context->sources) {
        const SALBuffer* buffer = source->currentBuffer;
        if (source->state != AL_PLAYING || buffer == nullptr) continue;
        // A source that began 480 frames into a chunk of 1600 moves on by the 1120 frames it was
        // heard for.
        const int64_t n = source->framesMixed > 0 ? source->framesMixed : frames;
        // 64 bits: at a high pitch the step times a chunk passes 32 bits.
        const uint64_t moved = source->fraction + static_cast<uint64_t>(Step(*source, *buffer, *device)) * n;
        uint64_t position = source->playPosition + (moved >> kFractionBits);
        source->fraction = static_cast<uint32_t>(moved & kFractionMask);
        // One chunk can use up several short queued buffers, each counted as processed on the way.
        while (position >= static_cast<uint64_t>(buffer->frames)) {
            if (source->looping && buffer->frames > 0) {
                position = buffer->loopStart + (position - buffer->frames) % buffer->frames;
                break;
            }
            // Only queued buffers count as processed; one attached singly has no successor to look
            // for.
            const bool queued = buffer->queuedOn == source;
            if (queued) ++source->buffersProcessed;
            const SALBuffer* next = queued ? buffer->queueNext : nullptr;
            if (next == nullptr || buffer->frames <= 0) {
                // A queued source that runs out has no current buffer left; a single buffer stays for a replay.
                if (queued) source->currentBuffer = nullptr;
                position = 0;
                source->state = AL_STOPPED;
                break;
            }
            // The overshoot carries over: position 6 in a 4-frame buffer becomes 2 in the next.
            position -= buffer->frames;
            buffer = next;
            source->currentBuffer = const_cast<SALBuffer*>(next);
        }
        source->playPosition = static_cast<uint32_t>(position);
    }
}
