// The engine's state, shared by its files: the sound table, the voice table and the source pool.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_engine.h"

constexpr int32_t kDefaultSourceCount = 128;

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
};

AudioEngineState& AudioEngine();
// False while -noaudio is given or the engine is disabled: every engine operation then answers its failure value.
bool Audio_Working();

AudioVoice* Audio_AllocVoice(int32_t soundId, float priority);
bool Audio_StartVoice(const AudioSound& sound, AudioVoice* voice);
void Audio_ReleaseVoice(AudioVoice* voice);
