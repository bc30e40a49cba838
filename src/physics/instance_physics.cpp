/*
 * Connects instances and rooms to the physics world. Creating a shape fills a temporary fixture
 * definition from the object's settings, has the world make a body from it, then deletes the
 * definition. Releasing undoes this through the world the body belongs to, and rebuilding is a
 * release followed by a creation. The room functions own the world pointer: creation destroys the
 * old world first, and destruction nulls the pointer.
 */
#include "physics/instance_physics.h"

#include <cmath>
#include <cstdio>

#include "core/instance.h"
#include "core/runtime_error.h"
#include "physics/physics_fixture.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "sprites/sprite_table.h"
#include "world/object.h"
#include "world/room.h"

namespace {

constexpr int32_t kShapeCircle = 0, kShapeBox = 1, kShapePolygon = 2;
constexpr float kScaleTolerance = 0.0001f;

// The format must hold exactly one %s, which takes the object's name. A message longer than the
// buffer is cut short at 255 characters.
void ShowForObject(const char* format, const CObject* object) {
    char text[256];
    std::snprintf(text, sizeof text, format, object->name != nullptr ? object->name : "");
    Error_Show(text, false);
}

// The circle's radius is the second point's x, its centre the first point; the body's origin sits on the centre.
void ShapeCircle(CPhysicsFixture& fixture, const CObject* object, const CInstance* instance, float k, float& offsetX,
                 float& offsetY) {
    const auto& points = object->shapePoints;
    float s = instance->imageXscale;
    if (std::fabs(instance->imageXscale - instance->imageYscale) >= kScaleTolerance) {
        ShowForObject("Image scale for physics object using circle collision should not vary across axes: %s\n",
                      object);
        // A circle cannot stretch, so uneven scales such as 2 and 1 fall back to 1 for both the
        // radius and the offset.
        s = 1.0f;
    }
    if (points.size() < 2) {
        // Without a radius the body still gets a circle, one pixel across, centred where the points would have put it.
        ShowForObject("Corrupt shape data for %s\n", object);
        // The absolute value keeps the radius from going negative on a mirrored instance.
        fixture.SetCircle(k * std::fabs(s));
        offsetX = points.empty() ? 0.0f : -s * points[0].x;
        offsetY = points.empty() ? 0.0f : -s * points[0].y;
        return;
    }
    fixture.SetCircle(points[1].x * k * s);
    offsetX = -s * points[0].x;
    offsetY = -s * points[0].y;
}

}  // namespace

void CInstance_CreatePhysicsShape(CInstance* instance, CRoom* room) {
    const CObject* object = instance->object;
    CPhysicsWorld* world = room != nullptr ? room->physicsWorld : nullptr;
    // Every refusal happens before the definition is created, so an early return leaves nothing to
    // delete.
    if (object == nullptr || !object->usesPhysics || !Sprite_Exists(instance->spriteIndex) || world == nullptr) return;
    const float k = world->scale;
    CPhysicsFixture* fixture = PhysicsFixture_Create();
    float offsetX = 0.0f, offsetY = 0.0f;
    if (object->collisionShape == kShapeBox || object->collisionShape == kShapePolygon) {
        // A mirrored instance adds its points in reverse, keeping the outline's winding.
        const float xs = instance->imageXscale, ys = instance->imageYscale;
        // Mirroring on one axis flips the winding, while mirroring on both is a half turn and
        // keeps it: scales -1 and 1 give -1 and reverse, -1 and -1 give 1 and do not.
        const bool reverse = xs * ys < 0.0f;
        fixture->SetPolygon();
        const auto& points = object->shapePoints;
        for (size_t i = 0; i < points.size(); ++i) {
            const ShapePoint& p = points[reverse ? points.size() - 1 - i : i];
            fixture->AddPoint(p.x * k * xs, p.y * k * ys);
        }
    } else if (object->collisionShape == kShapeCircle) {
        ShapeCircle(*fixture, object, instance, k, offsetX, offsetY);
    }
    fixture->linearDamping = object->linearDamping;
    fixture->angularDamping = object->angularDamping;
    fixture->awake = object->awake;
    fixture->friction = object->friction;
    fixture->restitution = object->restitution;
    fixture->density = object->density;
    fixture->sensor = object->isSensor;
    fixture->group = static_cast<int16_t>(object->collisionGroup);
    fixture->kinematic = object->kinematic;
    world->CreateBody(*fixture, instance, offsetX, offsetY);
    // The definition is needed only while the body is made, so it goes once CreateBody has
    // returned.
    PhysicsFixture_Delete(fixture->id);
}

void CInstance_ReleasePhysics(CInstance* instance) {
    CPhysicsObject* object = instance->physicsBody;
    if (object == nullptr) return;
    // The world is reached through the object, so the body must be destroyed before the object is
    // deleted.
    object->world->DestroyBody(object);
    delete object;
    instance->physicsBody = nullptr;
}

void CInstance_RebuildPhysics(CInstance* instance, CRoom* room) {
    // Released first, since the old body may belong to another room's world.
    CInstance_ReleasePhysics(instance);
    if (instance->object != nullptr && instance->object->usesPhysics) CInstance_CreatePhysicsShape(instance, room);
}

void Room_CreatePhysicsWorld(CRoom* room) {
    Room_DestroyPhysicsWorld(room);
    if (!room->physicsWorldEnabled) return;
    room->physicsWorld = new CPhysicsWorld(room->pixelsToMetres, PhysicsWorld_RoomUpdateSpeed(room->speed));
    room->physicsWorld->SetGravity(static_cast<float>(room->gravityX), static_cast<float>(room->gravityY));
}

void Room_DestroyPhysicsWorld(CRoom* room) {
    delete room->physicsWorld;
    room->physicsWorld = nullptr;
}
