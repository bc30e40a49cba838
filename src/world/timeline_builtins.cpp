// The timeline built-ins: make, delete and inspect timelines and their script moments.
#include "core/builtin_function.h"
#include "core/console.h"
#include "core/runtime_error.h"
#include "core/shared_string.h"
#include "world/timeline.h"
#include "world/world_builtins.h"

namespace {

// Game code gets the id as a real number and hands it back to the other routines, which read it
// with QBGI32.
void TimelineAdd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Value_InitReal(&result, TimeLine_Add());
}

// A missing id is reported as an error and answers 0, so deleting the same timeline twice reports
// the second time.
void TimelineDelete(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    if (TimeLine_Delete(QBGI32(args, 0))) {
        Value_InitReal(&result, 1);
        return;
    }
    Error_Report("Trying to delete non-existing timeline.", false);
    Value_InitReal(&result, 0);
}

void TimelineExists(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_InitReal(&result, TimeLine_Exists(QBGI32(args, 0)) ? 1 : 0);
}

void TimelineName(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Value_MakeString(&result, TimeLine_Name(QBGI32(args, 0)));
}

// Tells a missing timeline (-1) from one without moments (0). Places emptied by
// timeline_moment_clear still count.
void TimelineSize(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CTimeLine* timeline = TimeLine_Data(QBGI32(args, 0));
    Value_InitReal(&result, timeline != nullptr ? timeline->GetCount() : -1);
}

// Times ascend, so the last place holds the greatest. An empty timeline asks for place -1, which
// GetTime answers with 0; only a missing timeline gives -1. Clearing moment 20 of {5, 10, 20}
// still leaves 20 here.
void TimelineMaxMoment(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    const CTimeLine* timeline = TimeLine_Data(QBGI32(args, 0));
    Value_InitReal(&result, timeline != nullptr ? timeline->GetTime(timeline->GetCount() - 1) : -1);
}

// The timeline keeps its id and name and loses only its moments. A missing id is ignored without
// an error, and result is left untouched.
void TimelineClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CTimeLine* timeline = TimeLine_Data(QBGI32(args, 0))) timeline->Clear();
}

// A time that already has a moment keeps its present code; AddScriptMoment does not replace it.
void TimelineMomentAddScript(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CTimeLine* timeline = TimeLine_Data(QBGI32(args, 0));
    const int32_t time = QBGI32(args, 1);
    const int32_t script = QBGI32(args, 2);
    if (timeline != nullptr) timeline->AddScriptMoment(time, script);
}

void TimelineMomentClear(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CTimeLine* timeline = TimeLine_Data(QBGI32(args, 0));
    const int32_t time = QBGI32(args, 1);
    if (timeline != nullptr) timeline->DeleteMoment(time);
}

// Adds no moment whatever the arguments; it only prints the message.
void TimelineMomentAdd(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    debugOutputConsole.Output("timeline_moment_add :: deprecated function\n");
}

// Each number is the routine's argument count. The routines index args without checking how many
// came, so it must cover the highest index read: timeline_moment_add_script reads args 0 to 2 and
// needs 3.
constexpr BuiltinSpec kTimeLineBuiltins[] = {
    {"timeline_add", TimelineAdd, 0},
    {"timeline_delete", TimelineDelete, 1},
    {"timeline_exists", TimelineExists, 1},
    {"timeline_name", TimelineName, 1},
    {"timeline_get_name", TimelineName, 1},
    {"timeline_size", TimelineSize, 1},
    {"timeline_max_moment", TimelineMaxMoment, 1},
    {"timeline_clear", TimelineClear, 1},
    {"timeline_moment_add_script", TimelineMomentAddScript, 3},
    {"timeline_moment_clear", TimelineMomentClear, 2},
    {"timeline_moment_add", TimelineMomentAdd, 3},
};

}  // namespace

std::span<const BuiltinSpec> TimeLineBuiltins() { return kTimeLineBuiltins; }
