// The phy_* rows of the instance group of built-in variables: the instance's body in room units (pixels, degrees)
// and the contact whose collision events are running. Without a body the getters read undefined; the setters
// raise an error.
#include <array>
#include <cmath>

#include "core/builtin_variable_rules.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "physics/physics_builtins.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "world/object.h"
#include "world/room.h"

namespace {

using Instance = CInstance;
using Value = TaggedValue;

// Box2D works in radians; one radian is about 57.3 degrees.
constexpr float kDegreesPerRadian = 180.0f / kPhysicsPi;

// Answers true so that getters can return it directly: a missing body is a completed read whose
// value is undefined, unlike a setter, which answers false.
bool Undefined(Value* out) {
    Value_InitUndefined(out);
    return true;
}

// Steps per second: the game speed under the layer format, else the room's speed.
float StepsPerSecond() { return static_cast<float>(PhysicsWorld_RoomUpdateSpeed(CurrentRoom->speed)); }

// A getter of the body alone, or of the body and the world's scale.
template <double (*Read)(const b2Body*)>
bool GV_Body(Instance* self, int32_t, Value* out) {
    // The instance holds the wrapper object; the Box2D body is one step further in.
    if (self->physicsBody == nullptr) return Undefined(out);
    return Variable_Real(out, Read(self->physicsBody->body));
}

template <double (*Read)(const CPhysicsObject*, float scale)>
bool GV_Scaled(Instance* self, int32_t, Value* out) {
    // The scale lives in the world, so these rows also read undefined when there is no current
    // world. It is metres per pixel, hence the readers below divide by it.
    const CPhysicsWorld* world = PhysicsWorld_Current();
    if (self->physicsBody == nullptr || world == nullptr) return Undefined(out);
    return Variable_Real(out, Read(self->physicsBody, world->scale));
}

// A setter's body, raising the object's message when there is none.
CPhysicsObject* BodyOrRaise(const Instance* self) {
    // Raising the error does not replace the null return: callers still have to test the result
    // before using it. An object without a name is reported with an empty one, so the format never
    // gets a null string.
    if (self->physicsBody == nullptr) {
        Error_Raise("Can not set the physics property for object \"%s\", as physics have not been enabled for this "
                    "object.",
                    self->object != nullptr && self->object->name != nullptr ? self->object->name : "");
    }
    return self->physicsBody;
}

// The world for a setter that needs one, raising its message when there is none; then the body.
CPhysicsObject* BodyInWorldOrRaise(const Instance* self, const CPhysicsWorld*& world) {
    // The world is tested first, so with neither world nor body the world's message is the one
    // raised. A body returned from here means that world is set too; on null the caller must not
    // use it.
    world = PhysicsWorld_Current();
    if (world == nullptr) {
        Error_Raise("Can not set any physics properties as physics has not been in this room.");
        return nullptr;
    }
    return BodyOrRaise(self);
}

// The angle keeps Box2D's sign and is not wrapped to one turn: a body that has turned by 3 pi
// radians reads about 540.
double Rotation(const b2Body* b) { return b->GetAngle() * kDegreesPerRadian; }
// Degrees per second, not per step.
double AngularVelocity(const b2Body* b) { return b->GetAngularVelocity() * kDegreesPerRadian; }
double AngularDamping(const b2Body* b) { return b->GetAngularDamping(); }
double LinearDamping(const b2Body* b) { return b->GetLinearDamping(); }
double Bullet(const b2Body* b) { return b->IsBullet() ? 1 : 0; }
double FixedRotation(const b2Body* b) { return b->IsFixedRotation() ? 1 : 0; }
double Active(const b2Body* b) { return b->IsEnabled() ? 1 : 0; }
double Mass(const b2Body* b) { return b->GetMass(); }
double Inertia(const b2Body* b) {
    const b2Vec2 c = b->GetLocalCenter();
    return b->GetInertia() + b->GetMass() * (c.x * c.x + c.y * c.y);
}
double Dynamic(const b2Body* b) { return b->GetType() == b2_dynamicBody ? 1 : 0; }
double Kinematic(const b2Body* b) { return b->GetType() == b2_kinematicBody ? 1 : 0; }
// Box2D keeps the opposite state, awake, so the answer is turned round.
double Sleeping(const b2Body* b) { return b->IsAwake() ? 0 : 1; }

// At 0.1 metres per pixel a body at 5 metres reads 50.
double PositionX(const CPhysicsObject* o, float s) { return o->body->GetPosition().x / s; }
double PositionY(const CPhysicsObject* o, float s) { return o->body->GetPosition().y / s; }
double VelocityX(const CPhysicsObject* o, float s) { return o->body->GetLinearVelocity().x / s; }
double VelocityY(const CPhysicsObject* o, float s) { return o->body->GetLinearVelocity().y / s; }
double SpeedX(const CPhysicsObject* o, float s) { return o->body->GetLinearVelocity().x / s / StepsPerSecond(); }
double SpeedY(const CPhysicsObject* o, float s) { return o->body->GetLinearVelocity().y / s / StepsPerSecond(); }
// The length of the per-step velocity, so it agrees with the two speed components: 3 and 4 give 5.
// The squares are summed as floats, only the root is taken in double, and the result is cut back
// to float.
double Speed(const CPhysicsObject* o, float s) {
    const float x = o->body->GetLinearVelocity().x / s / StepsPerSecond();
    const float y = o->body->GetLinearVelocity().y / s / StepsPerSecond();
    return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y)));
}
// The centre of mass, which differs from the position rows when the mass does not lie evenly about
// the body's origin.
double CentreX(const CPhysicsObject* o, float s) { return o->body->GetWorldCenter().x / s; }
double CentreY(const CPhysicsObject* o, float s) { return o->body->GetWorldCenter().y / s; }
// Taken from the wrapper object, not from Box2D, and scaled like the current position.
double PreviousX(const CPhysicsObject* o, float s) { return o->previousX / s; }
double PreviousY(const CPhysicsObject* o, float s) { return o->previousY / s; }

// The value goes to the wrapper object as the script gave it, with no conversion here. No world is
// asked for, because no scale is involved.
bool SV_Rotation(Instance* self, int32_t, const Value* v) {
    CPhysicsObject* body = BodyOrRaise(self);
    if (body != nullptr) body->SetRotation(Variable_Float(v));
    return body != nullptr;
}

bool SV_AngularVelocity(Instance* self, int32_t, const Value* v) {
    CPhysicsObject* body = BodyOrRaise(self);
    if (body != nullptr) body->SetAngularVelocity(Variable_Float(v));
    return body != nullptr;
}

// Position and velocity setters take one component in pixels (per second, or per step for the speeds).
enum class Axis { X, Y };

// The wrapper sets both components at once, so the one not named is read back from the body and
// passed on unchanged. With a body at (2, 3) metres and a scale of 0.1, setting x to 50 gives (5,
// 3).
template <Axis axis>
bool SV_Position(Instance* self, int32_t, const Value* v) {
    const CPhysicsWorld* world = nullptr;
    CPhysicsObject* body = BodyInWorldOrRaise(self, world);
    if (body == nullptr) return false;
    const b2Vec2 p = body->body->GetPosition();
    const float value = Variable_Float(v) * world->scale;
    body->SetPosition(axis == Axis::X ? value : p.x, axis == Axis::Y ? value : p.y);
    return true;
}

// One setter serves both pairs of rows and undoes what their getters do. With perStep, a value of
// 2 at scale 0.1 and 60 steps per second is 2 * 0.1 * 60 = 12 metres per second; without it, 0.2.
template <Axis axis, bool perStep>
bool SV_Velocity(Instance* self, int32_t, const Value* v) {
    const CPhysicsWorld* world = nullptr;
    CPhysicsObject* body = BodyInWorldOrRaise(self, world);
    if (body == nullptr) return false;
    const b2Vec2 velocity = body->body->GetLinearVelocity();
    const float value = Variable_Float(v) * world->scale * (perStep ? StepsPerSecond() : 1.0f);
    body->SetLinearVelocity(axis == Axis::X ? value : velocity.x, axis == Axis::Y ? value : velocity.y);
    return true;
}

// The Box2D setter is a template argument, so each instance is an ordinary function whose pointer
// fits in the table. The number reaches Box2D without scaling.
template <void (b2Body::*Set)(float)>
bool SV_BodyFloat(Instance* self, int32_t, const Value* v) {
    CPhysicsObject* body = BodyOrRaise(self);
    if (body != nullptr) (body->body->*Set)(Variable_Float(v));
    return body != nullptr;
}

// As above for switches. The value counts as true only above 0.5: 1 and 0.6 switch on, 0.5 and
// negative numbers switch off.
template <void (b2Body::*Set)(bool)>
bool SV_BodyFlag(Instance* self, int32_t, const Value* v) {
    CPhysicsObject* body = BodyOrRaise(self);
    if (body != nullptr) (body->body->*Set)(Value_GetReal(v) > 0.5);
    return body != nullptr;
}

// The contact rows ask the world about self whether or not self has a body.
bool GV_CollisionPoints(Instance* self, int32_t, Value* out) {
    const CPhysicsWorld* world = PhysicsWorld_Current();
    if (world == nullptr) return Undefined(out);
    return Variable_Real(out, world->GetCollisionPointCount(self));
}

// Four rows share this getter: the template arguments choose point or normal, and x or y.
template <bool normal, Axis axis>
bool GV_CollisionPoint(Instance* self, int32_t index, Value* out) {
    const CPhysicsWorld* world = PhysicsWorld_Current();
    if (world == nullptr) return Undefined(out);
    float x = 0.0f, y = 0.0f;
    // Read without an index, the variable means the first point, index 0.
    const int32_t n = index == kNoArrayIndex ? 0 : index;
    // The world fills in both components and one is used. Unlike the body rows, the result is not
    // divided by the scale here.
    const bool found = normal ? world->GetCollisionNormal(self, n, x, y) : world->GetCollisionPoint(self, n, x, y);
    if (found) Variable_Real(out, axis == Axis::X ? x : y);
    return true;  // no point: the result stays as the access prepared it
}

// Each row pairs a name with its getter and setter; nullptr means the row has no setter, as with
// phy_speed, whose two components can be set while the length cannot. The array's size is deduced
// from the rows, so a new one needs no count changed. Getter and setter of a row must use the same
// unit, or a value written would not read back.
constexpr std::array kPhysicsInstanceVariables = {
    BuiltinVariableSpec{"phy_rotation", GV_Body<Rotation>, SV_Rotation},
    BuiltinVariableSpec{"phy_position_x", GV_Scaled<PositionX>, SV_Position<Axis::X>},
    BuiltinVariableSpec{"phy_position_y", GV_Scaled<PositionY>, SV_Position<Axis::Y>},
    BuiltinVariableSpec{"phy_angular_velocity", GV_Body<AngularVelocity>, SV_AngularVelocity},
    BuiltinVariableSpec{"phy_linear_velocity_x", GV_Scaled<VelocityX>, SV_Velocity<Axis::X, false>},
    BuiltinVariableSpec{"phy_linear_velocity_y", GV_Scaled<VelocityY>, SV_Velocity<Axis::Y, false>},
    BuiltinVariableSpec{"phy_speed_x", GV_Scaled<SpeedX>, SV_Velocity<Axis::X, true>},
    BuiltinVariableSpec{"phy_speed_y", GV_Scaled<SpeedY>, SV_Velocity<Axis::Y, true>},
    BuiltinVariableSpec{"phy_angular_damping", GV_Body<AngularDamping>, SV_BodyFloat<&b2Body::SetAngularDamping>},
    BuiltinVariableSpec{"phy_linear_damping", GV_Body<LinearDamping>, SV_BodyFloat<&b2Body::SetLinearDamping>},
    BuiltinVariableSpec{"phy_bullet", GV_Body<Bullet>, SV_BodyFlag<&b2Body::SetBullet>},
    BuiltinVariableSpec{"phy_fixed_rotation", GV_Body<FixedRotation>, SV_BodyFlag<&b2Body::SetFixedRotation>},
    BuiltinVariableSpec{"phy_active", GV_Body<Active>, SV_BodyFlag<&b2Body::SetEnabled>},
    BuiltinVariableSpec{"phy_mass", GV_Body<Mass>, nullptr},
    BuiltinVariableSpec{"phy_inertia", GV_Body<Inertia>, nullptr},
    BuiltinVariableSpec{"phy_com_x", GV_Scaled<CentreX>, nullptr},
    BuiltinVariableSpec{"phy_com_y", GV_Scaled<CentreY>, nullptr},
    BuiltinVariableSpec{"phy_speed", GV_Scaled<Speed>, nullptr},
    BuiltinVariableSpec{"phy_dynamic", GV_Body<Dynamic>, nullptr},
    BuiltinVariableSpec{"phy_kinematic", GV_Body<Kinematic>, nullptr},
    BuiltinVariableSpec{"phy_sleeping", GV_Body<Sleeping>, nullptr},
    BuiltinVariableSpec{"phy_position_xprevious", GV_Scaled<PreviousX>, nullptr},
    BuiltinVariableSpec{"phy_position_yprevious", GV_Scaled<PreviousY>, nullptr},
    BuiltinVariableSpec{"phy_collision_points", GV_CollisionPoints, nullptr},
    BuiltinVariableSpec{"phy_collision_x", GV_CollisionPoint<false, Axis::X>, nullptr},
    BuiltinVariableSpec{"phy_collision_y", GV_CollisionPoint<false, Axis::Y>, nullptr},
    BuiltinVariableSpec{"phy_col_normal_x", GV_CollisionPoint<true, Axis::X>, nullptr},
    BuiltinVariableSpec{"phy_col_normal_y", GV_CollisionPoint<true, Axis::Y>, nullptr},
};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run and
// callers need not copy the rows.
std::span<const BuiltinVariableSpec> PhysicsInstanceVariables() { return kPhysicsInstanceVariables; }
