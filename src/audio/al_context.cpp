// The context: start-up and shut-down of the library, the current context, the error value and the library-wide
// times.

#include <atomic>
#include <cstring>

#include "audio/al_objects.h"
#include "audio/alc.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/timing.h"

namespace {

std::atomic<SALContext*> g_current{nullptr};
std::atomic<int32_t> g_lastError{AL_NO_ERROR};
std::atomic<int64_t> g_audioTickTime{0};
std::atomic<int64_t> g_lastMixTime{0};
std::atomic<QBOpenAL_Clock> g_testClock{nullptr};
bool g_initialised = false;
SALContext* g_initContext = nullptr;

}  // namespace

void AL_SetError(SALContext* context, int32_t error) {
    context->error = error;
    g_lastError.store(error);
}

void AL_SetLastError(int32_t error) { g_lastError.store(error); }

int32_t alGetError() { return g_lastError.exchange(AL_NO_ERROR); }

void AL_FreeBuffer(SALBuffer* buffer) {
    if (buffer->ownsData) MemoryManager::Free(const_cast<uint8_t*>(buffer->data));
    MemoryManager::Free(buffer->name);
    delete buffer;
}

SALContext::~SALContext() {
    // The records still listed go with the context, so that closing the library leaves nothing behind.
    for (SALSource* source : sources) delete source;
    for (SALSource* source : freeSources) delete source;
    for (SALBuffer* buffer : buffers) AL_FreeBuffer(buffer);
}

SALSource* SALContext::FindSource(int32_t id) const {
    return id > 0 && static_cast<size_t>(id) < sourceById.size() ? sourceById[static_cast<size_t>(id)] : nullptr;
}

SALBuffer* SALContext::FindBuffer(int32_t id) const {
    for (SALBuffer* buffer : buffers) {
        if (buffer->id == id) return buffer;
    }
    return nullptr;
}

bool QBOpenAL_Init(void* first, void* second) {
    if (g_initialised || ((first == nullptr) != (second == nullptr))) return false;
    // An earlier run's tick and mix times would place the first sound of this one part-way into its first mix.
    g_audioTickTime.store(0);
    g_lastMixTime.store(0);
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    if (device == nullptr) return false;
    SALContext* context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        alcCloseDevice(device);
        return false;
    }
    if (!alcMakeContextCurrent(context)) {
        alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    g_initContext = context;
    g_initialised = true;
    return true;
}

bool QBOpenAL_Shutdown() {
    if (!g_initialised) return false;
    if (!alcMakeContextCurrent(nullptr)) return false;
    ALCdevice_struct* device = alcGetContextsDevice(g_initContext);
    const bool deviceFine = alcGetError(device) == 0;
    // The device's thread mixes under the context's lock: the device closes (and its thread ends) before the
    // context goes.
    const bool closed = alcCloseDevice(device);
    alcDestroyContext(g_initContext);
    g_initContext = nullptr;
    g_initialised = false;  // the context is gone either way: a later start-up begins afresh
    return deviceFine && closed;
}

int32_t alcGetError(ALCdevice_struct* device) { return device == nullptr ? 0 : device->error; }

SALContext* alcCreateContext(ALCdevice_struct* device, const int32_t* /*attributes*/) {
    return new SALContext(device);
}

void alcDestroyContext(SALContext* context) {
    if (g_current.load() == context) g_current.store(nullptr);
    delete context;
}

ALCdevice_struct* alcGetContextsDevice(SALContext* context) { return context == nullptr ? nullptr : context->device; }

bool alcMakeContextCurrent(SALContext* context) {
    g_current.store(context);
    return true;
}

SALContext* alcGetCurrentContext() { return g_current.load(); }

void alListenerMask(uint32_t mask) {
    if (SALContext* context = g_current.load()) context->listenerMask = mask;
}

void alcGetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t size, int32_t* out) {
    if (parameter != ALC_CAPTURE_SAMPLES) {
        debugOutputConsole.Output("QBOpenAl alcGetIntegerv currently does not support parameter %d\n", parameter);
        return;
    }
    if (out != nullptr && size >= 1 && device != nullptr) *out = device->CapturedAvailable();
}

const char* QBOpenAL_GetConfigString(const char* /*key*/, const char* fallback) { return fallback; }
int32_t QBOpenAL_GetConfigInt(const char* /*key*/, int32_t fallback) { return fallback; }

void QBOpenAL_SetAudioTickTime(int64_t micros) { g_audioTickTime.store(micros); }
int64_t QBOpenAL_GetAudioTickTime() { return g_audioTickTime.load(); }
void QBOpenAL_SetLastMixTime(int64_t micros) { g_lastMixTime.store(micros); }
int64_t QBOpenAL_GetLastMixTime() { return g_lastMixTime.load(); }

void QBOpenAL_SetTestClock(QBOpenAL_Clock clock) { g_testClock.store(clock); }
bool QBOpenAL_HasTestClock() { return g_testClock.load() != nullptr; }
int64_t QBOpenAL_Now() {
    const QBOpenAL_Clock clock = g_testClock.load();
    return clock != nullptr ? clock() : Timing_GetTime();
}
