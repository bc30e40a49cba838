// The engine's state, shared by its files: the sound table, the voice table and the source pool.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_emitters.h"
#include "audio/audio_engine.h"

constexpr int32_t kDefaultSourceCount = 128;
// The most sources a script's channel count gets, a multiple of the Ogg layer's four groups. Each playing source
// costs the mixer's one thread its parameters and resampling in every chunk of 33 ms, and each streamed channel the
// Ogg layer two 16 KiB halves. At 256, twice the default, all of them playing at once mix in about half a chunk's
// time on a busy machine (a thousand took longer than the chunk lasts) and the halves take 8 MiB; a count of
// millions would take gigabytes and minutes to make.
constexpr int32_t kMaxSourceCount = 256;

struct AudioEngineState {
    bool enabled = false;
    std::vector<std::unique_ptr<AudioSound>> sounds;  // index = sound id; null for an empty slot
    std::vector<std::string> names;                   // same index as sounds
    std::vector<std::unique_ptr<AudioVoice>> voices;  // voice i plays on source i
    std::vector<int32_t> sources;
    int32_t sourceCount = kDefaultSourceCount;
    int32_t voiceLimit = kDefaultSourceCount - 1;
    int32_t voiceCounter = kAudioVoiceIdBase + 1;
    uint32_t defaultListenerMask = 1;
    float defaultMaxDistance = 100000.0f;
    int32_t falloffModel = 0;
    int64_t frameTime = 0;
    std::vector<std::unique_ptr<AudioSound>> bufferSounds;  // id - 100000; null for an empty slot
    std::vector<std::unique_ptr<AudioSound>> playQueues;    // id - 200000
    std::vector<std::unique_ptr<AudioSound>> streams;       // id - 300000
    std::vector<std::unique_ptr<AudioEmitter>> emitters;  // index = emitter index; null for a slot never filled
    std::unique_ptr<AudioListener> listener;
};

AudioEngineState& AudioEngine();
// False while -noaudio is given or the engine is disabled: every engine operation then answers its failure value.
bool Audio_Working();

// Prepares a sound of group from its bound data: a library buffer for WAV data, a probe (and a decode, for a sound
// decoded on load) for Ogg data.
void Audio_PrepareSound(AudioSound& sound, int32_t group);
// The sound's buffer deleted and its data pointers cleared, as its group's file is about to be freed.
void Audio_ReleaseSoundData(AudioSound& sound);
// True while an active voice plays a sound of the group.
bool Audio_GroupInUse(int32_t group);
// A silent stop of every active voice playing a sound of the group.
void Audio_StopGroup(int32_t group);

AudioVoice* Audio_AllocVoice(int32_t soundId, float priority);
bool Audio_StartVoice(AudioSound& sound, AudioVoice* voice);
void Audio_ReleaseVoice(AudioVoice* voice);
// The voice's gain times its sound's (1 when the sound is gone) times its emitter's.
float Audio_EffectiveGain(const AudioVoice& voice);
