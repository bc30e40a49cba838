// A game whose compiled code reads and writes built-in variables by the ids the loader gives its variable
// records, run headless.
#include <gtest/gtest.h>

#include "core/instance.h"
#include "core/builtin_variables.h"
#include "core/instance_id_map.h"
#include "core/variable_access.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "world/object.h"
#include "world/run_state.h"

namespace builtin_variables_run_test {

using datafile::ObjectEvent;

// The game's one instance variable comes first; the built-in variables it uses follow.
VariableRecord g_counter{"counter", -1};
VariableRecord g_x{"x", -1};
VariableRecord g_alarm{"alarm", -1};
VariableRecord* g_variables[] = {&g_counter, &g_x, &g_alarm, nullptr};

void Link(CompiledCodeLink* link) {
    TestGame_Link(link);
    link->variables = g_variables;
}

void SetVariable(CInstance* self, const VariableRecord& record, int32_t index, const kzl::Value& value) {
    Variable_SetValue(self, record.id, index, value.Raw());
}

kzl::Value GetVariable(CInstance* self, const VariableRecord& record) {
    kzl::Value value;
    Variable_GetValue(self, record.id, kNoArrayIndex, value.Raw());
    return value;
}

// alarm[0] = 3
void Create(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTimer_Create_0");
    SetVariable(self, g_alarm, 0, 3);
}

// x += 2
void Step(CInstance* self, CInstance* other) {
    kzl::Scope s(self, other, "kzl_Object_ObjTimer_Step_0");
    SetVariable(self, g_x, kNoArrayIndex, GetVariable(self, g_x) + 2);
}

void Alarm(CInstance*, CInstance*) { EventLog.push_back("alarm in step " + std::to_string(run::stepCounter)); }

constexpr CompiledFunction kFunctions[] = {
    {"kzl_Object_ObjTimer_Create_0", Create, nullptr},
    {"kzl_Object_ObjTimer_Step_0", Step, nullptr},
    {"kzl_Object_ObjTimer_Alarm_0", Alarm, nullptr},
};

TEST(BuiltinVariablesRun, AnAlarmSetInCreateRingsInTheThirdStepWhileStepsMoveTheInstance) {
    EventLog.clear();
    TestGameFunctions = kFunctions;
    TestGame game;
    datafile::ObjectDefinition timer;
    timer.name = "ObjTimer";
    timer.events = {ObjectEvent{EVENT_CREATE, 0, 0}, ObjectEvent{EVENT_STEP, 0, 1}, ObjectEvent{EVENT_ALARM, 0, 2}};
    game.objects = {timer};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    game.header.roomOrder = {0};

    RunnerHarness harness(game.Build(), Link, {"-headless"});
    ASSERT_TRUE(harness.Started());
    EXPECT_GE(g_x.id, 0);
    EXPECT_LT(g_x.id, 10000) << "a built-in variable";
    harness.RunFrames(5);

    // The alarm stage counts 3, 2, 1 down in the first three steps and runs the event when it reaches 0.
    EXPECT_EQ(EventLog, std::vector<std::string>{"alarm in step 2"});
    CInstance* instance = Instance_FindById(100001);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->x, 10.0f);
    harness.End();
}

}  // namespace builtin_variables_run_test
