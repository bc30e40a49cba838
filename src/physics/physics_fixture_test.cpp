/*
 * Checks fixture definitions and the bodies made from them, in three groups. The first tests use
 * CPhysicsFixture directly, without a room, to check which points and outlines it takes. The next
 * ones go through the id table, including deletion while a ResourceHold is alive. The PhysicsBody
 * tests need a PhysicsRoom, and add an object, link the events and create an instance before they
 * bind anything. The definition table is shared by the whole process, so those tests compare ids
 * with each other and not with fixed numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/resource_hold.h"
#include "core/testing/raised_errors.h"
#include "physics/testing/physics_room.h"

namespace physics_fixture_test {

TEST(PhysicsFixture, APolygonTakesEightPointsAndRefusesTheNinth) {
    CPhysicsFixture fixture(1);
    fixture.SetPolygon();
    // A clockwise octagon on screen (y down).
    const float points[8][2] = {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}};
    for (const auto& p : points) EXPECT_EQ(fixture.AddPoint(p[0], p[1]), PhysicsPointResult::Added);
    // The point lies inside the octagon; it is refused because the outline is full, and it is not
    // stored.
    EXPECT_EQ(fixture.AddPoint(1.5f, 1.5f), PhysicsPointResult::Refused);
    EXPECT_EQ(fixture.points.size(), 8u);
}

TEST(PhysicsFixture, PointsThatTurnAnticlockwiseOnScreenAreRefusedFromTheThird) {
    CPhysicsFixture fixture(7);
    fixture.SetPolygon();
    EXPECT_EQ(fixture.AddPoint(0, 0), PhysicsPointResult::Added);
    EXPECT_EQ(fixture.AddPoint(0, 1), PhysicsPointResult::Added);
    // Going down and then right turns anticlockwise on screen. Two points have no turn yet, so the
    // third is the first that can fail.
    EXPECT_EQ(fixture.AddPoint(1, 1), PhysicsPointResult::Refused);
    EXPECT_EQ(fixture.points.size(), 3u) << "the point stays in the outline";
}

TEST(PhysicsFixture, OnlyPolygonsAndChainsTakePoints) {
    CPhysicsFixture fixture(1);
    // A definition without a shape answers NoShape, which lets a caller report the missing setter
    // separately from a point that a circle refuses.
    EXPECT_EQ(fixture.AddPoint(0, 0), PhysicsPointResult::NoShape);
    fixture.SetCircle(1.0f);
    EXPECT_EQ(fixture.AddPoint(0, 0), PhysicsPointResult::Refused);
    fixture.SetChain(false);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(fixture.AddPoint(static_cast<float>(i), 0), PhysicsPointResult::Added);
    // The points are one metre apart, well over the library's slop, so all twenty make a valid
    // open chain.
    EXPECT_NE(fixture.BuildShape("obj"), nullptr);
}

TEST(PhysicsFixture, OutlinesTheLibraryWouldStopOnAreReportedAndNotBuilt) {
    RaisedErrors errors;
    CPhysicsFixture line(3);
    line.SetPolygon();
    // The cross products are 0, just above the tolerance of -1e-5, so each point is added. Only
    // the area test in BuildShape catches the line.
    for (float x : {0.0f, 1.0f, 2.0f}) EXPECT_EQ(line.AddPoint(x, 0.0f), PhysicsPointResult::Added);
    EXPECT_EQ(line.BuildShape("obj_line"), nullptr) << "three points in a row pass the convexity check";
    EXPECT_NE(errors.LastReport().find("The polygon shape fixture for obj_line has no area"), std::string::npos);
    CPhysicsFixture flat(4);
    // With a half width of 0 the four corners fall onto two places, too few for a triangle.
    flat.SetBox(0.0f, 5.0f);
    EXPECT_EQ(flat.BuildShape("obj_flat"), nullptr);
    CPhysicsFixture chain(5);
    chain.SetChain(false);
    chain.AddPoint(0, 0);
    // AddPoint does not compare chain points with each other; the repeated point is found when the
    // shape is built.
    chain.AddPoint(0, 0);
    EXPECT_EQ(chain.BuildShape("obj_chain"), nullptr);
    EXPECT_NE(errors.LastReport().find("The chain shape fixture for obj_chain needs 2 points or more"),
              std::string::npos);
    // The counterpart that must pass: the cross product is 1 * 1 - 0 * 0 = 1, far above the limit.
    EXPECT_TRUE(PhysicsPolygon_Sound(std::vector<b2Vec2>{{0, 0}, {1, 0}, {0, 1}}.data(), 3));
}

TEST(PhysicsFixture, DefinitionIdsCountFromOneAndAreNotReused) {
    CPhysicsFixture* first = PhysicsFixture_Create();
    CPhysicsFixture* second = PhysicsFixture_Create();
    EXPECT_EQ(second->id, first->id + 1);
    // The id is copied first, because the definition may be released by the delete and must not be
    // read afterwards.
    const int32_t id = first->id;
    EXPECT_TRUE(PhysicsFixture_Delete(id));
    EXPECT_FALSE(PhysicsFixture_Delete(id));
    EXPECT_EQ(PhysicsFixture_Find(id), nullptr);
    // Ids go on from the highest one given out, even though the first id is free again.
    EXPECT_GT(PhysicsFixture_Create()->id, second->id);
    // Empties the shared table so that nothing made here is left for later tests.
    PhysicsFixture_DeleteAll();
}

// A definition deleted while something holds resources names nothing at once, while the record a holder was given
// stays as it was until the hold ends; so does every definition deleted at the end of a run.
TEST(PhysicsFixture, ADefinitionDeletedInAHoldIsRetiredUntilTheHoldEnds) {
    CPhysicsFixture* fixture = PhysicsFixture_Create();
    CPhysicsFixture* other = PhysicsFixture_Create();
    fixture->density = 0.5f;
    other->friction = 0.75f;
    const int32_t id = fixture->id;
    {
        // The hold lasts until the end of this block. Reading fixture and other after their
        // deletion is valid only while it is alive.
        const ResourceHold hold;
        const HeldResource<CPhysicsFixture> held(id, fixture);
        EXPECT_TRUE(PhysicsFixture_Delete(id));
        EXPECT_EQ(PhysicsFixture_Find(id), nullptr);
        // Live looks the id up again through the function it is given, so it answers null although
        // the record still exists.
        EXPECT_EQ(held.Live(PhysicsFixture_Find), nullptr);
        // Retires the remaining definition, other, by the second way of deleting, so that both
        // ways are covered.
        PhysicsFixture_DeleteAll();
        EXPECT_TRUE(Resource_RetiredWaiting());
        EXPECT_EQ(fixture->density, 0.5f);
        EXPECT_EQ(other->friction, 0.75f);
    }
    // The end of the hold released both records, so neither pointer may be used from here on.
    EXPECT_FALSE(Resource_RetiredWaiting());
}

constexpr CompiledFunction kNoFunctions[] = {{"kzl_none", nullptr, nullptr}};

TEST(PhysicsBody, TheBodyTypeFollowsDensityAndTheKinematicFlag) {
    PhysicsRoom room(kNoFunctions);
    const int32_t object = room.AddObject();
    room.Events().Link();
    struct Case {
        float density;
        bool kinematic;
        b2BodyType type;
    };
    // The middle case settles the order of precedence: a density above 0 makes the body dynamic
    // even when the kinematic flag is set. The flag counts only at density 0, where the body would
    // otherwise be static.
    for (const Case c : {Case{0.0f, true, b2_kinematicBody}, Case{1.0f, true, b2_dynamicBody},
                         Case{0.0f, false, b2_staticBody}}) {
        CInstance* instance = room.Create(object, 10, 10);
        CPhysicsFixture* fixture = PhysicsFixture_Create();
        fixture->SetCircle(1.0f);
        fixture->density = c.density;
        fixture->kinematic = c.kinematic;
        // A new instance is made for each case, so each gets its own body and its first fixture
        // has id 0.
        EXPECT_EQ(room.World().CreateBody(*fixture, instance, 0, 0), 0);
        EXPECT_EQ(instance->physicsBody->body->GetType(), c.type) << c.density << " " << c.kinematic;
    }
}

TEST(PhysicsBody, ASecondFixtureJoinsTheSameBodyWithTheNextId) {
    PhysicsRoom room(kNoFunctions);
    const int32_t object = room.AddObject();
    room.Events().Link();
    CInstance* instance = room.Create(object, 10, 10);
    EXPECT_EQ(room.BindBox(instance, 4, 4, 0.0f), 0);
    b2Body* body = instance->physicsBody->body;
    // Removing the only fixture leaves the body in place without fixtures, which is the state the
    // next bind starts from.
    EXPECT_TRUE(instance->physicsBody->RemoveFixture(0));
    EXPECT_FALSE(instance->physicsBody->RemoveFixture(0));
    EXPECT_EQ(room.BindBox(instance, 4, 4, 2.0f), 1) << "ids are not reused";
    EXPECT_EQ(instance->physicsBody->body, body);
    EXPECT_EQ(body->GetType(), b2_dynamicBody) << "a body without fixtures takes the new fixture's type";
    EXPECT_FLOAT_EQ(instance->physicsBody->GetDensity(1), 2.0f);
    // An id the body does not have answers 0 rather than failing.
    EXPECT_EQ(instance->physicsBody->GetDensity(5), 0.0f);
}

TEST(PhysicsBody, AVelocityMakesAStaticBodyKinematicAndMoving) {
    PhysicsRoom room(kNoFunctions);
    const int32_t object = room.AddObject();
    room.Events().Link();
    CInstance* instance = room.Create(object, 10, 10);
    room.BindBox(instance, 4, 4, 0.0f);
    CPhysicsObject* body = instance->physicsBody;
    // A velocity of zero is no reason to change the type, so the body stays static.
    body->SetLinearVelocity(0.0f, 0.0f);
    EXPECT_EQ(body->body->GetType(), b2_staticBody);
    // The library does not move static bodies, so without the change to kinematic this velocity
    // would have no effect.
    body->SetLinearVelocity(6.0f, 0.0f);
    EXPECT_EQ(body->body->GetType(), b2_kinematicBody);
    room.World().Step(60, false);
    EXPECT_NEAR(instance->x, 11.0f, 0.01f) << "6 m/s for a sixtieth of a second is 0.1 m, a pixel";
}

TEST(PhysicsBody, RotationIsNotNegatedButTheImageAngleIs) {
    PhysicsRoom room(kNoFunctions);
    const int32_t object = room.AddObject();
    room.Events().Link();
    CInstance* turned = room.Create(object, 10, 10);
    // Set before the bind, because the body takes its starting angle from the instance when it is
    // made.
    turned->imageAngle = 90.0f;
    room.BindBox(turned, 4, 4, 0.0f);
    CInstance* rotated = room.Create(object, 10, 10);
    room.BindBox(rotated, 4, 4, 0.0f);
    rotated->physicsBody->SetRotation(90.0f);
    // Both were given 90 degrees, one through the image angle and one through SetRotation, and the
    // body angles differ only in sign.
    EXPECT_FLOAT_EQ(turned->physicsBody->body->GetAngle(), -rotated->physicsBody->body->GetAngle());
}

}  // namespace physics_fixture_test
