// Timelines: lists of moments, each a whole step count with code to run when an instance's timeline position
// passes it. They come from the TMLN chunk or are built at run time by game code; ids are slots of the timeline
// list, and a deleted timeline leaves its slot empty so that every other id stays valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CEvent;
class ChunkReader;

// A moment's code: an owned CEvent (an even value), a script as index × 2 + 1 (odd), or 0 for none.
using TimeLineSlot = uintptr_t;
inline bool TimeLineSlot_IsScript(TimeLineSlot slot) { return (slot & 1) != 0; }
inline int32_t TimeLineSlot_Script(TimeLineSlot slot) { return static_cast<int32_t>(slot >> 1); }
inline CEvent* TimeLineSlot_Event(TimeLineSlot slot) { return reinterpret_cast<CEvent*>(slot); }
inline TimeLineSlot TimeLineSlot_FromScript(int32_t script) { return static_cast<TimeLineSlot>(script) * 2 + 1; }
inline TimeLineSlot TimeLineSlot_FromEvent(CEvent* event) { return reinterpret_cast<TimeLineSlot>(event); }

class CTimeLine {
public:
    CTimeLine() = default;
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;
    virtual ~CTimeLine();

    // Reads a timeline record at file offset record: {name, moment count, (time, event record offset) pairs}.
    // False, with the chunk reported damaged, when the record or a moment's action list lies outside the image.
    bool LoadFromChunk(ChunkReader& chunk, uint32_t record, int32_t id);
    // Drops every moment (retiring their events).
    void Clear();

    int32_t GetCount() const { return static_cast<int32_t>(m_times.size()); }
    // The slot or time of moment i; 0 outside the moments.
    TimeLineSlot GetEvent(int32_t i) const { return InRange(i) ? m_slots[static_cast<size_t>(i)] : 0; }
    int32_t GetTime(int32_t i) const { return InRange(i) ? m_times[static_cast<size_t>(i)] : 0; }

    // The moment at exactly time t, or -1.
    int32_t FindMoment(int32_t t) const;
    // 0 for no moments; the count when x is past the last time; else the lowest i with x <= time[i].
    int32_t FirstMomentAtOrAfter(double x) const;
    // -1 for no moments or x before the first time; else the highest i with time[i] <= x.
    int32_t LastMomentAtOrBefore(double x) const;
    // Inserts a script moment at t in time order; nothing when a moment has that time.
    void AddScriptMoment(int32_t t, int32_t script);
    // Removes the moment at t (retiring its event), later moments moving down one place; the count stays, the
    // last place keeping the last time with no code. Nothing when no moment has time t.
    void DeleteMoment(int32_t t);
    // Prepares every moment; always succeeds.
    bool Compile();

private:
    bool InRange(int32_t i) const { return i >= 0 && i < GetCount(); }
    static void DropSlot(TimeLineSlot slot);

    std::vector<TimeLineSlot> m_slots;
    std::vector<int32_t> m_times;
};

// Empties the list before the chunks are read.
void TimeLine_Init();
// Loads the TMLN chunk. False when it is damaged.
bool TimeLine_Load(ChunkReader& chunk);
// A new empty timeline named "__newtimeline" and its id, at the end of the list; answers the id.
int32_t TimeLine_Add();
CTimeLine* TimeLine_Data(int32_t id);
bool TimeLine_Exists(int32_t id);
// The name, or "<undefined>" for an id without a timeline.
const char* TimeLine_Name(int32_t id);
// The length of the list (empty slots included) and the number of timelines in it.
int32_t TimeLine_Number();
int32_t TimeLine_Count();
// The lowest id whose timeline has exactly that name, or -1.
int32_t TimeLine_Find(const char* name);
int32_t TimeLine_FindByName(const char* name);
// Empties the timeline's slot and retires it (core/resource_hold.h); every other id keeps its timeline. False for an
// id without one.
bool TimeLine_Delete(int32_t id);
// Prepares every timeline in id order; always true in this runner.
bool TimeLine_Prepare();
// Shut-down: destroys every timeline and the list.
void TimeLine_Free();
void TimeLine_FreeAll();
