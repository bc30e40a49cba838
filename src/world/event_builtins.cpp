/*
 * Exposes the event functions to scripts: each table entry wraps an adapter that reads its integer
 * arguments and forwards them to the dispatcher. Event_Inherited and Event_User can also be called
 * directly; the first takes its starting point from CurrentEvent, so what it runs depends on the
 * event that is running.
 */
#include "world/event_builtins.h"

#include <array>
#include <limits>

#include "core/self_instance.h"
#include "world/event_dispatch.h"
#include "world/object.h"

namespace {

constexpr int32_t kFirstUserEvent = 10;

// The result of each stays the dispatcher's undefined.
void event_inherited(TaggedValue&, CInstance* self, CInstance* other, int, TaggedValue*) {
    Event_Inherited(self, other);
}

void event_perform(TaggedValue&, CInstance* self, CInstance* other, int, TaggedValue* args) {
    Perform_Event(self, other, QBGI32(args, 0), QBGI32(args, 1));
}

void event_user(TaggedValue&, CInstance* self, CInstance* other, int, TaggedValue* args) {
    Event_User(self, other, QBGI32(args, 0));
}

void event_perform_object(TaggedValue&, CInstance* self, CInstance* other, int, TaggedValue* args) {
    Perform_Event_Object(self, other, QBGI32(args, 0), QBGI32(args, 1), QBGI32(args, 2));
}

constexpr std::array kEventBuiltins = {
    BuiltinSpec{"event_inherited", OnSelfInstance<event_inherited>, 0},
    BuiltinSpec{"event_perform", OnSelfInstance<event_perform>, 2},
    BuiltinSpec{"event_user", OnSelfInstance<event_user>, 1},
    BuiltinSpec{"event_perform_object", OnSelfInstance<event_perform_object>, 3},
};

}  // namespace

std::span<const BuiltinSpec> EventBuiltins() { return kEventBuiltins; }

void Event_Inherited(CInstance* self, CInstance* other) {
    const CObject* object = Object_Find(CurrentEvent.eventObject);
    if (object == nullptr || !Object_Exists(object->parentIndex)) return;
    // PerformEvent records the owner of the code it runs in CurrentEvent, so a further inherited
    // call made there continues from that ancestor and not from self's object.
    Perform_Event_Object(self, other, object->parentIndex, CurrentEvent.eventType, CurrentEvent.eventNumber);
}

void Event_User(CInstance* self, CInstance* other, int32_t n) {
    // No event is numbered past the 32-bit range: a user event that would be is none.
    if (n > std::numeric_limits<int32_t>::max() - kFirstUserEvent) return;
    // User event 3, for example, runs other event 13.
    Perform_Event(self, other, EVENT_OTHER, n + kFirstUserEvent);
}
