// Sounds read from files that installed packages ship: Ogg Vorbis recordings, kept as they are in the data file
// (the runtime decodes them), after the build has decoded each once to be sure that it plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datafile {

// The largest sound file read; a larger one is refused before it is read.
constexpr size_t kLargestSoundFile = 16u << 20;

struct SoundFile {
    std::vector<uint8_t> bytes;  // the file as it is
    int32_t rate = 0, channels = 0;
    int64_t frames = 0;          // samples per channel
};

// Reads an Ogg Vorbis file and decodes it to its end. Throws std::runtime_error naming the path and what is wrong
// (a missing or unreadable file, one too large, no Ogg Vorbis, a stream that stops decoding, only silence).
SoundFile Sound_ReadFile(const std::string& path);

}  // namespace datafile
