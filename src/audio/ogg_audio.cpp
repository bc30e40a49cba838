/*
 * Streams sounds by passing commands from the calling thread to one decoding thread per group. A
 * play, stop or seek call only leaves command bits and values in a channel under the group's lock;
 * the group's next pass takes them, opens or seeks the decoder, and keeps the source's two buffers
 * filled. Messages and the active flag travel back the same way, and Update prints the messages
 * and releases the voices of finished channels. Init must run first, since the group count decides
 * which group and slot a source gets. Shutdown joins the threads before their channels are
 * destroyed.
 */
#include "audio/ogg_audio.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "audio/al.h"
#include "audio/alc.h"
#include "audio/audio_engine_state.h"
#include "audio/ogg_decode.h"
#include "audio/saturating_conversion.h"
#include "core/console.h"
#include "files/load_save.h"

namespace {

// A full half outlasts several passes: 16384 bytes of 16-bit stereo are 4096 frames, about 93 ms
// at 44100 Hz.
constexpr int32_t kPassMilliseconds = 16;
constexpr int32_t kTimeCritical = 2;

// Groups are held by pointer because a running thread keeps the address of its group, which must
// not move.
struct OggLayer {
    std::vector<std::unique_ptr<SOggStreamGroup>> groups;
    int32_t groupCount = 0;
    int32_t streamedChannels = 0;
};

OggLayer& Layer() {
    static OggLayer layer;
    return layer;
}

// Fills the buffer from the channel's next half; the bytes decoded (0 at the end or on an error).
int32_t FillBuffer(SOggGroup& group, SOggChannel& channel, int32_t buffer, bool loop) {
    const uint8_t* half = nullptr;
    // Buffers come back in the order they were queued and the half flips on each decode, so a
    // buffer is refilled from the half it had before, not from the one still playing.
    const int32_t bytes = Ogg_DecodeHalf(group, channel, loop, &half);
    if (bytes > 0) {
        const int32_t format = channel.streamChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        alBufferData(buffer, format, half, bytes, channel.streamRate);
    }
    return bytes;
}

// Stops the source and takes every buffer off it.
void StopAndUnqueue(int32_t source) {
    // The stop comes first because OpenAL unqueues only processed buffers, and stopping a source
    // makes its whole queue count as processed.
    alSourceStop(source);
    int32_t queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (int32_t i = 0; i < queued; ++i) {
        int32_t buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
    }
}

// Leaves the active flag alone: a channel being restarted must stay active for its new sound, so
// callers that end a sound call Ogg_SetInactive themselves.
void StopChannel(SOggChannel& channel) {
    if (channel.state == kOggIdle) return;
    StopAndUnqueue(channel.source);
    channel.decoder.Close();
    channel.state = kOggIdle;
    channel.refillCount = 0;
}

// Fills both buffers from the decoder's place and queues them; false (the channel stopped) when nothing came.
bool QueueFirstBuffers(SOggGroup& group, SOggChannel& channel, bool loop) {
    channel.nextHalf = 0;
    if (FillBuffer(group, channel, channel.buffers[0], loop) == 0) {
        StopChannel(channel);
        Ogg_SetInactive(group, channel);
        return false;
    }
    // A sound that fits in one half, say 10000 bytes, gives nothing for the second buffer, so only
    // the first is queued.
    const int32_t count = FillBuffer(group, channel, channel.buffers[1], loop) > 0 ? 2 : 1;
    alSourceQueueBuffers(channel.source, count, channel.buffers);
    return true;
}

// Opens the sound, readies the source, seeks, fills and then plays. If opening fails or no data
// comes, the channel is left idle and inactive, so the next Update can release its voice.
void StartChannel(SOggStreamGroup& group, SOggChannel& channel, bool loop, int32_t seekTime) {
    std::string message;
    if (channel.sound == nullptr || Ogg_OpenSound(channel.decoder, *channel.sound, &message) != 0) {
        if (!message.empty()) Ogg_GroupError(group, "%s", message.c_str());
        Ogg_SetInactive(group, channel);
        return;
    }
    channel.state = loop ? kOggLooping : kOggPlaying;
    channel.streamChannels = channel.decoder.Channels();
    channel.streamRate = channel.decoder.Rate();
    channel.refillCount = 0;
    // OpenAL refuses to queue buffers on a source that still has a static buffer attached, so it
    // is detached first.
    alSourcei(channel.source, AL_BUFFER, 0);
    if (const int32_t error = alGetError()) Ogg_GroupError(group, "AL Error %x detaching buffer", error);
    // Looping is done by restarting the decoder. With the source's own looping on, queued buffers
    // would not become processed and the refills would stop.
    alSourcei(channel.source, AL_LOOPING, 0);
    if (const int32_t error = alGetError()) Ogg_GroupError(group, "AL Error %x set looping to false", error);
    // The seek comes before the first fill, so that the queued data already starts at the offset.
    if (seekTime > 0) channel.decoder.TimeSeek(seekTime);
    if (!QueueFirstBuffers(group, channel, loop)) return;
    alListenerMask(channel.listenerMask);
    alSourcePlay(channel.source);
}

// Refills the buffers the source has finished with, then looks at why the source stopped, if it
// did. A paused source is not AL_STOPPED and is left as it is.
void ServiceChannel(SOggStreamGroup& group, SOggChannel& channel, bool loop) {
    int32_t processed = 0;
    alGetSourcei(channel.source, AL_BUFFERS_PROCESSED, &processed);
    for (int32_t i = 0; i < processed; ++i) {
        int32_t buffer = 0;
        alSourceUnqueueBuffers(channel.source, 1, &buffer);
        ++channel.refillCount;
        // A buffer with no new data stays off the queue. The channel is only marked as ending
        // here, because the other buffer may still be playing; it is closed once the source stops.
        if (FillBuffer(group, channel, buffer, loop) > 0) alSourceQueueBuffers(channel.source, 1, &buffer);
        else channel.state = kOggEnding;
    }
    int32_t state = AL_INITIAL;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return;
    if (channel.state == kOggEnding) {
        StopChannel(channel);
        Ogg_SetInactive(group, channel);
    } else {
        alSourcePlay(channel.source);  // it ran dry before the refill
    }
}

void SeekChannel(SOggStreamGroup& group, SOggChannel& channel, int32_t milliseconds) {
    if (channel.state == kOggIdle) return;
    int32_t state = AL_INITIAL;
    // The state is read before the stop, which would lose the fact that the source was paused.
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    StopAndUnqueue(channel.source);
    channel.refillCount = 0;
    channel.decoder.TimeSeek(milliseconds);
    if (!QueueFirstBuffers(group, channel, channel.state == kOggLooping)) return;
    alSourcePlay(channel.source);
    alSourcei(channel.source, AL_SAMPLE_OFFSET, 0);
    // Playing first and then pausing lets a paused sound stay paused at its new position, since
    // OpenAL pauses only a playing source.
    if (state == AL_PAUSED) alSourcePause(channel.source);
}

// One pass: the commands taken under the lock, then the decoding and library work outside it. False once the
// group is asked to stop.
bool GroupPass(SOggStreamGroup& group) {
    bool stop;
    {
        NamedMutexLock hold(group.lock);
        stop = group.stopRequest;
        for (size_t i = 0; i < group.channels.size(); ++i) {
            SOggChannel& channel = *group.channels[i];
            // Reading and clearing the command under one hold of the lock means that a command
            // given while this pass decodes is kept for the next one.
            group.snapshots[i] = channel.command;
            channel.command = 0;
            channel.sound = channel.pendingSound;
            // Seconds become whole milliseconds, 1.5 giving 1500, and a value too large for the
            // type is saturated.
            channel.seekTime = Audio_SaturateInt32(channel.pendingSeek * 1000.0f);
        }
    }
    if (stop) {
        for (const std::unique_ptr<SOggChannel>& channel : group.channels) {
            if (channel->state == kOggIdle) continue;
            StopChannel(*channel);
            Ogg_SetInactive(group, *channel);
        }
        return false;
    }
    for (size_t i = 0; i < group.channels.size(); ++i) {
        SOggChannel& channel = *group.channels[i];
        const uint8_t command = group.snapshots[i];
        if (command == 0 && channel.state == kOggIdle) continue;
        // A play also stops whatever the channel had, but without marking it inactive, because
        // PlaySound has already set the flag for the new sound.
        if ((command & kOggCommandPlay) != 0 || command == kOggCommandStop) {
            StopChannel(channel);
            if (command == kOggCommandStop) Ogg_SetInactive(group, channel);
        }
        // A play with an offset carries both bits and seeks once, inside StartChannel: an offset
        // of 2.5 s gives command 0x11 and seekTime 2500. SeekChannel is for a seek without a play.
        const int32_t seekTime = (command & kOggCommandSeek) != 0 ? channel.seekTime : 0;
        if ((command & kOggCommandPlay) != 0) StartChannel(group, channel, (command & kOggCommandLoop) != 0, seekTime);
        else if ((command & kOggCommandSeek) != 0) SeekChannel(group, channel, seekTime);
        if (channel.state != kOggIdle) ServiceChannel(group, channel, channel.state == kOggLooping);
    }
    return true;
}

int32_t OggThread(WorkerThread* thread) {
    auto& group = *static_cast<SOggStreamGroup*>(thread->Argument());
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        if (!GroupPass(group)) return 0;
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // Sleeps only for what is left of the period: a pass of 5 ms sleeps 11, and one of 16 ms
        // or more is followed at once by the next.
        if (spent < kPassMilliseconds) WorkerThread::Sleep(kPassMilliseconds - static_cast<int32_t>(spent));
    }
}

// Starts group g's thread when it is not running; false when the group cannot start.
bool StartGroup(int32_t g) {
    OggLayer& layer = Layer();
    if (g < 0 || g >= static_cast<int32_t>(layer.groups.size())) return false;
    SOggStreamGroup& group = *layer.groups[static_cast<size_t>(g)];
    if (group.running) return true;
    const std::vector<int32_t>& sources = AudioEngine().sources;
    const int32_t slots = layer.streamedChannels / layer.groupCount;
    // The group's last slot must have an engine source. With 4 groups and 128 sources, group 3 has
    // 32 slots and ends at source 3 + 4 * 31 = 127.
    if (slots <= 0 || g + layer.groupCount * (slots - 1) >= static_cast<int32_t>(sources.size())) return false;
    // The channel list is built before the thread starts and cleared only after it has ended,
    // because GroupPass walks it without the lock while decoding.
    group.channels.clear();
    for (int32_t s = 0; s < slots; ++s) {
        auto channel = std::make_unique<SOggChannel>();
        // Slots step by the group count: with 4 groups, group 1 serves sources 1, 5, 9 and so on.
        channel->channelIndex = g + layer.groupCount * s;
        channel->source = sources[static_cast<size_t>(channel->channelIndex)];
        group.channels.push_back(std::move(channel));
    }
    // GroupPass indexes snapshots by channel, so both lists need the same length.
    group.snapshots.assign(group.channels.size(), 0);
    // ReleaseGroup leaves this flag set; without the reset a restarted thread would end on its
    // first pass.
    group.stopRequest = false;
    if (!group.thread.Start(OggThread, &group, "OggThread", kTimeCritical)) {
        debugOutputConsole.Output("Error %d creating ogg thread\n", group.thread.LastError());
        group.channels.clear();
        return false;
    }
    group.running = true;
    return true;
}

void ReleaseGroup(SOggStreamGroup& group) {
    if (group.running) {
        {
            NamedMutexLock hold(group.lock);
            group.stopRequest = true;
        }
        // The join happens after the lock is given up, because the thread needs that lock to see
        // the request; holding it here would deadlock.
        group.thread.Join();
        group.running = false;
    }
    group.channels.clear();
    group.snapshots.clear();
}

// The channel serving engine source v, starting its group when needed; null when there is none.
SOggChannel* ChannelOf(int32_t source, SOggStreamGroup** group) {
    OggLayer& layer = Layer();
    // Source 9 of 4 groups is group 1, slot 2. The test for a zero group count guards the
    // remainder before Init has run.
    if (source < 0 || layer.groupCount == 0 || !StartGroup(source % layer.groupCount)) return nullptr;
    *group = layer.groups[static_cast<size_t>(source % layer.groupCount)].get();
    const auto slot = static_cast<size_t>(source / layer.groupCount);
    return slot < (*group)->channels.size() ? (*group)->channels[slot].get() : nullptr;
}

// An index outside the engine's sources reads as AL_INITIAL, so PauseSound and ResumeSound do
// nothing for it and need no range check of their own.
int32_t SourceState(int32_t source) {
    const std::vector<int32_t>& sources = AudioEngine().sources;
    if (source < 0 || static_cast<size_t>(source) >= sources.size()) return AL_INITIAL;
    int32_t state = AL_INITIAL;
    alGetSourcei(sources[static_cast<size_t>(source)], AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

// Takes the group's lock itself, so callers report errors outside their own locked sections. One
// message is cut to 255 characters.
void Ogg_GroupError(SOggGroup& group, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    NamedMutexLock hold(group.lock);
    // The collected text stops at 2047 characters: with 2040 held, only 7 more are added until
    // Update empties it.
    if (group.error.size() < 2047) group.error.append(text, std::min(std::strlen(text), 2047 - group.error.size()));
    group.errorPending = true;
}

void Ogg_SetInactive(SOggGroup& group, SOggChannel& channel) {
    NamedMutexLock hold(group.lock);
    channel.active = false;
}

// Reads until the half is full, since one read may give less. The half flips on every return,
// including errors, to keep halves in step with buffers.
int32_t Ogg_DecodeHalf(SOggGroup& group, SOggChannel& channel, bool loop, const uint8_t** half) {
    uint8_t* out = channel.pcm.data() + channel.nextHalf * kOggHalfBytes;
    *half = out;
    int32_t bytes = 0;
    bool restarted = false;
    while (bytes < kOggHalfBytes) {
        const long got = channel.decoder.Read(out + bytes, kOggHalfBytes - bytes);
        if (got < 0) {
            Ogg_GroupError(group, "ov_read error: %d\n", static_cast<int32_t>(got));
            channel.nextHalf ^= 1;
            // Bytes already decoded into this half are given up, and callers treat the 0 as the
            // end of the stream.
            return 0;
        }
        if (got > 0) {
            bytes += static_cast<int32_t>(got);
            // Clearing the flag on data lets a short loop restart several times in one half: 5000
            // bytes fill it as 5000, 5000, 5000 and 1384.
            restarted = false;
            continue;
        }
        // A stream that gives nothing even from its start would restart for ever.
        if (!loop || restarted) break;
        if (const int error = channel.decoder.RawSeek(0)) {
            Ogg_GroupError(group, "ov_raw_seek error %d\n", error);
            break;
        }
        restarted = true;
    }
    channel.nextHalf ^= 1;
    return bytes;
}

SOggChannel::SOggChannel() : pcm(2 * kOggHalfBytes) {
    Audio_CheckError("SOggChannel before alGenBuffers");
    alGenBuffers(2, buffers);
    Audio_CheckError("SOggChannel alGenBuffers");
}

// The body runs before pcm is destroyed, so the buffers are deleted while the memory they were
// filled from still exists.
SOggChannel::~SOggChannel() { alDeleteBuffers(2, buffers); }

void COggAudio::Init(int32_t groupCount, int32_t sourceCount) {
    OggLayer& layer = Layer();
    layer.groupCount = groupCount;
    // Rounding down gives each group equally many slots: 130 sources in 4 groups stream on 128.
    // groupCount must not be 0.
    layer.streamedChannels = sourceCount - sourceCount % groupCount;
    layer.groups.clear();
    for (int32_t g = 0; g < groupCount; ++g) {
        layer.groups.push_back(std::make_unique<SOggStreamGroup>());
        layer.groups.back()->index = g;
    }
}

void COggAudio::PrepareSound(AudioSound& sound) { Ogg_PrepareSound(sound); }

int32_t COggAudio::PlaySound(int32_t source, AudioSound* sound, bool loop, float startOffset, uint32_t listenerMask) {
    if (sound->streamed && sound->streamPath.empty()) {
        debugOutputConsole.Output("COggAudio::PlaySound- could not find audio file for sound %s\n",
                                  sound->fileName.c_str());
        return -1;
    }
    // A group that cannot start, or a source past the group's slots (a source count that is not a multiple of the
    // group count), plays nothing: -1, so that the engine does not count the voice as playing.
    SOggStreamGroup* group = nullptr;
    SOggChannel* channel = ChannelOf(source, &group);
    if (channel == nullptr) return -1;
    {
        NamedMutexLock hold(group->lock);
        // Assigned rather than added, so a new play replaces a stop or seek that the thread has
        // not taken yet.
        channel->command = loop ? kOggCommandPlay | kOggCommandLoop : kOggCommandPlay;
        channel->pendingSeek = startOffset > 0.0f ? startOffset : 0.0f;
        if (startOffset > 0.0f) channel->command |= kOggCommandSeek;
        channel->listenerMask = listenerMask;
        channel->pendingSound = sound;
        // Set here and not by the thread, since Update could otherwise release the voice before
        // the thread has started the sound.
        channel->active = true;
        channel->refillCount = 0;
    }
    alBufferName(channel->buffers[0], sound->fileName.c_str());
    alBufferName(channel->buffers[1], sound->fileName.c_str());
    return source / Layer().groupCount;
}

// The sound ends at the thread's next pass, not during this call. A play still waiting is
// overwritten and does not start.
void COggAudio::StopSound(int32_t source) {
    SOggStreamGroup* group = nullptr;
    if (SOggChannel* channel = ChannelOf(source, &group)) {
        NamedMutexLock hold(group->lock);
        channel->command = kOggCommandStop;
    }
}

// Acts on the source directly without a command, as ServiceChannel neither refills nor restarts a
// source that stays paused.
void COggAudio::PauseSound(int32_t source) {
    if (SourceState(source) == AL_PLAYING) alSourcePause(AudioEngine().sources[static_cast<size_t>(source)]);
}

void COggAudio::ResumeSound(int32_t source) {
    if (SourceState(source) == AL_PAUSED) alSourcePlay(AudioEngine().sources[static_cast<size_t>(source)]);
}

void COggAudio::SeekSound(int32_t source, float seconds) {
    SOggStreamGroup* group = nullptr;
    if (SOggChannel* channel = ChannelOf(source, &group)) {
        NamedMutexLock hold(group->lock);
        // Added to the waiting command, so a play not yet taken starts at the new position.
        channel->command |= kOggCommandSeek;
        channel->pendingSeek = seconds;
    }
}

// Unlike ChannelOf, a lookup here does not start the group's thread.
SOggChannel* COggAudio::FindChannel(int32_t source) {
    OggLayer& layer = Layer();
    if (source < 0 || layer.groupCount == 0) return nullptr;
    SOggStreamGroup& group = *layer.groups[static_cast<size_t>(source % layer.groupCount)];
    const auto slot = static_cast<size_t>(source / layer.groupCount);
    return group.running && slot < group.channels.size() ? group.channels[slot].get() : nullptr;
}

void COggAudio::Update() {
    const std::vector<std::unique_ptr<AudioVoice>>& voices = AudioEngine().voices;
    for (const std::unique_ptr<SOggStreamGroup>& group : Layer().groups) {
        if (!group->running) continue;
        std::string error;
        {
            NamedMutexLock hold(group->lock);
            // The text is swapped out under the lock and printed after it, so console output does
            // not hold up the decoding thread.
            if (group->errorPending) error.swap(group->error);
            group->errorPending = false;
        }
        if (!error.empty()) debugOutputConsole.Output("(%d): %s", group->index, error.c_str());
        for (const std::unique_ptr<SOggChannel>& channel : group->channels) {
            const auto index = static_cast<size_t>(channel->channelIndex);
            // A channel that has not played is inactive too, so the voice must be an active Ogg
            // voice; otherwise one playing something else on this source would be released.
            if (index >= voices.size() || !voices[index]->active || !voices[index]->oggVoice) continue;
            bool active;
            {
                NamedMutexLock hold(group->lock);
                active = channel->active;
            }
            if (!active) Audio_ReleaseVoice(voices[index].get());
        }
    }
    Ogg_UpdateSyncGroups();
}

void COggAudio::Shutdown() {
    // The groups stay in the layer after release, so a later play can start them again.
    for (const std::unique_ptr<SOggStreamGroup>& group : Layer().groups) ReleaseGroup(*group);
    Ogg_DestroySyncGroups();
}

int32_t Ogg_SyncCapacity() {
    const OggLayer& layer = Layer();
    return layer.groupCount > 0 ? layer.streamedChannels / layer.groupCount : 0;
}
