// Sync groups: sounds started together and mixed sample-aligned, block by block, into one source of the group's
// own on the group's "Ogg Sync Thread". Each slot finds its place from the group's timeline (wrapping at its own
// length), so sounds of different lengths stay aligned however often they loop.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "audio/al.h"
#include "audio/audio_engine_state.h"
#include "audio/audio_groups.h"
#include "audio/ogg_audio.h"
#include "audio/ogg_decode.h"
#include "audio/saturating_conversion.h"
#include "core/console.h"
#include "core/resource_hold.h"
#include "core/runner_globals.h"
#include "files/load_save.h"
#include "graphics/debug_overlay.h"

namespace {

// The table of groups grows by this many free entries at a time.
constexpr size_t kSyncTableGrowth = 8;
constexpr int32_t kPassMilliseconds = 16;
constexpr int32_t kBelowNormal = 0;
// Counts 16-bit values in one half, not frames: a stereo frame takes two of them.
constexpr int32_t kHalfSamples = kOggHalfBytes / 2;
constexpr float kAudibleGain = 0.01f;

// An entry's index is its group's id. A null entry is a free id, which CreateSyncGroup may hand
// out again.
std::vector<std::unique_ptr<SOggSyncGroup>>& SyncGroups() {
    static std::vector<std::unique_ptr<SOggSyncGroup>> groups;
    return groups;
}

int16_t* Half(SOggSyncGroup& group, int32_t half) { return group.pcm.data() + half * kHalfSamples; }

// Frames in one half of the mix.
int64_t FramesPerHalf(const SOggSyncGroup& group) {
    // Slot 0 sets the channel count for the whole mix, and 1 stands in while none is known, so the
    // division below is never by zero. A half of 16384 bytes, for example, would hold 4096 stereo
    // or 8192 mono frames.
    const int32_t channels = group.channels[0]->streamChannels > 0 ? group.channels[0]->streamChannels : 1;
    return kOggHalfBytes / (2 * channels);
}

// The source must be stopped first, as it is at each call here: the library gives back only
// buffers it has finished with, and stopping marks all queued ones as finished.
void UnqueueAll(int32_t source) {
    int32_t queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (int32_t i = 0; i < queued; ++i) {
        int32_t buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
    }
}

// Leaves the slot's sound in place but its state idle, so MixBlock passes over it until
// StartPlaying opens the slots again.
void CloseSlot(SOggSyncGroup& group, SOggChannel& channel) {
    channel.decoder.Close();
    channel.state = kOggIdle;
    channel.refillCount = 0;
    Ogg_SetInactive(group, channel);
}

// One block of the slot added into the half, its gain gliding from the last block's to the sound's present one.
int32_t MixSlot(SOggSyncGroup& group, SOggChannel& channel, int16_t* half, bool loop) {
    const uint8_t* decoded = nullptr;
    const int32_t bytes = Ogg_DecodeHalf(group, channel, loop, &decoded);
    // The decode may give less than a full half. Only these k values are added, and the rest of
    // the half keeps what the other slots put there.
    const int32_t k = bytes / 2;
    const float g0 = channel.lastGain;
    const float g1 = channel.sound->gain;
    for (int32_t i = 0; i < k; ++i) {
        int16_t sample;
        // The decoded bytes are copied out because a byte pointer need not be aligned for 16-bit
        // access.
        std::memcpy(&sample, decoded + 2 * i, sizeof sample);
        // The gain rises in k equal steps and stops one short of g1: from 0 to 1 over four values
        // it is 0, 0.25, 0.5, 0.75. The next block then starts at 1, so there is no jump between
        // blocks.
        const float gain = static_cast<float>(i) / static_cast<float>(k) * (g1 - g0) + g0;
        // Slots add onto what the half already holds, so it must be cleared before the first one.
        // The lowest value written is -32767.
        half[i] = std::max(Audio_SaturateInt16(gain * sample + half[i]), int16_t{-32767});
    }
    channel.lastGain = g1;
    return bytes;
}

void MixBlock(SOggSyncGroup& group, int16_t* half, bool loop) {
    for (int32_t i = 0; i < group.slotsInUse; ++i) {
        SOggChannel& channel = *group.channels[static_cast<size_t>(i)];
        if (channel.state == kOggIdle || channel.sound == nullptr) continue;
        // Both gains are tested so that a sound just turned down still gets one block to glide to
        // silence. After that it is not decoded at all, and the timeline below brings it back to
        // the right place once it is audible again.
        if (channel.lastGain < kAudibleGain && channel.sound->gain < kAudibleGain) continue;
        ++channel.refillCount;
        // A length the decoder could not tell leaves the slot where it is.
        if (channel.syncLength > 0) {
            // The timeline counts frames since the start and does not wrap, while each slot wraps
            // at its own length: at 250000, a sound of 100000 samples stands at 50000.
            const int64_t place = group.timeline % channel.syncLength;
            // Seeking only when the decoder is elsewhere lets an undisturbed run of blocks decode
            // straight on.
            if (channel.decoder.PcmTell() != place) channel.decoder.PcmSeek(place);
        }
        // A block without any bytes ends the slot, and it is closed at once so that the next block
        // does not decode from it.
        if (MixSlot(group, channel, half, loop) == 0) channel.state = kOggEnding;
        if (channel.state == kOggEnding) CloseSlot(group, channel);
    }
}

// Opens a decoder for each slot in use and mixes the first block of the audible ones into half 0,
// which StartPlaying then uploads. One sound that is absent or does not open fails the whole
// group, since the slots must start together.
bool OpenSlots(SOggSyncGroup& group) {
    for (int32_t i = 0; i < group.slotsInUse; ++i) {
        SOggChannel& channel = *group.channels[static_cast<size_t>(i)];
        if (channel.sound == nullptr) return false;
        // Starting from the present gain makes the first block's glide flat, so the sound does not
        // fade in.
        channel.lastGain = channel.sound->gain;
        std::string message;
        if (Ogg_OpenSound(channel.decoder, *channel.sound, &message) != 0) {
            Ogg_GroupError(group, "failed to open stream file!");
            return false;
        }
        channel.state = kOggLooping;
        channel.streamChannels = channel.decoder.Channels();
        channel.streamRate = channel.decoder.Rate();
        channel.refillCount = 0;
        // May be a negative error code when the length cannot be told; MixBlock then leaves the
        // slot's place alone.
        channel.syncLength = channel.decoder.TotalSamples();
        // An inaudible slot stays open without a first block. MixBlock seeks it to the timeline
        // when its gain comes up.
        if (channel.sound->gain < kAudibleGain) continue;
        if (MixSlot(group, channel, Half(group, 0), true) == 0) CloseSlot(group, channel);
    }
    return true;
}

void StartPlaying(SOggSyncGroup& group) {
    // The halves may still hold an earlier run, and mixing only adds, so both are cleared first.
    std::fill(group.pcm.begin(), group.pcm.end(), 0);
    group.timeline = 0;
    group.currentHalf = 0;
    group.slotsInUse = 0;
    for (size_t i = 0; i < group.channels.size(); ++i) {
        // Ends as the highest filled slot plus one: sounds in slots 0 to 2 give 3.
        if (group.channels[i]->sound != nullptr) group.slotsInUse = static_cast<int32_t>(i) + 1;
    }
    if (!OpenSlots(group)) {
        // The flag is set under the lock because Ogg_UpdateSyncGroups reads it there to retire the
        // group. The group's own thread sees it on its next pass and ends.
        NamedMutexLock hold(group.lock);
        group.ended = true;
        return;
    }
    // Slot 0 alone gives the mix its format and rate.
    group.format = group.channels[0]->streamChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    group.rate = group.channels[0]->streamRate;
    const int64_t frames = FramesPerHalf(group);
    alBufferData(group.buffers[0], group.format, Half(group, 0), kOggHalfBytes, group.rate);
    group.currentHalf = 1;
    // MixBlock takes each slot's place from the timeline, so it must stand at the start of a half
    // before that half is mixed. With 4096 frames a half, it is 0 for the first, 4096 for the
    // second and 8192 once both are done.
    group.timeline += frames;
    group.queuedEnd = group.timeline;
    MixBlock(group, Half(group, 1), group.loop);
    alBufferData(group.buffers[1], group.format, Half(group, 1), kOggHalfBytes, group.rate);
    group.timeline += frames;
    alSourceQueueBuffers(group.source, 2, group.buffers);
    group.queuedEnd = group.timeline;
    alSourcePlay(group.source);
    // The constructor made the source silent; it becomes audible only here.
    alSourcef(group.source, AL_GAIN, 1.0f);
    // The buffer of half 0 finishes first, so that half is the next to be refilled.
    group.currentHalf = 0;
}

// Each finished buffer is taken off the queue, filled with a newly mixed half and queued again at
// the back. A pass that comes late finds two finished and handles both in order.
void Refill(SOggSyncGroup& group) {
    int32_t processed = 0;
    alGetSourcei(group.source, AL_BUFFERS_PROCESSED, &processed);
    for (int32_t i = 0; i < processed; ++i) {
        int32_t buffer = 0;
        alSourceUnqueueBuffers(group.source, 1, &buffer);
        // The timeline itself moves only after the mix, because MixBlock still needs the start of
        // this block.
        group.queuedEnd = group.timeline + FramesPerHalf(group);
        int16_t* half = Half(group, group.currentHalf);
        // Without clearing, the new block would be added onto the one mixed here two blocks ago.
        // When no slot is audible the cleared half is queued as silence, so the source keeps
        // running.
        std::fill(half, half + kHalfSamples, 0);
        MixBlock(group, half, group.loop);
        alBufferData(buffer, group.format, half, kOggHalfBytes, group.rate);
        group.currentHalf ^= 1;
        group.timeline = group.queuedEnd;
        alSourceQueueBuffers(group.source, 1, &buffer);
    }
}

// One pass; false once the group ends.
bool SyncPass(SOggSyncGroup& group, bool* again) {
    bool stop, ended, play, stopRequest, pause, resume;
    {
        // Requests are taken and cleared in one hold, so each is acted on by one pass and a later
        // one waits for the next. Decoding and library calls run after the lock is released, so
        // callers do not wait for them.
        NamedMutexLock hold(group.lock);
        // Two flags have near names: group.stopRequest ends the thread, while group.stopRequested
        // only halts the playing. The locals stop and stopRequest hold them in that order.
        stop = group.stopRequest;
        ended = group.ended;
        play = std::exchange(group.playRequested, false);
        stopRequest = std::exchange(group.stopRequested, false);
        pause = std::exchange(group.pauseRequested, false);
        resume = std::exchange(group.resumeRequested, false);
        for (size_t i = 0; i < group.channels.size(); ++i) {
            SOggChannel& channel = *group.channels[i];
            group.snapshots[i] = channel.command;
            channel.command = 0;
            // The thread works from its own copy of the pointer, which changes only here under the
            // lock, so a sound set meanwhile does not replace one in the middle of a mix.
            channel.sound = channel.pendingSound;
        }
    }
    if (stop || ended) {
        alSourceStop(group.source);
        UnqueueAll(group.source);
        for (const std::unique_ptr<SOggChannel>& channel : group.channels) CloseSlot(group, *channel);
        return false;
    }
    int32_t state = AL_INITIAL;
    // This is the state before any request of this pass is carried out. A group started from
    // AL_INITIAL therefore gets its first refill in a later pass.
    alGetSourcei(group.source, AL_SOURCE_STATE, &state);
    if (play) {
        if (state == AL_PLAYING) {
            Ogg_GroupError(group, "OggSyncThread already playing, ignoring new play request\n");
            *again = true;
            return true;
        }
        StartPlaying(group);
        // The slots could not be opened. The next pass follows without a sleep, finds ended set
        // and cleans up.
        if (group.ended) {
            *again = true;
            return true;
        }
    }
    if (stopRequest) {
        alSourceStop(group.source);
        UnqueueAll(group.source);
        // With no slots in use, later passes do not take the stopped source for one that ran dry.
        group.slotsInUse = 0;
    }
    // A source that stopped by itself while slots are in use has played its queue out before the
    // thread refilled it. It is refilled and started again, and the count of such restarts appears
    // as fails on the debug page.
    const bool underrun = !stopRequest && group.slotsInUse > 0 && state == AL_STOPPED;
    if (state == AL_PLAYING || underrun) Refill(group);
    if (underrun) {
        alSourcePlay(group.source);
        ++group.restartCount;
    }
    // Both tests use the state read at the start of the pass. A pause or resume that does not fit
    // that state has no effect, as its flag is already cleared.
    if (pause && state == AL_PLAYING) alSourcePause(group.source);
    if (resume && state == AL_PAUSED) alSourcePlay(group.source);
    return true;
}

void ReleaseSyncGroup(SOggSyncGroup& group) {
    // A group whose thread never started, or was already joined, has nothing to stop.
    if (!group.running) return;
    {
        NamedMutexLock hold(group.lock);
        group.stopRequest = true;
    }
    // The join must be outside the hold above: the thread needs the lock to see the flag, and
    // waiting for it with the lock held would never end.
    group.thread.Join();
    group.running = false;
    // The thread is gone by now, so its last error can be read without the lock.
    if (group.errorPending) debugOutputConsole.Output("(%d): %s", group.index, group.error.c_str());
}

}  // namespace

int32_t Ogg_SyncThread(WorkerThread* thread) {
    auto& group = *static_cast<SOggSyncGroup*>(thread->Argument());
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        bool again = false;
        if (!SyncPass(group, &again)) return 0;
        // A pass that asks for another at once skips the sleep.
        if (again) continue;
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // Passes are spaced from start to start: one that took 5 ms sleeps 11, and one that took
        // 16 or more goes straight on.
        if (spent < kPassMilliseconds) WorkerThread::Sleep(kPassMilliseconds - static_cast<int32_t>(spent));
    }
}

// The buffer holds both halves, and the source stays silent until StartPlaying raises its gain.
SOggSyncGroup::SOggSyncGroup() : pcm(2 * kHalfSamples) {
    alGenSources(1, &source);
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcei(source, AL_SOURCE_DISTANCE_MODEL, 0);
    alSourcei(source, AL_DIRECT_OUTPUT, 1);
    alGenBuffers(2, buffers);
}

SOggSyncGroup::~SOggSyncGroup() {
    // The thread uses the slots, the source and the buffers, so it must be joined before any of
    // them goes. The source is then stopped and emptied, because the library does not delete
    // buffers that are still queued.
    ReleaseSyncGroup(*this);
    channels.clear();
    alSourceStop(source);
    UnqueueAll(source);
    alDeleteSources(1, &source);
    alDeleteBuffers(2, buffers);
}

namespace {
// The id of the group on the debug page. -1 hides the page, and an id without a group shows only
// the count of groups.
int32_t g_debugSyncGroup = 0;

// The text colour of the debug page's slot lines: by the group source's state, or, while it plays, by whether the
// slot's sound is audible.
uint32_t SlotColour(int32_t state, const AudioSound* sound) {
    switch (state) {
        case AL_INITIAL: return 0xFF00FFFFu;
        case AL_PAUSED: return 0xFFFF0000u;
        case AL_STOPPED: return 0xFFFF00FFu;
        default: return sound != nullptr && sound->gain > kAudibleGain ? 0xFF00FF00u : 0xFF0000FFu;
    }
}
}  // namespace

void COggAudio::SetDebugSyncGroup(int32_t id) { g_debugSyncGroup = id; }
int32_t COggAudio::DebugSyncGroup() { return g_debugSyncGroup; }

void COggAudio::DrawDebug() {
    constexpr uint32_t kOutline = 0xFF000000u, kWhite = 0xFFFFFFFFu;
    constexpr float kLeft = 10.0f, kTop = 100.0f, kBoxWidth = 100.0f, kBoxStep = 105.0f;
    if (g_debugSyncGroup == -1) return;
    const std::vector<std::unique_ptr<SOggSyncGroup>>& table = SyncGroups();
    const auto used = static_cast<int32_t>(
        std::count_if(table.begin(), table.end(), [](const auto& entry) { return entry != nullptr; }));
    SOggSyncGroup* group = GetSyncGroup(g_debugSyncGroup);
    if (group == nullptr) {
        Debug_DrawText(kLeft, kTop, kOutline, kWhite, "Audio Sync Count %d", used);
        return;
    }
    const float h = debugLineHeight;
    // Held to the end of the drawing, so the thread cannot exchange the slots' sound pointers
    // while they are read.
    NamedMutexLock hold(group->lock);
    Debug_DrawText(kLeft, kTop, kOutline, kWhite, "Audio Sync Count %d Debug %d, %d channels, %d fails", used,
                   g_debugSyncGroup, group->added, group->restartCount);
    int32_t queued = 0, offset = 0, state = AL_INITIAL;
    alGetSourcei(group->source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
    alGetSourcei(group->source, AL_SOURCE_STATE, &state);
    const AudioSound* first = group->channels.empty() ? nullptr : group->channels[0]->sound;
    const int32_t channels = first != nullptr ? first->channels : 1;
    const float y1 = kTop + 2 * h;
    for (int32_t i = 0; i < queued; ++i) {
        Debug_DrawRect(kLeft + static_cast<float>(i) * kBoxStep, y1, kBoxWidth, h, kWhite);
    }
    if (queued > 0) {
        // A box of 100 units stands for 16384 bytes, and a frame has two bytes a channel, hence
        // the 200: offset 4096 in stereo gives 4096 * 200 * 2 / 16384 = 100, one box width.
        Debug_DrawRect(kLeft + static_cast<float>(offset) * 200.0f * static_cast<float>(channels) / 16384.0f, y1,
                       1.0f, h, 0xFF0000FFu);
    }
    Debug_DrawText(kLeft, y1, kOutline, kWhite, "%d buffers queued", queued);
    const bool started = state == AL_PLAYING || state == AL_PAUSED || state == AL_STOPPED;
    for (int32_t k = 0; k < group->added && k < static_cast<int32_t>(group->channels.size()); ++k) {
        const SOggChannel& channel = *group->channels[static_cast<size_t>(k)];
        AudioSound* sound = channel.sound;
        if (sound != nullptr && sound->sampleRate < 1) PrepareSound(*sound);
        // The probed length stands for the decoder's own count, which the group's thread may be reopening.
        const long long samples = started && sound != nullptr ? static_cast<long long>(sound->totalSamples) : 0;
        const long long length = channel.syncLength;
        Debug_DrawText(kLeft, y1 + 2 * h + static_cast<float>(k) * h, kOutline, SlotColour(state, sound),
                       "Channel %d : %s : %lld bytes %d channels %d hz synclen %lld (%lld)", k,
                       sound != nullptr ? sound->fileName.c_str() : "NULL", samples,
                       sound != nullptr ? sound->channels : 1, sound != nullptr ? sound->sampleRate : 44100, length,
                       length > 0 ? static_cast<long long>(group->timeline % length) : 0LL);
    }
}

SOggSyncGroup* COggAudio::GetSyncGroup(int32_t id) {
    std::vector<std::unique_ptr<SOggSyncGroup>>& table = SyncGroups();
    // Negative ids, ids past the table and freed ids all give null, so callers need only one test.
    return id >= 0 && static_cast<size_t>(id) < table.size() ? table[static_cast<size_t>(id)].get() : nullptr;
}

int32_t COggAudio::CreateSyncGroup(bool loop) {
    std::vector<std::unique_ptr<SOggSyncGroup>>& table = SyncGroups();
    auto empty = std::find(table.begin(), table.end(), nullptr);
    // New entries are null: a full table of 8 grows to 16 and the new group gets id 8.
    if (empty == table.end()) {
        table.resize(table.size() + kSyncTableGrowth);
        empty = std::find(table.begin(), table.end(), nullptr);
    }
    auto group = std::make_unique<SOggSyncGroup>();
    group->loop = loop;
    group->index = static_cast<int32_t>(empty - table.begin());
    // All slots are made before the thread starts and their number stays fixed while it runs, so
    // it can walk them while sounds are being added.
    for (int32_t i = 0; i < Ogg_SyncCapacity(); ++i) group->channels.push_back(std::make_unique<SOggChannel>());
    group->snapshots.assign(group->channels.size(), 0);
    // A group whose thread does not start would take sounds and never play them: it is not kept.
    if (group->channels.empty() || !group->thread.Start(Ogg_SyncThread, group.get(), "Ogg Sync Thread", kBelowNormal)) {
        // Returning destroys the group. Its running flag is still false, so the destructor does
        // not try to join a thread that never started.
        debugOutputConsole.Output("Error %d creating ogg thread\n", group->thread.LastError());
        return -1;
    }
    group->running = true;
    *empty = std::move(group);
    return static_cast<int32_t>(empty - table.begin());
}

int32_t COggAudio::AddToSyncGroup(int32_t id, AudioSound* sound, uint32_t listenerMask) {
    SOggSyncGroup* group = GetSyncGroup(id);
    if (group == nullptr) return 0;
    NamedMutexLock hold(group->lock);
    const int32_t slot = group->added;
    // A full group takes no more sounds, and the number returned is then one past the last slot.
    if (slot >= static_cast<int32_t>(group->channels.size())) {
        debugOutputConsole.Output("Too many sounds added to sync group, not adding this one.\n");
        return slot;
    }
    ++group->added;
    SOggChannel& channel = *group->channels[static_cast<size_t>(slot)];
    channel.command = kOggCommandPlay;
    channel.pendingSeek = 0.0f;
    channel.listenerMask = listenerMask;
    // Only the pending pointer is set here; the thread takes it over on its next pass. A sound
    // added while the group plays is not heard yet, because StartPlaying alone counts and opens
    // the slots.
    channel.pendingSound = sound;
    channel.active = true;
    channel.refillCount = 0;
    return slot;
}

// The group's thread and source stop when the record is released, once nothing holds resources; its id names
// nothing from now on.
void COggAudio::DestroySyncGroup(int32_t id) {
    // Releasing leaves a null entry that a new group may take, so an old id kept by a caller can
    // later name a different group.
    if (GetSyncGroup(id) != nullptr) Resource_RetireDeleted(SyncGroups()[static_cast<size_t>(id)].release());
}

void COggAudio::PlaySyncGroup(int32_t id) {
    if (SOggSyncGroup* group = GetSyncGroup(id)) {
        NamedMutexLock hold(group->lock);
        if (group->added == 0) return;
        group->playRequested = true;
        // Set by the request and not by the thread, so IsSyncGroupPlaying answers true before the
        // first block is mixed.
        group->playing = true;
    }
}

void COggAudio::StopSyncGroup(int32_t id) {
    if (SOggSyncGroup* group = GetSyncGroup(id)) {
        NamedMutexLock hold(group->lock);
        group->stopRequested = true;
        group->playing = false;
    }
}

void COggAudio::PauseSyncGroup(int32_t id) {
    if (SOggSyncGroup* group = GetSyncGroup(id)) {
        NamedMutexLock hold(group->lock);
        // The playing flag is left alone, so a paused group still counts as playing.
        group->pauseRequested = true;
    }
}

void COggAudio::ResumeSyncGroup(int32_t id) {
    if (SOggSyncGroup* group = GetSyncGroup(id)) {
        NamedMutexLock hold(group->lock);
        group->resumeRequested = true;
    }
}

bool COggAudio::IsSyncGroupPlaying(int32_t id) {
    SOggSyncGroup* group = GetSyncGroup(id);
    if (group == nullptr) return false;
    NamedMutexLock hold(group->lock);
    return group->playing;
}

double COggAudio::SyncGroupPosition(int32_t id) {
    SOggSyncGroup* group = GetSyncGroup(id);
    if (group == nullptr) return -1.0;
    AudioSound* sound;
    {
        NamedMutexLock hold(group->lock);
        // Slot 0 exists even before any sound is added, because CreateSyncGroup keeps no group
        // without slots. Its sound may still be null, and the rate then stays 44100.
        sound = group->channels[0]->pendingSound;
    }
    double rate = 44100.0;
    if (sound != nullptr) {
        if (sound->sampleRate <= 0) PrepareSound(*sound);
        rate = sound->sampleRate;
    }
    int32_t offset = 0;
    alGetSourcei(group->source, AL_SAMPLE_OFFSET, &offset);
    // A rate that is still not positive after the probe answers 0.0 instead of being divided by.
    return rate > 0 ? (offset + group->queuedEnd) / rate : 0.0;
}

void Ogg_UpdateSyncGroups() {
    std::vector<std::unique_ptr<SOggSyncGroup>>& table = SyncGroups();
    for (std::unique_ptr<SOggSyncGroup>& group : table) {
        if (group == nullptr) continue;
        std::string error;
        bool ended;
        {
            NamedMutexLock hold(group->lock);
            // The message is swapped out under the lock and printed after it, so the thread does
            // not wait for the console. Taking it together with the ended flag also means that a
            // failed group's message is printed before the group goes.
            if (group->errorPending) error.swap(group->error);
            group->errorPending = false;
            ended = group->ended;
        }
        if (!error.empty()) debugOutputConsole.Output("(%d): %s", group->index, error.c_str());
        // The entry becomes null but the table keeps its size, so the loop can go on. The thread
        // is joined when the record is destroyed.
        if (ended) Resource_RetireDeleted(group.release());
    }
}

// Clearing the table runs each group's destructor, which waits for its thread to end.
void Ogg_DestroySyncGroups() { SyncGroups().clear(); }

int32_t Audio_PlayInSyncGroup(int32_t syncGroup, int32_t soundId) {
    if (!Audio_Working()) return -1;
    AudioSound* sound = Audio_GetSound(soundId);
    if (sound == nullptr) {
        debugOutputConsole.Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    // The mix draws its blocks from an Ogg decoder, so a sound that is neither streamed nor Ogg
    // has nothing to give it.
    if (!sound->streamed && !sound->ogg) {
        debugOutputConsole.Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!AudioGroupTable::IsLoaded(sound->group)) {
        debugOutputConsole.Output("%s: Audio Group %d is not loaded\n", Audio_SoundName(soundId), sound->group);
        return -1;
    }
    // The path is settled here because the group's thread opens the file from streamPath alone. If
    // the file is not found the path stays empty.
    if (sound->streamed && sound->streamPath.empty()) {
        char path[1024];
        LoadSave_ResolveReadPath(path, sizeof path, sound->fileName.c_str());
        if (LoadSave_FileExists(sound->fileName.c_str())) sound->streamPath = path;
    }
    return COggAudio::AddToSyncGroup(syncGroup, sound, 1);
}
