// Buffer calls and the helper that makes a buffer over PCM samples.

#include <cstring>

#include "audio/al_objects.h"
#include "audio/alc.h"
#include "core/memory_manager.h"
#include "core/shared_string.h"

namespace {

// Relies on the enumerants being consecutive within each range. The quad and surround formats lie
// between the two ranges and are refused.
bool PlayableFormat(int32_t format) {
    return (format >= AL_FORMAT_MONO8 && format <= AL_FORMAT_STEREO16) ||
           (format >= AL_FORMAT_MONO_FLOAT32 && format <= AL_FORMAT_STEREO_DOUBLE);
}

}  // namespace

// Without a current context ids is left unwritten, so callers should set it beforehand to a value
// they can recognise.
void alGenBuffers(int32_t n, int32_t* ids) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr || ids == nullptr) return;
    NamedMutexLock hold(context->lock);
    for (int32_t i = 0; i < n; ++i) {
        auto* buffer = new SALBuffer;
        buffer->id = context->nextBufferId++;
        context->buffers.push_back(buffer);
        ids[i] = buffer->id;
    }
}

void alDeleteBuffers(int32_t n, const int32_t* ids) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr || ids == nullptr) return;
    NamedMutexLock hold(context->lock);
    for (int32_t i = 0; i < n; ++i) {
        auto& list = context->buffers;
        for (auto it = list.begin(); it != list.end(); ++it) {
            // An id that matches no buffer is passed over without setting an error.
            if ((*it)->id != ids[i]) continue;
            SALBuffer* buffer = *it;
            list.erase(it);
            // Detached before it is freed, so that nothing in the context keeps a pointer to the
            // dead buffer.
            AL_DetachBuffer(context, buffer);
            AL_FreeBuffer(buffer);
            // Needed after the erase, which invalidates the iterator.
            break;
        }
    }
}

void alBufferData(int32_t id, int32_t format, const void* data, int32_t size, int32_t frequency) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    SALBuffer* buffer = context->FindBuffer(id);
    if (buffer == nullptr) {
        AL_SetError(context, AL_INVALID_NAME);
        return;
    }
    if (size <= 0 || data == nullptr || frequency <= 0) {
        AL_SetError(context, AL_INVALID_VALUE);
        return;
    }
    // Must come before the frame size is computed: a value that is no format has 0 channels and 0
    // bytes, and the remainder below would divide by zero.
    if (!PlayableFormat(format)) {
        AL_SetError(context, AL_INVALID_ENUM);
        return;
    }
    const int32_t frameBytes = ALu_ChannelsOfFormat(format) * ALu_BytesOfFormat(format);
    // Only whole frames are accepted. 16-bit stereo has 2 * 2 = 4 bytes a frame, so 12 bytes make
    // 3 frames and 10 bytes are refused.
    if (size % frameBytes != 0) {
        AL_SetError(context, AL_INVALID_VALUE);
        return;
    }
    // Every check is done by now, so a refused call leaves the buffer's earlier contents
    // untouched. Only the pointer is stored; the sample memory has to stay valid while the buffer
    // uses it.
    buffer->data = static_cast<const uint8_t*>(data);
    buffer->size = size;
    buffer->format = format;
    buffer->frequency = frequency;
    buffer->frameBytes = frameBytes;
    // A loop start set for earlier samples does not carry over to the new ones.
    buffer->loopStart = 0;
    buffer->frames = size / frameBytes;
}

void alGetBufferi(int32_t id, int32_t parameter, int32_t* out) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    if (out == nullptr) {
        AL_SetError(context, AL_INVALID_VALUE);
        return;
    }
    const SALBuffer* buffer = context->FindBuffer(id);
    if (buffer == nullptr) {
        AL_SetError(context, AL_INVALID_NAME);
        return;
    }
    switch (parameter) {
        case AL_FREQUENCY: *out = buffer->frequency; return;
        case AL_BITS: *out = ALu_BytesOfFormat(buffer->format) * 8; return;
        case AL_CHANNELS: *out = ALu_ChannelsOfFormat(buffer->format); return;
        case AL_SIZE: *out = buffer->size; return;
        // On this and the other failures *out keeps its old value.
        default: AL_SetError(context, AL_INVALID_ENUM); return;
    }
}

bool alIsBuffer(int32_t id) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr || id == 0) return false;
    NamedMutexLock hold(context->lock);
    return context->FindBuffer(id) != nullptr;
}

// Unlike alBufferData, an unknown id is ignored here without setting an error. The old name is
// freed before its replacement is stored.
void alBufferName(int32_t id, const char* name) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr || name == nullptr) return;
    NamedMutexLock hold(context->lock);
    SALBuffer* buffer = context->FindBuffer(id);
    if (buffer == nullptr) return;
    MemoryManager::Free(buffer->name);
    buffer->name = String_Dup(name);
}

void alBufferOwnData(int32_t id) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    if (SALBuffer* buffer = context->FindBuffer(id)) buffer->ownsData = true;
}

int32_t QBOpenAL_BufferFromPCM(const void* data, int32_t size, int32_t channels, int32_t bits, float frequency) {
    int32_t format;
    if (channels == 1 && bits == 8) format = AL_FORMAT_MONO8;
    else if (channels == 1 && bits == 16) format = AL_FORMAT_MONO16;
    else if (channels == 2 && bits == 8) format = AL_FORMAT_STEREO8;
    else if (channels == 2 && bits == 16) format = AL_FORMAT_STEREO16;
    else return 0;
    // Stays 0 when there is no current context, which the check below turns into a failure.
    int32_t id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) return 0;
    // Converting a float outside the int32_t range is undefined, so the range is checked first. A
    // rate that does not fit is passed as 0, which alBufferData refuses; 22050.5 is cut to 22050.
    const bool rateFits = frequency >= 1.0f && frequency < 2147483648.0f;  // false for NaN
    alBufferData(id, format, data, size, rateFits ? static_cast<int32_t>(frequency) : 0);
    if (alGetError() != AL_NO_ERROR) {
        // The caller gets 0 and no id to delete, so the new buffer has to be removed here.
        alDeleteBuffers(1, &id);
        return 0;
    }
    return id;
}
