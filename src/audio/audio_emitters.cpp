/*
 * Keeps the emitters and the one listener in the engine's state and carries their values to the
 * audio library. Most setters only store: each frame Audio_UpdateEmitters sends places and
 * velocities to the playing voices, and Audio_ApplyListener sends the listener. Falloff, emitter
 * pitch, master gain and the falloff model go to the library within the setter. Emitters and
 * voices point at each other, so Audio_EmitterJoin, Audio_EmitterLeave and the frame's step keep
 * both ends in agreement.
 */
#include "audio/audio_emitters.h"

#include <algorithm>
#include <limits>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/audio_engine_state.h"
#include "core/console.h"
#include "core/runner_globals.h"

namespace {

constexpr int32_t kEmitterGrowth = 8;

// The library's distance-model code of each script falloff model, by model number.
constexpr int32_t kFalloffCodes[] = {0,
                                     AL_INVERSE_DISTANCE,
                                     AL_INVERSE_DISTANCE_CLAMPED,
                                     AL_LINEAR_DISTANCE,
                                     AL_LINEAR_DISTANCE_CLAMPED,
                                     AL_EXPONENT_DISTANCE,
                                     AL_EXPONENT_DISTANCE_CLAMPED};

// Guards the index into the code table: models 0 to 6 have an entry, anything else has none.
bool KnownModel(int32_t model) { return model >= 0 && model < static_cast<int32_t>(std::size(kFalloffCodes)); }

void ReportEmitterError() {
    if (alGetError() != AL_NO_ERROR) debugOutputConsole.Output("Error updating emitter\n");
}

// Voices that still play on their source: not stopping, not released.
bool Sounding(const AudioVoice& voice) { return voice.active && voice.stopCounter == 0 && voice.sourceIndex >= 0; }

// The emitters and the listener keep their gains and pitches as floats for the library: a value of no number or past
// the float's largest changes nothing, as a negative emitter gain or pitch does (a negative master gain counts as 0).
bool BelowFloatRangeEnd(double value) { return value <= std::numeric_limits<float>::max(); }
// The comparisons are written so that NaN fails them, as it fails any ordered comparison. Turning
// them round into a test for bad values would let NaN through. 1e300 and infinity are refused by
// the upper bound, -0.5 by the lower one.
bool UsableGainOrPitch(double value) { return value >= 0.0 && BelowFloatRangeEnd(value); }

// The one gate of the listener setters and the master gain getter: another number than 0, or an
// engine that is not working, gives null, and the caller then changes nothing or answers its
// neutral value.
AudioListener* ListenerZero(int32_t listener) {
    return listener == 0 && Audio_Working() ? AudioEngine().listener.get() : nullptr;
}

}  // namespace

// Gives the lowest slot that is free. In an empty table the first emitter grows it to 8 slots and
// gets index 0; with all 8 in use the next one grows it to 16 and gets index 8. Only slots that
// have been reached hold a record, the rest stay null.
int32_t Audio_CreateEmitter() {
    if (!Audio_Working()) return -1;
    std::vector<std::unique_ptr<AudioEmitter>>& table = AudioEngine().emitters;
    size_t chosen = table.size();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == nullptr) table[i] = std::make_unique<AudioEmitter>();
        if (!table[i]->active) {
            chosen = i;
            break;
        }
    }
    if (chosen == table.size()) {
        // The table holds pointers, so growing it moves no record, and the emitter pointers kept
        // by voices stay valid.
        table.resize(table.size() + kEmitterGrowth);
        table[chosen] = std::make_unique<AudioEmitter>();
    }
    AudioEmitter& emitter = *table[chosen];
    // A reused record still has the values and voice list of its former use, so everything goes
    // back to the defaults before it is marked active. The record is overwritten in place and
    // keeps its address.
    emitter = AudioEmitter{};
    emitter.active = true;
    emitter.listenerMask = AudioEngine().defaultListenerMask;
    return static_cast<int32_t>(chosen);
}

AudioEmitter* Audio_GetEmitter(int32_t index) {
    if (!Audio_Working()) return nullptr;
    std::vector<std::unique_ptr<AudioEmitter>>& table = AudioEngine().emitters;
    // The negative test has to come before the cast, which would turn -1 into a huge unsigned
    // index. The slot found may still be null, or hold a freed emitter, so callers that need one
    // in use must check active too.
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
    return table[static_cast<size_t>(index)].get();
}

// Stops the emitter's voices and marks the slot free, but keeps the record, because a stopping
// voice points at it until its stop completes.
void Audio_DestroyEmitter(int32_t index) {
    AudioEmitter* emitter = Audio_GetEmitter(index);
    if (emitter == nullptr) return;
    for (AudioVoice* voice : emitter->voices) {
        // Voices that are already stopping are passed over, so their stop is not started a second
        // time.
        if (voice != nullptr && Sounding(*voice)) Audio_StopSound(voice->voiceId);
    }
    emitter->active = false;
}

bool Audio_EmitterExists(int32_t index) {
    const AudioEmitter* emitter = Audio_GetEmitter(index);
    return emitter != nullptr && emitter->active;
}

// Only stores the place. The library gets it when Audio_UpdateEmitters runs, so several moves
// within one frame cost nothing and only the last is heard.
void Audio_SetEmitterPosition(int32_t index, double x, double y, double z) {
    if (AudioEmitter* e = Audio_GetEmitter(index)) {
        e->x = static_cast<float>(x);
        e->y = static_cast<float>(y);
        e->z = static_cast<float>(z);
    }
}

void Audio_SetEmitterVelocity(int32_t index, double vx, double vy, double vz) {
    if (AudioEmitter* e = Audio_GetEmitter(index)) {
        e->vx = static_cast<float>(vx);
        e->vy = static_cast<float>(vy);
        e->vz = static_cast<float>(vz);
    }
}

// The frame's step does not send falloff values, so voices that already play must get them here.
// With no voice playing, the values are just kept in the record.
void Audio_SetEmitterFalloff(int32_t index, double reference, double maximum, double factor) {
    AudioEmitter* e = Audio_GetEmitter(index);
    if (e == nullptr) return;
    e->falloffReference = static_cast<float>(reference);
    e->falloffMax = static_cast<float>(maximum);
    e->falloffFactor = static_cast<float>(factor);
    for (AudioVoice* voice : e->voices) {
        if (voice == nullptr || !Audio_VoiceIsPlaying(voice)) continue;
        const int32_t source = Audio_SourceOf(*voice);
        alSourcef(source, AL_MAX_DISTANCE, e->falloffMax);
        alSourcef(source, AL_REFERENCE_DISTANCE, e->falloffReference);
        alSourcef(source, AL_ROLLOFF_FACTOR, e->falloffFactor);
        ReportEmitterError();
    }
}

// Touches no source: a playing voice gets the new gain at the next frame, and not through
// Audio_UpdateEmitters, which sends place and velocity only.
void Audio_SetEmitterGain(int32_t index, double gain) {
    AudioEmitter* e = Audio_GetEmitter(index);
    if (e != nullptr && UsableGainOrPitch(gain)) e->gain = static_cast<float>(gain);
}

void Audio_SetEmitterPitch(int32_t index, double pitch) {
    AudioEmitter* e = Audio_GetEmitter(index);
    if (e == nullptr || !UsableGainOrPitch(pitch)) return;
    e->pitch = static_cast<float>(pitch);
    for (AudioVoice* voice : e->voices) {
        if (voice == nullptr || !Sounding(*voice)) continue;
        if (const AudioSound* sound = Audio_GetSound(voice->soundId)) {
            // A source has one pitch, so the emitter's and the sound's are multiplied: 2 on the
            // emitter and 0.5 on the sound give 1.0. Sending the emitter's alone would lose the
            // sound's own pitch.
            alSourcef(Audio_SourceOf(*voice), AL_PITCH, e->pitch * sound->pitch);
        }
    }
}

void Audio_SetEmitterListenerMask(int32_t index, uint32_t mask) {
    if (AudioEmitter* e = Audio_GetEmitter(index)) e->listenerMask = mask;
}

double Audio_GetEmitterGain(int32_t index) {
    const AudioEmitter* e = Audio_GetEmitter(index);
    return e != nullptr ? e->gain : 0.0;
}

double Audio_GetEmitterPitch(int32_t index) {
    const AudioEmitter* e = Audio_GetEmitter(index);
    return e != nullptr ? e->pitch : 1.0;
}

uint32_t Audio_GetEmitterListenerMask(int32_t index) {
    const AudioEmitter* e = Audio_GetEmitter(index);
    return e != nullptr ? e->listenerMask : 1u;
}

int32_t Audio_EmitterRecordCount() {
    const std::vector<std::unique_ptr<AudioEmitter>>& table = AudioEngine().emitters;
    return static_cast<int32_t>(std::count_if(table.begin(), table.end(), [](const auto& e) { return e != nullptr; }));
}

// Links both ways and reuses the first place that is empty or whose voice is no longer active; the
// list grows only when all places are taken. The mask is copied at this moment, so a later change
// of the emitter's mask does not reach this voice from here.
void Audio_EmitterJoin(AudioEmitter& emitter, AudioVoice& voice) {
    voice.emitter = &emitter;
    voice.listenerMask = emitter.listenerMask;
    for (AudioVoice*& entry : emitter.voices) {
        if (entry == nullptr || !entry->active) {
            entry = &voice;
            return;
        }
    }
    emitter.voices.push_back(&voice);
}

void Audio_EmitterLeave(AudioVoice& voice) {
    if (voice.emitter == nullptr) return;
    // The place is emptied and not erased, so the list keeps its length and a loop that is walking
    // it stays valid.
    std::replace(voice.emitter->voices.begin(), voice.emitter->voices.end(), &voice, static_cast<AudioVoice*>(nullptr));
    voice.emitter = nullptr;
}

void Audio_UpdateEmitters() {
    for (const std::unique_ptr<AudioEmitter>& emitter : AudioEngine().emitters) {
        // Voices of a freed emitter are neither moved nor dropped here; they are on their way to a
        // stop that ends elsewhere.
        if (emitter == nullptr || !emitter->active) continue;
        // A reference to the list entry and not a copy of the pointer, so that a finished voice
        // can be taken out of the list below.
        for (AudioVoice*& voice : emitter->voices) {
            if (voice == nullptr) continue;
            if (Audio_VoiceIsPlaying(voice)) {
                const int32_t source = Audio_SourceOf(*voice);
                alSource3f(source, AL_POSITION, emitter->x, emitter->y, emitter->z);
                alSource3f(source, AL_VELOCITY, emitter->vx, emitter->vy, emitter->vz);
                ReportEmitterError();
                continue;
            }
            // Finished: the voice is free for the next play; its source is left as it is.
            voice->active = false;
            voice->stopCounter = 0;
            voice->stopRequested = false;
            voice->emitter = nullptr;
            // Must come last: the name refers to the list entry itself, and the lines above still
            // need the voice it points at.
            voice = nullptr;
        }
    }
}

// Starts the listener looking along positive z with y as up, which differs from the struct's
// defaults. The components not set here are 0 by those defaults.
void Audio_CreateListener() {
    auto listener = std::make_unique<AudioListener>();
    listener->lookAt[2] = 1.0f;
    listener->up[1] = 1.0f;
    listener->up[2] = 0.0f;
    AudioEngine().listener = std::move(listener);
}

const AudioListener* Audio_GetListener() { return AudioEngine().listener.get(); }

void Audio_SetListenerPosition(int32_t listener, double x, double y, double z) {
    if (AudioListener* l = ListenerZero(listener)) {
        l->x = static_cast<float>(x);
        l->y = static_cast<float>(y);
        l->z = static_cast<float>(z);
    }
}

void Audio_SetListenerVelocity(int32_t listener, double vx, double vy, double vz) {
    if (AudioListener* l = ListenerZero(listener)) {
        l->vx = static_cast<float>(vx);
        l->vy = static_cast<float>(vy);
        l->vz = static_cast<float>(vz);
    }
}

void Audio_SetListenerOrientation(int32_t listener, double lookX, double lookY, double lookZ, double upX, double upY,
                                  double upZ) {
    AudioListener* l = ListenerZero(listener);
    if (l == nullptr) return;
    const double values[6] = {lookX, lookY, lookZ, upX, upY, upZ};
    std::transform(values, values + 3, l->lookAt, [](double v) { return static_cast<float>(v); });
    std::transform(values + 3, values + 6, l->up, [](double v) { return static_cast<float>(v); });
}

void Audio_SetMasterGain(int32_t listener, double gain) {
    AudioListener* l = ListenerZero(listener);
    if (l == nullptr || !BelowFloatRangeEnd(gain)) return;
    // A negative gain ends as silence: -2 is stored as 0. The gain is sent at once because
    // Audio_ApplyListener does not include it.
    l->masterGain = static_cast<float>(std::max(gain, 0.0));
    alListenerf(AL_GAIN, l->masterGain);
}

double Audio_GetMasterGain(int32_t listener) {
    const AudioListener* l = ListenerZero(listener);
    return l != nullptr ? l->masterGain : 0.0;
}

void Audio_ApplyListener() {
    const AudioListener* l = AudioEngine().listener.get();
    // Without a current context there is nothing to receive the values. They stay stored and go
    // out at a later frame.
    if (l == nullptr || alcGetCurrentContext() == nullptr) return;
    alListener3f(AL_POSITION, l->x, l->y, l->z);
    // The error is read after each call, so the message names the value that was refused and not a
    // later one.
    if (const int32_t error = alGetError()) debugOutputConsole.Output("Error setting listener position %d\n", error);
    alListener3f(AL_VELOCITY, l->vx, l->vy, l->vz);
    if (const int32_t error = alGetError()) debugOutputConsole.Output("Error setting listener velocity %d\n", error);
    // The library takes the orientation as one array of six, the look direction first and the up
    // vector after it.
    const float orientation[6] = {l->lookAt[0], l->lookAt[1], l->lookAt[2], l->up[0], l->up[1], l->up[2]};
    alListenerfv(AL_ORIENTATION, orientation);
    if (const int32_t error = alGetError()) {
        debugOutputConsole.Output("Error setting listener orientation %d\n", error);
    }
}

uint32_t Audio_GetDefaultListenerMask() { return AudioEngine().defaultListenerMask; }
// Emitters copy this when they are created, so a change reaches only those created afterwards.
void Audio_SetDefaultListenerMask(uint32_t mask) { AudioEngine().defaultListenerMask = mask; }

void Audio_SetFalloffModel(int32_t model) {
    if (runner::NoAudio) return;
    // Stored even when unknown, while the library keeps the model it had. After 9,
    // Audio_FalloffModelCode therefore answers -1 with its message until a known number is set.
    AudioEngine().falloffModel = model;
    if (KnownModel(model)) alDistanceModel(kFalloffCodes[model]);
    else debugOutputConsole.Output("Attempting to set audio falloff to unknown model\n");
}

int32_t Audio_FalloffModelCode() {
    const int32_t model = AudioEngine().falloffModel;
    if (KnownModel(model)) return kFalloffCodes[model];
    debugOutputConsole.Output("Audio falloff is an unknown model\n");
    return -1;
}
