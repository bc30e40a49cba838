// The legacy sound layer, which serves games whose options leave the audio engine off: the legacy sound resources
// with their data, the hardware sounds that play them (one library buffer with four sources of its own, so one
// sound can sound four times at once, with a volume that fades over frames under a master volume), and music
// played as one media file at a time through the media-command interpreter.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ChunkReader;

constexpr int32_t kHardwareSources = 4;
// Sound kinds: music (its volume goes to the music volume) and never loaded (its slot is made as music).
constexpr int32_t kLegacyKindMusic = 1;
constexpr int32_t kLegacyKindUnloaded = 3;

struct HardwareSound {
    HardwareSound() = default;
    HardwareSound(const HardwareSound&) = delete;
    HardwareSound& operator=(const HardwareSound&) = delete;
    ~HardwareSound();  // its sources and buffer go back to the library

    int32_t buffer = 0;
    int32_t sources[kHardwareSources] = {};
    int32_t nextSource = 0;
    float volume = 1.0f;
    float volumeStep = 0.0f;
    int32_t stepsLeft = 0;
};

struct HardwareSoundSlot {
    bool used = false;
    int32_t kind = 0;
    std::unique_ptr<HardwareSound> sound;  // null for music and for data the library could not read
};

// The hardware-sound table. A new slot takes the first free one, else the table grows by one; a slot made with
// kind 3 records kind 1. A released slot lets its hardware sound go and becomes free.
int32_t HardwareSounds_Add(int32_t kind, std::unique_ptr<HardwareSound> sound);
void HardwareSounds_Release(int32_t handle);
// The slot of a valid handle (0 <= handle < the table size), or null.
HardwareSoundSlot* HardwareSounds_Get(int32_t handle);
int32_t HardwareSounds_Size();
void HardwareSounds_Clear();

class SoundHardware {
public:
    // Opens the library's output device (nothing under -noaudio) and forgets any music.
    static void Init();
    // A hardware sound over a WAV image, its buffer named name; null (with a console line) when the library cannot
    // read it.
    static std::unique_ptr<HardwareSound> Load(const uint8_t* data, int32_t size, const char* name);
    // Plays on the next of the sound's four sources in turn (restarting it if it still sounds).
    static void Play(HardwareSound* sound, bool loop);
    static bool Playing(const HardwareSound* sound);
    static void Stop(HardwareSound* sound);
    // A fade to volume over the frames that milliseconds last at the game's frame rate (at least one frame).
    static void SetVolume(HardwareSound* sound, float volume, int32_t milliseconds);
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Music: an MP3 file, or the MP3 file of a MIDI file's name, played from the game folder.
    static void PlayMP3(const char* name, bool loop);
    static void PlayMIDI(const char* name, bool loop);
    // True while the media file reports "playing" (not "paused").
    static bool PlayingMP3();
    static void SetMusicVolume(float volume, int32_t milliseconds);
    // Empties the music-name buffer and stops and closes the open media file.
    static void StopMusic();
    // The file name of the sound that started the music (empty: none), which later stops and tests go by.
    static void RememberMusic(const std::string& fileName);
    static bool IsMusic(const std::string& fileName);
    static void TickMusic();
    // The number of frames a fade of milliseconds lasts: whole frame periods, at least one.
    static int32_t FadeSteps(int32_t milliseconds);

    // The frame's step: fades, and the music volume to the media file.
    static void Tick();
    // Shuts the audio engine and the library down and stops the music.
    static void Quit();
};

// The frame rate fades are counted in; the shell installs it (30 until then).
void SoundHardware_SetFrameRateSource(double (*frameRate)());

// One legacy sound resource.
struct CSound {
    CSound() = default;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;
    ~CSound();

    void Reset();
    // Reads a SOND record at the reader's offset at; false when the record does not lie in the chunk.
    bool LoadFromChunk(ChunkReader& chunk, uint32_t at);
    // A file of the save area or the game folder; false (the sound reset) when there is none.
    bool LoadFromFile(const char* path, int32_t kind, bool preload);
    void Prepare();
    int32_t GetHandle();
    void Discard();

    int32_t kind = -1;
    std::string extension;
    std::string fileName;
    std::optional<std::vector<uint8_t>> stream;  // the whole file of a sound added at run time
    bool preload = true;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t handle = -1;
    const uint8_t* dataEntry = nullptr;  // the AUDO entry's bytes (after its length); not owned
    uint32_t dataLength = 0;
    int32_t dataIndex = 0;
};

// The legacy sound list.
void Sound_Clear();
bool Sound_Init(ChunkReader& chunk);
bool Wave_Init(ChunkReader& chunk);
void Sound_FreeAll();
CSound* Sound_Get(int32_t number);
bool Sound_Exists(int32_t number);
int32_t Sound_FindByName(const char* name);
const char* Sound_GetName(int32_t number);
int32_t Sound_Count();
int32_t Sound_Add(const char* file, int32_t kind, bool preload);
bool Sound_Delete(int32_t number);
bool Sound_Replace(int32_t number, const char* file, int32_t kind, bool preload);
// Prepares every sound whose preload flag is set.
void Sound_PrepareAll();

// Playback of a legacy sound by its file name (music) or its hardware handle. Nothing under -noaudio.
void Sound_Play(const std::string& fileName, int32_t handle, bool loop);
bool Sound_IsPlaying(const std::string& fileName, int32_t handle);
void Sound_Stop(const std::string& fileName, int32_t handle);
void Sound_StopAll();
void Sound_SetVolume(int32_t handle, double volume, int32_t milliseconds);
void Sound_SetMasterVolume(float volume);
