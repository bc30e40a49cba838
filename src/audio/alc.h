// The library's one context and its output device: start-up and shut-down, the context calls and the device
// queries.
#pragma once

#include <cstdint>

class ALCdevice_struct;
struct SALContext;

constexpr int32_t ALC_CAPTURE_DEVICE_SPECIFIER = 0x310;
constexpr int32_t ALC_CAPTURE_SAMPLES = 0x312;
constexpr int32_t ALC_DEVICE_SPECIFIER = 0x1005;

// Opens the output device, creates the context and makes it current. False when already started or when exactly
// one of the two pointers is null (they carry nothing else).
bool QBOpenAL_Init(void* first, void* second);
bool QBOpenAL_Shutdown();

// The output device: the real one, or the null device when the real one cannot be set up.
ALCdevice_struct* alcOpenDevice(const char* name);
bool alcCloseDevice(ALCdevice_struct* device);
int32_t alcGetError(ALCdevice_struct* device);

SALContext* alcCreateContext(ALCdevice_struct* device, const int32_t* attributes);
void alcDestroyContext(SALContext* context);
ALCdevice_struct* alcGetContextsDevice(SALContext* context);
bool alcMakeContextCurrent(SALContext* context);
SALContext* alcGetCurrentContext();
// Sources started afterwards are heard by the devices whose listener mask shares a bit with mask.
void alListenerMask(uint32_t mask);

void alcGetIntegerv(ALCdevice_struct* device, int32_t parameter, int32_t size, int32_t* out);
const char* alcGetString(ALCdevice_struct* device, int32_t parameter);

// The library's configuration values. There is no configuration source, so the default is the answer.
const char* QBOpenAL_GetConfigString(const char* key, const char* fallback);
int32_t QBOpenAL_GetConfigInt(const char* key, int32_t fallback);

// The audio tick time (microseconds), written by the audio engine once per frame before that frame's plays, and
// the time of the last mix, written by the mixer.
void QBOpenAL_SetAudioTickTime(int64_t micros);
int64_t QBOpenAL_GetAudioTickTime();
void QBOpenAL_SetLastMixTime(int64_t micros);
int64_t QBOpenAL_GetLastMixTime();

// The library's clock (microseconds): the runner's clock unless a test injects its own. With an injected clock
// the null device runs no thread; the test drives it (ALCdevice_null::MixDue) after moving its clock.
using QBOpenAL_Clock = int64_t (*)();
void QBOpenAL_SetTestClock(QBOpenAL_Clock clock);
bool QBOpenAL_HasTestClock();
int64_t QBOpenAL_Now();

// The back end alcOpenDevice tries first; it returns a device that has not been opened yet. Null restores the
// SDL output device. Tests use it to reach the fallback.
using QBOpenAL_OutputMaker = ALCdevice_struct* (*)();
void QBOpenAL_SetOutputMaker(QBOpenAL_OutputMaker maker);
