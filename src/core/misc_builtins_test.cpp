/*
 * Calls the alarm and variable built-ins by name through Call, on instances made in an
 * InstanceWorld of each test's own. The tests look at what a call answers and also at the
 * instance's own fields, so a write that answers well but lands wrongly still fails.
 */
#include <gtest/gtest.h>

#include "core/instance.h"
#include "core/variable_access.h"
#include "core/variable_names.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "core/testing/to_string_struct.h"

namespace misc_builtins_test {

using namespace core_testing;

TEST(AlarmBuiltins, GetAndSetTheCallersAlarms) {
    InstanceWorld world;
    CInstance* self = world.Create(world.AddObject());
    // The fraction is dropped on the way to an int32_t: 25.7 is stored as 25, not rounded to 26.
    Call("alarm_set", {3, 25.7}, self);
    EXPECT_EQ(self->alarms[3], 25);
    Result three = Call("alarm_get", {3}, self);
    EXPECT_EQ(three.v.real, 25.0);
    Result unset = Call("alarm_get", {0}, self);
    EXPECT_EQ(unset.v.real, -1.0);
    for (int outside : {-1, 12}) {
        Result r = Call("alarm_get", {outside}, self);
        EXPECT_EQ(r.v.real, -1.0) << outside;
    }
    Result set = Call("alarm_set", {12, 5}, self);
    EXPECT_EQ(set.v.kind, VALUE_UNDEFINED);
    // The refused write of 5 must not have landed in another alarm.
    for (int32_t alarm : self->alarms) EXPECT_TRUE(alarm == -1 || alarm == 25);
}

TEST(AlarmBuiltins, WithNoInstanceGetAnswersMinusOneAndSetDoesNothing) {
    InstanceWorld world;
    Result got = Call("alarm_get", {3});
    EXPECT_EQ(got.v.real, -1.0);
    Result set = Call("alarm_set", {3, 25});
    EXPECT_EQ(set.v.kind, VALUE_UNDEFINED);
}

// A name whose text form destroys the instance (marks it, as instance_destroy does): the write changes nothing and
// the read answers as for a missing instance.
TEST(VariableBuiltins, ANameWhoseTextFormDestroysTheInstanceReachesNoInstance) {
    InstanceWorld world;
    const int32_t object = world.AddObject();
    for (const bool writes : {true, false}) {
        // Each pass needs its own instance, since the one before it ends up marked.
        CInstance* instance = world.Create(object);
        Call("variable_instance_set", {instance->id, "score", 5});
        core_testing::ToStringStruct name("score", [instance] { instance->flags |= INSTANCE_MARKED; });
        const Result r = Call(writes ? "variable_instance_set" : "variable_instance_get", {instance->id, name.value, 7});
        ASSERT_NE(instance->flags & INSTANCE_MARKED, 0u) << writes;
        EXPECT_EQ(r.v.kind, VALUE_UNDEFINED) << writes;
        // The stored 5 is read straight from the instance, since the built-in does not reach a
        // marked one.
        TaggedValue score;
        Value_InitUnset(&score);
        Variable_GetValue(instance, kVariableIdBase + Variable_FindIdNoAdd(instance, "score"), ARRAY_INDEX_NONE, &score);
        EXPECT_EQ(score.real, 5) << writes;
    }
}

}  // namespace misc_builtins_test
