// The Ogg layer: sounds played from Ogg Vorbis data, in memory or in a file, streamed on an engine source through
// two alternating 16 KB buffers. Four stream groups, each with a thread of its own started on first use, serve
// the engine sources: source v belongs to group v mod 4, slot v div 4.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/ogg_decoder.h"
#include "core/named_mutex.h"
#include "core/worker_thread.h"

struct AudioSound;

// Channel states.
constexpr int32_t kOggIdle = 0;
constexpr int32_t kOggPlaying = 1;
constexpr int32_t kOggLooping = 2;
constexpr int32_t kOggEnding = 3;

// Command bits a channel takes at the next pass of its thread; the value kOggStop on its own stops it.
constexpr uint8_t kOggCommandPlay = 1;
constexpr uint8_t kOggCommandLoop = 2;
constexpr uint8_t kOggCommandStop = 8;
constexpr uint8_t kOggCommandSeek = 0x10;

constexpr int32_t kOggHalfBytes = 16384;

struct SOggChannel {
    SOggChannel();
    SOggChannel(const SOggChannel&) = delete;
    SOggChannel& operator=(const SOggChannel&) = delete;
    ~SOggChannel();

    OggDecoder decoder;
    int32_t streamChannels = 0;  // of the stream being decoded
    int32_t streamRate = 0;
    std::vector<uint8_t> pcm;  // two halves; the library plays from them without copying
    int32_t nextHalf = 0;
    int32_t buffers[2] = {};
    int32_t source = -1;
    int32_t channelIndex = -1;
    AudioSound* sound = nullptr;
    int32_t state = kOggIdle;
    // The fields below are shared with the main thread, under the group's lock.
    bool active = false;
    uint8_t command = 0;
    AudioSound* pendingSound = nullptr;
    uint32_t listenerMask = 1;
    int32_t refillCount = 0;
    int32_t seekTime = 0;  // milliseconds
    float pendingSeek = 0.0f;
};

struct SOggStreamGroup {
    std::string error;  // messages of the thread, printed by the next update
    bool errorPending = false;
    bool stopRequest = false;
    bool running = false;
    std::vector<std::unique_ptr<SOggChannel>> channels;
    int32_t index = 0;
    std::vector<uint8_t> snapshots;
    NamedMutex lock{"OggMutex"};
    WorkerThread thread;
};

class COggAudio {
public:
    // groupCount groups over the engine's sourceCount sources (the streamed channels: sourceCount rounded down to
    // a multiple of groupCount). The threads start on first use.
    static void Init(int32_t groupCount, int32_t sourceCount);
    // Resolves a streamed sound's file when it has none, then probes its length, rate and channels.
    static void PrepareSound(AudioSound& sound);
    // The slot the sound plays in, or -1 (no file, no group, or no slot for the source).
    static int32_t PlaySound(int32_t source, AudioSound* sound, bool loop, float startOffset, uint32_t listenerMask);
    static void StopSound(int32_t source);
    static void PauseSound(int32_t source);
    static void ResumeSound(int32_t source);
    static void SeekSound(int32_t source, float seconds);
    // The channel of an engine source while its group runs, or null.
    static SOggChannel* FindChannel(int32_t source);
    // The main thread's step: threads' messages printed, voices whose channel finished released.
    static void Update();
    // Every group stopped and released.
    static void Shutdown();
};
