// Positional sound: emitters that scripts place and move, whose voices the engine moves with them each frame; the
// one listener; the falloff model; the default listener mask.
#pragma once

#include <cstdint>
#include <vector>

struct AudioVoice;

struct AudioEmitter {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    bool active = false;  // in use by a script: set by creation
    float falloffReference = 100.0f;
    float falloffMax = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    uint32_t listenerMask = 1;
    std::vector<AudioVoice*> voices;  // entries may be null
};

struct AudioListener {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float lookAt[3] = {0.0f, 0.0f, -1.0f};
    float up[3] = {0.0f, 0.0f, 1.0f};
    float masterGain = 1.0f;
};

// Emitters: the index is the table slot. Setters act on any filled slot in range, active or not; a bad index is
// ignored and getters give their neutral value.
int32_t Audio_CreateEmitter();
void Audio_DestroyEmitter(int32_t index);
bool Audio_EmitterExists(int32_t index);
// The record of a filled slot in range, or null.
AudioEmitter* Audio_GetEmitter(int32_t index);
void Audio_SetEmitterPosition(int32_t index, double x, double y, double z);
void Audio_SetEmitterVelocity(int32_t index, double vx, double vy, double vz);
void Audio_SetEmitterFalloff(int32_t index, double reference, double maximum, double factor);
void Audio_SetEmitterGain(int32_t index, double gain);
void Audio_SetEmitterPitch(int32_t index, double pitch);
void Audio_SetEmitterListenerMask(int32_t index, uint32_t mask);
double Audio_GetEmitterGain(int32_t index);
double Audio_GetEmitterPitch(int32_t index);
uint32_t Audio_GetEmitterListenerMask(int32_t index);
// The number of slots holding a record, active or not.
int32_t Audio_EmitterRecordCount();

// A voice starting on an emitter takes its mask and a place in its voice list; leaving empties that place.
void Audio_EmitterJoin(AudioEmitter& emitter, AudioVoice& voice);
void Audio_EmitterLeave(AudioVoice& voice);
// The frame's step: playing voices follow their emitters, finished ones are dropped.
void Audio_UpdateEmitters();

// The listener (number 0 only); created by Audio_Init when the engine is enabled.
void Audio_CreateListener();
const AudioListener* Audio_GetListener();
void Audio_SetListenerPosition(int32_t listener, double x, double y, double z);
void Audio_SetListenerVelocity(int32_t listener, double vx, double vy, double vz);
void Audio_SetListenerOrientation(int32_t listener, double lookX, double lookY, double lookZ, double upX, double upY,
                                  double upZ);
void Audio_SetMasterGain(int32_t listener, double gain);
double Audio_GetMasterGain(int32_t listener);
// The listener's position, velocity and orientation to the library (the frame's step).
void Audio_ApplyListener();

uint32_t Audio_GetDefaultListenerMask();
void Audio_SetDefaultListenerMask(uint32_t mask);
void Audio_SetFalloffModel(int32_t model);
// The library's distance-model code of the current model; -1 (with a message) for an unknown one.
int32_t Audio_FalloffModelCode();
