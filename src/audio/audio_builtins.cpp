// Thin routines over the audio engine: each reads its arguments, calls one engine operation and turns the answer
// into a real. Under -noaudio all but three return at once, leaving the result undefined.
#include "audio/audio_builtins.h"

#include "audio/al.h"
#include "audio/audio_buffer_sounds.h"
#include "audio/audio_debug.h"
#include "audio/audio_emitters.h"
#include "audio/audio_engine_state.h"
#include "audio/audio_groups.h"
#include "audio/audio_recording.h"
#include "audio/ogg_audio.h"
#include "core/builtin_function.h"
#include "core/console.h"
#include "core/runner_globals.h"
#include "core/shared_string.h"
#include "ds/ds_entry_points.h"

namespace {

using Args = TaggedValue*;

// Integers, unsigned masks and floats all widen to double here. A double holds 32-bit integers
// exactly, so a mask of 0xFFFFFFFF reaches the script as 4294967295, not rounded and not negative.
void Answer(TaggedValue& result, double value) { Value_InitReal(&result, value); }

// Sound ids and voice ids share one number range, cut at kAudioVoiceIdBase. The base itself
// already counts as a voice id, and everything below it, negative numbers included, is taken as a
// sound id.
bool IsVoiceId(int32_t id) { return id >= kAudioVoiceIdBase; }

// The voices an id stands for: the one voice of a voice id, or every voice of a sound id.
template <typename Act>
void ForEachVoiceOf(int32_t id, Act act) {
    // The return stands outside the lookup, so a voice id that matches no voice ends here with act
    // never called. It must not fall through to the scan below, which compares sound ids.
    if (IsVoiceId(id)) {
        if (AudioVoice* voice = Audio_FindVoice(id)) act(*voice);
        return;
    }
    // Each entry is dereferenced without a null test, so the voice list must hold no empty slots.
    // Act must not add or remove voices either, since that could invalidate the iterators of this
    // loop.
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) {
        // There is no early exit: one sound may be playing through several voices at once, and act
        // has to reach each of them. A sound with no voices gives no calls.
        if (voice->soundId == id) act(*voice);
    }
}

// Sounds and voices.

void F_AudioPlaySound(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    // The real argument sits second here, between the two integers. The positioned and emitter
    // forms below take their real last instead, so argument positions can't be copied from one
    // routine to another.
    Answer(result, Audio_PlaySimpleSound(QBGI32(args, 0), QBGR(args, 1), QBGI32(args, 2)));
}
void F_AudioPlaySoundAt(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_PlaySoundAt(QBGI32(args, 0), QBGR(args, 1), QBGR(args, 2), QBGR(args, 3), QBGR(args, 4),
                                     QBGR(args, 5), QBGR(args, 6), QBGI32(args, 7), QBGR(args, 8)));
}
// Three integers come first and one real last. They go to the engine in script order, so a change
// to the parameter order of Audio_PlaySound has to be matched here.
void F_AudioPlaySoundOn(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_PlaySound(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGR(args, 3)));
}
// A routine that answers nothing leaves its result parameter unnamed, so the result stays
// untouched on success as well as under -noaudio. The id goes to the engine whole, without the
// split into voices that pausing and resuming do here.
void F_AudioStopSound(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_StopSound(QBGI32(args, 0));
}
void F_AudioStopAll(TaggedValue&, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    Audio_StopAll(false);
}
void F_AudioPauseSound(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    // Given a sound id, this pauses each voice of that sound; given a voice id, just that one. An
    // id that matches nothing is silently ignored.
    ForEachVoiceOf(QBGI32(args, 0), [](AudioVoice& voice) { Audio_PauseVoice(&voice); });
}
void F_AudioResumeSound(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    ForEachVoiceOf(QBGI32(args, 0), [](AudioVoice& voice) { Audio_ResumeVoice(&voice); });
}
void F_AudioPauseAll(TaggedValue&, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    Audio_PauseAll();
}
void F_AudioResumeAll(TaggedValue&, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    Audio_ResumeAll();
}
void F_AudioIsPlaying(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    // Starting from false settles the empty cases: an engine that is not working, an unknown id
    // and a sound without voices all answer 0 rather than leaving the result unset.
    bool playing = false;
    if (Audio_Working()) {
        ForEachVoiceOf(QBGI32(args, 0), [&playing](const AudioVoice& voice) {
            // A voice whose stopCounter is not zero counts as not playing, whatever
            // Audio_VoiceIsPlaying would say of it. One hit is enough: with two voices, one at
            // stopCounter 3 and one at 0 that is playing, the answer is 1. Once playing is true,
            // the short circuit skips the test for the remaining voices.
            playing = playing || (voice.stopCounter == 0 && Audio_VoiceIsPlaying(&voice));
        });
    }
    Answer(result, playing ? 1 : 0);
}
void F_AudioIsPaused(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    bool paused = false;
    if (Audio_Working()) {
        // The stopCounter is not consulted here, unlike in the playing test. One paused voice
        // makes the whole sound answer 1, so a sound with one paused and one playing voice can
        // answer 1 to both questions.
        ForEachVoiceOf(QBGI32(args, 0),
                       [&paused](const AudioVoice& voice) { paused = paused || Audio_VoiceIsPaused(&voice); });
    }
    Answer(result, paused ? 1 : 0);
}
void F_AudioExists(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_Exists(QBGI32(args, 0)) ? 1 : 0);
}
// The one existence routine that answers under -noaudio (the test itself is false there).
void F_AudioSoundIsPlayable(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, Audio_Exists(QBGI32(args, 0)) ? 1 : 0);
}
void F_AudioGetName(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Value_SetString(&result, Audio_GetName(QBGI32(args, 0)));
}
void F_AudioGetType(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    const AudioSound* sound = Audio_GetSound(QBGI32(args, 0));
    // The nested conditional gives three answers: -1 for no such sound, 1 for a streamed one and 0
    // for any other. The null test has to come first, as it guards the read of streamed.
    Answer(result, sound == nullptr ? -1 : sound->streamed ? 1 : 0);
}
void F_AudioSoundGain(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    // The third argument is a time in milliseconds, as the group version below names it when it
    // makes this same call for each of its sounds.
    Audio_SetSoundGain(QBGI32(args, 0), QBGF(args, 1), QBGI32(args, 2));
}
void F_AudioSoundGetGain(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_GetGain(QBGI32(args, 0)));
}
void F_AudioSoundPitch(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetPitch(QBGI32(args, 0), QBGF(args, 1));
}
void F_AudioSoundGetPitch(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_GetPitch(QBGI32(args, 0)));
}
void F_AudioSoundLength(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_SoundLength(QBGI32(args, 0)));
}
void F_AudioSoundGetTrackPosition(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_GetTrackPos(QBGI32(args, 0)));
}
void F_AudioSoundSetTrackPosition(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetTrackPos(QBGI32(args, 0), QBGF(args, 1));
}
void F_AudioSoundGetListenerMask(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    const int32_t id = QBGI32(args, 0);
    // Only voices are looked up. A sound id gives null without a search, as does a voice id that
    // is no longer found, and both then answer the mask 1. That 1 therefore doesn't prove that the
    // voice exists.
    const AudioVoice* voice = IsVoiceId(id) ? Audio_FindVoice(id) : nullptr;
    // The 1u keeps the conditional unsigned, so a mask with its top bit set is reported as
    // 2147483648 and not as a negative number.
    Answer(result, voice != nullptr ? voice->listenerMask : 1u);
}
void F_AudioSoundSetListenerMask(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    const int32_t id = QBGI32(args, 0);
    AudioVoice* voice = IsVoiceId(id) ? Audio_FindVoice(id) : nullptr;
    // A sound id or an unknown voice id is ignored without a message. The mask belongs to a single
    // voice, so it can't be set for all voices of a sound in one call.
    if (voice == nullptr) return;
    // The mask is kept in two places that must agree: the voice's field, which the getter above
    // reads, and the OpenAL source, which gets it on the next line. Writing only the field would
    // make the getter report a mask that was not passed to the source.
    voice->listenerMask = QBGU32(args, 1);
    alSourceListenerMask(Audio_SourceOf(*voice), voice->listenerMask);
}
void F_AudioChannelNum(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetChannelCount(QBGI32(args, 0));
}
void F_AudioSystem(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_Enabled() ? 1 : 0);
}
// The answer is 1 even under -noaudio, so it says nothing about whether sound can be heard. The
// routine audio_system is the one that asks the engine, through Audio_Enabled.
void F_AudioSystemIsAvailable(TaggedValue& result, CInstance*, CInstance*, int, Args) { Answer(result, 1); }

// Emitters and the listener.

void F_AudioEmitterCreate(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_CreateEmitter());
}
void F_AudioEmitterFree(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_DestroyEmitter(QBGI32(args, 0));
}
void F_AudioEmitterExists(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_EmitterExists(QBGI32(args, 0)) ? 1 : 0);
}
// The three reals after the emitter go to one of its setters.
template <void (*Set)(int32_t, double, double, double)>
void F_AudioEmitterTriple(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    // Set is a template argument, not a runtime value, so each setter named in the table gets a
    // plain function of its own with the signature a table row needs. A new three-real setter
    // needs only a new row.
    Set(QBGI32(args, 0), QBGR(args, 1), QBGR(args, 2), QBGR(args, 3));
}
// The same scheme for setters that take one real after the emitter; the table uses it for gain and
// pitch.
template <void (*Set)(int32_t, double)>
void F_AudioEmitterValue(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Set(QBGI32(args, 0), QBGR(args, 1));
}
void F_AudioEmitterGetGain(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_GetEmitterGain(QBGI32(args, 0)));
}
void F_AudioEmitterGetPitch(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_GetEmitterPitch(QBGI32(args, 0)));
}
// A position or velocity component of the emitter; 0 for a bad index.
template <float AudioEmitter::*Component>
void F_AudioEmitterGet(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    // The pointer is tested before Component is applied, because a bad index gives null. The
    // resulting 0 looks the same as a real component of 0, so a script that must tell them apart
    // has to ask audio_emitter_exists.
    const AudioEmitter* emitter = Audio_GetEmitter(QBGI32(args, 0));
    // Components are floats, so the answer has float precision: 0.1 held in one comes back as
    // about 0.100000001.
    Answer(result, emitter != nullptr ? emitter->*Component : 0.0f);
}
void F_AudioEmitterGetListenerMask(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_GetEmitterListenerMask(QBGI32(args, 0)));
}
void F_AudioEmitterSetListenerMask(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetEmitterListenerMask(QBGI32(args, 0), QBGU32(args, 1));
}
void F_AudioFalloffSetModel(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetFalloffModel(QBGI32(args, 0));
}
// Listener setters: the older form acts on listener 0, the newer names the listener first.
template <void (*Set)(int32_t, double, double, double)>
void F_AudioListenerTriple(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Set(0, QBGR(args, 0), QBGR(args, 1), QBGR(args, 2));
}
// The listener takes argument 0 and moves the three reals up by one. A position of (1, 2, 3) in
// the older form and (0, 1, 2, 3) in this one therefore end in the same call, Set(0, 1, 2, 3).
template <void (*Set)(int32_t, double, double, double)>
void F_AudioListenerSetTriple(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Set(QBGI32(args, 0), QBGR(args, 1), QBGR(args, 2), QBGR(args, 3));
}
void F_AudioListenerOrientation(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetListenerOrientation(0, QBGR(args, 0), QBGR(args, 1), QBGR(args, 2), QBGR(args, 3), QBGR(args, 4),
                                 QBGR(args, 5));
}
// Six reals follow the listener index, hence seven arguments against six in the older form, which
// puts a fixed 0 in the place of the index.
void F_AudioListenerSetOrientation(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetListenerOrientation(QBGI32(args, 0), QBGR(args, 1), QBGR(args, 2), QBGR(args, 3), QBGR(args, 4),
                                 QBGR(args, 5), QBGR(args, 6));
}
void F_AudioListenerGetData(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    const AudioListener* l = Audio_GetListener();
    // Only listener 0 has data to give, so any other index answers -1, as does a missing listener.
    // The pointer is fetched before this test but not dereferenced until after it.
    if (QBGI32(args, 0) != 0 || l == nullptr) {
        Answer(result, -1);
        return;
    }
    // Success answers the id of a newly made map, and nothing here frees it, so a script that
    // calls this each step gathers maps unless it destroys them. The leading 12 counts the triples
    // of key, real and string: three each for position, velocity, look-at and up. It must change
    // along with the list. A nullptr in the string place marks an entry that carries the real.
    Answer(result, DsMap_CreateFromKeyValues(
                       12, "x", double{l->x}, nullptr, "y", double{l->y}, nullptr, "z", double{l->z}, nullptr, "vx",
                       double{l->vx}, nullptr, "vy", double{l->vy}, nullptr, "vz", double{l->vz}, nullptr, "lookat_x",
                       double{l->lookAt[0]}, nullptr, "lookat_y", double{l->lookAt[1]}, nullptr, "lookat_z",
                       double{l->lookAt[2]}, nullptr, "up_x", double{l->up[0]}, nullptr, "up_y", double{l->up[1]},
                       nullptr, "up_z", double{l->up[2]}, nullptr));
}
void F_AudioGetListenerInfo(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    if (QBGI32(args, 0) != 0) {
        Answer(result, -1);
        return;
    }
    // These values are fixed. The mask entry stays 1 even after audio_set_listener_mask has
    // changed the default mask. In the name entry the string is given, so its 0.0 is only a
    // filler. As above, each call makes a new map.
    Answer(result, DsMap_CreateFromKeyValues(3, "name", 0.0, "default", "mask", 1.0, nullptr, "index", 0.0, nullptr));
}
void F_AudioGetListenerCount(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    // The fixed count agrees with the two routines above, which accept no index but 0.
    Answer(result, 1);
}
void F_AudioGetListenerMask(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_GetDefaultListenerMask());
}
void F_AudioSetListenerMask(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetDefaultListenerMask(QBGU32(args, 0));
}
// The older form, fixed to listener 0: audio_master_gain(0.5) makes the same engine call as
// audio_set_master_gain(0, 0.5).
void F_AudioMasterGain(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetMasterGain(0, QBGR(args, 0));
}
void F_AudioSetMasterGain(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_SetMasterGain(QBGI32(args, 0), QBGR(args, 1));
}
void F_AudioGetMasterGain(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_GetMasterGain(QBGI32(args, 0)));
}

// Audio groups.

template <bool (*Act)(int32_t)>
void F_AudioGroupTest(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    // Loading, unloading and the loaded test share this body because all three take a group and
    // return a bool. The script sees that bool as 1 or 0.
    if (runner::NoAudio) return;
    Answer(result, Act(QBGI32(args, 0)) ? 1 : 0);
}
void F_AudioGroupLoadProgress(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, AudioGroupTable::GetProgress(QBGI32(args, 0)));
}
void F_AudioGroupName(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Value_SetString(&result, AudioGroupTable::GetName(QBGI32(args, 0)));
}
void F_AudioGroupSetGain(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    // The sound list is walked directly here, so the engine has to be working as well as not
    // switched off.
    if (runner::NoAudio || !Audio_Working()) return;
    const int32_t group = QBGI32(args, 0);
    const float gain = QBGF(args, 1);
    const int32_t milliseconds = QBGI32(args, 2);
    // The list is borrowed by reference, since its unique_ptr entries can't be copied. The index
    // is needed in the loop because a sound's place in the list is its id.
    const std::vector<std::unique_ptr<AudioSound>>& sounds = AudioEngine().sounds;
    for (size_t id = 0; id < sounds.size(); ++id) {
        // Empty slots are skipped but still counted, so ids after a gap stay right. With slots
        // holding a sound of group 2, null and another sound of group 2, a call for group 2 sets
        // the gain of ids 0 and 2.
        if (sounds[id] != nullptr && sounds[id]->group == group) {
            // The gain is written to each sound and not kept for the group, so a sound added to
            // the list afterwards is not affected by this call.
            Audio_SetSoundGain(static_cast<int32_t>(id), gain, milliseconds);
        }
    }
}
void F_AudioGroupStopAll(TaggedValue&, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Audio_StopGroup(QBGI32(args, 0));
}

// Streams, buffer sounds, play queues and recording.

void F_AudioCreateStream(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_CreateStream(QBGS(args, 0)));
}
void F_AudioDestroyStream(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_DestroyStream(QBGI32(args, 0)));
}
void F_AudioCreateBufferSound(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_CreateBufferSound(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3),
                                           QBGI32(args, 4), QBGI32(args, 5)));
}
void F_AudioFreeBufferSound(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_FreeBufferSound(QBGI32(args, 0)));
}
void F_AudioCreatePlayQueue(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_CreatePlayQueue(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2)));
}
void F_AudioQueueSound(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_QueueSound(QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2), QBGI32(args, 3)));
}
void F_AudioFreePlayQueue(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_FreePlayQueue(QBGI32(args, 0)));
}
void F_AudioGetRecorderCount(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_RefreshRecorders());
}
void F_AudioGetRecorderInfo(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_RecorderInfo(QBGI32(args, 0)));
}
void F_AudioStartRecording(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_StartRecording(QBGI32(args, 0)));
}
// Stopping answers under -noaudio too: there is nothing recording then, so it reports the channel.
void F_AudioStopRecording(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    Answer(result, Audio_StopRecording(QBGI32(args, 0)));
}

// Sync groups, kept by the Ogg layer.

void F_AudioCreateSyncGroup(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    // The script's number becomes a bool by sign: 1 or more is true, while 0 and negative numbers
    // are false.
    const int32_t group = COggAudio::CreateSyncGroup(QBGI32(args, 0) > 0);
    // The check comes straight after the creation so that an error found is reported under this
    // name and not under that of a later call. Its outcome is not used: the group number is
    // answered either way.
    Audio_CheckError("Audio_CreateSyncGroup");
    Answer(result, group);
}
// The group operations that answer the real 0.
template <void (*Act)(int32_t)>
void F_AudioSyncGroupAct(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Act(QBGI32(args, 0));
    // This 0 is no status. It is the same whether or not Act found the group, so a script can't
    // detect failure from it.
    Answer(result, 0);
}
void F_AudioPlayInSyncGroup(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, Audio_PlayInSyncGroup(QBGI32(args, 0), QBGI32(args, 1)));
}
void F_AudioSyncGroupIsPlaying(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    // The conditional covers the whole conjunction, as && binds tighter. Audio_Working comes first
    // so that the Ogg layer is not asked while the engine is not working; the answer is then 0.
    Answer(result, Audio_Working() && COggAudio::IsSyncGroupPlaying(QBGI32(args, 0)) ? 1 : 0);
}
void F_AudioSyncGroupGetTrackPos(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    Answer(result, COggAudio::SyncGroupPosition(QBGI32(args, 0)));
}
// Both audio displays overwrite the whole overlay word.
void F_AudioSyncGroupDebug(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    const int32_t group = QBGI32(args, 0);
    // Only -1 turns the display off. Any other number, even one that names no group, selects the
    // sync group overlay, and the plain assignment drops whatever overlays were on before.
    runner::DebugMask = group == -1 ? 0 : kDebugOverlaySyncGroup;
    // The -1 is passed on as well, so the Ogg layer hears of the switch-off and does not keep the
    // earlier group.
    COggAudio::SetDebugSyncGroup(group);
    Answer(result, 0);
}
void F_AudioDebug(TaggedValue& result, CInstance*, CInstance*, int, Args args) {
    if (runner::NoAudio) return;
    // Any positive argument turns the audio overlay on. Zero or less clears the whole word, which
    // also hides the sync group display, though the group chosen for that display is not reset in
    // the Ogg layer.
    runner::DebugMask = QBGI32(args, 0) > 0 ? kDebugOverlayAudio : 0;
    Answer(result, 0);
}

// The music functions of an earlier sound system: each says so and does nothing else.
template <const char* Line>
void F_AudioDeprecated(TaggedValue&, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    // The line goes through "%s" so that its text is never read as a format string. The result is
    // left unset, which is why the one music function that has to answer is written out separately
    // below.
    debugOutputConsole.Output("%s", Line);
}
// These are named arrays because a string literal can't be a template argument, while the address
// of a static array can. Each name gives its own instance of the routine above, and each text
// carries its own newline.
constexpr char kPlayMusic[] = "audio_play_music :: deprecated function\n";
constexpr char kStopMusic[] = "audio_stop_music :: deprecated function\n";
constexpr char kPauseMusic[] = "audio_pause_music :: deprecated function\n";
constexpr char kResumeMusic[] = "audio_resume_music :: deprecated function\n";
constexpr char kMusicGain[] = "audio_music_gain :: deprecated function\n";
// This one can't use the shared template, since a script tests its answer: it prints its line and
// then reports 0, not playing.
void F_AudioMusicIsPlaying(TaggedValue& result, CInstance*, CInstance*, int, Args) {
    if (runner::NoAudio) return;
    debugOutputConsole.Output("audio_music_is_playing :: deprecated function\n");
    Answer(result, 0);
}

// Each row holds the script name, the routine and its argument count. The routines ignore the
// count passed to them and read args at fixed places, so a row's number must cover the highest
// index its routine reads: F_AudioPlaySoundAt reads 0 to 8 and so has 9. The template rows are
// where the shared bodies receive their setter, member or text, and a wrong one of the same type
// would still compile.
constexpr BuiltinSpec kAudioBuiltins[] = {
    {"audio_play_sound", F_AudioPlaySound, 3},
    {"audio_play_sound_at", F_AudioPlaySoundAt, 9},
    {"audio_play_sound_on", F_AudioPlaySoundOn, 4},
    {"audio_stop_sound", F_AudioStopSound, 1},
    {"audio_stop_all", F_AudioStopAll, 0},
    {"audio_pause_sound", F_AudioPauseSound, 1},
    {"audio_resume_sound", F_AudioResumeSound, 1},
    {"audio_pause_all", F_AudioPauseAll, 0},
    {"audio_resume_all", F_AudioResumeAll, 0},
    {"audio_is_playing", F_AudioIsPlaying, 1},
    {"audio_is_paused", F_AudioIsPaused, 1},
    {"audio_exists", F_AudioExists, 1},
    {"audio_sound_is_playable", F_AudioSoundIsPlayable, 1},
    {"audio_get_name", F_AudioGetName, 1},
    {"audio_get_type", F_AudioGetType, 1},
    {"audio_sound_gain", F_AudioSoundGain, 3},
    {"audio_sound_get_gain", F_AudioSoundGetGain, 1},
    {"audio_sound_pitch", F_AudioSoundPitch, 2},
    {"audio_sound_get_pitch", F_AudioSoundGetPitch, 1},
    {"audio_sound_length", F_AudioSoundLength, 1},
    {"audio_sound_get_track_position", F_AudioSoundGetTrackPosition, 1},
    {"audio_sound_set_track_position", F_AudioSoundSetTrackPosition, 2},
    {"audio_sound_get_listener_mask", F_AudioSoundGetListenerMask, 1},
    {"audio_sound_set_listener_mask", F_AudioSoundSetListenerMask, 2},
    {"audio_channel_num", F_AudioChannelNum, 1},
    {"audio_system", F_AudioSystem, 0},
    {"audio_system_is_available", F_AudioSystemIsAvailable, 0},
    {"audio_emitter_create", F_AudioEmitterCreate, 0},
    {"audio_emitter_free", F_AudioEmitterFree, 1},
    {"audio_emitter_exists", F_AudioEmitterExists, 1},
    {"audio_emitter_position", F_AudioEmitterTriple<Audio_SetEmitterPosition>, 4},
    {"audio_emitter_velocity", F_AudioEmitterTriple<Audio_SetEmitterVelocity>, 4},
    {"audio_emitter_falloff", F_AudioEmitterTriple<Audio_SetEmitterFalloff>, 4},
    {"audio_emitter_gain", F_AudioEmitterValue<Audio_SetEmitterGain>, 2},
    {"audio_emitter_pitch", F_AudioEmitterValue<Audio_SetEmitterPitch>, 2},
    {"audio_emitter_get_gain", F_AudioEmitterGetGain, 1},
    {"audio_emitter_get_pitch", F_AudioEmitterGetPitch, 1},
    {"audio_emitter_get_x", F_AudioEmitterGet<&AudioEmitter::x>, 1},
    {"audio_emitter_get_y", F_AudioEmitterGet<&AudioEmitter::y>, 1},
    {"audio_emitter_get_z", F_AudioEmitterGet<&AudioEmitter::z>, 1},
    {"audio_emitter_get_vx", F_AudioEmitterGet<&AudioEmitter::vx>, 1},
    {"audio_emitter_get_vy", F_AudioEmitterGet<&AudioEmitter::vy>, 1},
    {"audio_emitter_get_vz", F_AudioEmitterGet<&AudioEmitter::vz>, 1},
    {"audio_emitter_get_listener_mask", F_AudioEmitterGetListenerMask, 1},
    {"audio_emitter_set_listener_mask", F_AudioEmitterSetListenerMask, 2},
    {"audio_falloff_set_model", F_AudioFalloffSetModel, 1},
    {"audio_listener_position", F_AudioListenerTriple<Audio_SetListenerPosition>, 3},
    {"audio_listener_set_position", F_AudioListenerSetTriple<Audio_SetListenerPosition>, 4},
    {"audio_listener_velocity", F_AudioListenerTriple<Audio_SetListenerVelocity>, 3},
    {"audio_listener_set_velocity", F_AudioListenerSetTriple<Audio_SetListenerVelocity>, 4},
    {"audio_listener_orientation", F_AudioListenerOrientation, 6},
    {"audio_listener_set_orientation", F_AudioListenerSetOrientation, 7},
    {"audio_listener_get_data", F_AudioListenerGetData, 1},
    {"audio_get_listener_info", F_AudioGetListenerInfo, 1},
    {"audio_get_listener_count", F_AudioGetListenerCount, 0},
    {"audio_get_listener_mask", F_AudioGetListenerMask, 0},
    {"audio_set_listener_mask", F_AudioSetListenerMask, 1},
    {"audio_master_gain", F_AudioMasterGain, 1},
    {"audio_set_master_gain", F_AudioSetMasterGain, 2},
    {"audio_get_master_gain", F_AudioGetMasterGain, 1},
    {"audio_group_load", F_AudioGroupTest<AudioGroupTable::Load>, 1},
    {"audio_group_unload", F_AudioGroupTest<AudioGroupTable::Unload>, 1},
    {"audio_group_is_loaded", F_AudioGroupTest<AudioGroupTable::IsLoaded>, 1},
    {"audio_group_load_progress", F_AudioGroupLoadProgress, 1},
    {"audio_group_name", F_AudioGroupName, 1},
    {"audio_group_set_gain", F_AudioGroupSetGain, 3},
    {"audio_group_stop_all", F_AudioGroupStopAll, 1},
    {"audio_create_stream", F_AudioCreateStream, 1},
    {"audio_destroy_stream", F_AudioDestroyStream, 1},
    {"audio_create_buffer_sound", F_AudioCreateBufferSound, 6},
    {"audio_free_buffer_sound", F_AudioFreeBufferSound, 1},
    {"audio_create_play_queue", F_AudioCreatePlayQueue, 3},
    {"audio_queue_sound", F_AudioQueueSound, 4},
    {"audio_free_play_queue", F_AudioFreePlayQueue, 1},
    {"audio_get_recorder_count", F_AudioGetRecorderCount, 0},
    {"audio_get_recorder_info", F_AudioGetRecorderInfo, 1},
    {"audio_start_recording", F_AudioStartRecording, 1},
    {"audio_stop_recording", F_AudioStopRecording, 1},
    {"audio_create_sync_group", F_AudioCreateSyncGroup, 1},
    {"audio_destroy_sync_group", F_AudioSyncGroupAct<COggAudio::DestroySyncGroup>, 1},
    {"audio_play_in_sync_group", F_AudioPlayInSyncGroup, 4},
    {"audio_start_sync_group", F_AudioSyncGroupAct<COggAudio::PlaySyncGroup>, 1},
    {"audio_stop_sync_group", F_AudioSyncGroupAct<COggAudio::StopSyncGroup>, 1},
    {"audio_pause_sync_group", F_AudioSyncGroupAct<COggAudio::PauseSyncGroup>, 1},
    {"audio_resume_sync_group", F_AudioSyncGroupAct<COggAudio::ResumeSyncGroup>, 1},
    {"audio_sync_group_is_playing", F_AudioSyncGroupIsPlaying, 1},
    {"audio_sync_group_get_track_pos", F_AudioSyncGroupGetTrackPos, 1},
    {"audio_sync_group_debug", F_AudioSyncGroupDebug, 1},
    {"audio_debug", F_AudioDebug, 1},
    {"audio_play_music", F_AudioDeprecated<kPlayMusic>, 2},
    {"audio_stop_music", F_AudioDeprecated<kStopMusic>, 0},
    {"audio_pause_music", F_AudioDeprecated<kPauseMusic>, 0},
    {"audio_resume_music", F_AudioDeprecated<kResumeMusic>, 0},
    {"audio_music_gain", F_AudioDeprecated<kMusicGain>, 2},
    {"audio_music_is_playing", F_AudioMusicIsPlaying, 0},
};

}  // namespace

// The span only points at the table and takes its length from the array, so added rows are picked
// up without a count to maintain. The table has static storage, so the span stays valid for the
// whole run.
std::span<const BuiltinSpec> AudioBuiltins() { return kAudioBuiltins; }
