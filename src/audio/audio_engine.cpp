// Start-up, the frame step, the number of channels and shut-down of the engine.

#include <algorithm>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/audio_buffer_sounds.h"
#include "audio/audio_engine_state.h"
#include "audio/audio_groups.h"
#include "audio/audio_recording.h"
#include "audio/ogg_audio.h"
#include "core/console.h"
#include "core/runner_globals.h"

namespace {

constexpr int32_t kOggGroupCount = 4;

void CreateSources(int32_t count) {
    AudioEngineState& engine = AudioEngine();
    engine.sourceCount = count;
    engine.sources.assign(static_cast<size_t>(count), 0);
    alGenSources(count, engine.sources.data());
    if (const int32_t error = alGetError()) debugOutputConsole.Output("Error creating audio sources %d\n", error);
    engine.voiceLimit = count;
    Audio_CheckError("Audio_CreateSources");
}

void DeleteSources() {
    AudioEngineState& engine = AudioEngine();
    for (int32_t source : engine.sources) alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(static_cast<int32_t>(engine.sources.size()), engine.sources.data());
    engine.sources.clear();
}

// The emitters and the play queues keep their places but let go of the voices, which are about to be deleted.
void ForgetVoices() {
    AudioEngineState& engine = AudioEngine();
    for (const std::unique_ptr<AudioEmitter>& emitter : engine.emitters) {
        if (emitter != nullptr) emitter->voices.clear();
    }
    for (const std::unique_ptr<AudioSound>& queue : engine.playQueues) {
        if (queue != nullptr) queue->queueVoice = nullptr;
    }
}

// One step of a fade on the frame time: the gain on the line from start to target, the target once past the end.
template <typename Faded>
void FadeStep(Faded& faded, float& gain, int64_t now) {
    if (faded.fadeEndTime <= 0) return;
    if (now > faded.fadeEndTime) {
        gain = faded.fadeTargetGain;
        faded.fadeEndTime = 0;
        return;
    }
    const double t = static_cast<double>(now - faded.fadeStartTime) /
                     static_cast<double>(faded.fadeEndTime - faded.fadeStartTime);
    gain = static_cast<float>(t * (faded.fadeTargetGain - faded.fadeStartGain) + faded.fadeStartGain);
}

}  // namespace

void Audio_Init() {
    if (runner::NoAudio) {
        Audio_SetEnabled(false);
        return;
    }
    if (!Audio_Enabled()) return;
    CreateSources(AudioEngine().voiceLimit + 1);
    COggAudio::Init(kOggGroupCount, AudioEngine().sourceCount);
    alDistanceModel(AL_INVERSE_DISTANCE);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    const float orientation[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    Audio_CreateListener();
    Audio_CheckError("Audio_Init");
}

void Audio_Tick() {
    if (!Audio_Enabled()) return;
    AudioEngineState& engine = AudioEngine();
    const int64_t now = QBOpenAL_Now();
    if (QBOpenAL_GetLastMixTime() == 0) QBOpenAL_SetLastMixTime(now);
    engine.frameTime = now;
    QBOpenAL_SetAudioTickTime(now);
    AudioGroupTable::Update();
    Audio_ApplyListener();
    Audio_CheckError("Audio_Tick Start");
    COggAudio::Update();
    for (const auto* table : {&engine.sounds, &engine.bufferSounds, &engine.playQueues}) {
        for (const std::unique_ptr<AudioSound>& sound : *table) {
            if (sound != nullptr) FadeStep(*sound, sound->gain, now);
        }
    }
    for (const std::unique_ptr<AudioVoice>& voice : engine.voices) {
        if (!voice->active) continue;
        if (voice->stopCounter > 0) {
            // A silent stop plays on at gain 0 until the second frame after it was asked for.
            if (voice->stopCounter > 3) {
                voice->stopCounter = 0;
            } else if (++voice->stopCounter == 3) {
                Audio_StopVoice(voice.get(), true);
            }
            continue;
        }
        FadeStep(*voice, voice->gain, now);
        if (voice->sourceIndex >= 0) alSourcef(Audio_SourceOf(*voice), AL_GAIN, Audio_EffectiveGain(*voice));
    }
    Audio_UpdateEmitters();
    Audio_DeliverRecordings();
    Audio_ProcessQueues();
    Audio_CheckError("Audio_Tick End");
}

void Audio_SetChannelCount(int32_t wanted) {
    if (!Audio_Enabled()) return;
    // In 64 bits, as the rounding up of the largest counts passes 32; bounded before anything is stopped or made.
    int64_t rounded = std::max<int64_t>(wanted, 2);
    rounded += rounded % 4;
    const auto count = static_cast<int32_t>(std::min<int64_t>(rounded, kMaxSourceCount));
    AudioEngineState& engine = AudioEngine();
    if (count == engine.sourceCount) return;
    debugOutputConsole.Output("Audio setting channel count to %d\n", count);
    Audio_StopAll(true);
    COggAudio::Shutdown();
    DeleteSources();
    ForgetVoices();
    engine.voices.clear();
    CreateSources(count);
    COggAudio::Init(kOggGroupCount, count);
}

void Audio_Quit() {
    if (!Audio_Enabled()) return;
    AudioEngineState& engine = AudioEngine();
    Audio_StopAllRecorders();
    Audio_StopAll(true);
    COggAudio::Shutdown();
    AudioGroupTable::Destroy();
    ForgetVoices();
    DeleteSources();
    engine.sounds.clear();
    engine.voices.clear();
    engine.names.clear();
    Audio_FreeRuntimeSounds();
    // A restart of the game starts the engine again with the pool it had at first; voice ids go on counting.
    engine.sourceCount = kDefaultSourceCount;
    engine.voiceLimit = kDefaultSourceCount - 1;
}

int32_t Audio_SourceCount() { return AudioEngine().sourceCount; }
