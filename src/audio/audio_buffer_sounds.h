// Sounds that scripts make at run time: buffer sounds over PCM bytes of a script buffer, play queues that play
// buffer sounds one after another and report each finished one, and streams of Ogg files.
#pragma once

#include <cstdint>

struct AudioVoice;

// The sample formats a buffer sound accepts and the channel codes.
constexpr int32_t kBufferU8 = 1;
constexpr int32_t kBufferS16 = 4;
constexpr int32_t kAudioMono = 0;
constexpr int32_t kAudioStereo = 1;
constexpr int32_t kAudio3D = 2;

// The playback event's subtype (asynchronous events).
constexpr int32_t kAudioPlaybackEventSubtype = 74;

int32_t Audio_CreateBufferSound(int32_t buffer, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels);
// 1, or 0 when the id names no buffer sound.
int32_t Audio_FreeBufferSound(int32_t id);

int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels);
// The queue's voice id, or -1.
int32_t Audio_QueueSound(int32_t queue, int32_t buffer, int32_t offset, int32_t length);
int32_t Audio_FreePlayQueue(int32_t queue);
// Takes the buffers the voice's source has finished off it, frees their buffer sounds and reports each one.
void Audio_ProcessQueue(AudioVoice* voice, int32_t queue, bool shutdown);
// The frame's step: every queue's finished buffers.
void Audio_ProcessQueues();
// The first voice, in table order, that is not stopping and plays the sound id (active or not).
AudioVoice* Audio_FindQueueVoice(int32_t soundId);
bool Audio_IsPlayQueueId(int32_t id);

int32_t Audio_CreateStream(const char* name);
// 1, or -1 when the id names no stream.
int32_t Audio_DestroyStream(int32_t id);

// Shut-down: the three tables emptied.
void Audio_FreeRuntimeSounds();
