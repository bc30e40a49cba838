// The Ogg layer: sounds played from Ogg Vorbis data, in memory or in a file, streamed on an engine source through
// two alternating 16 KB buffers. Four stream groups, each with a thread of its own started on first use, serve
// the engine sources: source v belongs to group v mod 4, slot v div 4.
#pragma once

#include <cstdint>
#include <climits>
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
    float lastGain = 1.0f;                // sync groups: the sound's gain at the previous block
    int64_t syncLength = INT64_MAX;       // sync groups: the sound's samples
};

// What stream groups and sync groups share: the channels, the thread with its lock, and the thread's messages.
struct SOggGroup {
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

struct SOggStreamGroup : SOggGroup {};

// Sounds decoded side by side and mixed sample-aligned into one source of the group's own.
struct SOggSyncGroup : SOggGroup {
    SOggSyncGroup();
    SOggSyncGroup(const SOggSyncGroup&) = delete;
    SOggSyncGroup& operator=(const SOggSyncGroup&) = delete;
    ~SOggSyncGroup();

    bool ended = false;  // opening the sounds failed: the next update destroys the group
    int32_t added = 0;
    int64_t timeline = 0;  // samples queued since the play
    int64_t queuedEnd = 0;
    int32_t restartCount = 0;
    bool loop = false;
    bool stopRequested = false;
    bool playRequested = false;
    bool pauseRequested = false;
    bool resumeRequested = false;
    bool playing = false;
    std::vector<int16_t> pcm;  // two halves of the mix
    int32_t buffers[2] = {};
    int32_t source = 0;
    int32_t currentHalf = 0;
    // Thread-side: the slots in use, and the format of slot 0's stream.
    int32_t slotsInUse = 0;
    int32_t format = 0;
    int32_t rate = 0;
};

// Shared by the stream and sync threads.
void Ogg_GroupError(SOggGroup& group, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Ogg_SetInactive(SOggGroup& group, SOggChannel& channel);
// Decodes into the channel's next half (restarting a looping stream at its end) and flips the half; the bytes, in
// *half the decoded half.
int32_t Ogg_DecodeHalf(SOggGroup& group, SOggChannel& channel, bool loop, const uint8_t** half);
// The sync thread's body.
int32_t Ogg_SyncThread(WorkerThread* thread);
// Slots of a sync group: the streamed channels over the group count (32 with 128 sources).
int32_t Ogg_SyncCapacity();
// The update's part for sync groups: their messages printed, ended groups destroyed.
void Ogg_UpdateSyncGroups();
void Ogg_DestroySyncGroups();
// Adds a streamed or Ogg sound of the engine to a sync group: the Ogg layer's answer, or -1.
int32_t Audio_PlayInSyncGroup(int32_t syncGroup, int32_t soundId);

class COggAudio {
public:
    // groupCount groups over the engine's sourceCount sources (the streamed channels: sourceCount rounded down to
    // a multiple of groupCount). The threads start on first use.
    static void Init(int32_t groupCount, int32_t sourceCount);
    // Resolves a streamed sound's file when it has none, then probes its length, rate and channels.
    static void PrepareSound(AudioSound& sound);
    // The slot the sound plays in, or -1 (no file, no group, or no slot for the source).
    static int32_t PlaySound(int32_t source, AudioSound* sound, bool loop, float startOffset, uint32_t listenerMask);
    // Adds the sound to the sync group: the slot it was given, or its would-be slot past a full group; 0 for an id
    // that names no group.
    static int32_t AddToSyncGroup(int32_t syncGroup, AudioSound* sound, uint32_t listenerMask);
    // The new group's id, or -1 when it cannot start.
    static int32_t CreateSyncGroup(bool loop);
    static void DestroySyncGroup(int32_t id);
    static void PlaySyncGroup(int32_t id);
    static void StopSyncGroup(int32_t id);
    static void PauseSyncGroup(int32_t id);
    static void ResumeSyncGroup(int32_t id);
    static bool IsSyncGroupPlaying(int32_t id);
    // Seconds played; -1 for an id that names no group.
    static double SyncGroupPosition(int32_t id);
    static SOggSyncGroup* GetSyncGroup(int32_t id);
    // The sync group the debug overlay shows (-1: none), and its page of the overlay.
    static void SetDebugSyncGroup(int32_t id);
    static int32_t DebugSyncGroup();
    static void DrawDebug();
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
