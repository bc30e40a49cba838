/*
 * Drives the joint built-ins by name, as a script would, and checks the answers, the reported
 * errors and the joint count of the Box2D world. Each test gets a new fixture: a room with two
 * boxes 100 pixels apart, tied together by instance id. Joints are made through the small helpers
 * or by name, then read and changed by numeric value codes. The last two tests follow the joint
 * records themselves when a joint or one of its bodies goes, without and with a resource hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/resource_hold.h"
#include "core/testing/raised_errors.h"
#include "physics/testing/physics_calls.h"
#include "physics/testing/physics_room.h"

namespace physics_joint_test {

using physics_testing::Call;
using physics_testing::Real;

// C++ has no empty arrays, so the room gets a table with one entry whose two pointers are null.
constexpr CompiledFunction kNoFunctions[] = {{"kzl_none", nullptr, nullptr}};
constexpr int kAngle = 8, kTranslation = 11, kMaxMotorForce = 14, kLength = 15, kLower = 19, kUpper = 20,
              kLimit = 21, kRopeLength = 22;

class PhysicsJoints : public testing::Test {
protected:
    void SetUp() override {
        const int32_t object = room.AddObject();
        room.Events().Link();
        a = room.Create(object, 100, 100);
        b = room.Create(object, 200, 100);
        room.BindBox(a, 10, 10, 1.0f);
        room.BindBox(b, 10, 10, 1.0f);
    }
    // The anchor at x 150 lies midway between the boxes at 100 and 200; the limits are in degrees.
    double Revolute(double lower, double upper) {
        return Real("physics_joint_revolute_create", {a->id, b->id, 150, 100, lower, upper, 1, 0, 0, 0, 0});
    }
    double Distance() { return Real("physics_joint_distance_create", {a->id, b->id, 100, 100, 200, 100, 0}); }
    double Value(double joint, int code) { return Real("physics_joint_get_value", {joint, code}); }

    PhysicsRoom room{kNoFunctions};
    RaisedErrors errors;
    CInstance* a = nullptr;
    CInstance* b = nullptr;
};

// Deleting joint 1 must not free its number: the next joint gets 2, and a read through the old id
// reports an error instead of reaching the new joint. The exact numbers hold only while no earlier
// joint has moved the counter.
TEST_F(PhysicsJoints, IdsStartAtOneAndAreNeverReused) {
    EXPECT_EQ(PhysicsJoint_NextId(), 1) << "no joint made before in this run";
    const double first = Distance();
    EXPECT_EQ(first, 1);
    Call("physics_joint_delete", {first});
    EXPECT_EQ(Distance(), 2);
    Value(first, kAngle);
    EXPECT_NE(errors.LastReport().find("A joint does not exist"), std::string::npos);
}

// The library keeps revolute limits as float radians, so the degrees come back near, not equal.
// The limits go from -30 and 60 to -30 and 10; then a lower limit of 20 against the upper 10 is
// stored as 10 and 20.
TEST_F(PhysicsJoints, RevoluteLimitsReadAndWriteInDegrees) {
    const double joint = Revolute(-30, 60);
    EXPECT_NEAR(Value(joint, kLower), -30.0, 1e-4);
    EXPECT_NEAR(Value(joint, kUpper), 60.0, 1e-4);
    EXPECT_EQ(Value(joint, kLimit), 1.0);
    Call("physics_joint_set_value", {joint, kUpper, 10});
    EXPECT_NEAR(Value(joint, kLower), -30.0, 1e-4);
    EXPECT_NEAR(Value(joint, kUpper), 10.0, 1e-4);
    Call("physics_joint_set_value", {joint, kLower, 20});
    EXPECT_NEAR(Value(joint, kLower), 10.0, 1e-4) << "a lower limit above the upper one puts the two in order";
    EXPECT_NEAR(Value(joint, kUpper), 20.0, 1e-4);
    EXPECT_EQ(Value(joint, kTranslation), 0.0) << "a code that does not apply reads 0";
}

TEST_F(PhysicsJoints, LengthsReadBackAsTheyWereWritten) {
    const double distance = Distance();
    EXPECT_NEAR(Value(distance, kLength), 100.0, 1e-3);
    Call("physics_joint_set_value", {distance, kLength, 80});
    EXPECT_NEAR(Value(distance, kLength), 80.0, 1e-3);
    const double rope = Real("physics_joint_rope_create", {a->id, b->id, 100, 100, 200, 100, 150, 0});
    EXPECT_NEAR(Value(rope, kRopeLength), 150.0, 1e-3);
    Call("physics_joint_set_value", {rope, kRopeLength, 120});
    EXPECT_NEAR(Value(rope, kRopeLength), 120.0, 1e-3);
    // The 4 and 0.5 near the end of the arguments are what codes 18 and 17 read back below.
    const double wheel = Real("physics_joint_wheel_create", {a->id, b->id, 150, 100, 0, 1, 0, 0, 0, 4, 0.5, 0});
    Call("physics_joint_set_value", {wheel, kMaxMotorForce, 9});
    EXPECT_EQ(Value(wheel, kMaxMotorForce), 0.0) << "a wheel has no motor force";
    EXPECT_NEAR(Value(wheel, 18), 4.0, 1e-6) << "the frequency as given";
    EXPECT_NEAR(Value(wheel, 17), 0.5, 1e-6) << "the damping ratio as given";
}

TEST_F(PhysicsJoints, AGearNeedsTwoRevoluteOrPrismaticJoints) {
    const double revolute = Revolute(0, 0);
    const double distance = Distance();
    // Despite its name, bodies holds the number of joints, so an unchanged count shows that the
    // refused gear left nothing in the world.
    const int bodies = room.World().World().GetJointCount();
    EXPECT_EQ(Real("physics_joint_gear_create", {a->id, b->id, revolute, distance, 1}), -1);
    EXPECT_EQ(room.World().World().GetJointCount(), bodies);
    Call("physics_joint_gear_create", {a->id, b->id, revolute, 999, 1});
    EXPECT_NE(errors.LastReport().find("A joint does not exist"), std::string::npos);
}

TEST_F(PhysicsJoints, MissingInstancesAndBodiesAreReported) {
    EXPECT_EQ(Real("physics_joint_distance_create", {5, b->id, 0, 0, 0, 0, 0}), -1);
    EXPECT_NE(errors.LastReport().find("Unable to find instance: 5"), std::string::npos);
    EXPECT_EQ(Real("physics_joint_distance_create", {a->id, a->id, 0, 0, 10, 0, 0}), -1);
    EXPECT_NE(errors.LastReport().find("A joint needs the bodies of two different instances"), std::string::npos);
    // bare is never given a box, so it exists as an instance but has no body to tie.
    CInstance* bare = room.Create(a->objectIndex, 0, 0);
    EXPECT_EQ(Real("physics_joint_revolute_create", {a->id, bare->id, 0, 0, 0, 0, 0, 0, 0, 0, 0}), -1);
    EXPECT_NE(errors.LastReport().find("physics_joint_revolute_create: An instance does not have an associated "
                                       "physics representation"),
              std::string::npos);
}

TEST_F(PhysicsJoints, DestroyingABodyTakesItsJointsAlong) {
    const double joint = Distance();
    // Box2D destroys a body's joints along with it, so the id table has to drop them too or it
    // would keep a dead pointer.
    CInstance_ReleasePhysics(a);
    EXPECT_EQ(PhysicsJoint_Find(static_cast<int32_t>(joint)), nullptr);
    EXPECT_EQ(room.World().World().GetJointCount(), 0);
}

// A joint deleted while something holds resources leaves the world at once, as its bodies may follow it; its record
// names nothing and stays until the hold ends, and so do the records of the joints a body takes along.
TEST_F(PhysicsJoints, AJointDeletedInAHoldLeavesTheWorldAtOnceAndItsRecordWhenTheHoldEnds) {
    const double deleted = Distance(), attached = Revolute(0, 90);
    // The records are fetched before the deletions because the ids find nothing afterwards;
    // reading through these pointers later is valid only within the hold below.
    const CPhysicsJoint* given = PhysicsJoint_Find(static_cast<int32_t>(deleted));
    const CPhysicsJoint* alongWithTheBody = PhysicsJoint_Find(static_cast<int32_t>(attached));
    {
        const ResourceHold hold;
        const HeldResource<const CPhysicsJoint> held(static_cast<int32_t>(deleted), given);
        Call("physics_joint_delete", {deleted});
        EXPECT_EQ(room.World().World().GetJointCount(), 1);
        EXPECT_EQ(held.Live(PhysicsJoint_Find), nullptr);
        EXPECT_TRUE(Resource_RetiredWaiting());
        EXPECT_EQ(given->joint, nullptr);
        EXPECT_EQ(given->kind, PhysicsJointKind::Distance);
        // One joint is left in the world after the deletion; releasing the body takes that one,
        // which brings the count from 1 to 0.
        CInstance_ReleasePhysics(a);
        EXPECT_EQ(room.World().World().GetJointCount(), 0);
        EXPECT_EQ(PhysicsJoint_Find(static_cast<int32_t>(attached)), nullptr);
        EXPECT_EQ(alongWithTheBody->kind, PhysicsJointKind::Revolute);
    }
    EXPECT_FALSE(Resource_RetiredWaiting());
}

}  // namespace physics_joint_test
