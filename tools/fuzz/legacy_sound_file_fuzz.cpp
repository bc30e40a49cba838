// Sound files of the legacy sound layer (sound_add, sound_replace): the first byte gives the sound's kind (low two
// bits), the file's extension (the next two: ".wav", ".ogg", ".mp3", ".mid") and whether the file replaces a sound
// added first (the next), the rest is the file. Each sound is prepared (its data read into a hardware sound), played
// and stopped.
#include <string>

#include "audio/legacy_sound.h"
#include "fuzz_support.h"
#include "null_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0 || !fuzz::NullAudio()) return 0;
    fuzz::Prepare();
    static const char* const kExtensions[] = {".wav", ".ogg", ".mp3", ".mid"};
    const int32_t kind = bytes[0] & 3;
    const std::string name = std::string("input") + kExtensions[(bytes[0] >> 2) & 3];
    fuzz::PutFile(fuzz::Sandbox().GameFolder() + name, bytes + 1, size - 1);
    int32_t number;
    if ((bytes[0] & 0x10) != 0) {
        number = Sound_Add("missing.wav", 0, false);
        if (number < 0) number = Sound_Count() - 1;
        Sound_Replace(number, name.c_str(), kind, true);
    } else {
        number = Sound_Add(name.c_str(), kind, true);
    }
    if (CSound* sound = Sound_Get(number)) {
        const HardwareSoundSlot* slot = HardwareSounds_Get(sound->GetHandle());
        if (slot != nullptr && slot->sound != nullptr) {
            SoundHardware::Play(slot->sound.get(), false);
            SoundHardware::Stop(slot->sound.get());
        }
    }
    Sound_FreeAll();
    HardwareSounds_Clear();
    return 0;
}
