// For tests of the physics glue: a running room with a physics world of scale 0.1 (10 pixels a metre), objects
// with or without the 32 x 32 box sprite, instances, and bodies bound from box fixtures. The world goes first at
// the end, so that no instance is left pointing at a body.
#pragma once

#include <cstdint>
#include <span>

#include "collision/testing/collision_world.h"
#include "physics/instance_physics.h"
#include "physics/physics_fixture.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "world/instance_lifecycle.h"

class PhysicsRoom {
public:
    explicit PhysicsRoom(std::span<const CompiledFunction> functions, int32_t updateSpeed = 60)
        : m_collision(functions, false) {
        Room().speed = 60;
        Room().physicsWorldEnabled = true;
        Room().pixelsToMetres = 0.1f;
        Room().physicsWorld = new CPhysicsWorld(0.1f, updateSpeed);
    }
    PhysicsRoom(const PhysicsRoom&) = delete;
    PhysicsRoom& operator=(const PhysicsRoom&) = delete;
    ~PhysicsRoom() {
        Room_DestroyPhysicsWorld(&Room());
        PhysicsFixture_DeleteAll();
    }

    CRoom& Room() { return m_collision.World().Room(); }
    CPhysicsWorld& World() { return *Room().physicsWorld; }
    EventWorld& Events() { return m_collision.World(); }
    // A new object with the box sprite (or none).
    int32_t AddObject(bool sprite = true) { return m_collision.AddObject(sprite ? kBox32 : -1, false); }
    CInstance* Create(int32_t object, float x, float y) { return Room_CreateInstance(&Room(), x, y, object); }

    // Binds a box fixture of that half size (pixels) and density; answers the fixture id.
    int32_t BindBox(CInstance* instance, float halfWidth, float halfHeight, float density, bool sensor = false) {
        CPhysicsFixture* fixture = PhysicsFixture_Create();
        fixture->SetBox(halfWidth * 0.1f, halfHeight * 0.1f);
        fixture->density = density;
        fixture->sensor = sensor;
        const int32_t id = World().CreateBody(*fixture, instance, 0.0f, 0.0f);
        PhysicsFixture_Delete(fixture->id);
        return id;
    }

private:
    CollisionWorld m_collision;
};
