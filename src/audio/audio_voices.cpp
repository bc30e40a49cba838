// Voices: taking and stealing them, the plays, stopping, pausing, gain with fades, pitch and length.

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/audio_buffer_sounds.h"
#include "audio/audio_engine_state.h"
#include "audio/audio_groups.h"
#include "audio/ogg_audio.h"
#include "core/console.h"
#include "core/runner_globals.h"
#include "files/load_save.h"

namespace {

// Far below an ordinary priority, so that a voice on its way out is the first to be stolen when
// Audio_AllocVoice runs short.
constexpr float kStoppingPriority = -1000000000.0f;

// The index comes from the voice's place in the voice list. An index outside the source table
// gives 0 instead of reading past its end.
int32_t SourceOf(const AudioVoice& voice) {
    const std::vector<int32_t>& sources = AudioEngine().sources;
    if (voice.sourceIndex < 0 || static_cast<size_t>(voice.sourceIndex) >= sources.size()) return 0;
    return sources[static_cast<size_t>(voice.sourceIndex)];
}

int32_t SourceState(const AudioVoice& voice) {
    // Preset because a failing query leaves the variable untouched; the voice then counts as not
    // playing.
    int32_t state = AL_INITIAL;
    alGetSourcei(SourceOf(voice), AL_SOURCE_STATE, &state);
    return state;
}

// The format needs exactly one %d, and it receives the error code, not a sound or voice id.
// Reading the code also clears it.
void ReportError(const char* format) {
    if (const int32_t error = alGetError()) debugOutputConsole.Output(format, error);
}

void ReportErrorText(const char* text) {
    if (alGetError() != AL_NO_ERROR) debugOutputConsole.Output("%s", text);
}

bool PlaysThroughOgg(const AudioSound& sound) { return sound.streamed || sound.ogg; }

// A voice that is being stopped is left out: its source has been muted, and writing a gain would
// make it audible again.
void ApplyVoiceGain(const AudioVoice& voice) {
    if (voice.active && voice.stopCounter == 0 && voice.sourceIndex >= 0) {
        alSourcef(SourceOf(voice), AL_GAIN, Audio_EffectiveGain(voice));
    }
}

void ApplySoundGain(int32_t soundId) {
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) {
        if (voice->soundId == soundId) ApplyVoiceGain(*voice);
    }
}

// Starts a fade (time T in milliseconds) or sets the gain at once (T = 0). Answers whether the gain changed now.
template <typename Faded>
bool SetGain(Faded& faded, float& gain, float target, int32_t milliseconds) {
    if (milliseconds == 0) {
        // An equal gain is "no change" only when no fade is running. During a fade it still has to
        // go on, since clearing the end time is what cancels the fade.
        if (target == gain && faded.fadeEndTime == 0) return false;
        gain = target;
        faded.fadeEndTime = 0;
        return true;
    }
    faded.fadeTargetGain = target;
    // Starts from the gain of this moment, so a fade begun in the middle of another one continues
    // without a jump. Nothing but the plan is stored here, and the answer is therefore false.
    faded.fadeStartGain = gain;
    faded.fadeStartTime = QBOpenAL_Now();
    // 64 bits: a long fade's milliseconds times 1000 pass 32 bits.
    faded.fadeEndTime = faded.fadeStartTime + static_cast<int64_t>(milliseconds) * 1000;
    return false;
}

}  // namespace

// Multiplies the three gains: a voice at 0.5, its sound at 0.8 and an emitter at 0.5 give 0.2. A
// missing sound or emitter counts as 1.
float Audio_EffectiveGain(const AudioVoice& voice) {
    const AudioSound* sound = runner::NoAudio ? nullptr : Audio_GetSound(voice.soundId);
    const float emitterGain = voice.emitter != nullptr ? voice.emitter->gain : 1.0f;
    return voice.gain * (sound != nullptr ? sound->gain : 1.0f) * emitterGain;
}

void Audio_ReleaseVoice(AudioVoice* voice) {
    // From here on Audio_FindVoice no longer matches the old voice id, although the id itself
    // stays in the voice.
    voice->active = false;
    voice->stopCounter = 0;
    voice->stopRequested = false;
    Audio_EmitterLeave(*voice);
    // Only a queue's source holds buffers of buffer sounds queued on it: a buffer sound played on its own keeps its
    // buffer bound, and finishing it would free a sound the script still holds.
    if (Audio_IsPlayQueueId(voice->soundId)) Audio_ProcessQueue(voice, voice->soundId, true);
    // OpenAL refuses to change the buffer of a source that is playing or paused, so the source has
    // to be stopped before the release. Detaching also matters because a buffer still attached to
    // a source cannot be deleted.
    alSourcei(SourceOf(*voice), AL_BUFFER, 0);
}

// Voices being stopped are hidden on purpose: an id the script has stopped can no longer be
// paused, faded or moved.
AudioVoice* Audio_FindVoice(int32_t voiceId) {
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) {
        if (voice->active && voice->stopCounter == 0 && voice->voiceId == voiceId) return voice.get();
    }
    return nullptr;
}

// Tries in turn the queue's own voice, a voice that is free or has run out, a new voice below the
// limit, and last a steal by priority. Null means that the limit is reached and no voice can give
// way. The voice still carries the values of its last play, which TakeVoiceForPlay overwrites.
AudioVoice* Audio_AllocVoice(int32_t soundId, float priority) {
    if (runner::NoAudio) return nullptr;
    AudioEngineState& engine = AudioEngine();
    const AudioSound* sound = Audio_GetSound(soundId);
    const bool ogg = sound != nullptr && PlaysThroughOgg(*sound);
    if (sound != nullptr && sound->isQueue) {
        // A queue's buffers are queued on one particular source, so it has to keep the voice that
        // owns that source.
        if (AudioVoice* voice = Audio_FindQueueVoice(soundId)) return voice;
    }
    for (const std::unique_ptr<AudioVoice>& voice : engine.voices) {
        if (Audio_IsPlayQueueId(voice->soundId)) {
            int32_t queued = 0;
            alGetSourcei(SourceOf(*voice), AL_BUFFERS_QUEUED, &queued);
            // Buffers still queued belong to the queue, so its voice may not be given away, even
            // while it is inactive.
            if (queued > 0) continue;
        }
        if (!voice->active) return voice.get();
        if (!voice->oggVoice) {
            // A sound that plays to its end does not clear the active flag by itself; asking the
            // source is how such a voice is noticed here. A paused source is neither stopped nor
            // initial and is kept.
            const int32_t state = SourceState(*voice);
            if (state == AL_STOPPED || state == AL_INITIAL) {
                Audio_ReleaseVoice(voice.get());
                return voice.get();
            }
        } else if (voice->stopRequested && ogg && voice->stopCounter == 0) {
            // The Ogg layer has been told to stop this voice but has not released it yet. Another
            // Ogg sound may take over the same channel; a buffer sound may not.
            Audio_EmitterLeave(*voice);
            return voice.get();
        }
    }
    if (static_cast<int32_t>(engine.voices.size()) < engine.voiceLimit) {
        auto voice = std::make_unique<AudioVoice>();
        // The new voice's place in the list is also its source: the third voice gets index 2 and
        // with it the third entry of sources. The index has to be taken before the voice is
        // pushed.
        voice->sourceIndex = static_cast<int32_t>(engine.voices.size());
        voice->listenerMask = engine.defaultListenerMask;
        engine.voices.push_back(std::move(voice));
        return engine.voices.back().get();
    }
    // Steal the first voice of the lowest priority below the play's; an Ogg voice only for an Ogg sound.
    AudioVoice* best = nullptr;
    float bar = priority;
    for (const std::unique_ptr<AudioVoice>& voice : engine.voices) {
        // The comparison is strict, so a play never pushes out a voice of its own priority. For a
        // play at 10 and voices at 8, 3 and 3, the bar drops to 8 and then to 3, and the second
        // voice is taken.
        if (voice->priority < bar && (!voice->oggVoice || ogg)) {
            best = voice.get();
            bar = voice->priority;
        }
    }
    // Immediate, since a gentle stop would keep the source busy while the new play wants to set it
    // up.
    if (best != nullptr) Audio_StopVoice(best, true);
    return best;
}

// Starts the sound on a voice the caller has already filled and whose source it has set up. A
// voice that could not be started leaves its emitter, which undoes the join made in
// Audio_PlaySound.
bool Audio_StartVoice(AudioSound& sound, AudioVoice* voice) {
    if (runner::NoAudio) return false;
    bool started = false;
    if (sound.isQueue) {
        // The buffers are already queued on the source, so there is nothing to bind.
        alSourcePlay(SourceOf(*voice));
        started = true;
    } else if (PlaysThroughOgg(sound)) {
        if (sound.streamed && sound.streamPath.empty()) {
            char path[1024];
            LoadSave_ResolveReadPath(path, sizeof path, sound.fileName.c_str());
            // The path is kept only when the file exists. A file that is missing now is therefore
            // looked for again at the next play, while one that was found is not resolved twice.
            if (LoadSave_FileExists(sound.fileName.c_str())) sound.streamPath = path;
        }
        started = COggAudio::PlaySound(voice->sourceIndex, &sound, voice->loop, sound.startOffset,
                                       voice->listenerMask) != -1;
    } else if (sound.alBuffer > 0) {
        // A buffer name of 0 or -1 never gets here, so a sound without a buffer ends as not
        // started.
        const int32_t source = SourceOf(*voice);
        alSourcei(source, AL_BUFFER, sound.alBuffer);
        alBufferName(sound.alBuffer, sound.fileName.c_str());
        ReportErrorText("Error setting sample buffer\n");
        alSourcei(source, AL_LOOPING, voice->loop ? 1 : 0);
        // The call names no source, so it is made directly before the play it is meant for.
        alListenerMask(voice->listenerMask);
        alSourcePlay(source);
        // The start offset goes in after the play, which rewinds a source that was not paused.
        if (sound.startOffset > 0.0f) {
            alSourcef(source, AL_SEC_OFFSET, sound.startOffset);
            Audio_CheckError("set track position offset failed");
        }
        started = true;
    }
    if (started) {
        voice->stopRequested = false;
        // Audio_AllocVoice later reads this flag to decide how the voice may be reused: by its
        // source state or by the Ogg layer's stop.
        voice->oggVoice = PlaysThroughOgg(sound);
        voice->active = true;
    } else {
        Audio_EmitterLeave(*voice);
    }
    return started;
}

namespace {

// The steps the plays share up to filling the voice; null (with *result set) when the play fails.
// A sound of a group that is not loaded answers notLoaded.
AudioVoice* TakeVoiceForPlay(int32_t soundId, double priority, int32_t loop, int32_t notLoaded, int32_t* result) {
    *result = -1;
    if (!Audio_Working()) return nullptr;
    // An unknown sound answers 0, while -1 is the answer for a play that was refused or failed.
    const auto noSound = [&]() -> AudioVoice* {
        debugOutputConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        *result = 0;
        return nullptr;
    };
    const AudioSound* sound = Audio_GetSound(soundId);
    if (sound == nullptr) return noSound();
    // This and the other refusals come before Audio_AllocVoice, because taking a voice may cut off
    // another sound, which a play that cannot work must not do.
    if (!AudioGroupTable::IsLoaded(sound->group)) {
        debugOutputConsole.Output("%s: Audio Group %d is not loaded\n", AudioEngine().names[static_cast<size_t>(soundId)].c_str(),
                                  sound->group);
        *result = notLoaded;
        return nullptr;
    }
    // An Ogg sound whose entry holds no data (its file gave none) has nothing the decoder could open: it is
    // answered as a sound that does not exist.
    if (sound->ogg && !sound->streamed && sound->oggData == nullptr) return noSound();
    AudioVoice* voice = Audio_AllocVoice(soundId, static_cast<float>(priority));
    if (voice == nullptr) return nullptr;
    AudioEngineState& engine = AudioEngine();
    // Each play gets a new number, so an id kept from an earlier play on the same voice no longer
    // matches it.
    voice->voiceId = engine.voiceCounter++;
    voice->soundId = soundId;
    voice->loop = loop > 0;
    voice->priority = static_cast<float>(priority);
    // The voice may come from an earlier play: a gentle stop leaves its gain at 0, and an old fade
    // could still be pending.
    voice->gain = 1.0f;
    voice->fadeEndTime = 0;
    voice->listenerMask = engine.defaultListenerMask;
    return voice;
}

// A start that fails answers -1: the voice id of a voice that plays nothing would mislead the caller.
int32_t Start(AudioSound& sound, AudioVoice* voice) {
    return Audio_StartVoice(sound, voice) ? voice->voiceId : -1;
}

}  // namespace

// Plays without a place in the world. Unlike the two plays below, it answers -1 and not 0 when the
// sound's group is not loaded.
int32_t Audio_PlaySimpleSound(int32_t soundId, double priority, int32_t loop) {
    int32_t result;
    ReportError("Error before playing sample %d\n");
    AudioVoice* voice = TakeVoiceForPlay(soundId, priority, loop, -1, &result);
    if (voice == nullptr) return result;
    AudioSound& sound = *Audio_GetSound(soundId);
    // Playing a source that is already playing would start it over, so a running queue is refused.
    if (sound.isQueue && SourceState(*voice) == AL_PLAYING) return -1;
    const int32_t source = SourceOf(*voice);
    // Relative together with position 0 puts the sound at the listener wherever that is, so
    // distance does not weaken it. Position and velocity are written too because an earlier play
    // may have left others on the source.
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSourcef(source, AL_MAX_DISTANCE, AudioEngine().defaultMaxDistance);
    alSourcef(source, AL_GAIN, sound.gain);
    alSourcef(source, AL_PITCH, sound.pitch);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    const int32_t id = Start(sound, voice);
    ReportError("Error playing simple sound %d\n");
    return id;
}

// Plays at a fixed point with the caller's own falloff and without an emitter, so later gain
// changes see an emitter factor of 1.
int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double referenceDistance,
                          double maxDistance, double factor, int32_t loop, double priority) {
    int32_t result;
    AudioVoice* voice = TakeVoiceForPlay(soundId, priority, loop, 0, &result);
    if (voice == nullptr) return result;
    ReportErrorText("Error prior to playing sample\n");
    AudioSound& sound = *Audio_GetSound(soundId);
    const int32_t source = SourceOf(*voice);
    // Undoes the relative mode that a simple play may have left on this source; the coordinates
    // below are in world space.
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_GAIN, sound.gain);
    alSourcef(source, AL_PITCH, sound.pitch);
    ReportErrorText("Error setting sample buffer\n");
    alSourcef(source, AL_MAX_DISTANCE, static_cast<float>(maxDistance));
    alSourcei(source, AL_SOURCE_DISTANCE_MODEL, Audio_FalloffModelCode());
    ReportErrorText("Error playing sample\n");
    alSourcef(source, AL_REFERENCE_DISTANCE, static_cast<float>(referenceDistance));
    alSourcef(source, AL_ROLLOFF_FACTOR, static_cast<float>(factor));
    alSource3f(source, AL_POSITION, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    ReportErrorText("Error updating sample position\n");
    return Start(sound, voice);
}

// Plays at an emitter. The emitter is checked before a voice is taken, so a bad index does not
// cost another sound its voice.
int32_t Audio_PlaySound(int32_t emitterIndex, int32_t soundId, int32_t loop, double priority) {
    if (!Audio_Working()) return -1;
    if (const int32_t error = alGetError()) debugOutputConsole.Output("Error prior to playing sample 2 %d\n", error);
    AudioEngineState& engine = AudioEngine();
    if (emitterIndex < 0 || static_cast<size_t>(emitterIndex) >= engine.emitters.size()) return -1;
    AudioEmitter* emitter = engine.emitters[static_cast<size_t>(emitterIndex)].get();
    if (emitter == nullptr || !emitter->active) {
        debugOutputConsole.Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitterIndex);
        return -1;
    }
    int32_t result;
    AudioVoice* voice = TakeVoiceForPlay(soundId, priority, loop, 0, &result);
    if (voice == nullptr) return result;
    // Joined before the start, and Audio_StartVoice takes the voice out again if the start fails.
    Audio_EmitterJoin(*emitter, *voice);
    ReportError("Error prior to playing sample %d\n");
    AudioSound& sound = *Audio_GetSound(soundId);
    const int32_t source = SourceOf(*voice);
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_MAX_DISTANCE, emitter->falloffMax);
    alSourcei(source, AL_SOURCE_DISTANCE_MODEL, Audio_FalloffModelCode());
    // The same product as Audio_EffectiveGain gives, since the voice's own gain has just been set
    // to 1.
    alSourcef(source, AL_GAIN, sound.gain * emitter->gain);
    alSourcef(source, AL_PITCH, sound.pitch * emitter->pitch);
    alSourcef(source, AL_REFERENCE_DISTANCE, emitter->falloffReference);
    alSourcef(source, AL_ROLLOFF_FACTOR, emitter->falloffFactor);
    alSource3f(source, AL_POSITION, emitter->x, emitter->y, emitter->z);
    alSource3f(source, AL_VELOCITY, emitter->vx, emitter->vy, emitter->vz);
    const int32_t id = Start(sound, voice);
    ReportError("Error playing sample %d\n");
    return id;
}

// A gentle stop mutes the voice and marks it as stopping but leaves it on its source; an immediate
// one stops the source or channel now. A second gentle stop does nothing, while an immediate one
// still goes through.
void Audio_StopVoice(AudioVoice* voice, bool immediate) {
    if (runner::NoAudio || voice == nullptr) return;
    // A queue's voice goes on even when inactive, because buffers may still be queued on its
    // source.
    if (!voice->active && !Audio_IsPlayQueueId(voice->soundId)) return;
    if (!immediate) {
        if (voice->stopCounter != 0) return;
        voice->stopCounter = 1;
        voice->gain = 0.0f;
        voice->priority = kStoppingPriority;
        alSourcef(SourceOf(*voice), AL_GAIN, 0.0f);
        return;
    }
    voice->stopRequested = true;
    const AudioSound* sound = Audio_GetSound(voice->soundId);
    if (sound != nullptr && PlaysThroughOgg(*sound)) {
        COggAudio::StopSound(voice->sourceIndex);  // its update releases the voice once the channel has stopped
        return;
    }
    // Has to come before the release, which detaches the buffer and needs a source that is no
    // longer playing.
    alSourceStop(SourceOf(*voice));
    if (const int32_t error = alGetError()) {
        debugOutputConsole.Output("Error stopping sound %d error code %d\n", voice->soundId, error);
    }
    Audio_ReleaseVoice(voice);
}

// A voice id stops that one play; a sound id stops every voice that plays the sound. Both use the
// gentle stop.
void Audio_StopSound(int32_t id) {
    if (!Audio_Working()) return;
    if (id >= kAudioVoiceIdBase) {
        Audio_StopVoice(Audio_FindVoice(id), false);
        return;
    }
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) {
        if (voice->soundId == id && !voice->stopRequested) Audio_StopVoice(voice.get(), false);
    }
}

void Audio_StopAll(bool immediate) {
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) Audio_StopVoice(voice.get(), immediate);
}

void Audio_PauseVoice(AudioVoice* voice) {
    const AudioSound* sound = voice != nullptr && voice->active ? Audio_GetSound(voice->soundId) : nullptr;
    if (runner::NoAudio || sound == nullptr) return;
    if (PlaysThroughOgg(*sound)) {
        COggAudio::PauseSound(voice->sourceIndex);
        return;
    }
    // Only a playing source is paused, so a source that has run out is not touched.
    if (SourceState(*voice) != AL_PLAYING) return;
    alSourcePause(SourceOf(*voice));
    if (const int32_t error = alGetError()) {
        debugOutputConsole.Output("Error pausing sound %d error code %d\n", voice->soundId, error);
    }
}

void Audio_ResumeVoice(AudioVoice* voice) {
    const AudioSound* sound = voice != nullptr && voice->active ? Audio_GetSound(voice->soundId) : nullptr;
    if (runner::NoAudio || sound == nullptr) return;
    if (PlaysThroughOgg(*sound)) {
        COggAudio::ResumeSound(voice->sourceIndex);
        return;
    }
    // Playing a source that is not paused would start it from the beginning, so sounds that are
    // running or finished are left alone.
    if (SourceState(*voice) != AL_PAUSED) return;
    alListenerMask(voice->listenerMask);
    alSourcePlay(SourceOf(*voice));
    if (const int32_t error = alGetError()) {
        debugOutputConsole.Output("Error resuming sound %d error code %d\n", voice->soundId, error);
    }
}

void Audio_PauseAll() {
    if (!Audio_Working()) return;
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) Audio_PauseVoice(voice.get());
}

void Audio_ResumeAll() {
    if (!Audio_Working()) return;
    // Makes no difference between voices paused by Audio_PauseAll and voices paused one by one:
    // both are resumed.
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) Audio_ResumeVoice(voice.get());
}

// Paused counts as playing, as the voice still holds its place. An Ogg voice counts for as long as
// it is active; its source state is not asked.
bool Audio_VoiceIsPlaying(const AudioVoice* voice) {
    if (voice == nullptr || !voice->active) return false;
    const AudioSound* sound = Audio_GetSound(voice->soundId);
    if (sound == nullptr) return false;
    if (PlaysThroughOgg(*sound)) return true;
    const int32_t state = SourceState(*voice);
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool Audio_VoiceIsPaused(const AudioVoice* voice) {
    return voice != nullptr && voice->active && SourceState(*voice) == AL_PAUSED;
}

void Audio_SetVoiceGain(AudioVoice* voice, float gain, int32_t milliseconds) {
    if (voice == nullptr) return;
    SetGain(*voice, voice->gain, std::max(gain, 0.0f), milliseconds);
    // Also runs when a fade was just started; the source then simply receives the gain the voice
    // still has.
    ApplyVoiceGain(*voice);
}

void Audio_SetSoundGain(int32_t id, float gain, int32_t milliseconds) {
    // A gain of no number or of infinity (a negative one counts as 0) would make the sound's fade steps and mixes NaN.
    if (!Audio_Working() || !(gain <= std::numeric_limits<float>::max())) return;
    // NaN is already gone: it makes the <= test above false, and the negation turns that into a
    // return.
    gain = std::max(gain, 0.0f);
    if (id >= kAudioVoiceIdBase) {
        Audio_SetVoiceGain(Audio_FindVoice(id), gain, milliseconds);
        return;
    }
    AudioSound* sound = Audio_GetSound(id);
    // A gain set at once has to reach the sources of all voices of this sound. When a fade begins,
    // SetGain answers false and the sources keep their gain for now.
    if (sound != nullptr && SetGain(*sound, sound->gain, gain, milliseconds)) ApplySoundGain(id);
}

void Audio_SetPitch(int32_t id, float pitch) {
    // std::clamp would let NaN through, so it is turned away before.
    if (!Audio_Working() || std::isnan(pitch)) return;
    pitch = std::clamp(pitch, 0.0039f, 256.0f);
    if (id >= kAudioVoiceIdBase) {
        AudioVoice* voice = Audio_FindVoice(id);
        if (voice == nullptr) return;
        voice->pitch = pitch;
        // The value goes to the source as it is, without the pitch of the sound or the emitter.
        if (voice->sourceIndex >= 0) alSourcef(SourceOf(*voice), AL_PITCH, pitch);
        return;
    }
    // Stored for later plays; the loop below brings the voices already sounding into line.
    if (AudioSound* sound = Audio_GetSound(id)) sound->pitch = pitch;
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) {
        if (voice->soundId == id && voice->active && voice->stopCounter == 0) {
            // The same product as in Audio_PlaySound: a pitch of 2 on an emitter at 0.5 leaves the
            // source at 1.
            alSourcef(SourceOf(*voice), AL_PITCH, pitch * (voice->emitter != nullptr ? voice->emitter->pitch : 1.0f));
        }
    }
}

// Gives the voice's or the sound's own factor, not the product that is heard. During a fade it is
// the current gain, not the target.
double Audio_GetGain(int32_t id) {
    if (!Audio_Working()) return 0.0;
    if (id >= kAudioVoiceIdBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        return voice != nullptr ? voice->gain : 0.0;
    }
    const AudioSound* sound = Audio_GetSound(id);
    return sound != nullptr ? sound->gain : 0.0;
}

double Audio_GetPitch(int32_t id) {
    if (!Audio_Working()) return 1.0;
    if (id >= kAudioVoiceIdBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        return voice != nullptr ? voice->pitch : 1.0;
    }
    const AudioSound* sound = Audio_GetSound(id);
    return sound != nullptr ? sound->pitch : 1.0;
}

// Measures a sound on first request and keeps the result. A voice id is answered with the length
// of its sound.
float Audio_SoundLength(int32_t id) {
    if (!Audio_Working()) return -1.0f;
    if (id >= kAudioVoiceIdBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        if (voice == nullptr) return -1.0f;
        id = voice->soundId;
    }
    AudioSound* sound = Audio_GetSound(id);
    if (sound == nullptr) return -1.0f;
    if (sound->length > 0.0f) return sound->length;
    if (PlaysThroughOgg(*sound)) {
        // Preparing fills in the length where it can, so the field is read again afterwards
        // instead of being computed here.
        COggAudio::PrepareSound(*sound);
        return sound->length;
    }
    if (sound->alBuffer <= 0) return sound->length;
    int32_t size = 0;
    int32_t bits = 0;
    int32_t channels = 0;
    int32_t frequency = 0;
    alGetBufferi(sound->alBuffer, AL_SIZE, &size);
    alGetBufferi(sound->alBuffer, AL_BITS, &bits);
    alGetBufferi(sound->alBuffer, AL_CHANNELS, &channels);
    alGetBufferi(sound->alBuffer, AL_FREQUENCY, &frequency);
    // A failed query returns without storing anything, so a later call measures again. Requiring 8
    // bits or more also keeps bits / 8 from being 0 in the division below.
    if (alGetError() != AL_NO_ERROR || channels <= 0 || bits < 8 || frequency <= 0) return -1.0f;
    // For example, 176400 bytes over 2 channels of 16 bits are 176400 / 2 / 2 = 44100 frames,
    // which is 1 second at 44100 Hz.
    const uint32_t frames = static_cast<uint32_t>(size) / static_cast<uint32_t>(channels) / static_cast<uint32_t>(bits / 8);
    sound->length = static_cast<float>(frames) / static_cast<float>(frequency);
    return sound->length;
}

// Counts voices that are being stopped as well, because they stay active until their release and
// may still use the group's data.
bool Audio_GroupInUse(int32_t group) {
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) {
        const AudioSound* sound = voice->active ? Audio_GetSound(voice->soundId) : nullptr;
        if (sound != nullptr && sound->group == group) return true;
    }
    return false;
}

// The stop is gentle, so Audio_GroupInUse can still answer true right after this call.
void Audio_StopGroup(int32_t group) {
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) {
        const AudioSound* sound = voice->active ? Audio_GetSound(voice->soundId) : nullptr;
        if (sound != nullptr && sound->group == group) Audio_StopVoice(voice.get(), false);
    }
}

const std::vector<std::unique_ptr<AudioVoice>>& Audio_Voices() { return AudioEngine().voices; }
int32_t Audio_SourceOf(const AudioVoice& voice) { return SourceOf(voice); }
