/*
 * Tests the timeline list, the moment searches and edits, one built-in, and the firing of moments
 * by HandleTimelines. Most tests build timelines through the With helper or TimeLine_Add and read
 * them back through the public functions. They share the global timeline list, so the fixture
 * empties it after each test. The last test also needs a world, a script and an instance, and
 * collects what ran in g_ran.
 */
#include "world/timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_function.h"
#include "core/shared_string.h"
#include "world/step_events.h"
#include "world/testing/event_world.h"
#include "world/world_builtins.h"

namespace timeline_test {

class TimeLineTest : public ::testing::Test {
protected:
    // Clearing the list makes ids start at 0 again, which the tests with fixed ids depend on.
    void TearDown() override { TimeLine_Free(); }

    // A timeline with script moments at the times given (script = time).
    static CTimeLine* With(std::initializer_list<int32_t> times) {
        // Script equals time, so a test can tell from a slot which moment moved there.
        CTimeLine* timeline = TimeLine_Data(TimeLine_Add());
        for (int32_t t : times) timeline->AddScriptMoment(t, t);
        return timeline;
    }
    static std::vector<int32_t> Times(const CTimeLine* timeline) {
        std::vector<int32_t> times;
        for (int32_t i = 0; i < timeline->GetCount(); ++i) times.push_back(timeline->GetTime(i));
        return times;
    }
};

// Covers a position before the first time, on a time, between two times and past the last. On an
// exact time both searches agree: 10 gives 1 and 1. Between times they differ by one: 10.5 gives 2
// and 1.
TEST_F(TimeLineTest, MomentSearchesOnFiveTenTwenty) {
    const CTimeLine* timeline = With({20, 5, 10, 10});
    ASSERT_EQ(Times(timeline), (std::vector<int32_t>{5, 10, 20})) << "kept in time order, a repeated time ignored";
    struct Case {
        double x;
        int32_t firstAtOrAfter;
        int32_t lastAtOrBefore;
    };
    for (const Case& c : {Case{3, 0, -1}, Case{4, 0, -1}, Case{10, 1, 1}, Case{10.5, 2, 1}, Case{19.9, 2, 1},
                          Case{21, 3, 2}, Case{25, 3, 2}}) {
        EXPECT_EQ(timeline->FirstMomentAtOrAfter(c.x), c.firstAtOrAfter) << c.x;
        EXPECT_EQ(timeline->LastMomentAtOrBefore(c.x), c.lastAtOrBefore) << c.x;
    }
    const CTimeLine empty;
    EXPECT_EQ(empty.FirstMomentAtOrAfter(3), 0);
    EXPECT_EQ(empty.LastMomentAtOrBefore(3), -1);
}

// Time 7 has no moment, so nothing changes. Deleting 10 moves 20 and its script to place 1, while
// the count stays 3.
TEST_F(TimeLineTest, ClearingAMomentMovesTheLaterOnesDownAndLeavesAnEmptyLastPlace) {
    CTimeLine* timeline = With({5, 10, 20});
    timeline->DeleteMoment(7);
    EXPECT_EQ(timeline->GetCount(), 3);
    timeline->DeleteMoment(10);
    EXPECT_EQ(Times(timeline), (std::vector<int32_t>{5, 20, 20}));
    EXPECT_EQ(TimeLineSlot_Script(timeline->GetEvent(1)), 20);
    EXPECT_EQ(timeline->GetEvent(2), 0u) << "the last place runs nothing";
    EXPECT_EQ(timeline->GetCount(), 3);
}

// The next timeline added gets id 5, not the freed 1, and names still match their ids.
TEST_F(TimeLineTest, DeletingATimelineEmptiesItsSlotAndKeepsEveryOtherId) {
    for (int i = 0; i < 5; ++i) TimeLine_Add();
    EXPECT_TRUE(TimeLine_Delete(1));
    EXPECT_FALSE(TimeLine_Delete(1));
    EXPECT_FALSE(TimeLine_Exists(1));
    EXPECT_STREQ(TimeLine_Name(1), "<undefined>");
    EXPECT_STREQ(TimeLine_Name(2), "__newtimeline2");
    EXPECT_EQ(TimeLine_Number(), 5);
    EXPECT_EQ(TimeLine_Count(), 4);
    EXPECT_EQ(TimeLine_Add(), 5);
    EXPECT_EQ(TimeLine_Find("__newtimeline4"), 4);
}

// Id 7 lies past the one-entry list and gives -1; id 0 is a timeline without moments and gives 0.
TEST_F(TimeLineTest, BuiltinsAnswerMissingValuesForAnEmptySlot) {
    TimeLine_Add();
    TaggedValue args[1];
    TaggedValue result;
    Value_InitReal(&args[0], 7);
    Value_InitUndefined(&result);
    for (const BuiltinSpec& spec : TimeLineBuiltins()) {
        if (std::string(spec.name) != "timeline_size") continue;
        spec.routine(result, nullptr, nullptr, 1, args);
        EXPECT_EQ(result.real, -1);
        Value_InitReal(&args[0], 0);
        spec.routine(result, nullptr, nullptr, 1, args);
        EXPECT_EQ(result.real, 0);
    }
}

std::vector<std::string> g_ran;
// Stands in for a script's compiled body and notes the event type and number it was run under, as
// "type:number".
TaggedValue& Moment(CInstance*, CInstance*, TaggedValue& result, int, TaggedValue**) {
    g_ran.push_back(std::to_string(CurrentEvent.eventType) + ":" + std::to_string(CurrentEvent.eventNumber));
    return result;
}
const CompiledFunction kFunctions[] = {{"kzl_Script_moment", nullptr, Moment}};

// Both moments run the same script, so only the recorded event number tells them apart. Four steps
// run moment 0, moment 2 and, after the loop, moment 0 again, leaving the position at 1.
TEST_F(TimeLineTest, ARunningTimelineFiresThePassedMomentsAndLoops) {
    EventWorld world(kFunctions);
    GameDataImage image;
    LoadScripts(image, {{"scr_moment", 0}});
    const int32_t object = world.AddObject();
    world.Link();
    CTimeLine* timeline = TimeLine_Data(TimeLine_Add());
    timeline->AddScriptMoment(0, 0);
    timeline->AddScriptMoment(2, 0);
    CInstance* instance = Room_CreateInstance(CurrentRoom, 0, 0, object);
    InstancePathState* state = CInstance_PathState(instance);
    // The timeline just added has id 0 because the list was empty.
    state->timelineIndex = 0;
    instance->flags |= INSTANCE_TIMELINE_RUNNING | INSTANCE_TIMELINE_LOOP;
    g_ran.clear();
    for (int step = 0; step < 4; ++step) HandleTimelines();
    EXPECT_EQ(g_ran, (std::vector<std::string>{"100000:0", "100000:2", "100000:0"}));
    EXPECT_EQ(state->timelinePosition, 1.0f);
    // The fixture frees only timelines, so the scripts loaded here are freed by hand.
    Script_Free();
}

}  // namespace timeline_test
