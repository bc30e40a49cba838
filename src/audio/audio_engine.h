// The audio engine: the game's sounds and the voices that play them on a fixed pool of library sources, with
// priorities, gain and pitch, fades, silent stops and the per-frame step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ChunkReader;
struct AudioEmitter;
struct AudioVoice;

// Ids at or above this name voices; below it, sounds: the data file's from 0, then buffer sounds, play queues and
// streams, each kind in its own range.
constexpr int32_t kBufferSoundIdBase = 100000;
constexpr int32_t kPlayQueueIdBase = 200000;
constexpr int32_t kStreamIdBase = 300000;
constexpr int32_t kAudioVoiceIdBase = 400000;

// Kind codes of data-file sound entries.
constexpr uint32_t kSoundKindStreamedOgg = 100;
constexpr uint32_t kSoundKindWav = 101;
constexpr uint32_t kSoundKindOgg = 102;
constexpr uint32_t kSoundKindDecodeOnLoad = 103;

struct AudioSound {
    std::string fileName;
    float gain = 1.0f;
    float pitch = 1.0f;
    const uint8_t* data = nullptr;  // the audio-data entry (u32 length, then the bytes); not owned
    uint32_t dataLength = 0;        // L, checked against the image the entry lies in
    int32_t entryNumber = 0;
    int32_t alBuffer = -1;  // 0 none yet, -1 deleted
    float fadeStartGain = 0.0f;
    float fadeTargetGain = 0.0f;
    int64_t fadeStartTime = 0;
    int64_t fadeEndTime = 0;  // 0: no fade
    bool streamed = false;
    bool ogg = false;
    bool decodeOnLoad = false;
    const uint8_t* oggData = nullptr;
    int32_t oggDataLength = 0;
    float length = 0.0f;
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t totalSamples = 0;  // samples per channel of an Ogg sound, 0 until it is probed
    std::string streamPath;    // a streamed sound's resolved file
    bool destroyed = false;    // a destroyed stream: named by no id until shut-down frees it
    int32_t bufferId = -1;     // a buffer sound's script buffer
    bool isQueue = false;
    int32_t queueFormat = 0;
    int32_t queueChannels = 0;
    AudioVoice* queueVoice = nullptr;  // not owned
    float startOffset = 0.0f;
    int32_t group = 0;

    ~AudioSound();
};

struct AudioVoice {
    bool loop = false;
    bool active = false;
    int32_t stopCounter = 0;
    bool oggVoice = false;
    bool stopRequested = false;
    int32_t sourceIndex = -1;
    int32_t voiceId = 0;
    int32_t soundId = 0;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    int32_t syncGroup = -1;
    uint32_t listenerMask = 1;
    float fadeStartGain = 0.0f;
    float fadeTargetGain = 0.0f;
    int64_t fadeStartTime = 0;
    int64_t fadeEndTime = 0;
    AudioEmitter* emitter = nullptr;  // not owned
};

// The engine-enabled flag (the options chunk's flag, copied at start-up).
void Audio_SetEnabled(bool enabled);
bool Audio_Enabled();

// Loading and preparing the sounds of the data file.
bool Audio_Load(ChunkReader& chunk);
// Binds the sounds of group to the entries of an audio-data table (count, then offsets from base). Entries that do
// not lie whole inside [base, base + baseSize) leave their sound unplayable, with a line on the runner console.
bool Audio_WAVs(const uint8_t* table, uint32_t size, const uint8_t* base, uint32_t baseSize, int32_t group);
void Audio_PrepareSounds();
// Registers the SOND, AGRP and AUDO loaders: the engine reads the chunks when it is enabled, the legacy sound
// layer otherwise (AGRP only the engine).
void AudioChunks_Register();

void Audio_Init();
void Audio_Quit();
void Audio_Tick();

AudioSound* Audio_GetSound(int32_t id);
int32_t Audio_FindByName(const char* name);
int32_t Audio_SoundCount();
// The existence test of scripts: a playing voice, any id of the play-queue and stream ranges (whether or not one has
// that slot), or a sound of the data file; buffer sounds never count. False while the engine is not working.
bool Audio_Exists(int32_t id);
// The name of the data-file sound an id names (a voice id names its voice's sound), or "<undefined>".
const char* Audio_GetName(int32_t id);
const char* Audio_SoundName(int32_t index);
int32_t Audio_CheckError(const char* label);

// Voices and playback. Plays answer the voice id, or -1 / 0 on failure.
AudioVoice* Audio_FindVoice(int32_t voiceId);
int32_t Audio_PlaySimpleSound(int32_t soundId, double priority, int32_t loop);
int32_t Audio_PlaySoundAt(int32_t soundId, double x, double y, double z, double referenceDistance,
                          double maxDistance, double factor, int32_t loop, double priority);
int32_t Audio_PlaySound(int32_t emitter, int32_t soundId, int32_t loop, double priority);
void Audio_StopVoice(AudioVoice* voice, bool immediate);
void Audio_StopSound(int32_t id);
void Audio_StopAll(bool immediate);
void Audio_PauseVoice(AudioVoice* voice);
void Audio_ResumeVoice(AudioVoice* voice);
void Audio_PauseAll();
void Audio_ResumeAll();
bool Audio_VoiceIsPlaying(const AudioVoice* voice);
bool Audio_VoiceIsPaused(const AudioVoice* voice);
void Audio_SetSoundGain(int32_t id, float gain, int32_t milliseconds);
void Audio_SetVoiceGain(AudioVoice* voice, float gain, int32_t milliseconds);
void Audio_SetPitch(int32_t id, float pitch);
double Audio_GetGain(int32_t id);
double Audio_GetPitch(int32_t id);
float Audio_SoundLength(int32_t id);
// The position in seconds of a voice (or a play queue's voice), or a sound's start offset for later plays.
float Audio_GetTrackPos(int32_t id);
void Audio_SetTrackPos(int32_t id, float seconds);
void Audio_SetChannelCount(int32_t count);

// Read by tests and the debug page: the voice table and the source pool.
const std::vector<std::unique_ptr<AudioVoice>>& Audio_Voices();
int32_t Audio_SourceCount();
int32_t Audio_SourceOf(const AudioVoice& voice);
