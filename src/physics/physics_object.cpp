/*
 * Carries actions on an instance over to its Box2D body and looks up the body's fixtures by id.
 * Calls on the body turn degrees into radians and local points into world ones before they reach
 * the library. Calls on a fixture go through the id table and do nothing, or answer 0, when the id
 * is unknown. The body pointer is used throughout without a test for null, so the body must be
 * there for as long as these methods are called.
 */
#include "physics/physics_object.h"

#include <algorithm>

#include "physics/physics_world.h"

CPhysicsObject::CPhysicsObject(CPhysicsWorld* world, b2Body* body, int32_t categorySlot, float offsetX, float offsetY)
    : world(world),
      body(body),
      offsetX(offsetX),
      offsetY(offsetY),
      previousX(body->GetPosition().x),
      previousY(body->GetPosition().y),
      categorySlot(categorySlot) {}

// The id is used up even when the fixture isn't on this body's list; in that case nothing is
// entered and a later lookup of the id finds null.
int32_t CPhysicsObject::AddFixture(b2Fixture* fixture) {
    const int32_t id = m_fixtureCount++;
    for (b2Fixture* own = body->GetFixtureList(); own != nullptr; own = own->GetNext()) {
        if (own == fixture) {
            m_fixtures.emplace(id, fixture);
            break;
        }
    }
    return id;
}

b2Fixture* CPhysicsObject::FindFixture(int32_t id) const {
    const auto found = m_fixtures.find(id);
    return found != m_fixtures.end() ? found->second : nullptr;
}

bool CPhysicsObject::RemoveFixture(int32_t id) {
    b2Fixture* fixture = FindFixture(id);
    if (fixture == nullptr) return false;
    // The world has to drop the fixture first, while the pointer is still good: DestroyFixture
    // frees it.
    world->ForgetFixture(fixture);
    body->DestroyFixture(fixture);
    m_fixtures.erase(id);
    return true;
}

void CPhysicsObject::ApplyForce(b2Vec2 point, b2Vec2 force) {
    if (body->GetType() == b2_dynamicBody) body->ApplyForce(force, point, true);
}

void CPhysicsObject::ApplyImpulse(b2Vec2 point, b2Vec2 impulse) {
    if (body->GetType() == b2_dynamicBody) body->ApplyLinearImpulse(impulse, point, true);
}

void CPhysicsObject::ApplyLocalForce(b2Vec2 point, b2Vec2 force) {
    ApplyForce(body->GetWorldPoint(point), body->GetWorldVector(force));
}

void CPhysicsObject::ApplyLocalImpulse(b2Vec2 point, b2Vec2 impulse) {
    ApplyImpulse(body->GetWorldPoint(point), body->GetWorldVector(impulse));
}

void CPhysicsObject::ApplyTorque(float torque) {
    if (body->GetType() == b2_dynamicBody) body->ApplyTorque(torque, true);
}

void CPhysicsObject::ApplyAngularImpulse(float impulse) {
    if (body->GetType() == b2_dynamicBody) body->ApplyAngularImpulse(impulse, true);
}

void CPhysicsObject::SetLinearVelocity(float x, float y) {
    // Box2D ignores velocities on static bodies, hence the change of type. A velocity of (0, 5)
    // turns a static body kinematic, while (0, 0) leaves it static.
    const bool moving = x != 0.0f || y != 0.0f;
    if (body->GetType() == b2_staticBody && moving) body->SetType(b2_kinematicBody);
    if (body->GetType() != b2_staticBody) body->SetLinearVelocity({x, y});
    body->SetAwake(true);
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond) {
    // A static body stays static here, unlike in SetLinearVelocity; 90 degrees per second becomes
    // about 1.571 radians per second.
    if (body->GetType() != b2_staticBody) body->SetAngularVelocity(degreesPerSecond * kPhysicsPi / 180.0f);
    body->SetAwake(true);
}

void CPhysicsObject::SetPosition(float x, float y) {
    body->SetTransform({x, y}, body->GetAngle());
    body->SetAwake(true);
}

void CPhysicsObject::SetRotation(float degrees) {
    body->SetTransform(body->GetPosition(), degrees * kPhysicsPi / 180.0f);
    body->SetAwake(true);
}

float CPhysicsObject::GetDensity(int32_t id) const {
    const b2Fixture* fixture = FindFixture(id);
    return fixture != nullptr ? fixture->GetDensity() : 0.0f;
}

float CPhysicsObject::GetFriction(int32_t id) const {
    const b2Fixture* fixture = FindFixture(id);
    return fixture != nullptr ? fixture->GetFriction() : 0.0f;
}

float CPhysicsObject::GetRestitution(int32_t id) const {
    const b2Fixture* fixture = FindFixture(id);
    return fixture != nullptr ? fixture->GetRestitution() : 0.0f;
}

void CPhysicsObject::SetDensity(int32_t id, float value) {
    if (b2Fixture* fixture = FindFixture(id); fixture != nullptr) {
        fixture->SetDensity(std::max(0.0f, value));  // the library refuses a negative density
        // A fixture's new density counts in the body's mass only after this call.
        body->ResetMassData();
    }
}

void CPhysicsObject::SetFriction(int32_t id, float value) {
    if (b2Fixture* fixture = FindFixture(id); fixture != nullptr) fixture->SetFriction(std::max(0.0f, value));
}

void CPhysicsObject::SetRestitution(int32_t id, float value) {
    if (b2Fixture* fixture = FindFixture(id); fixture != nullptr) fixture->SetRestitution(value);
}
