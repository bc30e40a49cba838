/*
 * Loads an Ogg Vorbis file into memory and proves that it decodes before handing the untouched
 * bytes back. Sound_ReadFile checks the size, reads the file, then runs the Tremor decoder over
 * the buffer through three callbacks that share a Reader's position. The decoded samples are only
 * counted and measured for loudness, then dropped.
 */
#include "sound_file.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace datafile {
namespace {

// The decoder reads the bytes in memory through these.
struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// Follows fread: it copies what is left at most and returns whole items, with 0 at the end of the
// buffer.
size_t Read(void* out, size_t size, size_t count, void* source) {
    Reader& r = *static_cast<Reader*>(source);
    const size_t n = std::min(size * count, r.bytes->size() - r.at);
    if (n == 0) return 0;
    std::memcpy(out, r.bytes->data() + r.at, n);
    r.at += n;
    return size == 0 ? 0 : n / size;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    Reader& r = *static_cast<Reader*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(r.at)
                                                                     : static_cast<int64_t>(r.bytes->size());
    // The end itself is a valid position, so a seek to it followed by Tell yields the length. A
    // refused seek leaves the position as it was.
    const int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(r.bytes->size())) return -1;
    r.at = static_cast<size_t>(to);
    return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }

}  // namespace

SoundFile Sound_ReadFile(const std::string& path) {
    // Opening at the end makes tellg give the size, so the limit is checked before any bytes are
    // loaded.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot open the sound " + path + " (is its package installed?)");
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kLargestSoundFile) {
        throw std::runtime_error("the sound " + path + " is larger than " + std::to_string(kLargestSoundFile) +
                                 " bytes");
    }
    in.seekg(0);
    SoundFile sound;
    sound.bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (static_cast<std::streamoff>(sound.bytes.size()) != size) {
        throw std::runtime_error("cannot read the sound " + path);
    }
    Reader reader{&sound.bytes};
    OggVorbis_File file;
    // There is no close callback, since the buffer belongs to the sound and must outlive the
    // decoder.
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        throw std::runtime_error("the sound " + path + " is not Ogg Vorbis");
    }
    const vorbis_info* info = ov_info(&file, -1);
    sound.rate = static_cast<int32_t>(info->rate);
    sound.channels = info->channels;
    int16_t samples[4096];
    int section = 0;
    long got;
    int64_t count = 0;
    int32_t loudest = 0;
    while ((got = ov_read(&file, reinterpret_cast<char*>(samples), sizeof samples, &section)) > 0) {
        const long n = got / 2;
        // Widening to 32 bits first keeps the absolute value of -32768 in range.
        for (long i = 0; i < n; ++i) loudest = std::max(loudest, std::abs(static_cast<int32_t>(samples[i])));
        count += n;
    }
    // Clearing comes before the checks below, so the decoder's memory is released on the throwing
    // paths too.
    ov_clear(&file);
    if (got < 0) throw std::runtime_error("the sound " + path + " is damaged: its stream stops decoding");
    // The count covers all channels together: 88200 samples in stereo are 44100 frames.
    sound.frames = count / std::max(sound.channels, 1);
    // Some packages ship a placeholder of silence where a recording is missing.
    if (loudest == 0) throw std::runtime_error("the sound " + path + " is silent");
    return sound;
}

}  // namespace datafile
