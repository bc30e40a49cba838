#include "world/event_dispatch.h"

#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/tagged_value.h"
#include "world/event.h"
#include "world/object.h"
#include "world/room.h"
#include "world/script.h"
#include "world/timeline.h"

namespace {

// While a room change is pending only these types run, and only for instances that survive the change.
bool SurvivesRoomChange(const CInstance* instance, int32_t type) {
    const bool persistent =
        (instance->flags & INSTANCE_PERSISTENT) != 0 || (CurrentRoom != nullptr && CurrentRoom->persistent);
    if (!persistent) return false;
    return type == EVENT_CREATE || type == EVENT_DESTROY || type == EVENT_ALARM || type == EVENT_OTHER ||
           type == EVENT_PRE_CREATE;
}

// Keeps the current-event state for the duration of a run.
class EventStateScope {
public:
    EventStateScope(int32_t object, int32_t type, int32_t number) : m_saved(CurrentEvent) {
        CurrentEvent = {object, type, number};
    }
    EventStateScope(const EventStateScope&) = delete;
    EventStateScope& operator=(const EventStateScope&) = delete;
    ~EventStateScope() { CurrentEvent = m_saved; }

private:
    CurrentEventState m_saved;
};

// The gatekeeper: a clean-up runs unless an error is being thrown; while a room change is pending only the
// survivors' creation, destruction, alarm and other events run.
bool MayRun(const CInstance* self, int32_t type) {
    if (type == EVENT_CLEAN_UP) return !Event_ErrorThrown;
    return pendingRoomCode == -1 || SurvivesRoomChange(self, type);
}

// One level deeper, or the depth failure (reported once, the level not entered) past the limit.
bool EnterEvent() {
    if (++EventDepth > kMaxEventDepth) {
        Error_Report("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting",
                     true);
        --EventDepth;
        return false;
    }
    return true;
}

}  // namespace

bool Perform_Event(CInstance* self, CInstance* other, int32_t type, int32_t subtype) {
    if (self == nullptr) return false;
    return Perform_Event_Object(self, other, self->objectIndex, type, subtype);
}

bool Perform_Event_Object(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype) {
    if (!MayRun(self, type)) return false;
    return PerformEvent(self, other, objectIndex, type, subtype);
}

bool PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype) {
    const CObject* object = Object_Find(objectIndex);
    if (object == nullptr) return false;
    CEvent* event = object->GetEvent(type, subtype);
    if (event == nullptr || !EnterEvent()) return false;
    bool ok;
    {
        EventStateScope scope(event->owner, type, subtype);
        ok = event->Execute(self, other);
    }
    --EventDepth;
    return ok;
}

EventStage::EventStage(const CObject* object, int32_t type, int32_t subtype)
    : m_event(object->GetEvent(type, subtype)),
      m_code(nullptr),
      m_routine(nullptr),
      m_relative(ActionRelative),
      m_objectIndex(object->objectIndex),
      m_type(type),
      m_subtype(subtype),
      m_saved(CurrentEvent),
      m_direct(EventDepth == 0) {
    if (!m_direct || m_event == nullptr) return;
    CurrentEvent = {m_event->owner, type, subtype};
    // A clean-up's gatekeeper asks about a thrown error, which the stage's own path does not look at.
    if (m_event->code == nullptr || type == EVENT_CLEAN_UP) return;
    m_code = m_event->code;
    m_routine = Code_EventRoutine(m_code);
}

EventStage::~EventStage() { CurrentEvent = m_saved; }

bool EventStage::PerformChecked(CInstance* instance) {
    if (!m_direct || instance->objectIndex != m_objectIndex) {
        // Inside another event, or the instance changed its object during the stage: the full path.
        return Perform_Event(instance, instance, m_type, m_subtype);
    }
    if (m_event == nullptr || !MayRun(instance, m_type)) return false;
    ++EventDepth;
    const bool ok = m_event->Execute(instance, instance);
    --EventDepth;
    return ok;
}

bool Perform_Event_All(int32_t type, int32_t subtype) {
    if (pendingRoomCode != -1 || CurrentRoom == nullptr) return false;
    bool ran = false;
    for (CInstance* instance = CurrentRoom->activeInstances.first; instance != nullptr;) {
        CInstance* next = instance->next;
        if (Instance_IsActive(instance)) {
            bool eligible = true;
            if (type == EVENT_CLEAN_UP) {
                eligible = !Event_ErrorThrown;
            } else if (pendingRoomCode != -1) {
                eligible = SurvivesRoomChange(instance, type);
            }
            if (eligible) ran = PerformEvent(instance, instance, instance->objectIndex, type, subtype) || ran;
        }
        if (CurrentRoom == nullptr) break;
        instance = next;
    }
    return ran;
}

void Perform_TimeLine_Moment(CInstance* self, CInstance* other, int32_t timeline, int32_t moment) {
    if (pendingRoomCode != -1) return;
    CTimeLine* data = TimeLine_Data(timeline);
    if (data == nullptr) return;
    const uintptr_t slot = data->GetEvent(moment);
    if (slot == 0) return;
    EventStateScope scope(timeline, kEventTypeTimelineMoment, data->GetTime(moment));
    if (TimeLineSlot_IsScript(slot)) {
        TaggedValue result;
        Value_InitUndefined(&result);
        Script_Perform(TimeLineSlot_Script(slot), self, other, 0, &result, nullptr);
        Value_Release(&result);
    } else {
        TimeLineSlot_Event(slot)->Execute(self, other);
    }
}
