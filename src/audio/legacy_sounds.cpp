// The legacy sound resources: the list read from the SOND chunk or added at run time, their data bound from the
// AUDO chunk or read from a file, and their preparation into hardware sounds.

#include <cstring>
#include <filesystem>

#include "audio/legacy_sound.h"
#include "core/debug_console.h"
#include "core/memory_manager.h"
#include "core/resource_hold.h"
#include "datafile/game_data_image.h"
#include "files/load_save.h"

namespace {

// The two vectors run in step: a sound's number is its index in both, so whatever grows or clears
// one must do the same to the other. Names are kept here and not in CSound, which lets a name
// outlive a replaced sound.
struct SoundList {
    std::vector<std::unique_ptr<CSound>> sounds;  // null: an empty slot
    std::vector<std::string> names;
};

SoundList& List() {
    static SoundList list;
    return list;
}

// Looks at position 0 alone, so ".mp3" also matches a longer extension such as ".mp3x".
bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// The text at a file offset of the image; empty for offset 0.
bool ReadText(ChunkReader& chunk, uint32_t offset, std::string& out) {
    const char* text = nullptr;
    if (!chunk.ReadText(offset, text)) return false;
    out = text != nullptr ? text : "";
    return true;
}

}  // namespace

// A retired sound keeps its slot until it is really destroyed, because the slot is released here
// and not at the delete.
CSound::~CSound() { HardwareSounds_Release(handle); }

// Both loaders begin with this, so a load that fails at its first read leaves a blank sound and
// nothing of the earlier one. Kind -1 is what sound_get_kind then answers.
void CSound::Reset() {
    Discard();
    kind = -1;
    extension.clear();
    fileName.clear();
    stream.reset();
    preload = true;
    effects = 0;
    volume = 1.0;
    pan = 0.0;
    // The entry points into the game image and is not owned, so it is forgotten and not freed.
    dataEntry = nullptr;
    dataLength = 0;
    dataIndex = 0;
}

// Reads the nine words of one record. Word 0 is the offset of the name, which Sound_Init reads
// itself because names belong to the list. On false the fields may be partly filled, and the
// caller drops the sound.
bool CSound::LoadFromChunk(ChunkReader& chunk, uint32_t at) {
    Reset();
    uint32_t words[9];
    for (uint32_t i = 0; i < 9; ++i) {
        if (!chunk.ReadU32(at + 4 * i, words[i])) return false;
    }
    float volumeF32;
    float panF32;
    // The words hold the bits of floats: 0x3F800000 means 1.0, while a plain conversion would give
    // 1065353216.
    std::memcpy(&volumeF32, &words[5], sizeof volumeF32);
    std::memcpy(&panF32, &words[6], sizeof panF32);
    if (!ReadText(chunk, words[2], extension) || !ReadText(chunk, words[3], fileName)) return false;
    kind = static_cast<int32_t>(words[1]);
    effects = static_cast<int32_t>(words[4]);
    volume = volumeF32;
    pan = panF32;
    preload = words[7] != 0;
    dataIndex = static_cast<int32_t>(words[8]);
    return true;
}

// True means that the file was read, even if the preparation gave no slot.
bool CSound::LoadFromFile(const char* path, int32_t newKind, bool wantPreload) {
    Reset();
    int32_t size = 0;
    uint8_t* data = path != nullptr ? LoadSave_ReadLookup(path, &size) : nullptr;
    if (data == nullptr) return false;
    // Keeps the last part of the path: "sfx/boom.wav" gives the file name "boom.wav" and the
    // extension ".wav".
    const std::filesystem::path name = std::filesystem::path(path).filename();
    extension = name.extension().string();
    fileName = name.string();
    // The sound keeps its own copy, so the read buffer can be freed and the sound prepared again
    // without the file.
    stream.emplace(data, data + size);
    MemoryManager::Free(data);
    kind = newKind;
    preload = wantPreload;
    if (preload) Prepare();
    return true;
}

// A sound gets a new slot each time it is prepared; the slot it had goes back to the table.
void CSound::Prepare() {
    Discard();
    // Such music gets a slot with no hardware sound, as its file is opened when it plays. Kind 0
    // is left out, so an ".mp3" of that kind is loaded like a wave.
    if (kind != 0 && StartsWith(extension, ".mp3")) {
        handle = HardwareSounds_Add(kind, nullptr);
    } else if (kind >= 0 && kind != kLegacyKindUnloaded) {
        // With nothing to load from, the sound stays without a slot and its handle stays -1.
        if (dataEntry == nullptr && !stream) return;
        std::unique_ptr<HardwareSound> sound;
        if (dataEntry != nullptr) {
            // Music bound from the chunk takes a slot with a null sound, while data read from a
            // file is loaded whatever the kind.
            if (kind != kLegacyKindMusic) {
                sound = SoundHardware::Load(dataEntry, static_cast<int32_t>(dataLength), fileName.c_str());
            }
        } else {
            sound = SoundHardware::Load(stream->data(), static_cast<int32_t>(stream->size()), fileName.c_str());
        }
        handle = HardwareSounds_Add(kind, std::move(sound));
    } else if (kind == kLegacyKindUnloaded) {
        handle = HardwareSounds_Add(kLegacyKindMusic, nullptr);
    }
    // A fresh slot needs the stored volume put on it; this is also how a volume set while the
    // sound had no slot comes into effect.
    if (handle >= 0) Sound_SetVolume(handle, volume, 0);
}

// Prepares on first use. The result can still be -1 when Prepare finds no data, and the next call
// then tries again.
int32_t CSound::GetHandle() {
    if (handle < 0) Prepare();
    return handle;
}

void CSound::Discard() {
    HardwareSounds_Release(handle);
    // Without this the destructor would release the same number again, by which time the slot may
    // belong to another sound.
    handle = -1;
}

// Destroys the sounds at once, where Sound_Delete hands them over to be retired.
void Sound_Clear() {
    List().sounds.clear();
    List().names.clear();
}

bool Sound_Init(ChunkReader& chunk) {
    DebugConsole().Output("Sound_Init()\n");
    std::vector<uint32_t> offsets;
    // The offsets are read before the old list is cleared, so a bad list leaves the present sounds
    // in place.
    if (!chunk.ReadWordList(0, offsets)) return false;
    Sound_Clear();
    SoundList& list = List();
    list.sounds.resize(offsets.size());
    list.names.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        // A zero offset leaves an empty slot, so later sounds keep the numbers the game uses.
        if (offsets[i] == 0) continue;
        // With the body at 100, a record at file offset 140 is read at 40.
        const uint32_t at = offsets[i] - chunk.BodyOffset();  // the reader counts from the body
        uint32_t nameOffset;
        auto sound = std::make_unique<CSound>();
        if (!chunk.ReadU32(at, nameOffset) || !ReadText(chunk, nameOffset, list.names[i]) ||
            !sound->LoadFromChunk(chunk, at)) {
            return false;
        }
        list.sounds[i] = std::move(sound);
    }
    return true;
}

// Each sound's entry is the one at its data index; an entry must lie whole inside the image.
bool Wave_Init(ChunkReader& chunk) {
    DebugConsole().Output("Wave_Init()\n");
    const GameDataImage& image = chunk.Image();
    for (const std::unique_ptr<CSound>& sound : List().sounds) {
        if (sound == nullptr) continue;
        // Cleared first, so that a sound whose entry turns out bad is left unbound and does not
        // keep an old pointer.
        sound->dataEntry = nullptr;
        sound->dataLength = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
        // The table starts with a count word, so index 2 is read at 4 + 4 * 2 = 12. The order of
        // the tests matters: once the length has been read at the offset, its four bytes lie in
        // the image and the subtraction cannot wrap. In an image of 100 bytes, an entry at 40 may
        // be at most 56 long.
        if (sound->dataIndex < 0 || !chunk.ReadU32(4 + 4 * static_cast<uint32_t>(sound->dataIndex), offset) ||
            offset == 0 || !image.ReadU32(offset, length) || length > image.Size() - offset - 4) {
            continue;
        }
        sound->dataEntry = image.Data() + offset + 4;
        sound->dataLength = length;
    }
    return true;
}

void Sound_FreeAll() { Sound_Clear(); }

// Null stands for a number out of range and for an empty slot alike.
CSound* Sound_Get(int32_t number) {
    const SoundList& list = List();
    return number >= 0 && number < Sound_Count() ? list.sounds[static_cast<size_t>(number)].get() : nullptr;
}

bool Sound_Exists(int32_t number) { return Sound_Get(number) != nullptr; }

// The lowest number wins among equal names; empty slots are passed over, and a null name finds
// nothing.
int32_t Sound_FindByName(const char* name) {
    const SoundList& list = List();
    for (size_t i = 0; name != nullptr && i < list.sounds.size(); ++i) {
        if (list.sounds[i] != nullptr && list.names[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

// The pointer belongs to the list, so it must not be kept across a change to the names.
const char* Sound_GetName(int32_t number) {
    return Sound_Exists(number) ? List().names[static_cast<size_t>(number)].c_str() : "<undefined>";
}

int32_t Sound_Count() { return static_cast<int32_t>(List().sounds.size()); }

int32_t Sound_Add(const char* file, int32_t kind, bool preload) {
    SoundList& list = List();
    list.names.emplace_back(file != nullptr ? file : "");
    list.sounds.push_back(std::make_unique<CSound>());
    // The slot is already in the list, so a failed read leaves a reset sound there and the number
    // is not given out again.
    const bool loaded = list.sounds.back()->LoadFromFile(file, kind, preload);
    return loaded ? Sound_Count() - 1 : -1;
}

bool Sound_Delete(int32_t number) {
    if (!Sound_Exists(number)) return false;
    // Ownership passes to the retiring code and the slot stays as null, so no other number shifts.
    Resource_RetireDeleted(List().sounds[static_cast<size_t>(number)].release());
    List().names[static_cast<size_t>(number)].clear();
    return true;
}

// The sound it replaces is retired like a deleted one.
bool Sound_Replace(int32_t number, const char* file, int32_t kind, bool preload) {
    // An empty slot passes this check and would be filled, so a caller who wants an existing sound
    // must test for it first.
    if (number < 0 || number >= Sound_Count()) return false;
    std::unique_ptr<CSound>& slot = List().sounds[static_cast<size_t>(number)];
    Resource_RetireDeleted(slot.release());
    slot = std::make_unique<CSound>();
    return slot->LoadFromFile(file, kind, preload);
}

// Sounds without preload are left to GetHandle, which prepares them when they are first used.
void Sound_PrepareAll() {
    for (const std::unique_ptr<CSound>& sound : List().sounds) {
        if (sound != nullptr && sound->preload) sound->Prepare();
    }
}
