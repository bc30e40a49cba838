// The event stages of one step: step events, alarms and timelines. Each stage walks the objects listed for its
// event (ascending object index) and each object's own instances, skipping marked and deactivated instances and
// those created during the pass.
#pragma once

#include <cstdint>

// Step events (3, subtype): 0 step, 1 begin step, 2 end step.
void HandleStep(int32_t subtype);
// Counts down the alarms of the instances whose object has a handler for them; an alarm that reaches 0 fires.
void HandleAlarm();
// Advances every running timeline and runs the moments passed.
void HandleTimelines();
// The outside-room event, once each time an instance leaves the room, and the boundary event, every step while it
// crosses the room's edge.
void HandleOther();
// Runs an asynchronous other-event subtype for every eligible instance of the objects that have it.
void Async_PerformEvent(int32_t subtype);
