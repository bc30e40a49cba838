/*
 * Checks how instances get, rebuild and lose their bodies, using a test room whose world has 0.1
 * metres to the pixel. Each test describes an object, links the events and then creates an
 * instance, either through the room or by hand when a scale must be set before the shape is built.
 * Results are read straight from the Box2D body.
 */
#include <gtest/gtest.h>

#include "core/testing/raised_errors.h"
#include "physics/testing/physics_room.h"
#include "world/object.h"

namespace instance_physics_test {

constexpr CompiledFunction kNoFunctions[] = {{"kzl_none", nullptr, nullptr}};

class InstancePhysics : public testing::Test {
protected:
    // A physics object of that shape kind and points, with or without a sprite.
    int32_t PhysicsObject(int32_t shape, std::vector<ShapePoint> points, bool sprite = true) {
        const int32_t index = room.AddObject(sprite);
        CObject* object = Object_Find(index);
        object->usesPhysics = true;
        object->collisionShape = shape;
        object->shapePoints = std::move(points);
        object->density = 1.0f;
        object->SetName("ObjShape");
        return index;
    }
    // The body's polygon vertices, in pixels relative to the body.
    static std::vector<b2Vec2> Vertices(const CInstance* instance) {
        // The cast holds only for box and polygon objects, so circle tests must not call this. It
        // reads the first fixture in the body's list.
        const auto* polygon = static_cast<const b2PolygonShape*>(instance->physicsBody->body->GetFixtureList()->GetShape());
        std::vector<b2Vec2> points;
        // Multiplying by 10 undoes the 0.1 scale, so a vertex at 3.2 metres reads as 32 pixels.
        for (int32 i = 0; i < polygon->m_count; ++i) points.push_back({polygon->m_vertices[i].x * 10, polygon->m_vertices[i].y * 10});
        return points;
    }
    PhysicsRoom room{kNoFunctions};
};

TEST_F(InstancePhysics, APhysicsObjectGetsItsBodyWhenCreatedAndNotWithoutASprite) {
    const int32_t box = PhysicsObject(1, {{0, 0}, {32, 0}, {32, 32}, {0, 32}});
    const int32_t bare = PhysicsObject(1, {{0, 0}, {32, 0}, {32, 32}, {0, 32}}, false);
    room.Events().Link();
    CInstance* instance = room.Create(box, 50, 60);
    ASSERT_NE(instance->physicsBody, nullptr);
    EXPECT_EQ(instance->physicsBody->body->GetType(), b2_dynamicBody);
    // 50 pixels times 0.1 is 5 metres.
    EXPECT_FLOAT_EQ(instance->physicsBody->body->GetPosition().x, 5.0f);
    EXPECT_EQ(Vertices(instance).size(), 4u);
    EXPECT_EQ(room.Create(bare, 0, 0)->physicsBody, nullptr);
    // Takes ids to rise by one: the new definition's id less one is the box's temporary
    // definition, as the object without a sprite returns before creating any.
    EXPECT_EQ(PhysicsFixture_Find(PhysicsFixture_Create()->id - 1), nullptr) << "the temporary definition is gone";
}

TEST_F(InstancePhysics, AMirroredInstanceKeepsItsOutlineClockwise) {
    const int32_t box = PhysicsObject(1, {{0, 0}, {32, 0}, {32, 32}, {0, 32}});
    room.Events().Link();
    // Built by hand so that the scale is in place before the shape is made.
    CInstance* instance = new CInstance(50, 60, ++Room_LastInstanceId, box, true);
    instance->imageXscale = -1.0f;
    CInstance_CreatePhysicsShape(instance, &room.Room());
    Room_AddInstance(&room.Room(), instance);
    ASSERT_NE(instance->physicsBody, nullptr);
    const std::vector<b2Vec2> vertices = Vertices(instance);
    ASSERT_EQ(vertices.size(), 4u) << "all four points were taken as convex";
    // maxX starts far below the expected 0, so reaching it takes a real vertex.
    float minX = 0, maxX = -100;
    for (const b2Vec2& v : vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(minX, -32.0f, 1e-4f);
    EXPECT_NEAR(maxX, 0.0f, 1e-4f);
}

TEST_F(InstancePhysics, ACircleWithUnevenScalesReportsAndUsesScaleOne) {
    // Declared before the shape is made, so that the report raised there is caught.
    RaisedErrors errors;
    const int32_t ball = PhysicsObject(0, {{16, 16}, {16, 0}});
    room.Events().Link();
    CInstance* instance = new CInstance(50, 60, ++Room_LastInstanceId, ball, true);
    instance->imageXscale = 2.0f;
    CInstance_CreatePhysicsShape(instance, &room.Room());
    Room_AddInstance(&room.Room(), instance);
    ASSERT_NE(instance->physicsBody, nullptr);
    EXPECT_NE(errors.LastReport().find("Image scale for physics object using circle collision should not vary across "
                                       "axes: ObjShape"),
              std::string::npos);
    // The scales 2 and 1 differ, so 1 is used: 16 pixels times 0.1 times 1 gives 1.6.
    EXPECT_FLOAT_EQ(instance->physicsBody->body->GetFixtureList()->GetShape()->m_radius, 1.6f);
    EXPECT_FLOAT_EQ(instance->physicsBody->offsetX, -16.0f);
    // The offset is subtracted from the position: 50 - (-16) is 66 pixels, or 6.6 metres.
    EXPECT_FLOAT_EQ(instance->physicsBody->body->GetPosition().x, 6.6f) << "(50 + 16) pixels";
}

TEST_F(InstancePhysics, ACircleWithoutItsPointsReportsAndStillGetsABody) {
    RaisedErrors errors;
    const int32_t ball = PhysicsObject(0, {});
    room.Events().Link();
    // With no points at all, the body still comes from the fallback circle, with both offsets 0.
    CInstance* instance = room.Create(ball, 50, 60);
    ASSERT_NE(instance->physicsBody, nullptr);
    EXPECT_NE(errors.LastReport().find("Corrupt shape data for ObjShape"), std::string::npos);
}

TEST_F(InstancePhysics, RebuildingMovesTheBodyAndReleasingForgetsIt) {
    const int32_t box = PhysicsObject(1, {{0, 0}, {32, 0}, {32, 32}, {0, 32}});
    room.Events().Link();
    CInstance* instance = room.Create(box, 50, 60);
    instance->x = 100;
    CInstance_RebuildPhysics(instance, &room.Room());
    ASSERT_NE(instance->physicsBody, nullptr);
    EXPECT_FLOAT_EQ(instance->physicsBody->body->GetPosition().x, 10.0f);
    // A count of one shows that the rebuild destroyed the first body; without the release there
    // would be two.
    EXPECT_EQ(room.World().World().GetBodyCount(), 1);
    CInstance_ReleasePhysics(instance);
    EXPECT_EQ(instance->physicsBody, nullptr);
    EXPECT_EQ(room.World().World().GetBodyCount(), 0);
}

}  // namespace instance_physics_test
