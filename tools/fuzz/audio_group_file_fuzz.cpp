// An audio group's file ("audiogroup1.dat"), read when the game loads the group: checked against the sounds the data
// file gives the group, then each sound prepared on the group's load thread (a WAV made a library buffer, Ogg data
// probed, Ogg data decoded whole), and the group unloaded again. The data file is built once: group 1 holds a WAV
// sound, an Ogg sound and one decoded on load, at entries 0 to 2 of the group file.
#include "audio/audio_engine.h"
#include "audio/audio_groups.h"
#include "core/runner_globals.h"
#include "datafile/game_data.h"
#include "datafile/game_data_reader.h"
#include "full_unwind.h"
#include "fuzz_support.h"
#include "null_audio.h"
#include "header_writer.h"
#include "options_writer.h"
#include "sound_writer.h"

namespace {

datafile::SoundInfo Sound(const char* name, uint32_t kind, int32_t group, int32_t entry) {
    datafile::SoundInfo sound;
    sound.name = name;
    sound.kind = kind;
    sound.group = group;
    sound.entry = entry;
    return sound;
}

bool LoadGame() {
    if (!fuzz::NullAudio()) return false;
    runner::NoAudio = false;
    Audio_SetEnabled(true);
    datafile::DataFileWriter writer;
    datafile::WriteHeader(writer, datafile::HeaderInfo{});
    datafile::WriteOptions(writer, datafile::OptionsInfo{});  // the audio engine, which has groups
    datafile::WriteSounds(writer, {Sound("snd_main", datafile::kSoundWav, 0, 0),
                                   Sound("snd_wav", datafile::kSoundWav, 1, 0),
                                   Sound("snd_ogg", datafile::kSoundOgg, 1, 1),
                                   Sound("snd_decoded", datafile::kSoundDecodeOnLoad, 1, 2)});
    datafile::WriteAudioGroups(writer, {"audiogroup_default", "music"});
    datafile::WriteAudio(writer, {{}});
    static GameData game;
    game.image = GameDataImage(writer.Build());
    AudioChunks_Register();
    GameDataSink sink;
    if (!LoadGameData_Chunks(game, sink)) return false;
    Audio_Init();
    Audio_PrepareSounds();
    // A tick waits for the load thread: each input's load ends before the input does.
    AudioGroupTable::SetLoadsEndAtNextTick(true);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool loaded = LoadGame();
    if (!loaded) return 0;
    fuzz::Prepare();
    fuzz::PutFile(fuzz::Sandbox().GameFolder() + "audiogroup1.dat", bytes, size);
    if (AudioGroupTable::Load(1)) {
        Audio_Tick();
        AudioGroupTable::Unload(1);
        // The group lets go of its file once no voice plays it: the next input must find it unloaded.
        for (int tick = 0; tick < 4 && AudioGroupTable::Get(1)->state != kAudioGroupUnloaded; ++tick) Audio_Tick();
    }
    return 0;
}
