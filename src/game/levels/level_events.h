// The level's timed events (weather spells): scheduled on the board during the level build, each as three entries
// of the queue EventQ (kind, start in seconds, duration in seconds) and one alarm of the board, laid end to end;
// started, when the alarm comes due, by replacing the weather object with one carrying the event.
#pragma once

#include "core/code_link.h"
#include "core/tagged_value.h"

// AddLevelEvent(kind, delay, duration), self the board: a weather kind (3 to 7) starts delay seconds after the end
// of the board's last scheduled event; at most eight events. Refused events leave a warning line while Diagn is
// set. Answers 0.
TaggedValue& kzl_Script_AddLevelEvent(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args);

// ExecuteGameEvent(), run by the board's alarms: in the game room, the event at the head of EventQ replaces any
// weather object with a new one at (-10003, -10003). An empty queue, or another room, does nothing. Answers 0.
TaggedValue& kzl_Script_ExecuteGameEvent(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                         TaggedValue** args);
