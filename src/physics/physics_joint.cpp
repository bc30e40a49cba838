/*
 * Joins pairs of Box2D bodies and gives each joint a numbered record through which it is later
 * read, changed and removed. The makers wake both bodies, fill a library definition and hand it to
 * PhysicsJoint_Create, which adds the joint to the world and a record to g_joints. Reads and
 * writes go through that record, which converts between the library's units and the caller's
 * pixels and degrees where a value needs it. Records leave the map by id, by body or by world, and
 * in each case the joint pointer is nulled before the record goes to Resource_RetireDeleted.
 */
#include "physics/physics_joint.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/resource_hold.h"
#include "physics/physics_world.h"

namespace {

// Owns the live records. Each has its own heap block, so a pointer from PhysicsJoint_Find stays
// good while other joints come and go. The b2Joint inside belongs to its world, not to the record.
std::map<int32_t, std::unique_ptr<CPhysicsJoint>> g_joints;
int32_t g_lastId = 0;

constexpr float kRadiansPerDegree = kPhysicsPi / 180.0f;

// Callers pass these as plain numbers, so the order is a contract: kAnchor1X is 0, kMotorSpeed 7,
// kLength1 15 and kMaxForce 24. A code inserted in the middle would renumber those after it.
enum JointCode : int32_t {
    kAnchor1X, kAnchor1Y, kAnchor2X, kAnchor2Y, kReactionForceX, kReactionForceY, kReactionTorque, kMotorSpeed,
    kAngle, kMotorTorque, kMaxMotorTorque, kTranslation, kSpeed, kMotorForce, kMaxMotorForce, kLength1, kLength2,
    kDampingRatio, kFrequency, kLowerAngle, kUpperAngle, kAngleLimit, kMaxLength, kMaxTorque, kMaxForce,
};

// Box2D does not wake bodies when a joint is created, so a sleeping pair would ignore the new
// joint until something else woke it.
void Wake(PhysicsJointBodies bodies) {
    bodies.a->SetAwake(true);
    bodies.b->SetAwake(true);
}

}  // namespace

int32_t PhysicsJoint_Create(CPhysicsWorld* world, const b2JointDef& definition, PhysicsJointKind kind,
                            float frequency, float dampingRatio) {
    // The library copies what it needs from the definition, so the makers can pass a local one.
    b2Joint* joint = world->World().CreateJoint(&definition);
    const int32_t id = ++g_lastId;
    g_joints.emplace(id,
                     std::make_unique<CPhysicsJoint>(CPhysicsJoint{world, joint, id, kind, frequency, dampingRatio}));
    return id;
}

// Null for an id that was never given out or whose joint is gone, since removal also erases the
// map entry. The map keeps ownership of the record returned.
CPhysicsJoint* PhysicsJoint_Find(int32_t id) {
    const auto found = g_joints.find(id);
    return found != g_joints.end() ? found->second.get() : nullptr;
}

bool PhysicsJoint_Destroy(int32_t id) {
    const auto found = g_joints.find(id);
    if (found == g_joints.end()) return false;
    // Ownership is taken out of the map first; otherwise the erase would delete the record while
    // something may still hold it.
    CPhysicsJoint* record = found->second.release();
    g_joints.erase(found);
    // The library joint goes at once, as its bodies may follow it; only the record waits for its holders.
    record->world->World().DestroyJoint(record->joint);
    // The library has freed the joint by now, so a holder of the record finds null rather than a
    // stale address.
    record->joint = nullptr;
    Resource_RetireDeleted(record);
    return true;
}

// Must run while the body still exists: Box2D destroys a body's joints along with it, which would
// leave records pointing at freed memory. The map is keyed by id, so each joint on the body's list
// is matched by a walk through the records; one without a record is left alone.
void PhysicsJoint_DestroyAttached(b2Body* body) {
    for (b2JointEdge* edge = body->GetJointList(); edge != nullptr;) {
        // Read before the destroy, because the edge is stored inside the joint and goes with it.
        b2JointEdge* next = edge->next;
        for (auto entry = g_joints.begin(); entry != g_joints.end(); ++entry) {
            if (entry->second->joint == edge->joint) {
                PhysicsJoint_Destroy(entry->first);
                // The destroy has just erased this entry, so the iterator must not be advanced
                // again.
                break;
            }
        }
        edge = next;
    }
}

void PhysicsJoint_ReleaseWorld(const CPhysicsWorld* world) {
    // Records of other worlds stay: with ids 1 and 3 in this world and 2 in another, 1 and 3 go
    // and 2 remains.
    for (auto entry = g_joints.begin(); entry != g_joints.end();) {
        if (entry->second->world != world) {
            ++entry;
            continue;
        }
        entry->second->joint = nullptr;
        Resource_RetireDeleted(entry->second.release());
        // The entry holds an empty pointer after release(), so the erase deletes no record; it
        // returns the next entry to go on from.
        entry = g_joints.erase(entry);
    }
}

int32_t PhysicsJoint_NextId() { return g_lastId + 1; }

void CPhysicsJoint::EnableMotor(bool on) {
    // Chosen by the library's own type, which makes each cast match the object. A rope counts as a
    // distance joint here and is left unchanged.
    switch (joint->GetType()) {
        case e_revoluteJoint: static_cast<b2RevoluteJoint*>(joint)->EnableMotor(on); break;
        case e_prismaticJoint: static_cast<b2PrismaticJoint*>(joint)->EnableMotor(on); break;
        case e_wheelJoint: static_cast<b2WheelJoint*>(joint)->EnableMotor(on); break;
        default: break;
    }
}

// Works in two stages: codes 0 to 6 apply to every kind and are answered first, the rest depend on
// the kind. The record must still be in the registry, since a retired one has a null joint.
double CPhysicsJoint::GetValue(int32_t code) const {
    // The scale is metres per pixel, so dividing by it gives pixels: at 0.1, an anchor at 2.5
    // metres reads as 25.
    const float s = world->scale;
    const float inv = 1.0f / static_cast<float>(world->updateSpeed);
    switch (code) {
        case kAnchor1X: return joint->GetAnchorA().x / s;
        case kAnchor1Y: return joint->GetAnchorA().y / s;
        case kAnchor2X: return joint->GetAnchorB().x / s;
        case kAnchor2Y: return joint->GetAnchorB().y / s;
        case kReactionForceX: return joint->GetReactionForce(inv).x;
        case kReactionForceY: return joint->GetReactionForce(inv).y;
        case kReactionTorque: return joint->GetReactionTorque(inv);
        default: break;
    }
    // The record's kind decides here rather than the library's type, because a rope and a distance
    // joint share one library type but answer different codes.
    switch (kind) {
        case PhysicsJointKind::Revolute: {
            const auto* j = static_cast<const b2RevoluteJoint*>(joint);
            switch (code) {
                case kMotorSpeed: return j->GetMotorSpeed();
                case kAngle: return j->GetJointAngle();
                case kMotorTorque: return j->GetMotorTorque(inv);
                case kMaxMotorTorque: return j->GetMaxMotorTorque();
                // The library holds limits in radians: about 1.571 reads back as 90.
                case kLowerAngle: return j->GetLowerLimit() / kRadiansPerDegree;
                case kUpperAngle: return j->GetUpperLimit() / kRadiansPerDegree;
                case kAngleLimit: return j->IsLimitEnabled() ? 1.0 : 0.0;
                default: return 0.0;
            }
        }
        case PhysicsJointKind::Prismatic: {
            const auto* j = static_cast<const b2PrismaticJoint*>(joint);
            switch (code) {
                case kMotorSpeed: return j->GetMotorSpeed();
                case kTranslation: return j->GetJointTranslation() / s;
                case kSpeed: return j->GetJointSpeed();
                case kMotorForce: return j->GetMotorForce(inv);
                case kMaxMotorForce: return j->GetMaxMotorForce();
                default: return 0.0;
            }
        }
        case PhysicsJointKind::Wheel: {
            const auto* j = static_cast<const b2WheelJoint*>(joint);
            switch (code) {
                case kMotorSpeed: return j->GetMotorSpeed();
                case kMotorTorque: return j->GetMotorTorque(inv);
                case kMaxMotorTorque: return j->GetMaxMotorTorque();
                case kTranslation: return j->GetJointTranslation() / s;
                case kSpeed: return j->GetJointLinearSpeed();
                // Comes from the record, as the library's stiffness and damping also depend on the
                // bodies' masses and would not give the script's number back by themselves.
                case kDampingRatio: return dampingRatio;
                case kFrequency: return frequency;
                default: return 0.0;
            }
        }
        case PhysicsJointKind::Distance: {
            const auto* j = static_cast<const b2DistanceJoint*>(joint);
            switch (code) {
                case kLength1: return j->GetLength() / s;
                case kDampingRatio: return dampingRatio;
                case kFrequency: return frequency;
                default: return 0.0;
            }
        }
        case PhysicsJointKind::Weld:
            switch (code) {
                case kAngle: return static_cast<const b2WeldJoint*>(joint)->GetReferenceAngle();
                case kDampingRatio: return dampingRatio;
                case kFrequency: return frequency;
                default: return 0.0;
            }
        case PhysicsJointKind::Pulley: {
            const auto* j = static_cast<const b2PulleyJoint*>(joint);
            if (code == kLength1) return j->GetLengthA() / s;
            if (code == kLength2) return j->GetLengthB() / s;
            return 0.0;
        }
        case PhysicsJointKind::Rope:
            return code == kMaxLength ? static_cast<const b2DistanceJoint*>(joint)->GetMaxLength() / s : 0.0;
        case PhysicsJointKind::Friction: {
            const auto* j = static_cast<const b2FrictionJoint*>(joint);
            if (code == kMaxTorque) return j->GetMaxTorque();
            if (code == kMaxForce) return j->GetMaxForce();
            return 0.0;
        }
        case PhysicsJointKind::Gear:
            // A gear has only the seven shared values answered above.
            return 0.0;
    }
    return 0.0;
}

// At most one code matches within a kind, and one that does not match reaches the return with
// nothing written. Anchors, reactions and measured values such as the current translation cannot
// be written for any kind.
void CPhysicsJoint::SetValue(int32_t code, double value) {
    const auto v = static_cast<float>(value);
    const b2Body* a = joint->GetBodyA();
    const b2Body* b = joint->GetBodyB();
    float stiffness = 0.0f, damping = 0.0f;
    switch (kind) {
        case PhysicsJointKind::Revolute: {
            auto* j = static_cast<b2RevoluteJoint*>(joint);
            if (code == kMotorSpeed) j->SetMotorSpeed(v);
            if (code == kMaxMotorTorque) j->SetMaxMotorTorque(v);
            // The library stops the program on a lower limit above the upper one: the two are put in order.
            const float angle = v * kRadiansPerDegree;
            // With an upper limit of 45 degrees, writing a lower limit of 60 gives the range 45 to
            // 60: the new value becomes the upper limit and the old upper one the lower.
            if (code == kLowerAngle) j->SetLimits(std::min(angle, j->GetUpperLimit()), std::max(angle, j->GetUpperLimit()));
            if (code == kUpperAngle) j->SetLimits(std::min(angle, j->GetLowerLimit()), std::max(angle, j->GetLowerLimit()));
            // Writing a limit does not switch limits on; this code does. Above 0.5 enables them,
            // 0.5 or less disables them.
            if (code == kAngleLimit) j->EnableLimit(value > 0.5);
            return;
        }
        case PhysicsJointKind::Prismatic: {
            auto* j = static_cast<b2PrismaticJoint*>(joint);
            if (code == kMotorSpeed) j->SetMotorSpeed(v);
            if (code == kMaxMotorForce) j->SetMaxMotorForce(v);
            return;
        }
        case PhysicsJointKind::Wheel: {
            auto* j = static_cast<b2WheelJoint*>(joint);
            if (code == kMotorSpeed) j->SetMotorSpeed(v);
            if (code == kMaxMotorTorque) j->SetMaxMotorTorque(v);
            // Other codes end here, so the conversion below runs only when one of its two inputs
            // is written.
            if (code != kDampingRatio && code != kFrequency) return;
            (code == kDampingRatio ? dampingRatio : frequency) = v;
            // The conversion needs both numbers and the bodies' masses, so the one not written
            // comes from the record. Two bodies of mass 1 act as a mass of 0.5: a frequency of 1
            // gives a stiffness of about 19.7, and a damping ratio of 0.5 then gives a damping of
            // about 3.14.
            b2LinearStiffness(stiffness, damping, frequency, dampingRatio, a, b);
            j->SetStiffness(stiffness);
            j->SetDamping(damping);
            return;
        }
        case PhysicsJointKind::Distance: {
            auto* j = static_cast<b2DistanceJoint*>(joint);
            // The length reads back in pixels, so it is written in pixels too.
            if (code == kLength1) j->SetLength(v * world->scale);
            if (code != kDampingRatio && code != kFrequency) return;
            (code == kDampingRatio ? dampingRatio : frequency) = v;
            // PhysicsJoint_CreateDistance leaves both record fields at 0, and a frequency of 0
            // makes both results 0. Writing the damping ratio alone therefore yields no damping
            // until a frequency is written too.
            b2LinearStiffness(stiffness, damping, frequency, dampingRatio, a, b);
            j->SetStiffness(stiffness);
            j->SetDamping(damping);
            return;
        }
        case PhysicsJointKind::Weld: {
            if (code != kDampingRatio && code != kFrequency) return;
            auto* j = static_cast<b2WeldJoint*>(joint);
            (code == kDampingRatio ? dampingRatio : frequency) = v;
            // A weld resists turning, so this conversion uses the bodies' rotational inertia where
            // the wheel and distance joints use their masses.
            b2AngularStiffness(stiffness, damping, frequency, dampingRatio, a, b);
            j->SetStiffness(stiffness);
            j->SetDamping(damping);
            return;
        }
        case PhysicsJointKind::Rope:
            // As for the distance joint's length: pixels in, pixels out.
            if (code == kMaxLength) static_cast<b2DistanceJoint*>(joint)->SetMaxLength(v * world->scale);
            return;
        case PhysicsJointKind::Friction: {
            auto* j = static_cast<b2FrictionJoint*>(joint);
            // The library refuses negative maxima.
            if (code == kMaxTorque) j->SetMaxTorque(std::max(0.0f, v));
            // With 0.0f as the first argument, std::max also turns NaN into 0, because the
            // comparison with NaN is false.
            if (code == kMaxForce) j->SetMaxForce(std::max(0.0f, v));
            return;
        }
        case PhysicsJointKind::Pulley:
        case PhysicsJointKind::Gear:
            return;
    }
}

int32_t PhysicsJoint_CreateDistance(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchorA, b2Vec2 anchorB) {
    Wake(bodies);
    b2DistanceJointDef def;
    // Sets the length to the present distance between the anchors: (0, 0) and (3, 4) give 5
    // metres. The bodies must be in place before this call.
    def.Initialize(bodies.a, bodies.b, anchorA, anchorB);
    def.collideConnected = bodies.collide;
    return PhysicsJoint_Create(world, def, PhysicsJointKind::Distance);
}

int32_t PhysicsJoint_CreateFriction(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, float maxForce,
                                    float maxTorque) {
    Wake(bodies);
    b2FrictionJointDef def;
    def.Initialize(bodies.a, bodies.b, anchor);
    def.maxForce = std::max(0.0f, maxForce);
    def.maxTorque = std::max(0.0f, maxTorque);
    def.collideConnected = bodies.collide;
    return PhysicsJoint_Create(world, def, PhysicsJointKind::Friction);
}

int32_t PhysicsJoint_CreateGear(CPhysicsWorld* world, PhysicsJointBodies bodies, const CPhysicsJoint& first,
                                const CPhysicsJoint& second, float ratio) {
    // Box2D can gear only these two kinds. The test comes before Wake, so a refused call leaves
    // the bodies as they were.
    const auto geared = [](const CPhysicsJoint& j) {
        return j.kind == PhysicsJointKind::Revolute || j.kind == PhysicsJointKind::Prismatic;
    };
    if (!geared(first) || !geared(second)) return -1;
    Wake(bodies);
    b2GearJointDef def;
    def.bodyA = bodies.a;
    def.bodyB = bodies.b;
    def.joint1 = first.joint;
    def.joint2 = second.joint;
    def.ratio = ratio;
    // The collide flag in bodies has no effect on a gear.
    def.collideConnected = false;
    return PhysicsJoint_Create(world, def, PhysicsJointKind::Gear);
}

int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, b2Vec2 axis,
                                     float lower, float upper, bool limit, float maxMotorForce, float motorSpeed,
                                     bool motor) {
    Wake(bodies);
    b2PrismaticJointDef def;
    // Records the bodies' present poses, so translation 0 is where they stand now and the limits
    // count from there.
    def.Initialize(bodies.a, bodies.b, anchor, axis);
    // The limits may come in either order: 5 and -2 become -2 to 5.
    def.lowerTranslation = std::min(lower, upper);
    def.upperTranslation = std::max(lower, upper);
    def.enableLimit = limit;
    def.maxMotorForce = maxMotorForce;
    def.motorSpeed = motorSpeed;
    def.enableMotor = motor;
    def.collideConnected = bodies.collide;
    return PhysicsJoint_Create(world, def, PhysicsJointKind::Prismatic);
}

int32_t PhysicsJoint_CreatePulley(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 groundA, b2Vec2 groundB,
                                  b2Vec2 localA, b2Vec2 localB, float ratio) {
    Wake(bodies);
    b2PulleyJointDef def;
    // Initialize expects world points, so the local anchors are converted first. An unrotated body
    // at (2, 3) with local anchor (0, 1) gives (2, 4); from a ground point at (2, 0) that side's
    // length is 4.
    def.Initialize(bodies.a, bodies.b, groundA, groundB, bodies.a->GetWorldPoint(localA),
                   bodies.b->GetWorldPoint(localB), ratio);
    def.collideConnected = bodies.collide;
    return PhysicsJoint_Create(world, def, PhysicsJointKind::Pulley);
}

int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, float lower,
                                    float upper, bool limit, float maxMotorTorque, float motorSpeed, bool motor) {
    Wake(bodies);
    b2RevoluteJointDef def;
    def.Initialize(bodies.a, bodies.b, anchor);
    // Ordered as for the prismatic joint; angle 0 is the bodies' relative rotation at the time of
    // Initialize.
    def.lowerAngle = std::min(lower, upper);
    def.upperAngle = std::max(lower, upper);
    def.enableLimit = limit;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    def.enableMotor = motor;
    def.collideConnected = bodies.collide;
    return PhysicsJoint_Create(world, def, PhysicsJointKind::Revolute);
}

int32_t PhysicsJoint_CreateRope(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchorA, b2Vec2 anchorB,
                                float maxLength) {
    Wake(bodies);
    b2DistanceJointDef def;
    def.bodyA = bodies.a;
    def.bodyB = bodies.b;
    // The anchors are converted by hand because Initialize would take the length from the bodies'
    // present distance instead of maxLength.
    def.localAnchorA = bodies.a->GetLocalPoint(anchorA);
    def.localAnchorB = bodies.b->GetLocalPoint(anchorB);
    def.length = maxLength;
    def.minLength = 0.0f;
    def.maxLength = maxLength;
    def.collideConnected = bodies.collide;
    return PhysicsJoint_Create(world, def, PhysicsJointKind::Rope);
}

int32_t PhysicsJoint_CreateWeld(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, float referenceAngle,
                                float frequency, float dampingRatio) {
    Wake(bodies);
    b2WeldJointDef def;
    def.Initialize(bodies.a, bodies.b, anchor);
    // Must follow Initialize, which sets this field from the bodies' present rotation and would
    // overwrite the caller's angle.
    def.referenceAngle = referenceAngle;
    b2AngularStiffness(def.stiffness, def.damping, frequency, dampingRatio, bodies.a, bodies.b);
    def.collideConnected = bodies.collide;
    // The unconverted pair goes into the record, so that a later write of one can be combined with
    // the other.
    return PhysicsJoint_Create(world, def, PhysicsJointKind::Weld, frequency, dampingRatio);
}

int32_t PhysicsJoint_CreateWheel(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, b2Vec2 axis,
                                 bool motor, float maxMotorTorque, float motorSpeed, float frequency,
                                 float dampingRatio) {
    Wake(bodies);
    b2WheelJointDef def;
    def.Initialize(bodies.a, bodies.b, anchor, axis);
    def.enableMotor = motor;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = motorSpeed;
    // Uses the masses the bodies have now; a later change of mass does not update the stiffness.
    b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, bodies.a, bodies.b);
    def.collideConnected = bodies.collide;
    return PhysicsJoint_Create(world, def, PhysicsJointKind::Wheel, frequency, dampingRatio);
}
