// The sound table: loading the SOND chunk, binding the audio data of AUDO and the audio-group files, preparing
// library buffers, and the error check.

#include <cstring>

#include "audio/al.h"
#include "audio/audio_engine_state.h"
#include "audio/audio_groups.h"
#include "audio/legacy_sound.h"
#include "audio/ogg_decode.h"
#include "core/console.h"
#include "core/debug_console.h"
#include "core/runner_globals.h"
#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "datafile/options_chunk.h"

namespace {

// A WAV sets no flag and keeps those the new sound started with. The default case catches kinds
// without a constant: those above 0 and below kSoundKindStreamedOgg count as streamed Ogg, and the
// others end with both flags false, which later treats them as plain WAV data.
void SetKindFlags(AudioSound& sound, uint32_t kind) {
    switch (kind) {
        case kSoundKindStreamedOgg: sound.streamed = sound.ogg = true; return;
        case kSoundKindWav: return;
        case kSoundKindOgg: sound.ogg = true; return;
        case kSoundKindDecodeOnLoad: sound.decodeOnLoad = true; return;
        default: sound.streamed = sound.ogg = kind > 0 && kind < kSoundKindStreamedOgg; return;
    }
}

// Copies the word instead of casting the pointer, because an offset read from the file need not be
// aligned to 4. The caller has to make sure that 4 bytes are there.
uint32_t ReadWord(const uint8_t* p) {
    uint32_t n;
    std::memcpy(&n, p, sizeof n);
    return n;
}

}  // namespace

// Turns the bound data of one sound into something playable. It quietly does nothing for a sound
// without data or of another group, so a caller can run it over the whole table for one group at a
// time.
void Audio_PrepareSound(AudioSound& sound, int32_t group) {
    if (runner::NoAudio || sound.data == nullptr) return;
    if (sound.group != group) return;
    if (sound.streamed) return;  // its stream path is resolved at the first play
    // The data pointer stands on the entry's length word, so the audio bytes begin 4 further on;
    // dataLength already leaves that word out.
    const uint8_t* bytes = sound.data + 4;
    if (sound.decodeOnLoad || sound.ogg) {
        // The two Ogg calls below receive nothing but the sound, so the pointer and the length
        // have to be stored in it first.
        sound.oggData = bytes;
        sound.oggDataLength = static_cast<int32_t>(sound.dataLength);
        Ogg_PrepareSound(sound);
        // An Ogg sound plays from its data through the Ogg layer; one decoded on load plays from a buffer.
        if (sound.decodeOnLoad) sound.alBuffer = DecompressOgg(sound);
        return;
    }
    // Clears an error left by an earlier call, so that the check after the upload speaks of this
    // upload alone.
    alGetError();
    const int32_t buffer = QBOpenAL_BufferFromWAV(bytes, static_cast<int32_t>(sound.dataLength));
    // A failed upload leaves 0. Audio_StartVoice asks for a buffer above 0, so such a sound still
    // exists but its plays answer -1.
    sound.alBuffer = alGetError() == AL_NO_ERROR && buffer != 0 ? buffer : 0;
}

// Deletes the library buffer but only forgets the data pointers: they point into memory that the
// sound does not own. With data null, Audio_PrepareSound skips the sound until Audio_WAVs binds it
// again.
void Audio_ReleaseSoundData(AudioSound& sound) {
    // Both 0 and -1 stand for "no buffer", hence the test for a positive name before the library
    // is asked.
    if (sound.alBuffer > 0 && alIsBuffer(sound.alBuffer)) alDeleteBuffers(1, &sound.alBuffer);
    sound.alBuffer = -1;
    sound.data = nullptr;
    sound.dataLength = 0;
    sound.oggData = nullptr;
    sound.oggDataLength = 0;
}

AudioEngineState& AudioEngine() {
    // Built at the first call, so code that runs during static initialisation can use it without
    // depending on the order of the source files.
    static AudioEngineState state;
    return state;
}

bool Audio_Working() { return !runner::NoAudio && AudioEngine().enabled; }

void Audio_SetEnabled(bool enabled) { AudioEngine().enabled = enabled; }
bool Audio_Enabled() { return AudioEngine().enabled; }

// The buffer belongs to the sound, so clearing or resizing the sound table also gives its buffers
// back to the library.
AudioSound::~AudioSound() {
    if (alBuffer > 0 && alIsBuffer(alBuffer)) alDeleteBuffers(1, &alBuffer);
}

// Fills sounds and names as parallel tables in which the position is the sound id. An entry that
// cannot be read ends the load with false; the sounds before it stay, and the slots from it on
// remain null with empty names.
bool Audio_Load(ChunkReader& chunk) {
    DebugConsole().Output("Audio_Load()\n");
    AudioEngineState& engine = AudioEngine();
    std::vector<uint32_t> offsets;
    if (!chunk.ReadWordList(0, offsets)) return false;
    engine.sounds.clear();
    engine.sounds.resize(offsets.size());
    engine.names.assign(offsets.size(), std::string());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const uint32_t entry = offsets[i];
        // The slot stays null instead of being dropped, so the ids of the sounds after it do not
        // shift.
        if (entry == 0) continue;
        uint32_t nameOffset;
        uint32_t kind;
        uint32_t fileOffset;
        float volume;
        int32_t group;
        int32_t entryNumber;
        const char* name = nullptr;
        const char* fileName = nullptr;
        // With a body at 1000, an entry offset of 1040 becomes 40, and its kind is then read at
        // 44. The two text offsets are handed to ReadText as they stand in the file.
        const uint32_t at = entry - chunk.BodyOffset();  // the reader counts from the body
        if (!chunk.ReadU32(at, nameOffset) || !chunk.ReadU32(at + 4, kind) || !chunk.ReadU32(at + 12, fileOffset) ||
            !chunk.ReadF32(at + 20, volume) || !chunk.ReadI32(at + 28, group) ||
            !chunk.ReadI32(at + 32, entryNumber) || !chunk.ReadText(nameOffset, name) ||
            !chunk.ReadText(fileOffset, fileName)) {
            return false;
        }
        auto sound = std::make_unique<AudioSound>();
        if (fileName != nullptr) sound->fileName = fileName;
        sound->gain = volume;
        sound->group = group;
        sound->entryNumber = entryNumber;
        sound->alBuffer = 0;
        // A length that is not above 0 means "not measured yet"; Audio_SoundLength works it out
        // when first asked.
        sound->length = -1.0f;
        SetKindFlags(*sound, kind);
        engine.sounds[i] = std::move(sound);
        engine.names[i] = name != nullptr ? name : "";
    }
    return true;
}

// Binds each sound of one group to its bytes. The table is a leading word followed by offsets that
// count from base. Sounds keep pointers into base, so that memory has to live as long as they are
// bound.
bool Audio_WAVs(const uint8_t* table, uint32_t size, const uint8_t* base, uint32_t baseSize, int32_t group) {
    DebugConsole().Output("Audio_WAVs()\n");
    AudioEngineState& engine = AudioEngine();
    const uint32_t words = size / 4;
    for (size_t id = 0; id < engine.sounds.size(); ++id) {
        AudioSound* sound = engine.sounds[id].get();
        if (sound == nullptr) continue;
        if (AudioGroupTable::Count() == 0) sound->group = 0;  // without groups every sound is group 0's
        if (sound->group != group) continue;
        // Cleared before the checks, so that a sound skipped by any of them ends up without data
        // and not with a pointer from an earlier binding.
        sound->data = nullptr;
        // The 1 steps over the leading word. A table of 12 bytes has 3 words: entries 0 and 1 use
        // words 1 and 2, while entry 2 would need word 3 and is refused. Entry -1 would wrap to
        // word 0, which is why the sign is tested as well.
        const uint32_t slot = 1 + static_cast<uint32_t>(sound->entryNumber);
        if (sound->entryNumber < 0 || slot >= words) {
            debugOutputConsole.Output("Sound %s has no audio data: entry %d is not in the table\n",
                                      engine.names[id].c_str(), sound->entryNumber);
            continue;
        }
        const uint32_t offset = ReadWord(table + 4 * slot);
        if (offset == 0) continue;
        // The entry is a u32 length and that many bytes: both must lie inside the data they came with.
        if (offset > baseSize || baseSize - offset < 4 || ReadWord(base + offset) > baseSize - offset - 4) {
            // The test subtracts from baseSize because adding to a large offset could wrap around.
            // With 100 bytes and an offset of 90, 10 remain: 4 for the length word and at most 6
            // for the audio.
            debugOutputConsole.Output("Sound %s has no audio data: its entry lies outside the file\n",
                                      engine.names[id].c_str());
            continue;
        }
        // Points at the length word, not at the audio; Audio_PrepareSound steps over it.
        sound->data = base + offset;
        sound->dataLength = ReadWord(base + offset);
    }
    return true;
}

void Audio_PrepareSounds() {
    if (!Audio_Working()) return;
    AudioGroupTable::AssignSounds();
    for (const std::unique_ptr<AudioSound>& sound : AudioEngine().sounds) {
        // Group 0 is the one prepared here; sounds of other groups fall out at the group test in
        // Audio_PrepareSound.
        if (sound != nullptr) Audio_PrepareSound(*sound, 0);
    }
}

void AudioChunks_Register() {
    // The options chunk comes first in the file: its flag says whether the engine or the legacy layer serves.
    GameData_SetChunkLoader("SOND", [](ChunkReader& chunk) {
        // Set before anything else, since this loader and the two below choose their layer by it.
        // SOND also has to be loaded before AUDO, because Audio_WAVs binds data only to sounds
        // already in the table.
        Audio_SetEnabled(gameOptions.useNewAudio);
        Sound_Clear();
        if (Audio_Enabled()) Audio_Load(chunk);
        else Sound_Init(chunk);
    });
    GameData_SetChunkLoader("AGRP", [](ChunkReader& chunk) {
        if (Audio_Enabled()) AudioGroup_Load(chunk);
    });
    GameData_SetChunkLoader("AUDO", [](ChunkReader& chunk) {
        if (!Audio_Enabled()) {
            Wave_Init(chunk);
            return;
        }
        GameDataImage& image = chunk.Image();
        // The table is the chunk's body, but its offsets count from the start of the file, so the
        // whole image goes in as base.
        Audio_WAVs(image.Data() + chunk.BodyOffset(), chunk.Size(), image.Data(), image.Size(), 0);
    });
}

// Finds the table by the range the id falls in, testing from the highest base down, so the order
// of the tests matters. For example, kStreamIdBase + 2 is slot 2 of the streams. A voice id gives
// null: callers go through the voice's soundId. Negative ids and slots past the end give null too.
AudioSound* Audio_GetSound(int32_t id) {
    AudioEngineState& engine = AudioEngine();
    const auto inTable = [](const std::vector<std::unique_ptr<AudioSound>>& table, int32_t slot) -> AudioSound* {
        return slot >= 0 && static_cast<size_t>(slot) < table.size() ? table[static_cast<size_t>(slot)].get()
                                                                     : nullptr;
    };
    if (id >= kAudioVoiceIdBase) return nullptr;
    if (id >= kStreamIdBase) {
        AudioSound* stream = inTable(engine.streams, id - kStreamIdBase);
        // A destroyed stream can still occupy its slot, so the flag is checked as well as the
        // pointer.
        return stream != nullptr && !stream->destroyed ? stream : nullptr;
    }
    if (id >= kPlayQueueIdBase) return inTable(engine.playQueues, id - kPlayQueueIdBase);
    if (id >= kBufferSoundIdBase) return inTable(engine.bufferSounds, id - kBufferSoundIdBase);
    return inTable(engine.sounds, id);
}

// Runs through the whole table without stopping, so of several sounds with the same name the last
// one wins: matches at 3 and 7 answer 7.
int32_t Audio_FindByName(const char* name) {
    const AudioEngineState& engine = AudioEngine();
    int32_t found = -1;
    for (size_t i = 0; i < engine.names.size(); ++i) {
        // An empty slot has no name to match.
        if (name != nullptr && engine.sounds[i] != nullptr && engine.names[i] == name) found = static_cast<int32_t>(i);
    }
    return found;
}

namespace {

bool IsDataFileSound(int32_t id) {
    return id >= 0 && id < Audio_SoundCount() && AudioEngine().sounds[static_cast<size_t>(id)] != nullptr;
}

}  // namespace

bool Audio_Exists(int32_t id) {
    if (!Audio_Working()) return false;
    // Audio_FindVoice passes over voices that are being stopped, so a voice stops existing for the
    // script as soon as its stop is asked for, even if its source is not released yet.
    if (id >= kAudioVoiceIdBase) return Audio_VoiceIsPlaying(Audio_FindVoice(id));
    if (id >= kPlayQueueIdBase) return true;
    return IsDataFileSound(id);
}

const char* Audio_GetName(int32_t id) {
    if (Audio_Working() && id >= kAudioVoiceIdBase) {
        // A voice goes by the name of its sound. If the voice is gone, -1 fails the table check
        // below and gives the undefined name.
        const AudioVoice* voice = Audio_FindVoice(id);
        id = voice != nullptr ? voice->soundId : -1;
    }
    return Audio_Working() && IsDataFileSound(id) ? Audio_SoundName(id) : "<undefined>";
}

int32_t Audio_SoundCount() { return static_cast<int32_t>(AudioEngine().names.size()); }

// The index is not checked here; the caller has to keep it from 0 to below Audio_SoundCount.
const char* Audio_SoundName(int32_t index) { return AudioEngine().names[static_cast<size_t>(index)].c_str(); }

int32_t Audio_CheckError(const char* label) {
    // Reading the error also clears it in the library, so the return value is the caller's one
    // chance to learn of it.
    const int32_t error = alGetError();
    if (error == AL_NO_ERROR) return 0;
    if (label != nullptr) debugOutputConsole.Output("OpenAL error: %d (%s)\n", error, label);
    else debugOutputConsole.Output("OpenAL error: %d\n", error);
    return error;
}
