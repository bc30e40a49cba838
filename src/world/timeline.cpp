/*
 * Keeps the global list of timelines and the moments of each one. An id is an index into
 * g_timelines, and the list shrinks only when FreeAll clears it. TimeLine_Load fills the list from
 * the data file, TimeLine_Add appends to it, and TimeLine_Data turns an id into a timeline,
 * covering bad ids and empty slots alike. Inside a timeline m_times and m_slots run in parallel,
 * and the binary searches rely on ascending times. Removed events, timelines and run-time names
 * are retired, since running code may still use them.
 */
#include "world/timeline.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/memory_manager.h"
#include "core/resource_hold.h"
#include "core/shared_string.h"
#include "datafile/game_data_image.h"
#include "world/event.h"
#include "world/event_dispatch.h"

namespace {

// A null timeline marks an empty slot, whose id stays taken.
struct TimeLineEntry {
    CTimeLine* timeline = nullptr;
    const char* name = nullptr;
    bool ownedName = false;  // a run-time name; a loaded one points into the game data image
};

std::vector<TimeLineEntry> g_timelines;

constexpr char kUndefinedName[] = "<undefined>";

// The timeline and its run-time name are retired: the timeline pass, or a moment's code that ended them, still reads
// them until the outermost hold ends.
void FreeEntry(TimeLineEntry& entry) {
    Resource_RetireDeleted(entry.timeline);
    if (entry.ownedName) Resource_Retire(const_cast<char*>(entry.name), [](void* name) { MemoryManager::Free(name); });
    // Resetting the entry makes the slot read as empty and clears ownedName, so a later FreeAll
    // cannot retire the same name twice.
    entry = TimeLineEntry{};
}

void FreeAll() {
    for (TimeLineEntry& entry : g_timelines) FreeEntry(entry);
    g_timelines.clear();
}

}  // namespace

CTimeLine::~CTimeLine() { Clear(); }

// A moment's event is retired: it may be the one running (its code cleared the moment or the timeline).
void CTimeLine::DropSlot(TimeLineSlot slot) {
    if (slot != 0 && !TimeLineSlot_IsScript(slot)) Resource_RetireDeleted(TimeLineSlot_Event(slot));
}

// The record's first word, the name, is read by TimeLine_Load. Pairs start at byte 8, so moment 2
// has its time at record + 24 and its event offset at record + 28.
bool CTimeLine::LoadFromChunk(ChunkReader& chunk, uint32_t record, int32_t id) {
    Clear();
    const GameDataImage& image = chunk.Image();
    uint32_t count = 0;
    // The sums are done in 64 bits, so a huge count cannot wrap round and pass the bounds check.
    // The reads in the loop rely on this check and ignore their results.
    if (!image.ReadU32(record + 4ull, count) || !image.Contains(record + 8ull, 8ull * count)) {
        chunk.Damaged("timeline record at %u lies outside the file", record);
        return false;
    }
    m_times.resize(count);
    m_slots.assign(count, 0);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t time = 0, eventRecord = 0;
        image.ReadU32(record + 8ull + 8ull * i, time);
        image.ReadU32(record + 12ull + 8ull * i, eventRecord);
        m_times[i] = static_cast<int32_t>(time);
        auto* event = new CEvent();
        event->owner = id;
        // Stored before loading, so that Clear retires the event even when Load fails.
        m_slots[i] = TimeLineSlot_FromEvent(event);
        if (eventRecord != 0 && !event->Load(chunk, eventRecord)) return false;
    }
    return true;
}

void CTimeLine::Clear() {
    for (TimeLineSlot slot : m_slots) DropSlot(slot);
    m_slots.clear();
    m_times.clear();
}

// Answers the lowest index. After DeleteMoment the last time can appear twice, as in {5, 20, 20},
// and 20 then finds place 1, not the emptied last place.
int32_t CTimeLine::FindMoment(int32_t t) const {
    for (size_t i = 0; i < m_times.size(); ++i) {
        if (m_times[i] == t) return static_cast<int32_t>(i);
    }
    return -1;
}

// Halves [low, high) until it is empty. For x = 10.5 in {5, 10, 20}: mid 1 holds 10, so low
// becomes 2; mid 2 holds 20, so high becomes 2; the answer is 2.
int32_t CTimeLine::FirstMomentAtOrAfter(double x) const {
    int32_t low = 0;
    int32_t high = GetCount();
    while (low < high) {
        const int32_t mid = (low + high) / 2;
        if (x <= m_times[static_cast<size_t>(mid)]) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

// Finds the first time greater than x and steps back one. For x = 10 in {5, 10, 20}, low ends at 2
// and the answer is 1.
int32_t CTimeLine::LastMomentAtOrBefore(double x) const {
    int32_t low = 0;
    int32_t high = GetCount();
    while (low < high) {
        const int32_t mid = (low + high) / 2;
        if (m_times[static_cast<size_t>(mid)] <= x) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low - 1;
}

void CTimeLine::AddScriptMoment(int32_t t, int32_t script) {
    const int32_t before = LastMomentAtOrBefore(t);
    if (before >= 0 && m_times[static_cast<size_t>(before)] == t) return;
    // With no earlier moment, before is -1 and the new one goes to the front; time 7 in {5, 10,
    // 20} goes to place 1.
    const auto at = static_cast<size_t>(before + 1);
    m_times.insert(m_times.begin() + static_cast<ptrdiff_t>(at), t);
    m_slots.insert(m_slots.begin() + static_cast<ptrdiff_t>(at), TimeLineSlot_FromScript(script));
}

void CTimeLine::DeleteMoment(int32_t t) {
    const int32_t i = FindMoment(t);
    if (i < 0) return;
    DropSlot(m_slots[static_cast<size_t>(i)]);
    // Later moments move down one place; the arrays keep their length, so the last place keeps the last time
    // and holds no code (it runs nothing).
    std::move(m_times.begin() + i + 1, m_times.end(), m_times.begin() + i);
    std::move(m_slots.begin() + i + 1, m_slots.end(), m_slots.begin() + i);
    // Moving plain integers only copies them, so the last place still holds the slot now one place
    // down. Without the zero, Clear would retire one event twice.
    m_slots.back() = 0;
}

// Runs and loads nothing; it only sets the event type and each time in turn in CurrentEvent, which
// keeps the last time afterwards.
bool CTimeLine::Compile() {
    CurrentEvent.eventType = kEventTypeTimelineMoment;
    for (int32_t time : m_times) CurrentEvent.eventNumber = time;
    return true;
}

void TimeLine_Init() { FreeAll(); }

// The offsets are read before FreeAll, so a list that cannot be read leaves the present timelines
// alone. An offset of 0 leaves its slot empty, which keeps later ids in step with the file.
bool TimeLine_Load(ChunkReader& chunk) {
    std::vector<uint32_t> offsets;
    if (!chunk.ReadWordList(0, offsets)) return false;
    FreeAll();
    g_timelines.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] == 0) continue;
        TimeLineEntry& entry = g_timelines[i];
        uint32_t nameOffset = 0;
        if (!chunk.Image().ReadU32(offsets[i], nameOffset) || !chunk.ReadText(nameOffset, entry.name)) {
            chunk.Damaged("timeline record at %u lies outside the file", offsets[i]);
            return false;
        }
        // The entry owns the timeline before its moments are read, so after a failure FreeAll
        // still finds and retires it.
        entry.timeline = new CTimeLine();
        if (!entry.timeline->LoadFromChunk(chunk, offsets[i], static_cast<int32_t>(i))) return false;
    }
    return true;
}

// The id is the list's length before the append, so a deleted timeline's id is not handed out
// again until the list is cleared.
int32_t TimeLine_Add() {
    const auto id = static_cast<int32_t>(g_timelines.size());
    char name[32];
    std::snprintf(name, sizeof name, "__newtimeline%d", id);
    g_timelines.push_back({new CTimeLine(), String_Dup(name), true});
    return id;
}

// The pointer stays good while the list grows, because entries hold timelines by pointer; it ends
// with the timeline's deletion.
CTimeLine* TimeLine_Data(int32_t id) {
    return id >= 0 && id < TimeLine_Number() ? g_timelines[static_cast<size_t>(id)].timeline : nullptr;
}

bool TimeLine_Exists(int32_t id) { return TimeLine_Data(id) != nullptr; }

const char* TimeLine_Name(int32_t id) {
    if (!TimeLine_Exists(id)) return kUndefinedName;
    const char* name = g_timelines[static_cast<size_t>(id)].name;
    return name != nullptr ? name : "";
}

int32_t TimeLine_Number() { return static_cast<int32_t>(g_timelines.size()); }

int32_t TimeLine_Count() {
    int32_t count = 0;
    for (const TimeLineEntry& entry : g_timelines) count += entry.timeline != nullptr;
    return count;
}

int32_t TimeLine_Find(const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < g_timelines.size(); ++i) {
        const TimeLineEntry& entry = g_timelines[i];
        if (entry.timeline != nullptr && entry.name != nullptr && std::strcmp(entry.name, name) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t TimeLine_FindByName(const char* name) { return TimeLine_Find(name); }

bool TimeLine_Delete(int32_t id) {
    if (!TimeLine_Exists(id)) return false;
    FreeEntry(g_timelines[static_cast<size_t>(id)]);
    return true;
}

// Sets eventObject to the id before Compile fills in the rest of CurrentEvent, and skips empty
// slots.
bool TimeLine_Prepare() {
    for (int32_t id = 0; id < TimeLine_Number(); ++id) {
        CTimeLine* timeline = TimeLine_Data(id);
        if (timeline == nullptr) continue;
        CurrentEvent.eventObject = id;
        if (!timeline->Compile()) return false;
    }
    return true;
}

void TimeLine_Free() { FreeAll(); }

void TimeLine_FreeAll() { FreeAll(); }
