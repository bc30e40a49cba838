// The legacy sound layer started on a driven null device with sounds loaded from a data file built in memory by
// the writer (options with the audio engine off), the way the runner loads and prepares them.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/testing/driven_audio.h"
#include "datafile/game_data.h"
#include "sound_writer.h"

class LegacySounds {
public:
    // Fades count frames at framesPerSecond.
    explicit LegacySounds(double framesPerSecond = 60.0);
    LegacySounds(const LegacySounds&) = delete;
    LegacySounds& operator=(const LegacySounds&) = delete;
    ~LegacySounds();

    // Loads SOND and AUDO written from sounds and entries (a record's group field is its preload flag), starts
    // the hardware and prepares the sounds marked for preloading.
    bool Load(const std::vector<datafile::SoundInfo>& sounds, const std::vector<std::vector<uint8_t>>& entries);

    DrivenAudio audio;
    GameData data;
};

// A legacy sound record: kind 0 over entry, preloaded.
datafile::SoundInfo LegacySound(const char* name, const char* fileName, int32_t entry);
