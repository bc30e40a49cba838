// A room's physics world: the library world in metres and radians behind the room's pixels and degrees, its step in
// place of the plain motion stage, the copy of body positions back into the instances, the contacts collected during
// the step and raised as collision events after it, and the automatic collision categories. The library filter has
// 16 category bits; a world has 32 category slots, so each fixture carries our own 32-bit category and mask (packed
// into its user data) and a contact filter of ours decides which fixtures touch.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "physics/physics_particles.h"

class CInstance;
class CPhysicsFixture;
class CPhysicsObject;

constexpr float kPhysicsPi = 3.1415927f;
constexpr int32_t kPhysicsCategorySlots = 32;
constexpr int32_t kPhysicsManifoldsPerContact = 8;

struct CollisionCategorySlot {
    int32_t ownerKey = -1;  // the object index that owns the slot; -1 free
    uint32_t category = 0;
    uint32_t mask = 0;
};

// Every manifold recorded for one pair of fixtures during one step.
struct PhysicsContactRecord {
    int32_t manifoldCount = 0;
    b2Fixture* fixtureA = nullptr;  // null once the fixture was removed
    b2Fixture* fixtureB = nullptr;
    b2Manifold manifolds[kPhysicsManifoldsPerContact];
    b2WorldManifold worldManifolds[kPhysicsManifoldsPerContact];
};

// The 32-bit filter of a fixture, kept in its user data.
uint32_t PhysicsFilter_Category(const b2Fixture* fixture);
uint32_t PhysicsFilter_Mask(const b2Fixture* fixture);
void PhysicsFilter_Set(b2Fixture* fixture, uint32_t category, uint32_t mask);

// Calls step(dt) for each library step of one game step: update speed / room speed steps of 1 / update speed, the
// last one shortened to the fraction that is left.
template <typename Step>
void PhysicsWorld_ForEachSubStep(int32_t updateSpeed, int32_t roomSpeed, Step&& step) {
    const float dt = 1.0f / static_cast<float>(updateSpeed);
    for (float k = static_cast<float>(updateSpeed) / static_cast<float>(roomSpeed); k > 0.0f; k -= 1.0f) {
        step(k > 1.0f ? dt : k * dt);
    }
}

class CPhysicsWorld {
public:
    // A world of that scale (metres per pixel) and update speed (steps per second), gravity (0, 10).
    CPhysicsWorld(float scale, int32_t updateSpeed);
    // Frees every body's instance link and the world's joints, then the library world.
    ~CPhysicsWorld();
    CPhysicsWorld(const CPhysicsWorld&) = delete;
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // Sets gravity; any gravity but (0, 0) wakes every sleeping dynamic body.
    void SetGravity(float x, float y);
    // One game step at room speed roomSpeed (nothing at 0 or below): paths advance when advancePaths is set (a body
    // that is not dynamic follows its instance), then, unless paused, the library steps, the bodies' places go back
    // to their instances and the collected contacts run their collision events.
    void Step(int32_t roomSpeed, bool advancePaths);

    // Binds a fixture made from the definition to the instance, making its body on first use with the body's origin
    // at the offset (pixels) from the instance. Answers the fixture's id within the instance's body, or -1.
    int32_t CreateBody(CPhysicsFixture& definition, CInstance* instance, float offsetX, float offsetY);
    // Destroys the body of the physics object and the joints attached to it.
    void DestroyBody(CPhysicsObject* object);
    // The category slot of objects of that index (claimed on first use), or -1 when the object has no collision
    // events (its fixtures then touch nothing) or every slot is taken.
    int32_t AssignCollisionCategory(int32_t objectIndex);
    // Sets every fixture's filter from its body's slot.
    void RefreshFilters();
    // Clears the fixture from the contacts waiting for delivery (before the fixture is destroyed).
    void ForgetFixture(const b2Fixture* fixture);

    // The current contact (whose collision events run) as seen by the instance.
    int32_t GetCollisionPointCount(const CInstance* instance) const;
    bool GetCollisionPoint(const CInstance* instance, int32_t n, float& x, float& y) const;
    bool GetCollisionNormal(const CInstance* instance, int32_t n, float& x, float& y) const;

    // Draws the world once with the script's debug flags.
    void DebugDraw(int32_t flags);
    // Whether any fixture of a's body placed at (x, y) metres turned by angle radians overlaps a fixture of b's body.
    bool TestOverlap(const CInstance* a, float x, float y, float angle, const CInstance* b) const;

    // Adds the contact's manifold to its fixture pair's record (called by the listener during the step).
    void PushContact(b2Contact* contact);

    b2World& World() { return m_world; }
    const b2World& World() const { return m_world; }
    float scale;
    int32_t updateSpeed;
    int32_t iterations = 10;
    bool paused = false;
    CollisionCategorySlot categories[kPhysicsCategorySlots];
    PhysicsParticles particles;

private:
    void PreStep();
    void CopyBodiesToInstances();
    void DeliverContacts();
    // The manifold index and point index of point n of the current contact, when the instance is in it.
    bool FindPoint(const CInstance* instance, int32_t n, int32_t& manifold, int32_t& point) const;

    b2World m_world;
    std::unique_ptr<b2ContactListener> m_listener;
    std::unique_ptr<b2ContactFilter> m_filter;
    std::vector<PhysicsContactRecord> m_contacts;
    PhysicsContactRecord m_delivering;  // the record taken off the stack whose events run
    const PhysicsContactRecord* m_currentContact = nullptr;
};

// The current room's world, or null.
CPhysicsWorld* PhysicsWorld_Current();
// The steps per second that a room's world is given and stepped with: the game speed under the layer format, else
// the room's speed.
int32_t PhysicsWorld_RoomUpdateSpeed(int32_t roomSpeed);
