// Track positions: where a voice is in its sound, and where later plays of a sound start.

#include <algorithm>
#include <cmath>

#include "audio/al.h"
#include "audio/audio_buffer_sounds.h"
#include "audio/audio_engine_state.h"
#include "audio/ogg_audio.h"
#include "core/console.h"

namespace {

// An Ogg voice's position: the buffers its channel has played through, the place in the current one, and where
// the channel started.
float OggPosition(AudioSound& sound, const AudioVoice& voice) {
    if (voice.stopRequested) return 0.0f;
    // The rate is needed for the division below and may not be known before the sound is first
    // prepared. It is tested again afterwards in case preparing did not yield one.
    if (sound.sampleRate <= 0) COggAudio::PrepareSound(sound);
    int32_t sampleOffset = 0;
    alGetSourcei(Audio_SourceOf(voice), AL_SAMPLE_OFFSET, &sampleOffset);
    Audio_CheckError("Audio_GetTrackPos");
    const SOggChannel* channel = COggAudio::FindChannel(voice.sourceIndex);
    if (channel == nullptr || sound.sampleRate <= 0) return 0.0f;
    int32_t processed = 0;
    alGetSourcei(channel->source, AL_BUFFERS_PROCESSED, &processed);
    // A frame is one 16-bit sample for each channel. If a half held 8192 bytes, stereo would give
    // 2048 frames; with 3 refills, 1 processed buffer and an offset of 100 that is 2048 * 4 + 100
    // = 8292 frames, or about 0.188 s at 44100 Hz, plus the seek time.
    const int32_t framesPerBuffer = kOggHalfBytes / (sound.channels * 2);
    float position = static_cast<float>(framesPerBuffer * (channel->refillCount + processed) + sampleOffset) /
                         static_cast<float>(sound.sampleRate) +
                     static_cast<float>(channel->seekTime) / 1000.0f;
    if (sound.length > 0.0f && position > sound.length) {
        // With a length of 10 s, a position of 23 s is 3 s into the third round of a looping
        // voice, while a voice that does not loop stays at 10.
        position = voice.loop ? std::fmod(position, sound.length) : sound.length;
    }
    return position;
}

}  // namespace

// For a sound id the answer is the offset its next play starts from, not the place of any voice. A
// negative id finds no voice and gives 0.
float Audio_GetTrackPos(int32_t id) {
    if (!Audio_Working()) return 0.0f;
    const AudioVoice* voice = nullptr;
    if (id >= kAudioVoiceIdBase) {
        voice = Audio_FindVoice(id);
    } else if (Audio_IsPlayQueueId(id)) {
        voice = Audio_FindQueueVoice(id);
    } else if (id >= 0) {
        const AudioSound* sound = Audio_GetSound(id);
        return sound != nullptr ? sound->startOffset : 0.0f;
    }
    AudioSound* sound = voice != nullptr ? Audio_GetSound(voice->soundId) : nullptr;
    if (sound == nullptr) return 0.0f;
    if (!sound->streamed && !sound->ogg) {
        float seconds = 0.0f;
        alGetSourcef(Audio_SourceOf(*voice), AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    return OggPosition(*sound, *voice);
}

void Audio_SetTrackPos(int32_t id, float seconds) {
    // NaN has to go first, because std::max with NaN as its first argument would hand it straight
    // back.
    if (!Audio_Working() || std::isnan(seconds)) return;
    seconds = std::max(seconds, 0.0f);
    if (id < kAudioVoiceIdBase) {
        if (Audio_IsPlayQueueId(id)) {
            debugOutputConsole.Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
            return;
        }
        AudioSound* sound = id >= 0 ? Audio_GetSound(id) : nullptr;
        // Affects later plays only. Audio_SoundLength answers -1 for an unknown length, and since
        // seconds is at least 0 here, the offset is then refused.
        if (sound != nullptr && seconds < Audio_SoundLength(id)) sound->startOffset = seconds;
        return;
    }
    const AudioVoice* voice = Audio_FindVoice(id);
    const AudioSound* sound = voice != nullptr ? Audio_GetSound(voice->soundId) : nullptr;
    if (sound == nullptr) return;
    if (sound->streamed || sound->ogg) {
        // An Ogg voice's source holds just the part of the sound now buffered, so a source offset
        // could not reach the rest; the channel does the seek.
        COggAudio::SeekSound(voice->sourceIndex, seconds);
    } else if (Audio_VoiceIsPlaying(voice)) {
        alSourcef(Audio_SourceOf(*voice), AL_SEC_OFFSET, seconds);
        Audio_CheckError("Set track position failed");
    }
}
