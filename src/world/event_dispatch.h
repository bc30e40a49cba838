// Event dispatch: every event of every instance runs through here. Perform_Event runs an event of the instance's
// own object; the gatekeeper decides whether an event may run while a room change is pending; PerformEvent finds
// the event in the object's map and runs its code with the current-event state set and nesting limited to 32.
#pragma once

#include <cstdint>

#include "core/code.h"
#include "core/instance.h"
#include "world/event.h"

class CObject;

// The state of the running event, read by event_object, event_type, event_number and error reports: the object
// that supplied the running code (the ancestor for an inherited event, the timeline for a moment), the type
// (100000 for a timeline moment) and the subtype (the moment's time).
struct CurrentEventState {
    int32_t eventObject = 0;
    int32_t eventType = 0;
    int32_t eventNumber = 0;
};
inline CurrentEventState CurrentEvent;

// Event type of a timeline moment.
constexpr int32_t kEventTypeTimelineMoment = 100000;
// Deepest nesting of PerformEvent.
constexpr int32_t kMaxEventDepth = 32;

// Nesting depth of PerformEvent; 0 between stages.
inline int32_t EventDepth = 0;

// The pending room change: -1 none, a room index, or -100 end, -200 restart, -300 load, -400 leave the loop.
inline int32_t pendingRoomCode = -1;
// Set while a runtime error is being thrown to a script's exception handler: clean-up events do not run.
inline bool Event_ErrorThrown = false;

// Runs an event of the instance's own object for self and other; nothing for a null instance.
bool Perform_Event(CInstance* self, CInstance* other, int32_t type, int32_t subtype);
// The gatekeeper, then PerformEvent.
bool Perform_Event_Object(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// Runs the event (own or inherited) of that object for self and other. False when nothing ran.
bool PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// Runs the event for every live instance of the current room, each as its own self and other.
bool Perform_Event_All(int32_t type, int32_t subtype);
// One event of one object delivered to its instances in turn by a stage (a step stage walking the object's own
// instances): the event, its compiled routine and whether the gatekeeper can turn an instance away are found and
// the current-event state set once for all of them, and the state restored when the stage ends. Perform(instance)
// is Perform_Event (instance, instance, type, subtype).
class EventStage {
public:
    EventStage(const CObject* object, int32_t type, int32_t subtype);
    EventStage(const EventStage&) = delete;
    EventStage& operator=(const EventStage&) = delete;
    ~EventStage();

    bool Perform(CInstance* instance) {
        // What the stage does for most instances, small enough to be compiled into the walk. It stores constants
        // where running the event would count the depth up and down and save and restore the relative flag: a
        // run begins at depth 0 and with the flag as the stage found it, as every run puts both back, and the
        // next instance's run would wait on the previous one's stores.
        if (m_routine == nullptr || instance->objectIndex != m_objectIndex || pendingRoomCode != -1) {
            return PerformChecked(instance);
        }
        EventDepth = 1;
        ActionRelative = false;
        Code_RunEventRoutine(m_code, m_routine, instance, instance);
        ActionRelative = m_relative;
        EventDepth = 0;
        return true;
    }

private:
    bool PerformChecked(CInstance* instance);

    CEvent* m_event;
    // The event's code and compiled routine when the stage runs outside any event (no event can reach the depth
    // limit) and the gatekeeper's answer depends only on a pending room change; else null.
    const CCode* m_code;
    CompiledEvent m_routine;
    bool m_relative;  // the relative flag when the stage began
    int32_t m_objectIndex;
    int32_t m_type;
    int32_t m_subtype;
    CurrentEventState m_saved;
    bool m_direct;  // the stage runs outside any event
};

// Runs moment `moment` of a timeline for self and other.
void Perform_TimeLine_Moment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment);
