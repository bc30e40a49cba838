// Source calls: generation and reuse, parameters, play state and buffer queues.

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "audio/al_objects.h"
#include "audio/alc.h"
#include "audio/saturating_conversion.h"

namespace {

// Implements the source calls: each one fetches the current context, takes its lock, looks the
// source up by id and changes or reads the record. Without a current context the calls do nothing.
// Setters and play calls ignore an unknown id, while getters report it; a refused value or
// parameter is recorded through AL_SetError and leaves the source unchanged. Deleted records move
// to a free list and come back with their id and settings. Queued buffers form a linked list whose
// links sit in the buffers, so the queue calls and AL_DetachBuffer must keep links, counts and the
// current buffer in step.
bool InRange(float value, float low, float high) { return value >= low && value <= high; }  // false for NaN

// Drops any part of a frame and caps at the largest uint32_t, because converting a larger
// floating-point value to an unsigned integer is undefined. alSourcef refuses negative offsets
// before it calls this.
uint32_t TruncateToFrames(double value) {
    if (value >= 4294967295.0) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

bool PlayingOrPaused(const SALSource& source) { return source.state == AL_PLAYING || source.state == AL_PAUSED; }

// The float-valued parameters both getters answer; false for any other parameter.
bool ReadFloat(const SALSource& source, int32_t parameter, float* out) {
    switch (parameter) {
        case AL_PITCH: *out = source.pitch; return true;
        // Reports appliedGain, not the gain alSourcef stores: after a gain of 0.5 is set on a new
        // source this still reads 1.0 until the source is mixed.
        case AL_GAIN: *out = source.appliedGain; return true;
        case AL_MIN_GAIN: *out = source.minGain; return true;
        case AL_MAX_GAIN: *out = source.maxGain; return true;
        case AL_CONE_INNER_ANGLE: *out = source.coneInnerAngle; return true;
        case AL_CONE_OUTER_ANGLE: *out = source.coneOuterAngle; return true;
        case AL_CONE_OUTER_GAIN: *out = source.coneOuterGain; return true;
        case AL_REFERENCE_DISTANCE: *out = source.referenceDistance; return true;
        case AL_ROLLOFF_FACTOR: *out = source.rolloffFactor; return true;
        case AL_MAX_DISTANCE: *out = source.maxDistance; return true;
        case AL_SOURCE_DOPPLER_FACTOR: *out = source.dopplerFactor; return true;
        // Position divided by the buffer's rate: frame 24000 at 48000 per second reads 0.5. A
        // source without a buffer, or a rate of 0, reads 0 so that nothing is divided by zero.
        case AL_SEC_OFFSET:
            *out = PlayingOrPaused(source) && source.currentBuffer != nullptr && source.currentBuffer->frequency > 0
                       ? static_cast<float>(source.playPosition) / static_cast<float>(source.currentBuffer->frequency)
                       : 0.0f;
            return true;
        // The stored position may be non-zero in the initial or stopped state, but it is reported
        // only while playing or paused.
        case AL_SAMPLE_OFFSET:
            *out = PlayingOrPaused(source) ? static_cast<float>(source.playPosition) : 0.0f;
            return true;
        case AL_BYTE_OFFSET: *out = 0.0f; return true;
        // Leaves the output untouched; alGetSourcef turns the false into AL_INVALID_ENUM.
        default: return false;
    }
}

// The source a getter reads, or null after reporting why there is none.
SALSource* GetterSource(SALContext* context, int32_t id, const void* out) {
    // Checked before the id, so a call with both a null output and an unknown id reports
    // AL_INVALID_VALUE.
    if (out == nullptr) {
        AL_SetError(context, AL_INVALID_VALUE);
        return nullptr;
    }
    SALSource* source = context->FindSource(id);
    if (source == nullptr) AL_SetError(context, AL_INVALID_NAME);
    return source;
}

// Takes a buffer out of the queue of the source it is on. With A, B, C queued, removing B joins A
// to C; removing A makes B the head. The counts and the source's current buffer are left to the
// caller.
void UnlinkFromQueue(SALSource* source, SALBuffer* buffer) {
    if (buffer->queuePrevious != nullptr) buffer->queuePrevious->queueNext = buffer->queueNext;
    else source->queueHead = buffer->queueNext;
    if (buffer->queueNext != nullptr) buffer->queueNext->queuePrevious = buffer->queuePrevious;
    else source->queueTail = buffer->queuePrevious;
    // Clearing the links, and queuedOn above all, is what lets the buffer be queued again:
    // alSourceQueueBuffers skips a buffer that still names a source.
    buffer->queueNext = nullptr;
    buffer->queuePrevious = nullptr;
    buffer->queuedOn = nullptr;
}

}  // namespace

// Hands out deleted records first, the latest deleted before the others, and makes new ones when
// none are left. A reused source keeps its old id, parameters and play state, so a caller who
// wants defaults has to set them.
void alGenSources(int32_t n, int32_t* ids) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr || ids == nullptr) return;
    NamedMutexLock hold(context->lock);
    for (int32_t i = 0; i < n; ++i) {
        SALSource* source;
        if (!context->freeSources.empty()) {
            source = context->freeSources.back();
            context->freeSources.pop_back();
        } else {
            source = new SALSource;
            source->id = context->nextSourceId++;
            // nextSourceId has already moved on, so the table gets a slot for the new id: the
            // first source has id 1 and the table grows to 2 entries. Slot 0 stays null because
            // ids start at 1.
            context->sourceById.resize(static_cast<size_t>(context->nextSourceId), nullptr);
        }
        context->sources.push_back(source);
        context->sourceById[static_cast<size_t>(source->id)] = source;
        ids[i] = source->id;
    }
}

void alDeleteSources(int32_t n, const int32_t* ids) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr || ids == nullptr) return;
    NamedMutexLock hold(context->lock);
    for (int32_t i = 0; i < n; ++i) {
        SALSource* source = context->FindSource(ids[i]);
        if (source == nullptr) continue;
        // Clearing the slot at once makes a repeated id in the same call find nothing, so a record
        // cannot enter the free list twice. The erase below also relies on it to tell which
        // records are gone.
        context->sourceById[static_cast<size_t>(source->id)] = nullptr;
        context->freeSources.push_back(source);
    }
    // One pass over the list for the whole call: taking the records out one at a time made deleting a large pool
    // quadratic.
    std::erase_if(context->sources,
                  [context](const SALSource* source) { return context->FindSource(source->id) == nullptr; });
}

// Cases that store a plain value only choose a field and test the range, and share the check and
// the store at the end. Cases that need more work store for themselves and return, and reach the
// shared check only when they refuse the value.
void alSourcef(int32_t id, int32_t parameter, float value) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    SALSource* source = context->FindSource(id);
    if (source == nullptr) return;
    float* field = nullptr;
    bool valid = false;
    switch (parameter) {
        case AL_PITCH:
            // False for NaN as well as for negatives, which then reach the shared error below.
            // Zero is accepted and raised to 0.001, so the pitch never becomes 0.
            if (value >= 0.0f) {
                source->pitch = std::fmax(value, 0.001f);
                return;
            }
            break;
        case AL_CONE_INNER_ANGLE: field = &source->coneInnerAngle; valid = InRange(value, 0.0f, 360.0f); break;
        case AL_CONE_OUTER_ANGLE: field = &source->coneOuterAngle; valid = InRange(value, 0.0f, 360.0f); break;
        // No upper limit here, unlike the minimum and maximum gain, which must lie between 0 and
        // 1.
        case AL_GAIN: field = &source->gain; valid = value >= 0.0f; break;
        case AL_REFERENCE_DISTANCE: field = &source->referenceDistance; valid = value >= 0.0f; break;
        case AL_ROLLOFF_FACTOR: field = &source->rolloffFactor; valid = value >= 0.0f; break;
        case AL_MAX_DISTANCE: field = &source->maxDistance; valid = value >= 0.0f; break;
        case AL_MIN_GAIN: field = &source->minGain; valid = InRange(value, 0.0f, 1.0f); break;
        case AL_MAX_GAIN: field = &source->maxGain; valid = InRange(value, 0.0f, 1.0f); break;
        case AL_CONE_OUTER_GAIN: field = &source->coneOuterGain; valid = InRange(value, 0.0f, 1.0f); break;
        case AL_SOURCE_DOPPLER_FACTOR: field = &source->dopplerFactor; valid = InRange(value, 0.0f, 1.0f); break;
        case AL_SEC_OFFSET:
            if (value >= 0.0f) {
                // Seconds become frames through the buffer's rate, 0.5 at 48000 giving 24000.
                // Without a buffer there is no rate, so the offset is accepted and has no effect.
                if (source->currentBuffer != nullptr) {
                    source->playPosition = TruncateToFrames(value * static_cast<float>(source->currentBuffer->frequency));
                }
                return;
            }
            break;
        case AL_SAMPLE_OFFSET:
            if (value >= 0.0f) {
                source->playPosition = TruncateToFrames(value);
                return;
            }
            break;
        case AL_BYTE_OFFSET:
            // A valid byte offset is accepted and dropped, which agrees with both getters
            // answering 0 for it.
            if (value >= 0.0f) return;
            break;
        default: AL_SetError(context, AL_INVALID_ENUM); return;
    }
    // The cases that choose no field leave valid false, so they stop here and the store below
    // always has a field to write to.
    if (!valid) {
        AL_SetError(context, AL_INVALID_VALUE);
        return;
    }
    *field = value;
}

void alSourcei(int32_t id, int32_t parameter, int32_t value) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    SALSource* source = context->FindSource(id);
    if (source == nullptr) return;
    switch (parameter) {
        case AL_SOURCE_RELATIVE:
        case AL_LOOPING:
            // Checked before either flag is touched, so a refused value keeps the old setting.
            if (value != 0 && value != 1) {
                AL_SetError(context, AL_INVALID_VALUE);
                return;
            }
            (parameter == AL_LOOPING ? source->looping : source->relative) = value == 1;
            return;
        case AL_BUFFER: {
            // Playing and paused sources keep their buffer; the caller has to stop the source
            // first, even to detach with 0.
            if (source->state != AL_STOPPED && source->state != AL_INITIAL) {
                AL_SetError(context, AL_INVALID_VALUE);
                return;
            }
            // An id that names no buffer gives null just as 0 does, so it detaches the current
            // buffer and leaves no error.
            SALBuffer* buffer = value == 0 ? nullptr : context->FindBuffer(value);
            source->currentBuffer = buffer;
            if (buffer != nullptr) {
                source->playPosition = static_cast<uint32_t>(buffer->loopStart);
            } else {
                // With the processed count at 0, alSourceUnqueueBuffers refuses any count above 0
                // until it rises again.
                source->buffersProcessed = 0;
                source->playPosition = 0;
            }
            return;
        }
        // Stored without a check, unlike the context-wide model in alDistanceModel.
        case AL_SOURCE_DISTANCE_MODEL: source->distanceModel = value; return;
        // Any non-zero value counts as true here, whereas looping and relative insist on 0 or 1.
        case AL_DIRECT_OUTPUT: source->directOutput = value != 0; return;
        default: AL_SetError(context, AL_INVALID_ENUM); return;
    }
}

void alSource3f(int32_t id, int32_t parameter, float x, float y, float z) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    SALSource* source = context->FindSource(id);
    if (source == nullptr) return;
    float* vector;
    switch (parameter) {
        case AL_POSITION: vector = source->position; break;
        case AL_DIRECTION: vector = source->direction; break;
        case AL_VELOCITY: vector = source->velocity; break;
        // Returns before anything is written, so the vector is set below in every case that gets
        // past the switch.
        default: AL_SetError(context, AL_INVALID_ENUM); return;
    }
    vector[0] = x;
    vector[1] = y;
    vector[2] = z;
}

void alGetSourcef(int32_t id, int32_t parameter, float* out) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    const SALSource* source = GetterSource(context, id, out);
    // A failed read leaves the caller's value as it was, whether the source or the parameter was
    // unknown.
    if (source != nullptr && !ReadFloat(*source, parameter, out)) AL_SetError(context, AL_INVALID_ENUM);
}

// Answers a different set of parameters from alGetSourcef: the state, flags and counts are found
// only here, while pitch and the gains are refused with AL_INVALID_ENUM.
void alGetSourcei(int32_t id, int32_t parameter, int32_t* out) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    const SALSource* source = GetterSource(context, id, out);
    if (source == nullptr) return;
    switch (parameter) {
        case AL_SOURCE_RELATIVE: *out = source->relative ? 1 : 0; return;
        case AL_LOOPING: *out = source->looping ? 1 : 0; return;
        case AL_SOURCE_STATE: *out = source->state; return;
        case AL_BUFFERS_QUEUED: *out = source->buffersQueued; return;
        case AL_BUFFERS_PROCESSED: *out = source->buffersProcessed; return;
        case AL_SOURCE_TYPE: *out = source->sourceType; return;
        case AL_SOURCE_DISTANCE_MODEL: *out = source->distanceModel; return;
        // Reports whether there is a current buffer, not its id.
        case AL_BUFFER: *out = source->currentBuffer != nullptr ? 1 : 0; return;
        // Read from the integer position without passing through a float, so positions from
        // 16777216 up to 2147483647, which a float cannot all represent, stay exact.
        case AL_SAMPLE_OFFSET:
            *out = PlayingOrPaused(*source) ? static_cast<int32_t>(source->playPosition) : 0;
            return;
        case AL_BYTE_OFFSET: *out = 0; return;
        case AL_CONE_INNER_ANGLE:
        case AL_CONE_OUTER_ANGLE:
        case AL_REFERENCE_DISTANCE:
        case AL_ROLLOFF_FACTOR:
        case AL_MAX_DISTANCE:
        case AL_SOURCE_DOPPLER_FACTOR:
        case AL_SEC_OFFSET: {
            float value = 0.0f;
            // The result needs no check because ReadFloat answers every parameter listed above.
            // The conversion saturates: the default maximum distance, the largest float, reads as
            // 2147483647.
            ReadFloat(*source, parameter, &value);
            *out = Audio_SaturateInt32(value);
            return;
        }
        default: AL_SetError(context, AL_INVALID_ENUM); return;
    }
}

void alSourcePlay(int32_t id) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    SALSource* source = context->FindSource(id);
    if (source == nullptr) return;
    // Has to be read before the state is overwritten, because it decides below whether the
    // position is kept.
    const int32_t oldState = source->state;
    source->state = AL_PLAYING;
    // Every play replaces the source's own mask with the context's, so a mask set with
    // alSourceListenerMask lasts only until the next play.
    source->listenerMask = context->listenerMask;
    source->playTime = QBOpenAL_GetAudioTickTime();
    // Set on a resume too; only the position below depends on where the source came from.
    source->restart = true;
    source->framesMixed = 0;
    // Only a paused source resumes where it was. From initial, stopped or already playing it
    // starts again at frame 0, so an offset meant for a fresh play has to be set after this call.
    if (oldState != AL_PAUSED) {
        source->playPosition = 0;
        source->fraction = 0;
    }
}

void alSourcePause(int32_t id) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    // Pauses from any state, not only from playing. A new source given an offset of 24000, then
    // paused and played, therefore starts at 24000 instead of 0.
    if (SALSource* source = context->FindSource(id)) source->state = AL_PAUSED;
}

void alSourceStop(int32_t id) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    SALSource* source = context->FindSource(id);
    if (source == nullptr) return;
    source->state = AL_STOPPED;
    // Stopping marks the whole queue as processed, so a caller can stop a source and then unqueue
    // all its buffers. The position is not reset here, but the getters report 0 for a stopped
    // source.
    source->buffersProcessed = source->buffersQueued;
}

void alSourceQueueBuffers(int32_t id, int32_t n, const int32_t* buffers) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr || buffers == nullptr) return;
    NamedMutexLock hold(context->lock);
    SALSource* source = context->FindSource(id);
    if (source == nullptr) return;
    for (int32_t i = 0; i < n; ++i) {
        // Both 0 and an unknown id give null and are skipped below without an error, so the queued
        // count can rise by less than n.
        SALBuffer* buffer = buffers[i] == 0 ? nullptr : context->FindBuffer(buffers[i]);
        // The queue links live in the buffer, so a buffer already queued (here or elsewhere) is skipped.
        if (buffer == nullptr || buffer->queuedOn != nullptr) continue;
        buffer->queuedOn = source;
        // Appends at the tail: the old tail points forward to the new buffer, or the buffer
        // becomes the head when the queue was empty.
        buffer->queuePrevious = source->queueTail;
        buffer->queueNext = nullptr;
        if (source->queueTail != nullptr) source->queueTail->queueNext = buffer;
        else source->queueHead = buffer;
        source->queueTail = buffer;
        ++source->buffersQueued;
    }
    // A source that already has a current buffer keeps it; otherwise the head is chosen, so
    // playback begins with the buffer queued first.
    if (source->currentBuffer == nullptr) source->currentBuffer = source->queueHead;
}

void alSourceUnqueueBuffers(int32_t id, int32_t n, int32_t* buffers) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    SALSource* source = context->FindSource(id);
    if (source == nullptr) return;
    // The whole request is refused before anything is removed or written: with three processed,
    // asking for four takes none. A null array is accepted only when n is 0.
    if (n < 0 || n > source->buffersProcessed || (n > 0 && buffers == nullptr)) {
        AL_SetError(context, AL_INVALID_VALUE);
        return;
    }
    // The second condition ends the loop if the queue runs out before n, in which case the
    // remaining entries of the array are not written.
    for (int32_t i = 0; i < n && source->queueHead != nullptr; ++i) {
        SALBuffer* buffer = source->queueHead;
        buffers[i] = buffer->id;
        UnlinkFromQueue(source, buffer);
        // Left in place, the pointer would outlast the buffer's place in the queue. A later
        // alSourceQueueBuffers call fills the empty pointer from the new head.
        if (source->currentBuffer == buffer) source->currentBuffer = nullptr;
        --source->buffersQueued;
        // Each removed buffer was both queued and processed, so both counts fall together.
        --source->buffersProcessed;
    }
}

void alSourceListenerMask(int32_t id, uint32_t mask) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    if (SALSource* source = context->FindSource(id)) source->listenerMask = mask;
}

void alDistanceModel(int32_t model) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    // Accepts 0 or a value from AL_INVERSE_DISTANCE to AL_EXPONENT_DISTANCE_CLAMPED; anything else
    // keeps the previous model.
    if (model != 0 && (model < AL_INVERSE_DISTANCE || model > AL_EXPONENT_DISTANCE_CLAMPED)) {
        AL_SetError(context, AL_INVALID_VALUE);
        return;
    }
    context->distanceModel = model;
}

// Takes no lock itself, so the caller must hold the context's lock throughout.
void AL_DetachBuffer(SALContext* context, SALBuffer* buffer) {
    if (buffer->queuedOn != nullptr) {
        SALSource* owner = buffer->queuedOn;
        UnlinkFromQueue(owner, buffer);
        --owner->buffersQueued;
        // Keeps the processed count within the queue. After a stop with three buffers both counts
        // are 3; removing one leaves 2 queued, and a processed count still at 3 would let
        // alSourceUnqueueBuffers accept a request for three.
        if (owner->buffersProcessed > owner->buffersQueued) owner->buffersProcessed = owner->buffersQueued;
    }
    // Deleted sources are searched too, because their records keep the current buffer and can come
    // back through alGenSources. Every source is checked, since alSourcei can make one buffer
    // current on several sources without queueing it.
    for (auto* list : {&context->sources, &context->freeSources}) {
        for (SALSource* source : *list) {
            if (source->currentBuffer != buffer) continue;
            // The buffer has already left its queue, so the head here is another buffer or null.
            // The position counted frames in the old buffer and starts again at 0.
            source->currentBuffer = source->queueHead;
            source->playPosition = 0;
            source->fraction = 0;
        }
    }
}
