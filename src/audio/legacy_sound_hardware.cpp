// The hardware sounds of the legacy layer: the slot table, plays on four sources in turn, fades counted in frames,
// the master volume, and the playback calls the legacy built-ins make by file name and handle.

#include <algorithm>
#include <string_view>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "audio/saturating_conversion.h"
#include "core/console.h"
#include "core/resource_hold.h"
#include "core/runner_globals.h"

namespace {

constexpr double kDefaultFrameRate = 30.0;

struct HardwareState {
    // Set by Init and cleared by Quit, so Quit does nothing without a prior Init or when called
    // twice.
    bool initialised = false;
    float masterVolume = 1.0f;
    // A handle is an index into this list, so a released slot stays in place, marked unused;
    // erasing one would shift the handles after it.
    std::vector<HardwareSoundSlot> slots;
    double (*frameRate)() = nullptr;
};

// The state is built on first use, so it is ready even for a call made during static
// initialisation.
HardwareState& State() {
    static HardwareState state;
    return state;
}

void ReportLibraryError() {
    if (const int32_t error = alGetError()) debugOutputConsole.Output("AL Error : %08x(%d)\n", error, error);
}

bool SourcePlaying(int32_t source) {
    // The preset value makes a query that writes nothing count as not playing.
    int32_t state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool EndsWith(const std::string& text, const char* ending) {
    const std::string_view end(ending);
    // The size test must come first, as the unsigned subtraction would wrap for a text shorter
    // than the ending. The comparison is case-sensitive.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// At 30 frames a second the period is 33 ms, so 100 ms give 3 steps and 0 ms give 1. A rate of
// zero or less counts as a 1 ms period, and so does one above 1000, which keeps the divisor from
// reaching zero. Callers divide by the result, so it must stay at least 1.
int32_t SoundHardware::FadeSteps(int32_t milliseconds) {
    const double rate = State().frameRate != nullptr ? State().frameRate() : kDefaultFrameRate;
    const int32_t period = std::max(rate > 0.0 ? Audio_SaturateInt32(1000.0 / rate) : 1, 1);
    return std::max(milliseconds / period, 1);
}

HardwareSound::~HardwareSound() {
    if (alcGetCurrentContext() == nullptr) return;  // the library has closed and taken them with it
    // The sources are stopped, detached and deleted before the buffer, because OpenAL refuses to
    // delete a buffer still attached to a source.
    for (const int32_t source : sources) alSourceStop(source);
    for (const int32_t source : sources) alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(kHardwareSources, sources);
    if (buffer != 0) alDeleteBuffers(1, &buffer);
    // Drops any error the clean-up raised, so that the next check does not report it as its own.
    alGetError();
}

// With slots 0 to 2 in the table and 1 released, the next sound gets handle 1 and the one after it
// 3. An old handle can therefore come to name a new sound, and growing the table can move the
// slots, so a pointer from HardwareSounds_Get must not be kept across an add.
int32_t HardwareSounds_Add(int32_t kind, std::unique_ptr<HardwareSound> sound) {
    std::vector<HardwareSoundSlot>& slots = State().slots;
    auto slot = std::find_if(slots.begin(), slots.end(), [](const HardwareSoundSlot& s) { return !s.used; });
    if (slot == slots.end()) slot = slots.insert(slots.end(), HardwareSoundSlot{});
    slot->used = true;
    slot->kind = kind == kLegacyKindUnloaded ? kLegacyKindMusic : kind;
    slot->sound = std::move(sound);
    return static_cast<int32_t>(slot - slots.begin());
}

// The slot is free at once; the sound's sources and buffer go back to the library when its record is released.
void HardwareSounds_Release(int32_t handle) {
    HardwareSoundSlot* slot = HardwareSounds_Get(handle);
    if (slot == nullptr) return;
    // release() gives up the record without deleting it, so resetting the slot below does not
    // destroy the sound here.
    Resource_RetireDeleted(slot->sound.release());
    *slot = HardwareSoundSlot{};
}

// Only the range is checked: a free slot is returned too, with kind 0 and a null sound, which the
// SoundHardware calls accept.
HardwareSoundSlot* HardwareSounds_Get(int32_t handle) {
    std::vector<HardwareSoundSlot>& slots = State().slots;
    return handle >= 0 && handle < static_cast<int32_t>(slots.size()) ? &slots[static_cast<size_t>(handle)] : nullptr;
}

int32_t HardwareSounds_Size() { return static_cast<int32_t>(State().slots.size()); }

// Unlike a release, this destroys the sounds at once, and their destructors need the library's
// context to give sources and buffers back.
void HardwareSounds_Clear() { State().slots.clear(); }

void SoundHardware_SetFrameRateSource(double (*frameRate)()) { State().frameRate = frameRate; }

void SoundHardware::Init() {
    if (runner::NoAudio) return;
    State().initialised = true;
    StopMusic();
    QBOpenAL_Init(nullptr, nullptr);
    ReportLibraryError();
}

std::unique_ptr<HardwareSound> SoundHardware::Load(const uint8_t* data, int32_t size, const char* name) {
    if (runner::NoAudio) return nullptr;
    // Clears an older error, so that the check after the load sees only what the load raised.
    alGetError();
    const int32_t buffer = QBOpenAL_BufferFromWAV(data, size);
    if (buffer == 0) {
        debugOutputConsole.Output("error on loading sfx\n");
        return nullptr;
    }
    if (const int32_t error = alGetError()) {
        debugOutputConsole.Output("AL error on load %08x(%d)\n", error, error);
        // A buffer was made despite the error, and no HardwareSound owns it yet, so it has to be
        // deleted here.
        alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    auto sound = std::make_unique<HardwareSound>();
    sound->buffer = buffer;
    alGenSources(kHardwareSources, sound->sources);
    ReportLibraryError();
    for (const int32_t source : sound->sources) {
        // All four sources share the one buffer, so overlapping plays need no copy of the samples.
        alSourcei(source, AL_BUFFER, buffer);
        ReportLibraryError();
        alBufferName(buffer, name);
    }
    return sound;
}

void SoundHardware::Play(HardwareSound* sound, bool loop) {
    if (runner::NoAudio || sound == nullptr) return;
    const int32_t source = sound->sources[sound->nextSource];
    // The turn moves on even when earlier sources are idle: plays use 0, 1, 2, 3 and then 0 again.
    sound->nextSource = (sound->nextSource + 1) % kHardwareSources;
    // The gain is set before the start, so the sound begins at its current faded volume under the
    // master volume in force now.
    alSourcef(source, AL_GAIN, sound->volume * State().masterVolume);
    alSourcei(source, AL_LOOPING, loop ? 1 : 0);
    alSourcePlay(source);
    ReportLibraryError();
}

bool SoundHardware::Playing(const HardwareSound* sound) {
    if (runner::NoAudio || sound == nullptr) return false;
    return std::any_of(std::begin(sound->sources), std::end(sound->sources), SourcePlaying);
}

// Stops all four sources but leaves the turn and any fade alone; Tick goes on counting the fade
// down, and the next play starts at the volume it has reached.
void SoundHardware::Stop(HardwareSound* sound) {
    if (runner::NoAudio || sound == nullptr) return;
    for (const int32_t source : sound->sources) alSourceStop(source);
    ReportLibraryError();
}

// Only sets up the fade; Tick applies it. Going from 1.0 to 0.0 in 100 ms at 30 frames a second
// takes 3 steps of about -0.33. A new call replaces a running fade and starts from the volume
// reached so far.
void SoundHardware::SetVolume(HardwareSound* sound, float volume, int32_t milliseconds) {
    if (runner::NoAudio || sound == nullptr) return;
    sound->stepsLeft = FadeSteps(milliseconds);
    sound->volumeStep = (volume - sound->volume) / static_cast<float>(sound->stepsLeft);
}

// Sources already sounding keep their gain until a fade step or a new play sets it again.
void SoundHardware::SetMasterVolume(float volume) { State().masterVolume = volume; }

float SoundHardware::MasterVolume() { return State().masterVolume; }

void SoundHardware::Tick() {
    if (runner::NoAudio) return;
    Audio_CheckError("SoundHardware::Tick");
    const float master = State().masterVolume;
    for (HardwareSoundSlot& slot : State().slots) {
        // Free slots are skipped, and music slots hold no sound; music fades separately in
        // TickMusic.
        HardwareSound* sound = slot.used ? slot.sound.get() : nullptr;
        if (sound == nullptr || sound->stepsLeft <= 0) continue;
        // The clamp bounds a target outside 0 to 1: fading from 0.5 to 2.0 in 3 steps reaches 1.0
        // on the first and stays there.
        sound->volume = std::clamp(sound->volume + sound->volumeStep, 0.0f, 1.0f);
        --sound->stepsLeft;
        for (const int32_t source : sound->sources) {
            // Idle sources are left out because Play sets the gain afresh.
            if (SourcePlaying(source)) alSourcef(source, AL_GAIN, master * sound->volume);
        }
    }
    TickMusic();
}

void SoundHardware::Quit() {
    if (runner::NoAudio || !State().initialised) return;
    State().initialised = false;
    Audio_Quit();
    // The sounds must go before QBOpenAL_Shutdown, while their destructors can still return
    // sources and buffers.
    HardwareSounds_Clear();
    QBOpenAL_Shutdown();
    StopMusic();
}

// The file name's ending decides first, so the handle is ignored for music.
void Sound_Play(const std::string& fileName, int32_t handle, bool loop) {
    if (runner::NoAudio) return;
    if (EndsWith(fileName, ".mp3")) {
        SoundHardware::RememberMusic(fileName);
        SoundHardware::PlayMP3(fileName.c_str(), loop);
    } else if (EndsWith(fileName, ".mid") || EndsWith(fileName, ".midi")) {
        // The name is remembered as given: "theme.mid" plays "theme.mp3", yet later stops and
        // tests with "theme.mid" still match.
        SoundHardware::RememberMusic(fileName);
        SoundHardware::PlayMIDI(fileName.c_str(), loop);
    } else if (const HardwareSoundSlot* slot = HardwareSounds_Get(handle)) {
        SoundHardware::Play(slot->sound.get(), loop);
    }
}

bool Sound_IsPlaying(const std::string& fileName, int32_t handle) {
    if (runner::NoAudio) return false;
    // Only the music started last matches here; any other name is looked up by its handle.
    if (SoundHardware::IsMusic(fileName)) return SoundHardware::PlayingMP3();
    const HardwareSoundSlot* slot = HardwareSounds_Get(handle);
    return slot != nullptr && SoundHardware::Playing(slot->sound.get());
}

void Sound_Stop(const std::string& fileName, int32_t handle) {
    if (runner::NoAudio) return;
    if (SoundHardware::IsMusic(fileName)) {
        SoundHardware::StopMusic();
        // StopMusic does not forget the name, so it is cleared here and later calls with it go by
        // the handle.
        SoundHardware::RememberMusic("");
    } else if (const HardwareSoundSlot* slot = HardwareSounds_Get(handle)) {
        SoundHardware::Stop(slot->sound.get());
    }
}

void Sound_StopAll() {
    if (runner::NoAudio) return;
    // Free and music slots pass null, which Stop ignores.
    for (const HardwareSoundSlot& slot : State().slots) SoundHardware::Stop(slot.sound.get());
    SoundHardware::StopMusic();
}

void Sound_SetVolume(int32_t handle, double volume, int32_t milliseconds) {
    if (runner::NoAudio) return;
    const HardwareSoundSlot* slot = HardwareSounds_Get(handle);
    if (slot == nullptr) return;
    // Music has one volume for whatever file is open, so any music handle changes it. Slots added
    // with kind 3 also come here, as they are recorded as music.
    if (slot->kind == kLegacyKindMusic) SoundHardware::SetMusicVolume(static_cast<float>(volume), milliseconds);
    else SoundHardware::SetVolume(slot->sound.get(), static_cast<float>(volume), milliseconds);
}

void Sound_SetMasterVolume(float volume) { SoundHardware::SetMasterVolume(volume); }
