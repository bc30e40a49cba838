// The world, fixture-definition, binding and body built-ins. Each reads its arguments, turns room pixels into metres
// with the current world's scale where the table says so, checks for the world, fixture or body it needs, and calls
// the world, definition or body.
#include "physics/physics_builtins.h"

#include <algorithm>
#include <cmath>

#include "core/builtin_function.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/self_instance.h"
#include "graphics/draw_primitives.h"
#include "physics/physics_fixture.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "world/instance_iterator.h"
#include "world/room.h"

namespace {

// Messages shared by the lookup helpers below, so that the same missing thing reads alike
// whichever built-in met it.
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kNoBody = "The instance does not have an associated physics representation";
constexpr const char* kNoFixture = "The physics fixture does not exist";
constexpr const char* kNoRoom = "No room is available to create a physics world for";
constexpr const char* kBadScale = "physics_world_create() The scale of a physics world must be a number above 0";

void Report(const char* text) { Error_Report(text, false); }

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

// The current world, or null after reporting that there is none.
CPhysicsWorld* WorldOrReport() {
    CPhysicsWorld* world = PhysicsWorld_Current();
    if (world == nullptr) Report(kNoWorld);
    return world;
}

// The room is checked first, so a missing room gets its own message instead of the one about a
// missing world. Callers get null in both cases and have nothing more to report.
CPhysicsWorld* RoomWorldOrReport() {
    if (CurrentRoom == nullptr) {
        Report(kNoRoom);
        return nullptr;
    }
    return WorldOrReport();
}

// Reads the definition's id from the first argument, so every built-in that uses this helper must
// take the id there. On null the report has already been made.
CPhysicsFixture* FixtureOrReport(TaggedValue* args) {
    CPhysicsFixture* fixture = PhysicsFixture_Find(QBGI32(args, 0));
    if (fixture == nullptr) Report(kNoFixture);
    return fixture;
}

// Self_Instance is asked before self is dereferenced. A self that is no instance and an instance
// without a body give the same message.
CPhysicsObject* BodyOrReport(const CInstance* self) {
    CPhysicsObject* body = Self_Instance(self) != nullptr ? self->physicsBody : nullptr;
    if (body == nullptr) Report(kNoBody);
    return body;
}

// Walks the active instances a target selects.
template <typename Visit>
void ForEachTarget(int32_t target, CInstance* self, CInstance* other, Visit&& visit) {
    // The visitor may not run at all when the target matches nothing or just inactive instances,
    // so callers set their default answer before the walk. The iterator moves on after the visit,
    // which means the visitor runs while the iterator still stands on that instance.
    InstanceIterator it;
    it.Init(target, self, other, false);
    for (CInstance* instance = it.Current(); instance != nullptr; it.Next(), instance = it.Current()) {
        if (Instance_IsActive(instance)) visit(instance);
    }
}

// World.

void WorldCreate(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CRoom* room = CurrentRoom;
    if (room == nullptr) {
        Report(kNoRoom);
        return;
    }
    const float scale = QBGF(args, 0);
    // Every position is divided by the scale on the way out: 0, a negative or no number would make them NaN.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        // NaN fails every comparison, so the negated test sends it here along with 0 and
        // negatives. Infinity is above 0 and is caught by the finiteness check.
        Report(kBadScale);
        return;
    }
    const int32_t speed = PhysicsWorld_RoomUpdateSpeed(room->speed);
    // An existing world is adjusted in place, which keeps its bodies. Nothing here converts
    // lengths already turned into metres, so a definition sized at the old scale keeps its metre
    // size.
    if (room->physicsWorld != nullptr) {
        room->physicsWorld->scale = scale;
        room->physicsWorld->updateSpeed = speed;
    } else {
        room->physicsWorld = new CPhysicsWorld(scale, speed);
    }
}

void WorldGravity(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Gravity goes to the world as given, without the pixel scale that positions get.
    if (CPhysicsWorld* world = RoomWorldOrReport()) world->SetGravity(QBGF(args, 0), QBGF(args, 1));
}

void WorldUpdateSpeed(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The value is stored unchecked, replacing the one that world creation derived from the room's
    // speed.
    if (CPhysicsWorld* world = RoomWorldOrReport()) world->updateSpeed = QBGI32(args, 0);
}

void WorldUpdateIterations(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsWorld* world = RoomWorldOrReport()) world->iterations = QBGI32(args, 0);
}

void PauseEnable(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Uses the plain lookup because this built-in reports a missing world under its own name; a
    // missing world would otherwise give the shared text.
    CPhysicsWorld* world = PhysicsWorld_Current();
    if (world == nullptr) {
        Error_Report("physics_pause_enable() The current room does not have a physics world representation", false);
        return;
    }
    world->paused = QBGB(args, 0);
}

void WorldDrawDebug(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsWorld* world = WorldOrReport()) world->DebugDraw(QBGI32(args, 0));
}

// The outline of each of the instance's fixtures in room pixels: circles as ellipses about the body's position,
// polygons as closed outlines; edges and chains are not drawn.
void DrawDebug(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue*) {
    CPhysicsWorld* world = WorldOrReport();
    // A missing world is reported, but an instance without a body is passed over quietly, so this
    // can be called from instances that may have none.
    if (world == nullptr || Self_Instance(self) == nullptr || self->physicsBody == nullptr) return;
    // The inverse of the scale turns metres back into pixels: at 0.1 metres to the pixel, k is 10.
    const float k = 1.0f / world->scale;
    const b2Body* body = self->physicsBody->body;
    const b2Transform& transform = body->GetTransform();
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            const b2Vec2 p = transform.p;
            const float r = shape->m_radius;
            // The corners come from the centre and radius in metres, then are scaled: a centre x
            // of 6.6 and a radius of 1.6 at k = 10 span 50 to 82 pixels.
            GR_Draw_Ellipse((p.x - r) * k, (p.y - r) * k, (p.x + r) * k, (p.y + r) * k, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int32 i = 0; i < polygon->m_count; ++i) {
                // Vertices are stored relative to the body, so b2Mul rotates them and moves them
                // to the body's place before scaling.
                const b2Vec2 a = b2Mul(transform, polygon->m_vertices[i]);
                // The modulo closes the outline: with 4 vertices, the last pass joins vertex 3 to
                // vertex 0.
                const b2Vec2 b = b2Mul(transform, polygon->m_vertices[(i + 1) % polygon->m_count]);
                GR_Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
            }
        }
    }
}

// Fixture definitions.

void FixtureCreate(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The script gets the id, not the definition, and hands it back to the other fixture
    // built-ins. The definition stays until it is deleted by that id, since binding does not use
    // it up.
    SetReal(result, PhysicsFixture_Create()->id);
}

void FixtureDelete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    PhysicsFixture_Delete(QBGI32(args, 0));
}

void FixtureSetBox(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsFixture* fixture = FixtureOrReport(args);
    // The world is looked up only once the definition is found, so a call that lacks both raises
    // one report, not two. The other shape built-ins that need the scale do the same.
    CPhysicsWorld* world = fixture != nullptr ? WorldOrReport() : nullptr;
    // Lengths become metres here, when the shape is set: 16 pixels at a scale of 0.1 are stored as
    // 1.6. The definition therefore depends on the world that is current now, not the one it is
    // later bound in.
    if (world != nullptr) fixture->SetBox(QBGF(args, 1) * world->scale, QBGF(args, 2) * world->scale);
}

void FixtureSetCircle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsFixture* fixture = FixtureOrReport(args);
    CPhysicsWorld* world = fixture != nullptr ? WorldOrReport() : nullptr;
    if (world != nullptr) fixture->SetCircle(QBGF(args, 1) * world->scale);
}

void FixtureSetEdge(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsFixture* fixture = FixtureOrReport(args);
    CPhysicsWorld* world = fixture != nullptr ? WorldOrReport() : nullptr;
    if (world == nullptr) return;
    const float s = world->scale;
    // Both end points are scaled, since all four arguments are pixel coordinates.
    fixture->SetEdge(QBGF(args, 1) * s, QBGF(args, 2) * s, QBGF(args, 3) * s, QBGF(args, 4) * s);
}

void FixtureSetPolygon(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // No world is needed because no length is involved yet; the points that follow are scaled one
    // at a time as they are added.
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) fixture->SetPolygon();
}

void FixtureSetChain(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) fixture->SetChain(QBGB(args, 1));
}

void FixtureAddPoint(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsFixture* fixture = FixtureOrReport(args);
    CPhysicsWorld* world = fixture != nullptr ? WorldOrReport() : nullptr;
    if (world == nullptr) return;
    // A shape has to be set before points are added. A point that is not taken is reported at this
    // call, so the script learns which point was wrong and not merely that the finished shape was.
    switch (fixture->AddPoint(QBGF(args, 1) * world->scale, QBGF(args, 2) * world->scale)) {
        case PhysicsPointResult::Added:
            return;
        case PhysicsPointResult::NoShape:
            Report("physics_fixture_add_point called without shape having been set");
            return;
        case PhysicsPointResult::Refused:
            Report("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
            return;
    }
}

// The setters of a definition's material and body settings.
template <typename Store>
void SetOnFixture(TaggedValue* args, Store&& store) {
    // The store runs only for a definition that exists. The setters read their value inside the
    // lambda, so a bad id is reported without the second argument being read.
    if (CPhysicsFixture* fixture = FixtureOrReport(args)) store(*fixture);
}

void FixtureSetDensity(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SetOnFixture(args, [args](CPhysicsFixture& f) { f.density = QBGF(args, 1); });
}
void FixtureSetFriction(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Negative friction becomes 0. With 0 as the first operand, std::max also turns NaN into 0,
    // because the comparison with NaN is false and the first operand is kept.
    SetOnFixture(args, [args](CPhysicsFixture& f) { f.friction = std::max(0.0f, QBGF(args, 1)); });
}
void FixtureSetRestitution(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SetOnFixture(args, [args](CPhysicsFixture& f) { f.restitution = QBGF(args, 1); });
}
void FixtureSetCollisionGroup(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Box2D group indices are 16 bits wide, so larger values wrap: 40000 becomes -25536. The sign
    // matters, as fixtures sharing a positive group always collide and those sharing a negative
    // one never do.
    SetOnFixture(args, [args](CPhysicsFixture& f) { f.group = static_cast<int16_t>(QBGI32(args, 1)); });
}
void FixtureSetSensor(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SetOnFixture(args, [args](CPhysicsFixture& f) { f.sensor = QBGB(args, 1); });
}
void FixtureSetLinearDamping(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SetOnFixture(args, [args](CPhysicsFixture& f) { f.linearDamping = QBGF(args, 1); });
}
void FixtureSetAngularDamping(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SetOnFixture(args, [args](CPhysicsFixture& f) { f.angularDamping = QBGF(args, 1); });
}
void FixtureSetAwake(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    SetOnFixture(args, [args](CPhysicsFixture& f) { f.awake = QBGB(args, 1); });
}
void FixtureSetKinematic(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // This one takes no value and just switches the flag on; no built-in in the table switches it
    // off again for a definition.
    SetOnFixture(args, [](CPhysicsFixture& f) { f.kinematic = true; });
}

// Binding and bound fixtures.

void BindToInstances(TaggedValue& result, CInstance* self, CInstance* other, TaggedValue* args, float offsetX,
                     float offsetY) {
    // Set before any check, so -1 stands when the definition or world is missing and when no
    // active instance matches.
    SetReal(result, -1);
    CPhysicsFixture* fixture = FixtureOrReport(args);
    if (fixture == nullptr) return;
    CPhysicsWorld* world = PhysicsWorld_Current();
    if (world == nullptr) {
        Report("Cannot bind a fixture if no physics world exists for the current room");
        return;
    }
    ForEachTarget(QBGI32(args, 1), self, other, [&](CInstance* instance) {
        // One definition can serve many instances, each call making its own bound fixture. The
        // result is overwritten each time, so a target matching three instances returns the id
        // from the third.
        SetReal(result, world->CreateBody(*fixture, instance, offsetX, offsetY));
    });
}

void FixtureBind(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    BindToInstances(result, self, other, args, 0.0f, 0.0f);
}

void FixtureBindExt(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    // The offsets stay in room pixels, unlike shape sizes, because the world applies its scale to
    // the position and offset together. An offset of 16 for an instance at x = 50 puts the body at
    // 34 pixels.
    BindToInstances(result, self, other, args, QBGF(args, 2), QBGF(args, 3));
}

void RemoveFixture(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    if (PhysicsWorld_Current() == nullptr) {
        Report("physics_remove_fixture() The current room does not have a physics world representation");
        // Leaves the result untouched, whereas a walk that finds no body returns -1.
        return;
    }
    double answer = -1;
    const int32_t id = QBGI32(args, 1);
    ForEachTarget(QBGI32(args, 0), self, other, [&](CInstance* instance) {
        // Instances without a body do not change the answer. Of several that have one, the last
        // decides: 1 if it held the fixture, 0 if not. The removal itself is tried on every one of
        // them.
        if (instance->physicsBody != nullptr) answer = instance->physicsBody->RemoveFixture(id) ? 1 : 0;
    });
    SetReal(result, answer);
}

// The setter is a template argument, so each table entry gets a plain function of its own with the
// handler signature. The first argument picks the fixture and the second is the value.
template <void (CPhysicsObject::*Set)(int32_t, float)>
void SetBound(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    if (CPhysicsObject* body = BodyOrReport(self)) {
        (body->*Set)(QBGI32(args, 0), QBGF(args, 1));
        // The result is written only when there was a body to change; otherwise the report is the
        // sole outcome.
        SetReal(result, 0);
    }
}

template <float (CPhysicsObject::*Get)(int32_t) const>
void GetBound(TaggedValue& result, CInstance* self, CInstance*, int, TaggedValue* args) {
    const CPhysicsObject* body = BodyOrReport(self);
    // A missing body gives -1 as well as the report, so the script still gets a number.
    SetReal(result, body != nullptr ? (body->*Get)(QBGI32(args, 0)) : -1.0f);
}

// Bodies.

// Self's body and the world, each reported when missing.
CPhysicsObject* BodyInWorld(const CInstance* self, CPhysicsWorld*& world) {
    // The world is handed back through the reference and is null whenever the body is missing.
    // Callers may use it only after a non-null return. As with the shapes, a failed first lookup
    // skips the second, so there is one report at most.
    CPhysicsObject* body = BodyOrReport(self);
    world = body != nullptr ? WorldOrReport() : nullptr;
    return world != nullptr ? body : nullptr;
}

// Serves forces and impulses, both world and local. The point is in pixels and is scaled, while
// the vector is passed as given: a point at 100 with a scale of 0.1 is applied at 10 metres.
template <void (CPhysicsObject::*Apply)(b2Vec2, b2Vec2)>
void ApplyAtPoint(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = nullptr;
    if (CPhysicsObject* body = BodyInWorld(self, world)) {
        (body->*Apply)({QBGF(args, 0) * world->scale, QBGF(args, 1) * world->scale}, {QBGF(args, 2), QBGF(args, 3)});
    }
}

void ApplyTorque(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    // A torque has no position to scale, so the body alone is enough.
    if (CPhysicsObject* body = BodyOrReport(self)) body->ApplyTorque(QBGF(args, 0));
}

void ApplyAngularImpulse(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = nullptr;
    // The world is required but its scale is not used, as the impulse has no length to convert.
    if (CPhysicsObject* body = BodyInWorld(self, world)) body->ApplyAngularImpulse(QBGF(args, 0));
}

void MassProperties(TaggedValue&, CInstance* self, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = nullptr;
    if (CPhysicsObject* body = BodyInWorld(self, world)) {
        b2MassData data;
        data.mass = QBGF(args, 0);
        // The centre is given in pixels relative to the body and becomes metres; mass and inertia
        // are passed unscaled.
        data.center = {QBGF(args, 1) * world->scale, QBGF(args, 2) * world->scale};
        data.I = QBGF(args, 3);
        // The library stops the program when the inertia about the centre of mass would not be positive.
        const float mass = data.mass > 0.0f ? data.mass : 1.0f;
        // Inertia is given about the body's origin, and Box2D subtracts mass times squared
        // distance to move it to the centre of mass. With mass 2 and a centre 1 metre away, an
        // inertia of 2 leaves 0 and is refused, while 3 leaves 1. Box2D takes a mass of 0 or less
        // as 1, which the line above copies. An inertia of 0 or less skips the test because Box2D
        // then does no subtraction.
        if (data.I > 0.0f && data.I - mass * b2Dot(data.center, data.center) <= 0.0f) {
            Report("physics_mass_properties: The inertia must be above the mass times the squared distance of the "
                   "centre of mass");
            return;
        }
        // Box2D applies mass data to dynamic bodies and ignores the call for static and kinematic
        // ones.
        body->body->SetMassData(&data);
    }
}

void TestOverlap(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    // Gives 0 as the answer when the body or world is missing, on top of the report.
    SetReal(result, 0);
    CPhysicsWorld* world = nullptr;
    if (BodyInWorld(self, world) == nullptr) return;
    const float x = QBGF(args, 0) * world->scale, y = QBGF(args, 1) * world->scale;
    // Degrees become radians, so 90 turns into about 1.571.
    const float angle = QBGF(args, 2) * kPhysicsPi / 180.0f;
    bool overlap = false;
    ForEachTarget(QBGI32(args, 3), self, other, [&](const CInstance* instance) {
        // Once one instance overlaps, the short circuit skips the remaining shape tests, though
        // the walk itself runs to its end.
        overlap = overlap || world->TestOverlap(self, x, y, angle, instance);
    });
    SetReal(result, overlap ? 1 : 0);
}

// Each row pairs a script name with its handler and argument count. Handlers index args without
// checking how many came, so the count must be at least one more than the highest index read:
// FixtureSetEdge reads up to args 4 and is listed with 5. Change both together.
constexpr BuiltinSpec kPhysicsBuiltins[] = {
    {"physics_world_create", WorldCreate, 1},
    {"physics_world_gravity", WorldGravity, 2},
    {"physics_world_update_speed", WorldUpdateSpeed, 1},
    {"physics_world_update_iterations", WorldUpdateIterations, 1},
    {"physics_world_draw_debug", WorldDrawDebug, 1},
    {"physics_pause_enable", PauseEnable, 1},
    {"physics_fixture_create", FixtureCreate, 0},
    {"physics_fixture_set_kinematic", FixtureSetKinematic, 1},
    {"physics_fixture_set_density", FixtureSetDensity, 2},
    {"physics_fixture_set_awake", FixtureSetAwake, 2},
    {"physics_fixture_set_restitution", FixtureSetRestitution, 2},
    {"physics_fixture_set_friction", FixtureSetFriction, 2},
    {"physics_fixture_set_collision_group", FixtureSetCollisionGroup, 2},
    {"physics_fixture_set_sensor", FixtureSetSensor, 2},
    {"physics_fixture_set_linear_damping", FixtureSetLinearDamping, 2},
    {"physics_fixture_set_angular_damping", FixtureSetAngularDamping, 2},
    {"physics_fixture_set_circle_shape", FixtureSetCircle, 2},
    {"physics_fixture_set_box_shape", FixtureSetBox, 3},
    {"physics_fixture_set_edge_shape", FixtureSetEdge, 5},
    {"physics_fixture_set_polygon_shape", FixtureSetPolygon, 1},
    {"physics_fixture_set_chain_shape", FixtureSetChain, 2},
    {"physics_fixture_add_point", FixtureAddPoint, 3},
    {"physics_fixture_bind", FixtureBind, 2},
    {"physics_fixture_bind_ext", FixtureBindExt, 4},
    {"physics_fixture_delete", FixtureDelete, 1},
    {"physics_apply_force", ApplyAtPoint<&CPhysicsObject::ApplyForce>, 4},
    {"physics_apply_impulse", ApplyAtPoint<&CPhysicsObject::ApplyImpulse>, 4},
    {"physics_apply_angular_impulse", ApplyAngularImpulse, 1},
    {"physics_apply_local_force", ApplyAtPoint<&CPhysicsObject::ApplyLocalForce>, 4},
    {"physics_apply_local_impulse", ApplyAtPoint<&CPhysicsObject::ApplyLocalImpulse>, 4},
    {"physics_apply_torque", ApplyTorque, 1},
    {"physics_mass_properties", MassProperties, 4},
    {"physics_draw_debug", DrawDebug, 0},
    {"physics_test_overlap", TestOverlap, 4},
    {"physics_remove_fixture", RemoveFixture, 2},
    {"physics_set_friction", SetBound<&CPhysicsObject::SetFriction>, 2},
    {"physics_set_density", SetBound<&CPhysicsObject::SetDensity>, 2},
    {"physics_set_restitution", SetBound<&CPhysicsObject::SetRestitution>, 2},
    {"physics_get_friction", GetBound<&CPhysicsObject::GetFriction>, 1},
    {"physics_get_density", GetBound<&CPhysicsObject::GetDensity>, 1},
    {"physics_get_restitution", GetBound<&CPhysicsObject::GetRestitution>, 1},
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// callers need not copy it. Its length follows the table.
std::span<const BuiltinSpec> PhysicsBuiltins() { return kPhysicsBuiltins; }
