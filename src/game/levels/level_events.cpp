/*
 * Lines up weather events in advance and starts them one by one. Scheduling appends to the global
 * EventQ and sets an alarm, and each alarm run takes one event off the front. Nothing but order
 * ties an alarm to its queue entries, so both routines must agree on the three entries and their
 * sequence. The board's _EventCount picks the next alarm, and _EventTime holds the end of the last
 * event.
 */
#include "game/levels/level_events.h"

#include "core/game_code.h"
#include "game/game_builtins.h"
#include "game/game_variables.h"
#include "game/legacy/object_depths.h"
#include "game/shell/game_log.h"
#include "game/units/unit_member.h"
#include "game_asset_indices.h"

using kzl::Argument;
using kzl::Return;
using kzl::Value;

namespace {

constexpr int kMostLevelEvents = 8;  // one per board alarm 0 to 7
constexpr int kFirstWeatherKind = 3;
constexpr int kLastWeatherKind = 7;
constexpr int kNoEventKind = -4;
constexpr int kEventQueueKind = 4;          // ds_exists's kind of a queue
constexpr double kWeatherPlace = -10003;    // outside the room
constexpr double kWeatherDrawsItsStart = 999999999;

// Compares with whole numbers, so 3.5 is refused although it lies within the range.
bool IsWeatherKind(const Value& kind) {
    for (int weather = kFirstWeatherKind; weather <= kLastWeatherKind; ++weather) {
        if (kind == weather) return true;
    }
    return false;
}

}  // namespace

TaggedValue& kzl_Script_AddLevelEvent(CInstance* self, CInstance* other, TaggedValue& result, int argc,
                                      TaggedValue** args) {
    kzl::Scope s(self, other, "kzl_Script_AddLevelEvent");
    const Value kind = Argument(argc, args, 0);
    const Value delay = Argument(argc, args, 1);
    const Value duration = Argument(argc, args, 2);
    // Both refusals return before the queue, alarms or counters change, so a refused event leaves
    // no gap.
    if (!IsWeatherKind(kind)) {
        if (Value(s.Global(var::Diagn))) {
            kzl::CallScript(s, kzl_Script_WLog, Value("Diagn: @AddLevelEvent() Unknown event: ") + fn::string(s, kind));
        }
        return Return(result, 0);
    }
    const Value count = s.Self(var::_EventCount);
    if (!(count < kMostLevelEvents)) {
        if (Value(s.Global(var::Diagn))) {
            kzl::CallScript(s, kzl_Script_WLog,
                            "Diagn: @AddLevelEvent() Too Many events were scheduled. Ignoring hisevent.");
        }
        return Return(result, 0);
    }
    // With the last event ending at 30, a delay of 5 gives start 35, and a duration of 30 then
    // moves _EventTime to 65.
    const Value start = delay + s.Self(var::_EventTime);
    fn::ds_queue_enqueue(s, s.Global(var::EventQ), kind, start, duration);
    // Alarms count steps, not seconds: start 35 at 50 steps a second sets 1750. The index is the
    // count before it is raised, so the first event uses alarm 0.
    s.SetVar(builtin_var::alarm, start * s.Var(builtin_var::room_speed), Value_GetInt32(count.Raw()));
    kzl::CallScript(s, kzl_Script_TLog, Value("@AddLevelEvent() schedule Event[") + fn::string(s, count), "] Start: ",
                    start, "Duration: ", duration);
    s.Self(var::_EventTime) = start + duration;
    s.Self(var::_EventCount) = count + 1;
    return Return(result, 0);
}

// The start entry is not used: it set the alarm that is firing. The new weather object's Create has run before it
// is given the event, and reads it on its later steps.
TaggedValue& kzl_Script_ExecuteGameEvent(CInstance* self, CInstance* other, TaggedValue& result, int,
                                         TaggedValue**) {
    kzl::Scope s(self, other, "kzl_Script_ExecuteGameEvent");
    Return(result, 0);
    if (s.Var(builtin_var::room) != rooms::RoomGame) return result;
    const Value queue = s.Global(var::EventQ);
    // The existence test comes first so that ds_queue_empty is asked only about a live queue.
    if (!fn::ds_exists(s, queue, kEventQueueKind) || fn::ds_queue_empty(s, queue)) return result;
    const Value kind = fn::ds_queue_dequeue(s, queue);
    // The start must still be taken off, or it would be read as the duration and every later event
    // would be misaligned.
    fn::ds_queue_dequeue(s, queue);
    const Value duration = fn::ds_queue_dequeue(s, queue);
    // Tested only after all three entries are gone, so the next alarm finds the next event at the
    // front.
    if (kind == kNoEventKind) return result;
    // Destroying by object index removes every instance of it, so this must precede the creation
    // below.
    fn::instance_destroy(s, objects::ObjFXRain);
    const Value weather = kzl::CallScript(s, kzl_Script_instance_create, kWeatherPlace, kWeatherPlace,
                                          objects::ObjFXRain);
    kzl::SetMember(weather, var::_WeatherType, kind);
    kzl::SetMember(weather, var::_WaitForStartOfEvent, kWeatherDrawsItsStart);
    kzl::SetMember(weather, var::_WaitForEndOfEvent, duration);
    return result;
}
