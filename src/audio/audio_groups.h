// Audio groups: sounds sorted into numbered groups. Group 0's data lies in the data file; every other group's lies
// in "audiogroup%d.dat", loaded on demand on a worker thread (with progress and an asynchronous event at its end)
// and released again once no voice plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ChunkReader;
class WorkerThread;
struct AudioSound;

enum AudioGroupState : int32_t {
    kAudioGroupUnloaded = 0,
    kAudioGroupLoading = 1,
    kAudioGroupLoaded = 2,
    kAudioGroupUnloading = 3,
};

// Why the last load of a group was refused, so that a game asking again every step hears it once.
enum class AudioGroupFailure { kNone, kMissingFile, kFormatError };

struct AudioGroup {
    AudioGroup();
    AudioGroup(const AudioGroup&) = delete;
    AudioGroup& operator=(const AudioGroup&) = delete;
    ~AudioGroup();

    // One more sound prepared: the progress in whole percent, written under the thread's lock.
    void StepProgress();

    int32_t state = kAudioGroupUnloaded;
    int32_t id = 0;
    int32_t soundCount = 0;
    int32_t soundsFilled = 0;
    int32_t loadedCount = 0;
    int32_t progress = 0;
    uint8_t* fileData = nullptr;  // memory-manager block of the whole group file
    int32_t fileSize = 0;
    std::string name;
    AudioGroupFailure lastFailure = AudioGroupFailure::kNone;
    std::unique_ptr<WorkerThread> thread;
    std::vector<AudioSound*> sounds;
};

// The AGRP chunk: one record per group, with its name.
bool AudioGroup_Load(ChunkReader& chunk);

class AudioGroupTable {
public:
    static void AssignSounds();
    static bool Load(int32_t group);
    static bool Unload(int32_t group);
    static bool IsLoaded(int32_t group);
    static double GetProgress(int32_t group);
    static const char* GetName(int32_t group);
    static void Update();
    // When set, Update waits for a group still loading instead of looking again next tick: a load then ends at the
    // tick after the step that asked for it, the same on every run (a replay sets it).
    static void SetLoadsEndAtNextTick(bool wait);
    static void Destroy();
    static int32_t Count();
    // The record of a number that names a group, or null.
    static AudioGroup* Get(int32_t group);
};

// The name each state prints with.
const char* AudioGroup_StateName(int32_t state);
