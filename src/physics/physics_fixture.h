// Fixture definitions: the shape and material that scripts describe with the fixture built-ins before binding them
// to instances. Each lives in a table by id (from 1, never reused) until it is deleted; a deleted definition is
// retired (core/resource_hold.h): released once nothing holds resources. Lengths are in metres.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

class CInstance;

enum class PhysicsShape { None, Box, Circle, Edge, Polygon, Chain };

constexpr int32_t kPhysicsPolygonMaxPoints = 8;

// What AddPoint did with a point.
enum class PhysicsPointResult { Added, NoShape, Refused };

class CPhysicsFixture {
public:
    explicit CPhysicsFixture(int32_t id) : id(id) {}

    void SetBox(float halfWidth, float halfHeight);
    void SetCircle(float radius);
    void SetEdge(float x1, float y1, float x2, float y2);
    void SetPolygon();
    void SetChain(bool loop);
    // A polygon takes up to 8 points and checks from the third on that its outline stays convex and clockwise on
    // screen (a point that fails stays in the outline); a chain takes any number.
    PhysicsPointResult AddPoint(float x, float y);
    // The library shape for binding; null (after the report) when a polygon has fewer than 3 points or there is no
    // shape. objectName names the instance's object in the reports.
    const b2Shape* BuildShape(const char* objectName);

    const int32_t id;
    PhysicsShape shape = PhysicsShape::None;
    std::vector<b2Vec2> points;
    bool closed = false;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    bool awake = true;
    bool kinematic = false;
    float density = 0.0f;
    float friction = 0.2f;
    float restitution = 0.0f;
    bool sensor = false;
    int16_t group = 0;

private:
    bool Convex() const;

    b2PolygonShape m_polygon;
    b2CircleShape m_circle;
    b2EdgeShape m_edge;
    b2ChainShape m_chain;
};

// Whether the library can make a polygon of these points: at least three of them more than its weld distance apart
// that span an area (the library stops the program on any other outline).
bool PhysicsPolygon_Sound(const b2Vec2* points, int32_t count);

// A new definition with the next id.
CPhysicsFixture* PhysicsFixture_Create();
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
// False when the id is unknown.
bool PhysicsFixture_Delete(int32_t id);
// Deletes every definition (at the end of a run).
void PhysicsFixture_DeleteAll();
