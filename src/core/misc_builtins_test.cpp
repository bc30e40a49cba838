#include <gtest/gtest.h>

#include "core/instance.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"

namespace misc_builtins_test {

using namespace core_testing;

TEST(AlarmBuiltins, GetAndSetTheCallersAlarms) {
    InstanceWorld world;
    CInstance* self = world.Create(world.AddObject());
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
    for (int32_t alarm : self->alarms) EXPECT_TRUE(alarm == -1 || alarm == 25);
}

TEST(AlarmBuiltins, WithNoInstanceGetAnswersMinusOneAndSetDoesNothing) {
    InstanceWorld world;
    Result got = Call("alarm_get", {3});
    EXPECT_EQ(got.v.real, -1.0);
    Result set = Call("alarm_set", {3, 25});
    EXPECT_EQ(set.v.kind, VALUE_UNDEFINED);
}

}  // namespace misc_builtins_test
