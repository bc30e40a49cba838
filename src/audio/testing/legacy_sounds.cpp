/*
 * Writes a data file in memory, loads it through the normal chunk reader and then starts the
 * legacy sound hardware. Much of the state involved is global (frame rate, volume, options, chunk
 * loaders), so the destructor puts it back and two instances must not overlap.
 */
#include "audio/testing/legacy_sounds.h"

#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "audio/media_commands.h"
#include "core/game_data_flags.h"
#include "core/runner_globals.h"
#include "datafile/game_data_reader.h"
#include "datafile/options_chunk.h"
#include "datafile/testing/game_data_fixture.h"
#include "header_writer.h"
#include "options_writer.h"

namespace {

// At file scope because the frame rate lambda captures nothing.
double g_framesPerSecond = 60.0;

}  // namespace

LegacySounds::LegacySounds(double framesPerSecond) {
    g_framesPerSecond = framesPerSecond;
    runner::NoAudio = false;
    SoundHardware_SetFrameRateSource([] { return g_framesPerSecond; });
    Media_Reset();
}

LegacySounds::~LegacySounds() {
    // Members are destroyed after this body, so the driven device still exists while the hardware
    // quits and the sounds are freed.
    SoundHardware::Quit();
    Sound_FreeAll();
    SoundHardware::SetMasterVolume(1.0f);
    SoundHardware::RememberMusic("");
    SoundHardware_SetFrameRateSource(nullptr);
    Media_Reset();
    // The written header switched the layer mode on and its options stand: the next test starts with no game read.
    LayerModeEnabled = false;
    gameOptions = GameOptions{};
    Audio_SetEnabled(false);
    GameData_SetChunkLoader("SOND", {});
    GameData_SetChunkLoader("AGRP", {});
    GameData_SetChunkLoader("AUDO", {});
}

bool LegacySounds::Load(const std::vector<datafile::SoundInfo>& sounds,
                        const std::vector<std::vector<uint8_t>>& entries) {
    datafile::DataFileWriter writer;
    datafile::HeaderInfo header;
    header.gameName = "Thicket_Saga";
    datafile::WriteHeader(writer, header);
    datafile::OptionsInfo options;
    // The one option that differs from the defaults.
    options.useNewAudio = false;
    datafile::WriteOptions(writer, options);
    datafile::WriteSounds(writer, sounds);
    datafile::WriteAudio(writer, entries);
    UseFile(data, writer);
    // The loaders must be registered before the chunks are read, or SOND and AUDO would find none.
    AudioChunks_Register();
    RecordingSink sink;
    // On failure the hardware is not started and no sound is prepared.
    if (!LoadGameData_Chunks(data, sink)) return false;
    SoundHardware::Init();
    HardwareSounds_Clear();
    Sound_PrepareAll();
    return true;
}

datafile::SoundInfo LegacySound(const char* name, const char* fileName, int32_t entry) {
    datafile::SoundInfo sound;
    sound.name = name;
    sound.kind = 0;
    sound.fileName = fileName;
    sound.group = 1;  // preload
    sound.entry = entry;
    return sound;
}
