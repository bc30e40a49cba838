// An Ogg Vorbis decoder (integer decoding) over a sound's data in memory or over a file, giving interleaved
// 16-bit little-endian PCM.
#pragma once

#include <cstdint>
#include <cstdio>

#include <tremor/ivorbisfile.h>

// The decoder's invalid-argument answer.
constexpr int64_t kOggInvalidArgument = OV_EINVAL;
// A file that does not open (the decoder's own codes are all below it).
constexpr int kOggNoFile = -1;

// Ogg data held in memory, read through the decoder's callbacks.
struct OggMemory {
    const uint8_t* data = nullptr;
    int32_t length = 0;
    int32_t offset = 0;
};

// The memory callbacks. Seek places the offset from the start (0), the current offset (1) or the end (2); any other
// whence, and a place before the start or past the end (which is then held at the end), answers -1.
size_t OggMemory_Read(void* destination, size_t size, size_t count, void* memory);
int OggMemory_Seek(void* memory, ogg_int64_t offset, int whence);
int OggMemory_Close(void* memory);
long OggMemory_Tell(void* memory);

class OggDecoder {
public:
    OggDecoder() = default;
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;
    ~OggDecoder() { Close(); }

    // 0, or the decoder's error code.
    int OpenMemory(const uint8_t* data, int32_t length);
    // 0, kOggNoFile when the file does not open, or the decoder's error code.
    int OpenFile(const char* path);
    void Close();
    bool IsOpen() const { return m_open; }

    int32_t Channels();
    int32_t Rate();
    int64_t TotalSamples() { return ov_pcm_total(&m_file, -1); }
    // Up to length bytes of PCM; 0 at the end of the stream, negative on a decoding error.
    long Read(uint8_t* destination, int32_t length);
    int TimeSeek(int64_t milliseconds) { return ov_time_seek(&m_file, milliseconds); }
    int RawSeek(int64_t position) { return ov_raw_seek(&m_file, position); }
    int64_t PcmTell() { return ov_pcm_tell(&m_file); }
    int PcmSeek(int64_t sample) { return ov_pcm_seek(&m_file, sample); }

private:
    OggVorbis_File m_file{};
    OggMemory m_memory;
    bool m_open = false;
};
