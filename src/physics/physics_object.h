// The link between an instance and its body: the body's offset from the instance, its place at the start of the
// last step, its collision category slot and its fixtures by id (0, 1, 2, ... in binding order, never reused).
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>

class CPhysicsWorld;

class CPhysicsObject {
public:
    CPhysicsObject(CPhysicsWorld* world, b2Body* body, int32_t categorySlot, float offsetX, float offsetY);

    // Enters the fixture under the next id; answers the id.
    int32_t AddFixture(b2Fixture* fixture);
    b2Fixture* FindFixture(int32_t id) const;
    // False when the id is unknown.
    bool RemoveFixture(int32_t id);

    // Forces act on dynamic bodies only and wake them.
    void ApplyForce(b2Vec2 point, b2Vec2 force);
    void ApplyImpulse(b2Vec2 point, b2Vec2 impulse);
    void ApplyLocalForce(b2Vec2 point, b2Vec2 force);
    void ApplyLocalImpulse(b2Vec2 point, b2Vec2 impulse);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);
    // A non-zero velocity on a static body makes it kinematic first.
    void SetLinearVelocity(float x, float y);
    void SetAngularVelocity(float degreesPerSecond);
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    // The fixture's density, friction or restitution; 0 for an unknown id.
    float GetDensity(int32_t id) const;
    float GetFriction(int32_t id) const;
    float GetRestitution(int32_t id) const;
    void SetDensity(int32_t id, float value);
    void SetFriction(int32_t id, float value);
    void SetRestitution(int32_t id, float value);

    CPhysicsWorld* const world;
    b2Body* const body;
    float offsetX, offsetY;  // pixels, in the instance's unrotated frame
    float previousX, previousY;  // metres
    int32_t categorySlot;

private:
    int32_t m_fixtureCount = 0;
    std::unordered_map<int32_t, b2Fixture*> m_fixtures;
};
