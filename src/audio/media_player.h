// The player behind a media file of the media-command interpreter: an MP3 file decoded a piece at a time and
// streamed on a source of the audio library through a few buffers, which the main thread refills as the mixer
// plays them. Only those buffers are held however long the file is.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/mp3_decoder.h"

constexpr int32_t kMediaPlayerBuffers = 4;
// Frames a buffer holds: at 44100 frames a second the four buffers hold about a second and a half, which a frame
// of the game refills long before the mixer has played them.
constexpr int32_t kMediaPlayerBufferFrames = 16384;

class MediaPlayer {
public:
    MediaPlayer() = default;
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;
    ~MediaPlayer();  // the source and buffers go back to the library, the file is closed

    // False (nothing held) when there is no audio library context, or the file does not open as MPEG audio.
    bool Open(const char* path);

    // Plays on from where the file stands; with repeat the file starts again at its end.
    void Play(bool repeat);
    // Holds the place: the next play goes on from it.
    void Stop();
    // Stops, and the next play starts at the first frame.
    void SeekToStart();
    // Playing until a stop or seek, or until a play without repeat has run out.
    bool Playing();
    // Volume in thousandths (0 to 1000; beyond them the nearer end).
    void SetVolume(int32_t thousandths);
    // Refills the buffers the source has played and restarts a source that ran dry before its refill.
    void Update();

    // The library source the file plays on.
    int32_t Source() const { return m_source; }

private:
    void Fill();
    void TakeBackPlayed();

    Mp3Decoder m_decoder;
    int32_t m_source = 0;
    int32_t m_buffers[kMediaPlayerBuffers] = {};
    std::vector<int16_t> m_pcm[kMediaPlayerBuffers];  // the library plays from them without copying
    std::vector<int32_t> m_idle;                      // indices of the buffers not queued
    bool m_open = false;
    bool m_playing = false;
    bool m_repeat = false;
    bool m_ended = false;          // the file has no more to give this play
    bool m_decodedSinceStart = false;  // samples came since the file last started: a repeat may start it again
};
