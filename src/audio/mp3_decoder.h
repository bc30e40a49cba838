// An MP3 decoder (libmpg123) over a file read a piece at a time, so that only the decoder's own frame buffers are
// held however long the file is. It gives interleaved 16-bit PCM at the stream's rate with one or two channels.
#pragma once

#include <cstddef>
#include <cstdint>

struct mpg123_handle_struct;

class Mp3Decoder {
public:
    Mp3Decoder() = default;
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;
    ~Mp3Decoder() { Close(); }

    // False (nothing held) when the file does not open or no MPEG audio frame starts it.
    bool Open(const char* path);
    void Close();

    // The format of the frames the last Read gave (after Open, of the first frame).
    int32_t Channels() const { return m_channels; }
    int32_t Rate() const { return m_rate; }
    // Up to frames frames into pcm, which has room for frames two-channel frames. Fewer where the format changes
    // (the next Read gives the new one); 0 at the end of the stream or where the rest cannot be decoded.
    int32_t Read(int16_t* pcm, int32_t frames);
    // Back to the first frame; false when the file cannot go back.
    bool Rewind();

private:
    bool TakeFormat();
    size_t FrameBytes() const;

    mpg123_handle_struct* m_handle = nullptr;
    int32_t m_channels = 0;
    int32_t m_rate = 0;
    bool m_formatPending = false;  // the stream changed format after the samples the last Read gave
};
