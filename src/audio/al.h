// The audio library's calls on the current context: sources, buffers, the listener and the error value, with the
// standard's names and enumerant values and a few extensions of our own.
#pragma once

#include <cstdint>

// Errors.
constexpr int32_t AL_NO_ERROR = 0;
constexpr int32_t AL_INVALID_NAME = 0xA001;
constexpr int32_t AL_INVALID_ENUM = 0xA002;
constexpr int32_t AL_INVALID_VALUE = 0xA003;

// Source states.
constexpr int32_t AL_INITIAL = 0x1011;
constexpr int32_t AL_PLAYING = 0x1012;
constexpr int32_t AL_PAUSED = 0x1013;
constexpr int32_t AL_STOPPED = 0x1014;

// Source parameters (the last three are extensions).
constexpr int32_t AL_SOURCE_RELATIVE = 0x202;
constexpr int32_t AL_CONE_INNER_ANGLE = 0x1001;
constexpr int32_t AL_CONE_OUTER_ANGLE = 0x1002;
constexpr int32_t AL_PITCH = 0x1003;
constexpr int32_t AL_POSITION = 0x1004;
constexpr int32_t AL_DIRECTION = 0x1005;
constexpr int32_t AL_VELOCITY = 0x1006;
constexpr int32_t AL_LOOPING = 0x1007;
constexpr int32_t AL_BUFFER = 0x1009;
constexpr int32_t AL_GAIN = 0x100A;
constexpr int32_t AL_MIN_GAIN = 0x100D;
constexpr int32_t AL_MAX_GAIN = 0x100E;
constexpr int32_t AL_ORIENTATION = 0x100F;
constexpr int32_t AL_SOURCE_STATE = 0x1010;
constexpr int32_t AL_BUFFERS_QUEUED = 0x1015;
constexpr int32_t AL_BUFFERS_PROCESSED = 0x1016;
constexpr int32_t AL_REFERENCE_DISTANCE = 0x1020;
constexpr int32_t AL_ROLLOFF_FACTOR = 0x1021;
constexpr int32_t AL_CONE_OUTER_GAIN = 0x1022;
constexpr int32_t AL_MAX_DISTANCE = 0x1023;
constexpr int32_t AL_SEC_OFFSET = 0x1024;
constexpr int32_t AL_SAMPLE_OFFSET = 0x1025;
constexpr int32_t AL_BYTE_OFFSET = 0x1026;
constexpr int32_t AL_SOURCE_TYPE = 0x1027;
constexpr int32_t AL_SOURCE_DOPPLER_FACTOR = 0xC000;
constexpr int32_t AL_SOURCE_DISTANCE_MODEL = 0xD000;
constexpr int32_t AL_DIRECT_OUTPUT = 0xE000;
constexpr int32_t AL_UNDETERMINED = 0x1030;

// Buffer parameters.
constexpr int32_t AL_FREQUENCY = 0x2001;
constexpr int32_t AL_BITS = 0x2002;
constexpr int32_t AL_CHANNELS = 0x2003;
constexpr int32_t AL_SIZE = 0x2004;

// Distance models (0 is none).
constexpr int32_t AL_INVERSE_DISTANCE = 0xD001;
constexpr int32_t AL_INVERSE_DISTANCE_CLAMPED = 0xD002;
constexpr int32_t AL_LINEAR_DISTANCE = 0xD003;
constexpr int32_t AL_LINEAR_DISTANCE_CLAMPED = 0xD004;
constexpr int32_t AL_EXPONENT_DISTANCE = 0xD005;
constexpr int32_t AL_EXPONENT_DISTANCE_CLAMPED = 0xD006;

// Sample formats.
constexpr int32_t AL_FORMAT_MONO8 = 0x1100;
constexpr int32_t AL_FORMAT_MONO16 = 0x1101;
constexpr int32_t AL_FORMAT_STEREO8 = 0x1102;
constexpr int32_t AL_FORMAT_STEREO16 = 0x1103;
constexpr int32_t AL_FORMAT_QUAD8 = 0x1204;
constexpr int32_t AL_FORMAT_QUAD16 = 0x1205;
constexpr int32_t AL_FORMAT_QUAD32 = 0x1206;
constexpr int32_t AL_FORMAT_51CHN8 = 0x120A;
constexpr int32_t AL_FORMAT_51CHN16 = 0x120B;
constexpr int32_t AL_FORMAT_51CHN32 = 0x120C;
constexpr int32_t AL_FORMAT_61CHN8 = 0x120D;
constexpr int32_t AL_FORMAT_61CHN16 = 0x120E;
constexpr int32_t AL_FORMAT_61CHN32 = 0x120F;
constexpr int32_t AL_FORMAT_71CHN8 = 0x1210;
constexpr int32_t AL_FORMAT_71CHN16 = 0x1211;
constexpr int32_t AL_FORMAT_71CHN32 = 0x1212;
constexpr int32_t AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr int32_t AL_FORMAT_STEREO_FLOAT32 = 0x10011;
constexpr int32_t AL_FORMAT_MONO_DOUBLE = 0x10012;
constexpr int32_t AL_FORMAT_STEREO_DOUBLE = 0x10013;

// Channels and bytes per sample of a format; 0 and 0 for a value that is no format.
int32_t ALu_ChannelsOfFormat(int32_t format);
int32_t ALu_BytesOfFormat(int32_t format);

// Sources. Ids are the ones alGenSources wrote.
void alGenSources(int32_t n, int32_t* ids);
void alDeleteSources(int32_t n, const int32_t* ids);
void alSourcef(int32_t id, int32_t parameter, float value);
void alSourcei(int32_t id, int32_t parameter, int32_t value);
void alSource3f(int32_t id, int32_t parameter, float x, float y, float z);
void alGetSourcef(int32_t id, int32_t parameter, float* out);
void alGetSourcei(int32_t id, int32_t parameter, int32_t* out);
void alSourcePlay(int32_t id);
void alSourcePause(int32_t id);
void alSourceStop(int32_t id);
void alSourceQueueBuffers(int32_t id, int32_t n, const int32_t* buffers);
void alSourceUnqueueBuffers(int32_t id, int32_t n, int32_t* buffers);
void alSourceListenerMask(int32_t id, uint32_t mask);
void alDistanceModel(int32_t model);

// Buffers. The library keeps the caller's sample memory without copying it.
void alGenBuffers(int32_t n, int32_t* ids);
void alDeleteBuffers(int32_t n, const int32_t* ids);
void alBufferData(int32_t id, int32_t format, const void* data, int32_t size, int32_t frequency);
void alGetBufferi(int32_t id, int32_t parameter, int32_t* out);
bool alIsBuffer(int32_t id);
void alBufferName(int32_t id, const char* name);
void alBufferOwnData(int32_t id);

// The listener of the current context.
void alListenerf(int32_t parameter, float value);
void alListener3f(int32_t parameter, float x, float y, float z);
void alListenerfv(int32_t parameter, const float* values);

// The last error of any call, then AL_NO_ERROR until the next failure.
int32_t alGetError();

// A buffer over PCM samples (8 or 16 bits, 1 or 2 channels), or over the "data" chunk of a RIFF WAVE image held
// in memory; 0 and no buffer when the data cannot be played. The memory must outlive the buffer.
int32_t QBOpenAL_BufferFromPCM(const void* data, int32_t size, int32_t channels, int32_t bits, float frequency);
int32_t QBOpenAL_BufferFromWAV(const void* data, int32_t size);
