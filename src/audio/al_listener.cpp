// Listener calls on the current context.

#include "audio/al_objects.h"
#include "audio/alc.h"

// Sets the gain, position, velocity and orientation of the current context's listener under the
// context's lock. With no current context the calls return without an error; otherwise an unknown
// parameter leaves AL_INVALID_ENUM, a refused value leaves AL_INVALID_VALUE, and the stored state
// stays as it was. alListenerfv checks its pointer and passes everything but the orientation on to
// the other two calls.
void alListenerf(int32_t parameter, float value) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    if (parameter != AL_GAIN) {
        AL_SetError(context, AL_INVALID_ENUM);
        return;
    }
    // Negating the comparison refuses NaN along with negative values.
    if (!(value >= 0.0f)) {
        AL_SetError(context, AL_INVALID_VALUE);
        return;
    }
    context->listenerGain = value;
}

void alListener3f(int32_t parameter, float x, float y, float z) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    float* vector;
    switch (parameter) {
        case AL_POSITION: vector = context->listenerPosition; break;
        case AL_VELOCITY: vector = context->listenerVelocity; break;
        default: AL_SetError(context, AL_INVALID_ENUM); return;
    }
    vector[0] = x;
    vector[1] = y;
    vector[2] = z;
}

void alListenerfv(int32_t parameter, const float* values) {
    SALContext* context = alcGetCurrentContext();
    if (context == nullptr) return;
    NamedMutexLock hold(context->lock);
    if (values == nullptr) {
        AL_SetError(context, AL_INVALID_VALUE);
        return;
    }
    switch (parameter) {
        case AL_POSITION:
        // The called setter takes the context's lock again on the same thread, so the lock has to
        // allow that.
        case AL_VELOCITY: alListener3f(parameter, values[0], values[1], values[2]); return;
        case AL_GAIN: alListenerf(parameter, values[0]); return;
        case AL_ORIENTATION:
            for (int i = 0; i < 3; ++i) {
                context->listenerAt[i] = values[i];
                context->listenerUp[i] = values[3 + i];
            }
            return;
        default: AL_SetError(context, AL_INVALID_ENUM); return;
    }
}
