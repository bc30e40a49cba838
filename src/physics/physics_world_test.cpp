/*
 * Tests the physics world by stepping a small room and looking at instances, bodies and collision
 * events. The event functions are plain functions, so they report through two globals: a list of
 * texts naming self and other, and the point count seen by the latest event. PhysicsWorldTest
 * clears both before each test. Within a test, events are added and linked first, then instances
 * are created and given boxes, and then the world is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/raised_errors.h"
#include "physics/testing/physics_room.h"

namespace physics_world_test {

std::vector<std::string> g_events;
int32_t g_points = 0;

// Runs as a collision event and asks for the points while the contact is current. g_points is
// overwritten each time, so it holds what the last event saw.
void Hit(CInstance* self, CInstance* other) {
    g_events.push_back(std::to_string(self->id) + ">" + std::to_string(other->id));
    g_points = PhysicsWorld_Current()->GetCollisionPointCount(self);
}

// The first of the pair to run its event loses its fixture; the other still reads the contact safely.
void HitAndLetGo(CInstance* self, CInstance* other) {
    Hit(self, other);
    // Hit has already added its entry, so a size of 1 means that this is the first event of the
    // test. The second one leaves its fixture alone.
    if (g_events.size() == 1) self->physicsBody->RemoveFixture(0);
}

// The last argument of AddEvent in the tests picks an entry here: 0 for Hit, 1 for HitAndLetGo.
constexpr CompiledFunction kFunctions[] = {{"kzl_Object_A_Collision_B", Hit, nullptr},
                                           {"kzl_Object_C_Collision_C", HitAndLetGo, nullptr}};

std::vector<float> SubSteps(int32_t updateSpeed, int32_t roomSpeed) {
    std::vector<float> steps;
    // Records the step lengths without a world, so the division into sub steps is tested on its
    // own.
    PhysicsWorld_ForEachSubStep(updateSpeed, roomSpeed, [&](float dt) { steps.push_back(dt); });
    return steps;
}

TEST(PhysicsWorld, AGameStepRunsUpdateSpeedOverRoomSpeedLibrarySteps) {
    struct Case {
        int32_t update, room;
        std::vector<float> steps;
    };
    const Case cases[] = {
        {60, 30, {1.0f / 60, 1.0f / 60}},
        {60, 45, {1.0f / 60, (60.0f / 45 - 1) / 60}},  // the last step a third of the others
        {30, 30, {1.0f / 30}},
        {30, 60, {0.5f / 30}},
    };
    for (const Case& c : cases) {
        const std::vector<float> steps = SubSteps(c.update, c.room);
        // The loop below indexes the expected list by the size of the actual one, so a difference
        // in size must stop the test here.
        ASSERT_EQ(steps.size(), c.steps.size()) << c.update << "/" << c.room;
        for (size_t i = 0; i < steps.size(); ++i) EXPECT_FLOAT_EQ(steps[i], c.steps[i]) << c.update << "/" << c.room;
    }
    // 60 / 45 leaves a third after the first step, and a third of 1/60 is 1/180 second.
    EXPECT_NEAR(SubSteps(60, 45)[1], 1.0f / 180, 1e-7f);
}

class PhysicsWorldTest : public testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        g_points = 0;
    }
    // Objects A and B, A with a collision event against B (so both get categories), and one instance of each.
    void TwoColliders() {
        a = room.AddObject();
        b = room.AddObject();
        // The event belongs to A alone. That is enough to give both objects a category, since
        // pairs are read from both sides.
        room.Events().AddEvent(a, EVENT_COLLISION, b, 0);
        room.Events().Link();
    }
    PhysicsRoom room{kFunctions};
    int32_t a = -1, b = -1;
};

TEST_F(PhysicsWorldTest, RoomSpeedZeroDoesNotStepAndBodiesCopyBackToTheirInstances) {
    TwoColliders();
    CInstance* box = room.Create(a, 100, 50);
    room.BindBox(box, 8, 8, 1.0f);
    // At room speed 0 the call returns before anything moves.
    room.World().Step(0, false);
    EXPECT_EQ(box->y, 50.0f);
    room.World().Step(60, false);
    EXPECT_GT(box->y, 50.0f) << "gravity (0, 10) pulls it down the screen";
    EXPECT_EQ(box->x, 100.0f);
    // The height is saved after pausing and compared exactly, since a paused step copies nothing
    // back.
    room.World().paused = true;
    const float y = box->y;
    room.World().Step(60, false);
    EXPECT_EQ(box->y, y);
}

TEST_F(PhysicsWorldTest, OnlyANonZeroGravityWakesSleepingBodies) {
    TwoColliders();
    CInstance* box = room.Create(a, 100, 50);
    room.BindBox(box, 8, 8, 1.0f);
    b2Body* body = box->physicsBody->body;
    body->SetAwake(false);
    room.World().SetGravity(0.0f, 0.0f);
    EXPECT_FALSE(body->IsAwake());
    room.World().SetGravity(0.0f, 5.0f);
    EXPECT_TRUE(body->IsAwake());
}

TEST_F(PhysicsWorldTest, SensorsRaiseOneEventEachWayWhenTheyBeginTouchingAndNoneWhileTheyStay) {
    TwoColliders();
    // Without gravity the boxes stay level, so the move below is the only thing that brings them
    // together.
    room.World().SetGravity(0.0f, 0.0f);
    CInstance* first = room.Create(a, 100, 100);
    CInstance* second = room.Create(b, 130, 100);
    room.BindBox(first, 10, 10, 1.0f, true);
    room.BindBox(second, 10, 10, 1.0f, true);
    room.World().Step(60, false);
    EXPECT_TRUE(g_events.empty()) << "30 pixels apart";
    first->physicsBody->SetPosition(12.0f, 10.0f);  // metres: 120 pixels, overlapping the second
    room.World().Step(60, false);
    const std::vector<std::string> once = {std::to_string(first->id) + ">" + std::to_string(second->id)};
    EXPECT_EQ(g_events.size(), 1u) << "B has no collision event of its own";
    EXPECT_EQ(g_events, once);
    room.World().Step(60, false);
    room.World().Step(60, false);
    EXPECT_EQ(g_events, once) << "no events while they stay touching";
}

TEST_F(PhysicsWorldTest, RestingBoxesGiveOnePairOfEventsPerStepCountingEveryManifold) {
    a = room.AddObject();
    room.Events().AddEvent(a, EVENT_COLLISION, a, 0);  // both boxes are A's
    room.Events().Link();
    CInstance* floor = room.Create(a, 100, 200);
    CInstance* box = room.Create(a, 100, 180);
    // Density 0 makes the floor static. Its top is at 200 - 10 = 190 and the box's underside at
    // 180 + 10 = 190, so they start out touching.
    room.BindBox(floor, 50, 10, 0.0f);
    room.BindBox(box, 10, 10, 1.0f);
    // Placed touching; within the half second after which the library lets resting bodies sleep.
    for (int i = 0; i < 10; ++i) room.World().Step(60, false);
    // Drops the events of the settling steps, so the next step is counted alone.
    g_events.clear();
    room.World().Step(60, false);
    // The object collides with itself, so each of the two instances runs the event once.
    ASSERT_EQ(g_events.size(), 2u) << "one pair of events";
    EXPECT_EQ(g_points, 2) << "a box face on a floor: two points";

    // Update speed 60 at room speed 30: two library steps each solve the contact, two manifolds in one record.
    g_events.clear();
    // 60 / 30 gives two sub steps, and two points from each make 4.
    room.World().Step(30, false);
    ASSERT_EQ(g_events.size(), 2u) << "still one pair";
    EXPECT_EQ(g_points, 4) << "the points of both manifolds";
    EXPECT_NEAR(box->y, 180.0f, 0.5f);
}

TEST_F(PhysicsWorldTest, AFixtureRemovedByTheFirstEventIsForgottenByTheContact) {
    a = room.AddObject();
    // Entry 1 is the function that removes a fixture during the first event.
    room.Events().AddEvent(a, EVENT_COLLISION, a, 1);
    room.Events().Link();
    CInstance* floor = room.Create(a, 100, 200);
    CInstance* box = room.Create(a, 100, 180);
    room.BindBox(floor, 50, 10, 0.0f);
    room.BindBox(box, 10, 10, 1.0f);
    room.World().Step(60, false);
    // Delivery fetched both instances before the first event, so losing a fixture does not cancel
    // the second.
    ASSERT_EQ(g_events.size(), 2u) << "both events still run";
    EXPECT_EQ(g_points, 2) << "the second instance still reads the contact's points";
}

TEST_F(PhysicsWorldTest, ThirtyThreeCollidingObjectsLeaveTheLastWithoutACategory) {
    RaisedErrors errors;
    const int32_t hub = room.AddObject();
    std::vector<int32_t> others;
    for (int i = 0; i < 32; ++i) {
        others.push_back(room.AddObject());
        room.Events().AddEvent(hub, EVENT_COLLISION, others.back(), 0);
    }
    room.Events().Link();
    // The hub claims slot 0 while its partners have none, so its mask starts empty. Each later
    // claim adds its own bit to the hub's mask.
    EXPECT_EQ(room.World().AssignCollisionCategory(hub), 0);
    // These 31 objects take slots 1 to 31, and with the hub all 32 are in use.
    for (int i = 0; i < 31; ++i) EXPECT_EQ(room.World().AssignCollisionCategory(others[i]), i + 1);
    // Bits 1 to 31 are set. Bit 0, the hub's own, stays clear because the hub has no event against
    // itself.
    EXPECT_EQ(room.World().categories[0].mask, 0xFFFFFFFEu) << "the hub meets all 31 others";
    // Slot 5 holds one of the others, which meets the hub's bit and nothing else.
    EXPECT_EQ(room.World().categories[5].mask, 1u);
    Object_Find(others[31])->SetName("ObjLast");
    EXPECT_EQ(room.World().AssignCollisionCategory(others[31]), -1);
    EXPECT_NE(errors.LastReport().find("Unable to assign a collision category for object ObjLast.\nConsider using "
                                       "parenting to reduce collision overheads where possible."),
              std::string::npos);
    EXPECT_EQ(room.World().AssignCollisionCategory(room.AddObject()), -1) << "no collision events: no category";
}

TEST_F(PhysicsWorldTest, ObjectsWithoutCollisionEventsPassThroughEachOther) {
    a = room.AddObject();
    room.Events().Link();
    CInstance* floor = room.Create(a, 100, 200);
    CInstance* box = room.Create(a, 100, 180);
    room.BindBox(floor, 50, 10, 0.0f);
    room.BindBox(box, 10, 10, 1.0f);
    // Half of 10 times one second squared is 5 metres, or 50 pixels, which takes the box from 180
    // to about 230, past the floor at 200.
    for (int i = 0; i < 60; ++i) room.World().Step(60, false);
    EXPECT_GT(box->y, 200.0f) << "a second's fall is 50 pixels";
}

TEST_F(PhysicsWorldTest, AMarkedInstanceLosesItsBodyBeforeTheStep) {
    TwoColliders();
    CInstance* box = room.Create(a, 100, 50);
    room.BindBox(box, 8, 8, 1.0f);
    box->flags |= INSTANCE_MARKED;
    room.World().Step(60, false);
    EXPECT_EQ(box->physicsBody, nullptr);
    // The library body is gone as well as the instance's link to it.
    EXPECT_EQ(room.World().World().GetBodyCount(), 0);
}

}  // namespace physics_world_test
