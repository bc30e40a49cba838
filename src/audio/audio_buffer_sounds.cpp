/*
 * Keeps the sounds made at run time as AudioSound records in three engine tables, where an id is
 * the table's base plus the slot number. Audio_QueueSound wraps each queued stretch of a script
 * buffer in a buffer sound and appends that sound's library buffer to the source of the queue's
 * voice. Each frame Audio_ProcessQueues takes the finished library buffers off again, frees their
 * buffer sounds and posts one event for each. A buffer sound raises its script buffer's reference
 * count when made and lowers it when freed, so the two must stay paired. Buffer sounds and queues
 * give their slots back, while a destroyed stream keeps its slot.
 */
#include "audio/audio_buffer_sounds.h"

#include <algorithm>

#include "audio/al.h"
#include "audio/audio_engine_state.h"
#include "buffers/buffer_manager.h"
#include "core/console.h"
#include "core/ibuffer.h"
#include "core/resource_hold.h"
#include "core/runner_globals.h"
#include "core/runtime_error.h"
#include "ds/ds_entry_points.h"
#include "files/async_request.h"
#include "files/load_save.h"

namespace {

// A full table grows by this many slots at once: with 16 sounds in 16 slots, the next one gets
// slot 16 and the table becomes 32 long.
constexpr size_t kBufferSoundGrowth = 16;
constexpr float kQueuePriority = 10.0f;

using SoundTable = std::vector<std::unique_ptr<AudioSound>>;

// The record in slot id - base, or null.
AudioSound* InTable(SoundTable& table, int32_t id, int32_t base) {
    // The subtraction is done in 64 bits so that a very negative id cannot overflow. Id 200005
    // with base 200000 gives slot 5, which is null unless the table has at least six slots.
    const int64_t slot = static_cast<int64_t>(id) - base;
    if (slot < 0 || slot >= static_cast<int64_t>(table.size())) return nullptr;
    return table[static_cast<size_t>(slot)].get();
}

// Empties the slot at once and retires its record: its library buffer goes when nothing holds resources.
void RetireSlot(SoundTable& table, size_t slot) { Resource_RetireDeleted(table[slot].release()); }

// The first empty slot, or a new one at the end (growth slots more when the table is full).
size_t FreeSlot(SoundTable& table, size_t growth) {
    // Reusing the lowest empty slot means a freed id is handed out again, so a stale id may name a
    // newer sound.
    const auto empty = std::find(table.begin(), table.end(), nullptr);
    if (empty != table.end()) return static_cast<size_t>(empty - table.begin());
    const size_t slot = table.size();
    // Growing moves the owning pointers, not the records, so AudioSound pointers held elsewhere
    // still point at the same records.
    table.resize(table.size() + growth);
    return slot;
}

// Mono and 3D both map to the mono formats. Any format other than kBufferU8 is taken as 16-bit, so
// callers must have refused unsupported formats first.
int32_t LibraryFormat(int32_t format, int32_t channels) {
    if (format == kBufferU8) return channels == kAudioStereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return channels == kAudioStereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Relies on the three channel codes being consecutive, 0 to 2.
bool ValidChannels(int32_t channels) { return channels >= kAudioMono && channels <= kAudio3D; }

// Immediate stops of every voice playing the sound id.
void StopVoicesOf(int32_t id) {
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) {
        if (voice->soundId == id) Audio_StopVoice(voice.get(), true);
    }
}

// Takes one finished buffer off the source, frees its buffer sound and reports it for a play queue.
void FinishOneBuffer(const AudioVoice& voice, int32_t queue, bool shutdown) {
    // The source knows its buffers by library name alone, so the owning record is found by
    // searching the table for that name. When no record matches, the reported buffer id stays -1.
    int32_t finished = 0;
    alSourceUnqueueBuffers(Audio_SourceOf(voice), 1, &finished);
    int32_t bufferId = -1;
    SoundTable& table = AudioEngine().bufferSounds;
    for (size_t slot = 0; slot < table.size(); ++slot) {
        if (table[slot] != nullptr && table[slot]->alBuffer == finished) {
            // Read before the free, which empties the slot and may destroy the record.
            bufferId = table[slot]->bufferId;
            // This stops voices that play the buffer sound's own id. The queue's voice carries the
            // queue id, so it plays on.
            Audio_FreeBufferSound(kBufferSoundIdBase + static_cast<int32_t>(slot));
            break;
        }
    }
    // A voice that plays something other than a queue has its buffer removed and freed without an
    // event.
    if (!Audio_IsPlayQueueId(voice.soundId)) return;
    const int32_t map = DsMap_CreateFromKeyValues(3, "queue_id", static_cast<double>(queue), nullptr, "buffer_id",
                                                  static_cast<double>(bufferId), nullptr, "queue_shutdown",
                                                  shutdown ? 1.0 : 0.0, nullptr);
    AsyncRequest_Create(map, kAudioPlaybackEventSubtype);
}

}  // namespace

// Arguments are checked before a slot is taken, so a refused call leaves the table and the
// reference count as they were. A library error after that empties the slot again. The result is
// the new id, or -1.
int32_t Audio_CreateBufferSound(int32_t bufferIndex, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels) {
    if (format != kBufferU8 && format != kBufferS16) {
        Error_Show("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    IBuffer* buffer = Buffer_Get(bufferIndex);
    if (buffer == nullptr) {
        debugOutputConsole.Output("audio_create_buffer_sound: Invalid buffer id: %d\n", bufferIndex);
        return -1;
    }
    // The bytes written count, not the size the buffer was created with: a new 64-byte buffer with
    // nothing written is empty.
    const int64_t used = buffer->usedSize;
    if (used == 0) {
        debugOutputConsole.Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", bufferIndex);
        return -1;
    }
    // 500 becomes 1000 and 96000 becomes 48000. The lower limit also keeps the length division
    // below away from zero.
    rate = std::clamp(rate, 1000, 48000);
    if (!ValidChannels(channels)) {
        Error_Show("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    // A negative offset means the start. With 1000 bytes used, offset 600 and length 401 reach
    // 1001 and are refused; the sum is 64-bit so that large arguments cannot wrap round and pass.
    offset = std::max(offset, 0);
    // A negative length would reach the library as a huge byte count.
    if (length < 0 || static_cast<int64_t>(offset) + length > used) {
        debugOutputConsole.Output(
            "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d", offset,
            length);
        return -1;
    }
    // Length 0 stands for the rest of the buffer: offset 500 of 1000 used bytes gives 500.
    if (length == 0) length = static_cast<int32_t>(used - offset);
    SoundTable& table = AudioEngine().bufferSounds;
    const size_t slot = FreeSlot(table, kBufferSoundGrowth);
    table[slot] = std::make_unique<AudioSound>();
    AudioSound& sound = *table[slot];
    sound.alBuffer = 0;
    alGenBuffers(1, &sound.alBuffer);
    if (Audio_CheckError("Audio_CreateBufferSound(1)") != AL_NO_ERROR) {
        // The record can be dropped directly instead of retired, since its id has not been
        // returned to the caller yet.
        table[slot].reset();
        return -1;
    }
    alBufferData(sound.alBuffer, LibraryFormat(format, channels), buffer->data + offset, length, rate);
    if (Audio_CheckError("Audio_CreateBufferSound(2)") != AL_NO_ERROR) {
        table[slot].reset();
        debugOutputConsole.Output(
            "audio_create_buffer_sound: can't create buffer from this data - please check the parameters");
        return -1;
    }
    // A 3D sound holds one channel of samples, like a mono one.
    sound.channels = channels == kAudioStereo ? 2 : 1;
    sound.sampleRate = rate;
    const int32_t sampleBytes = format == kBufferU8 ? 1 : 2;
    // Seconds are bytes over bytes per second: 192000 bytes of 16-bit stereo at 48000 Hz are
    // 192000 / (48000 * 2 * 2) = 1.0.
    sound.length = static_cast<float>(length) / static_cast<float>(rate * sound.channels * sampleBytes);
    // Kept as an id, not a pointer, because the script buffer may be gone by the time the sound is
    // freed.
    sound.bufferId = bufferIndex;
    ++buffer->refCount;
    return kBufferSoundIdBase + static_cast<int32_t>(slot);
}

int32_t Audio_FreeBufferSound(int32_t id) {
    SoundTable& table = AudioEngine().bufferSounds;
    AudioSound* sound = InTable(table, id, kBufferSoundIdBase);
    if (sound == nullptr) return 0;
    // Voices are stopped while the id still names its record; the slot is emptied last.
    StopVoicesOf(id);
    if (IBuffer* buffer = Buffer_Get(sound->bufferId)) {
        if (--buffer->refCount < 0) debugOutputConsole.Output("Decrementing buffer ref count to less than zero\n");
    }
    RetireSlot(table, static_cast<size_t>(id - kBufferSoundIdBase));
    return 1;
}

// Queue ids run from their own base up to, but not including, the first stream id.
bool Audio_IsPlayQueueId(int32_t id) { return id >= kPlayQueueIdBase && id < kStreamIdBase; }

// Makes a record with no voice yet. The format, rate and channels are stored here and applied to
// every stretch queued later; the voice is taken by the first Audio_QueueSound.
int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels) {
    if (!ValidChannels(channels)) {
        Error_Show("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    // The upper limit follows where the record is filled. Together they give the range
    // Audio_CreateBufferSound clamps to, so the stored rate passes through there unchanged.
    rate = std::max(rate, 1000);
    if (format != kBufferU8 && format != kBufferS16) {
        Error_Show("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    SoundTable& table = AudioEngine().playQueues;
    const size_t slot = FreeSlot(table, 1);
    auto queue = std::make_unique<AudioSound>();
    // A queue owns no library buffer; what it plays is queued on its voice's source.
    queue->alBuffer = -1;
    queue->length = 0.0f;
    queue->sampleRate = std::min(rate, 48000);
    queue->queueFormat = format;
    queue->queueChannels = channels;
    queue->isQueue = true;
    table[slot] = std::move(queue);
    const int32_t id = kPlayQueueIdBase + static_cast<int32_t>(slot);
    debugOutputConsole.Output("create queue %d\n", id);
    return id;
}

// Makes a buffer sound in the queue's format and appends it to the source of the queue's voice,
// taking a voice if the queue has none. It does not start playback. Later calls return the same
// voice id for as long as the voice still plays this queue.
int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length) {
    if (!Audio_Working()) return -1;
    AudioEngineState& engine = AudioEngine();
    AudioSound* queue = InTable(engine.playQueues, queueId, kPlayQueueIdBase);
    if (queue == nullptr) {
        debugOutputConsole.Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    const int32_t soundId =
        Audio_CreateBufferSound(buffer, queue->queueFormat, queue->sampleRate, offset, length, queue->queueChannels);
    const AudioSound* sound = Audio_GetSound(soundId);
    if (sound == nullptr) {
        debugOutputConsole.Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    // A voice the queue kept after it ran dry may since play another sound: the queue then takes a fresh one.
    if (queue->queueVoice == nullptr || queue->queueVoice->soundId != queueId) {
        AudioVoice* voice = Audio_AllocVoice(queueId, kQueuePriority);
        if (voice == nullptr) {
            // Without a voice the new sound could never finish and be freed by the queue, so it is
            // freed here, which also gives back the script buffer's reference.
            Audio_FreeBufferSound(soundId);
            return -1;
        }
        voice->voiceId = engine.voiceCounter++;
        voice->soundId = queueId;
        voice->gain = 1.0f;
        voice->fadeEndTime = 0;
        voice->listenerMask = engine.defaultListenerMask;
        voice->loop = false;
        voice->priority = kQueuePriority;
        const int32_t source = Audio_SourceOf(*voice);
        alSourcef(source, AL_MAX_DISTANCE, engine.defaultMaxDistance);
        alSourcef(source, AL_GAIN, queue->gain);
        alSourcef(source, AL_PITCH, queue->pitch);
        // Relative to the listener at zero offset, the queue sounds the same wherever the listener
        // moves.
        alSourcei(source, AL_SOURCE_RELATIVE, 1);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcei(source, AL_SOURCE_DISTANCE_MODEL, 0);
        queue->queueVoice = voice;
    }
    const int32_t source = Audio_SourceOf(*queue->queueVoice);
    if (sound->alBuffer != 0) {
        alSourceQueueBuffers(source, 1, &sound->alBuffer);
        if (alGetError() != AL_NO_ERROR) {
            debugOutputConsole.Output("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        }
        // A looping source does not count its buffers as processed, so with looping on no buffer
        // would be reported or freed.
        alSourcei(source, AL_LOOPING, 0);
    }
    if (alGetError() != AL_NO_ERROR) {
        debugOutputConsole.Output("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    }
    return queue->queueVoice->voiceId;
}

// The number of finished buffers is read once, then each is removed in queue order. A null voice,
// as for a queue that has had nothing queued, is ignored.
void Audio_ProcessQueue(AudioVoice* voice, int32_t queue, bool shutdown) {
    if (voice == nullptr) return;
    int32_t processed = 0;
    alGetSourcei(Audio_SourceOf(*voice), AL_BUFFERS_PROCESSED, &processed);
    for (int32_t i = 0; i < processed; ++i) FinishOneBuffer(*voice, queue, shutdown);
}

// Finishing a buffer empties slots of the buffer sound table and leaves the queue table alone, so
// the loop runs over an unchanging table.
void Audio_ProcessQueues() {
    const SoundTable& table = AudioEngine().playQueues;
    for (size_t slot = 0; slot < table.size(); ++slot) {
        if (table[slot] == nullptr) continue;
        const int32_t id = kPlayQueueIdBase + static_cast<int32_t>(slot);
        Audio_ProcessQueue(Audio_FindQueueVoice(id), id, false);
    }
}

AudioVoice* Audio_FindQueueVoice(int32_t soundId) {
    for (const std::unique_ptr<AudioVoice>& voice : AudioEngine().voices) {
        if (voice->stopCounter == 0 && voice->soundId == soundId) return voice.get();
    }
    return nullptr;
}

int32_t Audio_FreePlayQueue(int32_t queueId) {
    SoundTable& table = AudioEngine().playQueues;
    AudioSound* queue = InTable(table, queueId, kPlayQueueIdBase);
    if (queue == nullptr) return 0;
    AudioVoice* voice = queue->queueVoice;
    // The kept voice may by now play another sound, which must not be stopped along with this
    // queue.
    if (voice != nullptr && voice->soundId == queueId) {
        // Played and stopped at once, every queued buffer counts as finished and is reported as a shut-down.
        const int32_t source = Audio_SourceOf(*voice);
        // Stopping a source that has never played has no effect in OpenAL, hence the play first.
        alSourcePlay(source);
        alSourceStop(source);
        // Must come before the voice is stopped and the queue retired, while the source and the
        // voice's sound id still belong to the queue.
        Audio_ProcessQueue(voice, queueId, true);
        Audio_StopVoice(voice, true);
    }
    RetireSlot(table, static_cast<size_t>(queueId - kPlayQueueIdBase));
    return 1;
}

// A file in the save area wins over a game file of the same name. The contents are not looked at
// here, so a file that is not Ogg still gets an id.
int32_t Audio_CreateStream(const char* name) {
    std::string path;
    if (LoadSave_SaveFileExists(name)) path = LoadSave_WritePath(name);
    else if (LoadSave_FileExists(name)) path = LoadSave_ReadPath(name);
    // An empty path means neither place has the file; a path of 2048 characters or more is refused
    // with the same message.
    if (path.empty() || path.size() >= 2048) {
        debugOutputConsole.Output("audio_create_stream : could not file file '%s'\n", name);
        return -1;
    }
    SoundTable& table = AudioEngine().streams;
    const size_t slot = FreeSlot(table, 1);
    auto stream = std::make_unique<AudioSound>();
    stream->alBuffer = 0;
    stream->length = 0.0f;
    stream->streamed = stream->ogg = true;
    stream->fileName = path;
    stream->streamPath = path;
    table[slot] = std::move(stream);
    const int32_t id = kStreamIdBase + static_cast<int32_t>(slot);
    debugOutputConsole.Output("create stream %d\n", id);
    return id;
}

// An id outside the stream range is logged, while one inside it that has no record fails silently.
int32_t Audio_DestroyStream(int32_t id) {
    if (id < kStreamIdBase || id >= kAudioVoiceIdBase) {
        debugOutputConsole.Output("audio_destroy_stream : Invalid stream id: %d\n", id);
        return -1;
    }
    AudioSound* stream = InTable(AudioEngine().streams, id, kStreamIdBase);
    if (stream == nullptr) return -1;
    StopVoicesOf(id);
    // The record is marked and left in its slot, so FreeSlot cannot hand the id out again and a
    // second destroy also returns 1.
    stream->destroyed = true;
    return 1;
}

void Audio_FreeRuntimeSounds() {
    AudioEngineState& engine = AudioEngine();
    for (size_t slot = 0; slot < engine.bufferSounds.size(); ++slot) {
        // Freed one at a time so that voices stop and script buffers get their references back;
        // empty slots are skipped by the call itself. The other two tables are simply cleared,
        // without shut-down events.
        Audio_FreeBufferSound(kBufferSoundIdBase + static_cast<int32_t>(slot));
    }
    engine.bufferSounds.clear();
    engine.playQueues.clear();
    engine.streams.clear();
}
