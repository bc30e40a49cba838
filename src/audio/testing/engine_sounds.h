// The audio engine started on a driven null device with sounds loaded from a data file built in memory by the
// writer, the way the runner loads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/testing/driven_audio.h"
#include "datafile/game_data.h"
#include "sound_writer.h"

class EngineSounds {
public:
    EngineSounds();
    EngineSounds(const EngineSounds&) = delete;
    EngineSounds& operator=(const EngineSounds&) = delete;
    ~EngineSounds();

    // Loads the SOND, AGRP (when groups are named) and AUDO chunks written from sounds, groups and entries, starts
    // the engine and prepares the sounds.
    bool Load(const std::vector<datafile::SoundInfo>& sounds, const std::vector<std::vector<uint8_t>>& entries,
              const std::vector<std::string>& groups = {});

    DrivenAudio audio;
    GameData data;
};

// A sound record of the writer: a WAV sound using entry (of group's table).
datafile::SoundInfo WavSound(const char* name, int32_t entry, int32_t group = 0);
