/*
 * Keeps the table of audio groups and takes each numbered group from unloaded through loading,
 * loaded and unloading back to unloaded. AudioGroup_Load builds the table and AssignSounds must
 * follow it, since Load refuses a group without counted sounds. Load reads and checks the group
 * file, then leaves the preparing of the sounds to a worker thread; Update notices when that
 * thread has ended, marks the group loaded and posts the event. Unload only asks for the end, and
 * Update frees the file once the group is no longer in use. Group 0 has no file here and stays
 * outside this cycle.
 */
#include "audio/audio_groups.h"

#include <cstdio>
#include <cstring>

#include "audio/al.h"
#include "audio/audio_engine_state.h"
#include "core/console.h"
#include "core/debug_console.h"
#include "core/memory_manager.h"
#include "core/named_mutex.h"
#include "core/worker_thread.h"
#include "datafile/game_data_image.h"
#include "ds/ds_entry_points.h"
#include "files/async_request.h"
#include "files/load_save.h"

namespace {

constexpr int32_t kSaveLoadEventSubtype = 72;
// "FORM", the size, the tag, the chunk size and the entry count come before the first entry offset.
constexpr int32_t kGroupFileHead = 20;

// Held by pointer, so a group keeps its address while the vector grows; the load thread and
// callers of Get hold such addresses.
std::vector<std::unique_ptr<AudioGroup>>& Groups() {
    static std::vector<std::unique_ptr<AudioGroup>> groups;
    return groups;
}

// Copied with memcpy because offsets taken from a file need not be aligned. The caller must have
// checked that four bytes lie at this place.
uint32_t WordAt(const uint8_t* data, int64_t at) {
    uint32_t word;
    std::memcpy(&word, data + at, sizeof word);
    return word;
}

void ReportState(const AudioGroup& group) {
    debugOutputConsole.Output("Audio group %d -> %s\n", group.id, AudioGroup_StateName(group.state));
}

// The group file must hold the AUDO chunk inside it, and every entry of the group's sounds must be in its table
// and lie whole inside the file.
bool WellFormed(const AudioGroup& group, const uint8_t* data, int32_t size) {
    // The size test comes first: it keeps the tag and the words at 12 and 16 inside the data.
    if (size < kGroupFileHead || std::memcmp(data + 8, "AUDO", 4) != 0) return false;
    const uint32_t chunkSize = WordAt(data, 12);
    // size is at least 20 here, so the subtraction cannot go below zero. A file of 100 bytes
    // allows a chunk of 1 to 84.
    if (chunkSize == 0 || chunkSize > static_cast<uint32_t>(size - 16)) return false;
    // Widened to 64 bits so that 4 * count cannot wrap: 0x40000000 entries would come to 0 in 32
    // bits and pass the next test.
    const int64_t count = WordAt(data, 16);
    // Three entries end their table at byte 32, so the chunk must be at least 16 bytes long.
    if (kGroupFileHead + 4 * count > 16 + static_cast<int64_t>(chunkSize)) return false;
    for (const AudioSound* sound : group.sounds) {
        if (sound->entryNumber < 0 || sound->entryNumber >= count) return false;
        const int64_t offset = WordAt(data, kGroupFileHead + 4 * static_cast<int64_t>(sound->entryNumber));
        // An entry with offset 0 is accepted without a length to check.
        if (offset == 0) continue;
        // The first half proves that the length word can be read and that the right side is not
        // negative. With 100 bytes and an offset of 60, the length may be 36 at most.
        if (offset + 4 > size || WordAt(data, offset) > size - offset - 4) return false;
    }
    return true;
}

// A refused load is written once: again only when the reason changes or a load succeeded in between.
bool Refuse(AudioGroup& group, AudioGroupFailure failure, const char* fileName) {
    // Only the latest reason is remembered: missing, missing, format, missing writes three lines.
    if (group.lastFailure != failure) {
        group.lastFailure = failure;
        debugOutputConsole.Output(failure == AudioGroupFailure::kMissingFile ? "Failed to load %s\n"
                                                                              : "Format error loading %s\n",
                                  fileName);
    }
    return false;
}

bool g_loadsEndAtNextTick = false;

// Runs on the group's worker thread. It walks the engine's list without a lock, so that list must
// not change during a load. Each sound of the group makes one step, which brings the progress to
// 100 at the last.
int32_t LoadThread(WorkerThread* thread) {
    auto& group = *static_cast<AudioGroup*>(thread->Argument());
    for (const std::unique_ptr<AudioSound>& sound : AudioEngine().sounds) {
        if (sound == nullptr || sound->group != group.id) continue;
        Audio_PrepareSound(*sound, group.id);
        group.StepProgress();
    }
    return 0;
}

}  // namespace

// Defined here, like the destructor, because the header only declares WorkerThread and the
// unique_ptr member needs the whole type.
AudioGroup::AudioGroup() = default;

AudioGroup::~AudioGroup() {
    // The join comes before the free: a worker still running uses this group and may read the file
    // data.
    if (thread != nullptr) thread->Join();
    if (fileData != nullptr) MemoryManager::Free(fileData);
}

void AudioGroup::StepProgress() {
    NamedMutexLock hold(thread->TermLock());
    ++loadedCount;
    // Whole-number division rounds down, and only the last step reaches 100. soundCount must not
    // be 0, which Load makes sure of before it starts the thread.
    progress = loadedCount * 100 / soundCount;
}

const char* AudioGroup_StateName(int32_t state) {
    switch (state) {
        case kAudioGroupUnloaded: return "Unloaded";
        case kAudioGroupLoading: return "Loading...";
        case kAudioGroupLoaded: return "Loaded";
        case kAudioGroupUnloading: return "Unloading...";
        default: return "";
    }
}

bool AudioGroup_Load(ChunkReader& chunk) {
    DebugConsole().Output("AudioGroup_Load()\n");
    std::vector<uint32_t> entries;
    if (!chunk.ReadWordList(0, entries)) return false;
    std::vector<std::unique_ptr<AudioGroup>>& groups = Groups();
    // Clearing destroys the old groups, which waits for their threads and frees their files. It
    // happens only after the list was read, so an unreadable list leaves the old table standing.
    groups.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto group = std::make_unique<AudioGroup>();
        group->id = static_cast<int32_t>(i);
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        // An entry of 0 still makes a group, with an empty name, so that the groups after it keep
        // their index as id. The entry's offset is made relative to the chunk body before the
        // read.
        if (entries[i] != 0 && (!chunk.ReadU32(entries[i] - chunk.BodyOffset(), nameOffset) ||
                                !chunk.ReadText(nameOffset, name))) {
            return false;
        }
        if (name != nullptr) group->name = name;
        groups.push_back(std::move(group));
    }
    return true;
}

int32_t AudioGroupTable::Count() { return static_cast<int32_t>(Groups().size()); }

AudioGroup* AudioGroupTable::Get(int32_t group) {
    if (group < 0 || group >= Count()) return nullptr;
    return Groups()[static_cast<size_t>(group)].get();
}

// Counts first and fills second, so each list is reserved at its final size. The counters are
// added to and not reset, so this runs once for each table.
void AudioGroupTable::AssignSounds() {
    const std::vector<std::unique_ptr<AudioSound>>& sounds = AudioEngine().sounds;
    for (const std::unique_ptr<AudioSound>& sound : sounds) {
        if (sound == nullptr) continue;
        if (AudioGroup* group = Get(sound->group)) ++group->soundCount;
    }
    for (const std::unique_ptr<AudioSound>& sound : sounds) {
        if (sound == nullptr) continue;
        AudioGroup* group = Get(sound->group);
        if (group == nullptr) continue;
        group->sounds.reserve(static_cast<size_t>(group->soundCount));
        if (group->soundsFilled < group->soundCount) {
            group->sounds.push_back(sound.get());
            ++group->soundsFilled;
        }
    }
}

bool AudioGroupTable::Load(int32_t number) {
    AudioGroup* group = number == 0 ? nullptr : Get(number);
    // These refusals are silent and come before the file is touched. A group that is loading,
    // loaded or unloading is turned away here too.
    if (group == nullptr || group->soundCount <= 0 || group->state != kAudioGroupUnloaded) return false;
    char fileName[128];
    std::snprintf(fileName, sizeof fileName, "audiogroup%d.dat", number);
    int32_t size = 0;
    // The block belongs to this function until the group takes it over; the format refusal
    // therefore frees it.
    uint8_t* data = LoadSave_ReadFile(fileName, &size);
    if (data == nullptr) return Refuse(*group, AudioGroupFailure::kMissingFile, fileName);
    if (!WellFormed(*group, data, size)) {
        MemoryManager::Free(data);
        return Refuse(*group, AudioGroupFailure::kFormatError, fileName);
    }
    group->lastFailure = AudioGroupFailure::kNone;
    group->fileData = data;
    group->fileSize = size;
    group->state = kAudioGroupLoading;
    ReportState(*group);
    group->loadedCount = 0;
    // The wrapper is made at the first load and used again by later ones.
    if (group->thread == nullptr) group->thread = std::make_unique<WorkerThread>();
    {
        // The inner block gives the lock back before Start, as the worker takes it in each
        // StepProgress.
        NamedMutexLock hold(group->thread->TermLock());
        group->progress = 0;
    }
    // The chunk body begins at byte 16, just after its size word. This call returns before Start,
    // so it does not overlap with the worker's preparing.
    Audio_WAVs(data + 16, WordAt(data, 12), data, static_cast<uint32_t>(size), number);
    group->thread->Start(LoadThread, group, "Audio group load thread", 1);
    return true;
}

// Only marks the group and stops its voices; the file stays in memory until Update finds the group
// out of use. A group still loading cannot be unloaded.
bool AudioGroupTable::Unload(int32_t number) {
    AudioGroup* group = number == 0 ? nullptr : Get(number);
    if (group == nullptr || group->state != kAudioGroupLoaded) return false;
    group->state = kAudioGroupUnloading;
    ReportState(*group);
    Audio_StopGroup(number);
    return true;
}

bool AudioGroupTable::IsLoaded(int32_t number) {
    if (number == 0) return true;
    const AudioGroup* group = Get(number);
    return group != nullptr && group->state == kAudioGroupLoaded;
}

double AudioGroupTable::GetProgress(int32_t number) {
    if (number == 0) return 100.0;
    AudioGroup* group = Get(number);
    if (group == nullptr) return 0.0;
    // Only a group still loading needs the lock and the stored value. An unloaded one answers 0
    // even though progress still holds 100 from its last load.
    if (group->state == kAudioGroupLoaded) return 100.0;
    if (group->state != kAudioGroupLoading || group->thread == nullptr) return 0.0;
    NamedMutexLock hold(group->thread->TermLock());
    return group->progress;
}

// The text belongs to the group and lasts only as long as the table does.
const char* AudioGroupTable::GetName(int32_t number) {
    const AudioGroup* group = Get(number);
    return group != nullptr ? group->name.c_str() : "<undefined>";
}

void AudioGroupTable::SetLoadsEndAtNextTick(bool wait) { g_loadsEndAtNextTick = wait; }

void AudioGroupTable::Update() {
    for (int32_t number = 1; number < Count(); ++number) {
        AudioGroup* group = Get(number);
        // Waiting before the Running test below lets the same call mark the group loaded.
        if (g_loadsEndAtNextTick && group->state == kAudioGroupLoading && group->thread != nullptr) {
            group->thread->Join();
        }
        if (group->state == kAudioGroupLoading && group->thread != nullptr && !group->thread->Running()) {
            group->state = kAudioGroupLoaded;
            ReportState(*group);
            // Joined once more after the thread has ended, so the wrapper is ready for the next
            // Start.
            group->thread->Join();
            const int32_t map = DsMap_CreateFromKeyValues(2, "type", 0.0, "audiogroup_load", "group_id",
                                                          static_cast<double>(number), nullptr);
            AsyncRequest_Create(map, kSaveLoadEventSubtype);
        } else if (group->state == kAudioGroupUnloading && !Audio_GroupInUse(number)) {
            // The sounds let go of the file before it is freed: nothing may read their data afterwards.
            for (AudioSound* sound : group->sounds) Audio_ReleaseSoundData(*sound);
            MemoryManager::Free(group->fileData);
            group->fileData = nullptr;
            group->fileSize = 0;
            // From here Load accepts the group again.
            group->state = kAudioGroupUnloaded;
            ReportState(*group);
        }
    }
}

// Waits for loads under way and frees the group files, so voices must have stopped reading them
// before.
void AudioGroupTable::Destroy() { Groups().clear(); }
