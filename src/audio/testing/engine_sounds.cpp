#include "audio/testing/engine_sounds.h"

#include "audio/audio_engine.h"
#include "audio/audio_engine_state.h"
#include "core/game_data_flags.h"
#include "core/runner_globals.h"
#include "datafile/game_data_reader.h"
#include "datafile/options_chunk.h"
#include "datafile/testing/game_data_fixture.h"
#include "header_writer.h"
#include "options_writer.h"

EngineSounds::EngineSounds() {
    runner::NoAudio = false;
    Audio_SetEnabled(true);
}

EngineSounds::~EngineSounds() {
    Audio_Quit();
    // Emitters outlive a shut-down within a run; each test starts a run of its own.
    AudioEngine().emitters.clear();
    AudioEngine().falloffModel = 0;
    Audio_SetEnabled(false);
    // The written header switched the layer mode on and its options stand: the next test starts with no game read.
    LayerModeEnabled = false;
    gameOptions = GameOptions{};
    GameData_SetChunkLoader("SOND", {});
    GameData_SetChunkLoader("AGRP", {});
    GameData_SetChunkLoader("AUDO", {});
}

bool EngineSounds::Load(const std::vector<datafile::SoundInfo>& sounds,
                        const std::vector<std::vector<uint8_t>>& entries, const std::vector<std::string>& groups) {
    datafile::DataFileWriter writer;
    datafile::HeaderInfo header;
    header.gameName = "Thicket_Saga";
    datafile::WriteHeader(writer, header);
    datafile::WriteOptions(writer, datafile::OptionsInfo{});  // the audio engine is switched on
    datafile::WriteSounds(writer, sounds);
    if (!groups.empty()) datafile::WriteAudioGroups(writer, groups);
    datafile::WriteAudio(writer, entries);
    UseFile(data, writer);
    AudioChunks_Register();
    RecordingSink sink;
    if (!LoadGameData_Chunks(data, sink)) return false;
    Audio_Init();
    Audio_PrepareSounds();
    return true;
}

datafile::SoundInfo WavSound(const char* name, int32_t entry, int32_t group) {
    datafile::SoundInfo sound;
    sound.group = group;
    sound.name = name;
    sound.fileName = std::string(name) + ".wav";
    sound.entry = entry;
    return sound;
}
