// The sounds chunk (SOND), the audio-data chunk (AUDO) and the audio groups (AGRP, and the file of each group):
// one 36-byte record per sound, and the sounds' data as entries of a u32 length followed by the bytes (a WAV image,
// or Ogg data written the same way).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_file_writer.h"

namespace datafile {

// Kind codes of a sound record.
constexpr uint32_t kSoundStreamedOgg = 100;
constexpr uint32_t kSoundWav = 101;
constexpr uint32_t kSoundOgg = 102;
constexpr uint32_t kSoundDecodeOnLoad = 103;

struct SoundInfo {
    bool present = true;  // false: an empty slot (offset 0)
    std::string name;
    uint32_t kind = kSoundWav;
    std::string extension = ".wav";
    std::string fileName;
    uint32_t effects = 0;
    float volume = 1.0f;
    float pan = 0.0f;
    int32_t group = 0;  // the audio engine reads the group here (the older layer reads a preload flag)
    int32_t entry = 0;  // index of the sound's data in the AUDO entries
};

void WriteSounds(DataFileWriter& writer, const std::vector<SoundInfo>& sounds);
// Each entry is the sound data's bytes; an empty entry is written as offset 0 (no data).
void WriteAudio(DataFileWriter& writer, const std::vector<std::vector<uint8_t>>& entries);
// The group table: the count, then per group the offset of an entry holding the offset of its name (an empty name
// is written as 0).
void WriteAudioGroups(DataFileWriter& writer, const std::vector<std::string>& names);
// A group's file "audiogroup%d.dat": the chunk form with one AUDO chunk of the entries (offsets from the file's
// start).
std::vector<uint8_t> AudioGroupFile(const std::vector<std::vector<uint8_t>>& entries);

}  // namespace datafile
