// The device record every output and capture device derives from, with the operations a back end overrides.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/al.h"
#include "core/worker_thread.h"

// Channel ids of the speaker-of-output list and of the panning table's gains.
enum SpeakerChannel : int32_t {
    kFrontLeft = 0,
    kFrontRight = 1,
    kFrontCenter = 2,
    kLowFrequency = 3,
    kBackLeft = 4,
    kBackRight = 5,
    kBackCenter = 6,
    kSideLeft = 7,
    kSideRight = 8,
};
constexpr int32_t kMaxChannels = 9;
constexpr int32_t kPanIndexes = 512;

class ALCdevice_struct {
public:
    ALCdevice_struct() = default;
    ALCdevice_struct(const ALCdevice_struct&) = delete;
    ALCdevice_struct& operator=(const ALCdevice_struct&) = delete;
    virtual ~ALCdevice_struct() = default;

    // Output. A failing open leaves AL_INVALID_VALUE in the library's last error.
    virtual void OpenPlayback(const char* /*name*/) {}
    virtual void StopPlayback() {}
    virtual void StartPlayback() {}
    virtual void StartMixer() {}
    virtual void StopMixer() {}

    // Capture; samples are 16-bit mono.
    virtual void StartCapture() {}
    virtual void StopCapture() {}
    virtual void ReadCaptured(void* /*destination*/, int32_t /*samples*/) {}
    virtual int32_t CapturedAvailable() { return 0; }

    // Called by the back end after each mix of frames into buffer: counts them and hands them to the mix tap.
    void Mixed(const void* buffer, int32_t frames);
    int64_t FramesMixed() const { return m_framesMixed.load(); }

    // The mix tap sees every buffer any output device mixes, on the device's thread (tests record the output
    // with it); null removes it.
    using MixTap = void (*)(const ALCdevice_struct& device, const void* buffer, int32_t frames);
    static void SetMixTap(MixTap tap);

    int32_t error = 0;
    int32_t format = AL_FORMAT_STEREO16;
    int32_t frequency = 48000;
    int32_t updateSize = 1600;
    uint32_t listenerMask = 1;
    int32_t outputChannels = 2;
    int32_t speakerOfOutput[kMaxChannels] = {};
    float panningTable[kPanIndexes][kMaxChannels] = {};
    WorkerThread thread;

private:
    std::atomic<int64_t> m_framesMixed{0};
};
