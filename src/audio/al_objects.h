// The library's records: sources, buffers and the context that holds them with the listener. The calls and the
// mixer work on these under the context's lock.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/al.h"
#include "audio/device.h"
#include "core/named_mutex.h"

struct SALSource;

struct SALBuffer {
    // The queue of the one source the buffer is queued on (the links live in the buffer).
    SALSource* queuedOn = nullptr;
    SALBuffer* queueNext = nullptr;
    SALBuffer* queuePrevious = nullptr;
    const uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t format = 0;
    int32_t frequency = 0;
    int32_t frameBytes = 0;
    int32_t loopStart = 0;
    int32_t frames = 0;
    bool ownsData = false;
    int32_t id = 0;
    char* name = nullptr;  // memory-manager copy once alBufferName has set it; "test" until then
};

struct SALSource {
    SALBuffer* queueHead = nullptr;
    SALBuffer* queueTail = nullptr;
    int32_t buffersQueued = 0;
    int32_t buffersProcessed = 0;
    uint32_t listenerMask = 1;
    int32_t id = 0;
    int32_t state = AL_INITIAL;
    bool restart = false;
    bool directOutput = false;
    float previousGains[kMaxChannels] = {};
    float previousPitchFactor = 1.0f;
    int64_t playTime = 0;
    int32_t framesMixed = 0;
    float pitch = 1.0f;
    float appliedGain = 1.0f;
    float gain = 1.0f;
    float coneOuterGain = 0.0f;
    float minGain = 0.0f;
    float maxGain = 1.0f;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    float referenceDistance = 1.0f;
    float maxDistance = 3.4028235e38f;
    float rolloffFactor = 1.0f;
    float position[3] = {};
    float velocity[3] = {};
    float direction[3] = {};
    bool relative = false;
    bool looping = false;
    int32_t distanceModel = AL_INVERSE_DISTANCE_CLAMPED;
    uint32_t playPosition = 0;  // frames into the current buffer
    uint32_t fraction = 0;      // 1/16384 frame
    float dopplerFactor = 1.0f;
    SALBuffer* currentBuffer = nullptr;
    int32_t sourceType = AL_UNDETERMINED;
    // The doppler result of the last parameter calculation; 1 until the first mix so that a source the mixer has
    // not seen yet still advances at its own pitch.
    float dopplerPitchFactor = 1.0f;
};

struct SALContext {
    explicit SALContext(ALCdevice_struct* playingOn) : device(playingOn) {}
    SALContext(const SALContext&) = delete;
    SALContext& operator=(const SALContext&) = delete;
    ~SALContext();

    SALSource* FindSource(int32_t id) const;
    SALBuffer* FindBuffer(int32_t id) const;

    int32_t error = AL_NO_ERROR;
    int32_t distanceModel = 0;
    float listenerPosition[3] = {0.0f, 0.0f, 0.0f};
    float listenerVelocity[3] = {0.0f, 0.0f, 0.0f};
    float listenerUp[3] = {0.0f, 1.0f, 0.0f};
    float listenerAt[3] = {0.0f, 0.0f, -1.0f};
    float listenerGain = 1.0f;
    float dopplerFactor = 1.0f;
    float dopplerVelocity = 1.0f;
    float speedOfSound = 343.3f;
    uint32_t listenerMask = 1;
    NamedMutex lock{"ALC"};
    std::vector<SALSource*> sources;      // in order of generation
    std::vector<SALSource*> freeSources;  // deleted records kept for reuse; the last one deleted is reused first
    std::vector<SALSource*> sourceById;   // index = id: the listed record, null once deleted
    int32_t nextSourceId = 1;
    std::vector<SALBuffer*> buffers;
    int32_t nextBufferId = 1;
    ALCdevice_struct* device;
};

// Stores a failure in the context and in the library's last error.
void AL_SetError(SALContext* context, int32_t error);
// Stores a failure of a call that has no context (a device's set-up) in the library's last error.
void AL_SetLastError(int32_t error);
// Takes a buffer out of the queue it is on and away from every source playing it, so that deleting it leaves no
// source pointing at freed memory.
void AL_DetachBuffer(SALContext* context, SALBuffer* buffer);
// Frees a buffer record (and its data when it owns it).
void AL_FreeBuffer(SALBuffer* buffer);
