// The joint built-ins: each creator resolves its two instances, checks their bodies and the world, turns pixels
// into metres and degrees into radians, and asks the world's joint maker; the others reach a joint by its id.
#include <cstdio>

#include "core/builtin_function.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "physics/physics_builtins.h"
#include "physics/physics_joint.h"
#include "physics/physics_object.h"
#include "physics/physics_world.h"
#include "world/instance_iterator.h"

namespace {

// Shared by the creators and physics_joint_delete, so a missing world is reported in the same
// words by both.
constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kNoJoint = "A joint does not exist";
constexpr float kRadiansPerDegree = kPhysicsPi / 180.0f;

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

// -1 self, -2 other, an object index its first instance, an instance id that instance; null (reported) when none.
CInstance* ResolveOrReport(TaggedValue* args, int n, CInstance* self, CInstance* other) {
    const int32_t target = QBGI32(args, n);
    InstanceIterator it;
    it.Init(target, self, other, false);
    CInstance* instance = it.Current();
    if (instance == nullptr) {
        // The text takes 25 characters and the longest 32-bit number 11, so with the terminator 37
        // of the 64 are used at most.
        char text[64];
        std::snprintf(text, sizeof text, "Unable to find instance: %d", target);
        Error_Report(text, false);
    }
    return instance;
}

// The steps every creator takes first: both instances, both bodies, for a gear its two joints (arguments 2 and 3),
// the world. On success the bodies and the world are set; the result is -1 until the joint is made.
bool Prepare(TaggedValue& result, CInstance* self, CInstance* other, TaggedValue* args, const char* noBody,
             PhysicsJointBodies& bodies, CPhysicsWorld*& world, const CPhysicsJoint** gearJoints = nullptr) {
    // Set before the first check, so each early return already leaves -1 as the answer.
    SetReal(result, -1);
    const CInstance* first = ResolveOrReport(args, 0, self, other);
    if (first == nullptr) return false;
    const CInstance* second = ResolveOrReport(args, 1, self, other);
    if (second == nullptr) return false;
    // Fetched before the bodies are tested, because the message for a missing body depends on it:
    // without a world, that is what gets reported.
    world = PhysicsWorld_Current();
    if (first->physicsBody == nullptr || second->physicsBody == nullptr) {
        Error_Report(world != nullptr ? noBody : kNoWorld, false);
        return false;
    }
    // A bad joint id is reported ahead of a missing world when both bodies exist. On success both
    // pointers are non-null, which GearCreate relies on when it dereferences them.
    if (gearJoints != nullptr) {
        gearJoints[0] = PhysicsJoint_Find(QBGI32(args, 2));
        gearJoints[1] = PhysicsJoint_Find(QBGI32(args, 3));
        if (gearJoints[0] == nullptr || gearJoints[1] == nullptr) {
            Error_Report(kNoJoint, false);
            return false;
        }
    }
    if (world == nullptr) {
        Error_Report(kNoWorld, false);
        return false;
    }
    // Two different arguments can lead to one instance, such as -1 and the caller's own id. Box2D
    // requires the two bodies of a joint to differ.
    if (first->physicsBody == second->physicsBody) {
        Error_Report("A joint needs the bodies of two different instances", false);
        return false;
    }
    // The collide flag is not set here, since its argument position differs between creators; each
    // fills it in afterwards.
    bodies.a = first->physicsBody->body;
    bodies.b = second->physicsBody->body;
    return true;
}

// Reads arguments n and n + 1 as a position in pixels and gives metres: at a scale of 0.1, (100,
// 50) becomes (10, 5). It needs a non-null world, so it may be used only after Prepare has
// succeeded.
b2Vec2 Scaled(TaggedValue* args, int n, const CPhysicsWorld* world) {
    return {QBGF(args, n) * world->scale, QBGF(args, n + 1) * world->scale};
}

// Reads the pair without scaling, as suits a joint's axis, which is a direction and not a
// position.
b2Vec2 Plain(TaggedValue* args, int n) { return {QBGF(args, n), QBGF(args, n + 1)}; }

void DistanceCreate(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    PhysicsJointBodies bodies{};
    CPhysicsWorld* world = nullptr;
    if (!Prepare(result, self, other, args,
                 "physics_joint_distance_create: An instance does not have an associated physics representation",
                 bodies, world))
        return;
    // The flag is the last argument, after the two instances and two anchor pairs. It must be set
    // before the maker call, which takes bodies by value.
    bodies.collide = QBGB(args, 6);
    SetReal(result, PhysicsJoint_CreateDistance(world, bodies, Scaled(args, 2, world), Scaled(args, 4, world)));
}

void FrictionCreate(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    PhysicsJointBodies bodies{};
    CPhysicsWorld* world = nullptr;
    if (!Prepare(result, self, other, args,
                 "physics_joint_friction_create: An instance does not have an associated physics representation",
                 bodies, world))
        return;
    bodies.collide = QBGB(args, 6);
    // Only the anchor is scaled. Force and torque go through as given, and the maker raises
    // negative ones to 0.
    SetReal(result,
            PhysicsJoint_CreateFriction(world, bodies, Scaled(args, 2, world), QBGF(args, 4), QBGF(args, 5)));
}

void GearCreate(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    PhysicsJointBodies bodies{};
    CPhysicsWorld* world = nullptr;
    const CPhysicsJoint* joints[2] = {};
    if (!Prepare(result, self, other, args,
                 "physics_joint_gear_create: An instance does not have an associated physics representation", bodies,
                 world, joints))
        return;
    // There is no collide argument, as the maker fixes that flag for gears. If either joint is of
    // a kind that cannot be geared, the maker's -1 becomes the result without an error report.
    SetReal(result, PhysicsJoint_CreateGear(world, bodies, *joints[0], *joints[1], QBGF(args, 4)));
}

void PrismaticCreate(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    PhysicsJointBodies bodies{};
    CPhysicsWorld* world = nullptr;
    if (!Prepare(result, self, other, args,
                 "physics_joint_prismatic_create: An instance does not have an associated physics representation",
                 bodies, world))
        return;
    bodies.collide = QBGB(args, 12);
    // The translation limits are distances, so they are scaled like the anchor: -50 and 50 pixels
    // at a scale of 0.1 become -5 and 5 metres. The axis, motor force and motor speed are passed
    // unscaled.
    SetReal(result, PhysicsJoint_CreatePrismatic(world, bodies, Scaled(args, 2, world), Plain(args, 4),
                                                 QBGF(args, 6) * world->scale, QBGF(args, 7) * world->scale,
                                                 QBGB(args, 8), QBGF(args, 9), QBGF(args, 10), QBGB(args, 11)));
}

void PulleyCreate(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    PhysicsJointBodies bodies{};
    CPhysicsWorld* world = nullptr;
    if (!Prepare(result, self, other, args,
                 "physics_joint_pulley_create: An instance does not have an associated physics representation",
                 bodies, world))
        return;
    bodies.collide = QBGB(args, 11);
    // Box2D asserts that a pulley's ratio is above b2_epsilon. Written as a negated comparison,
    // the test refuses NaN as well as 0 and negative numbers; the result stays at the -1 that
    // Prepare set.
    if (!(QBGF(args, 10) > b2_epsilon)) {
        Error_Report("physics_joint_pulley_create: The ratio must be above 0", false);
        return;
    }
    SetReal(result, PhysicsJoint_CreatePulley(world, bodies, Scaled(args, 2, world), Scaled(args, 4, world),
                                              Plain(args, 6), Plain(args, 8), QBGF(args, 10)));
}

void RevoluteCreate(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    PhysicsJointBodies bodies{};
    CPhysicsWorld* world = nullptr;
    if (!Prepare(result, self, other, args,
                 "physics_joint_revolute_create: An instance does not have an associated physics representation",
                 bodies, world))
        return;
    bodies.collide = QBGB(args, 10);
    // Only the two limits are turned from degrees into radians, so 90 becomes about 1.571. The
    // motor torque and speed are passed on as given.
    SetReal(result, PhysicsJoint_CreateRevolute(world, bodies, Scaled(args, 2, world),
                                                QBGF(args, 4) * kRadiansPerDegree, QBGF(args, 5) * kRadiansPerDegree,
                                                QBGB(args, 6), QBGF(args, 7), QBGF(args, 8), QBGB(args, 9)));
}

void RopeCreate(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    PhysicsJointBodies bodies{};
    CPhysicsWorld* world = nullptr;
    if (!Prepare(result, self, other, args,
                 "physics_rope_distance_create: An instance does not have an associated physics representation",
                 bodies, world))
        return;
    bodies.collide = QBGB(args, 7);
    // The maximum length is scaled like the anchors, so that it can be compared with the distance
    // between them in the same unit.
    SetReal(result, PhysicsJoint_CreateRope(world, bodies, Scaled(args, 2, world), Scaled(args, 4, world),
                                            QBGF(args, 6) * world->scale));
}

void WeldCreate(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    PhysicsJointBodies bodies{};
    CPhysicsWorld* world = nullptr;
    if (!Prepare(result, self, other, args,
                 "physics_joint_weld_create: An instance does not have an associated physics representation", bodies,
                 world))
        return;
    bodies.collide = QBGB(args, 7);
    // The angle changes sign as well as unit: 90 degrees becomes about -1.571 radians. The
    // revolute limits keep their sign.
    SetReal(result, PhysicsJoint_CreateWeld(world, bodies, Scaled(args, 2, world), QBGF(args, 4) * -kRadiansPerDegree,
                                            QBGF(args, 5), QBGF(args, 6)));
}

void WheelCreate(TaggedValue& result, CInstance* self, CInstance* other, int, TaggedValue* args) {
    PhysicsJointBodies bodies{};
    CPhysicsWorld* world = nullptr;
    if (!Prepare(result, self, other, args,
                 "physics_joint_wheel_create: An instance does not have an associated physics representation", bodies,
                 world))
        return;
    bodies.collide = QBGB(args, 11);
    // The motor switch comes before the torque and speed here, while the revolute and prismatic
    // creators read it after them. Frequency and damping ratio are passed as given and converted
    // to a stiffness in the maker.
    SetReal(result, PhysicsJoint_CreateWheel(world, bodies, Scaled(args, 2, world), Plain(args, 4), QBGB(args, 6),
                                             QBGF(args, 7), QBGF(args, 8), QBGF(args, 9), QBGF(args, 10)));
}

// An id without a joint is passed over silently, because the false from PhysicsJoint_Destroy is
// not used. Deleting the same joint twice therefore reports nothing, unlike the built-ins that go
// through JointOrReport.
void JointDelete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (PhysicsWorld_Current() == nullptr) {
        Error_Report(kNoWorld, false);
        return;
    }
    PhysicsJoint_Destroy(QBGI32(args, 0));
}

// Reports the unknown id itself, so callers need only skip their work on null.
CPhysicsJoint* JointOrReport(TaggedValue* args) {
    CPhysicsJoint* joint = PhysicsJoint_Find(QBGI32(args, 0));
    if (joint == nullptr) Error_Report(kNoJoint, false);
    return joint;
}

void JointEnableMotor(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsJoint* joint = JointOrReport(args)) joint->EnableMotor(QBGB(args, 1));
}

void JointGetValue(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // For an unknown id the result is not written and keeps whatever it held on entry. A code that
    // does not fit the joint's kind does write it, with 0.
    if (const CPhysicsJoint* joint = JointOrReport(args)) SetReal(result, joint->GetValue(QBGI32(args, 1)));
}

void JointSetValue(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // The value is read as a double and narrowed to float inside SetValue.
    if (CPhysicsJoint* joint = JointOrReport(args)) joint->SetValue(QBGI32(args, 1), QBGR(args, 2));
}

// The number in each row is the argument count, one more than the highest index its function
// reads: GearCreate reads up to argument 4 and has 5. Reading a further argument in a function
// means raising its count here too.
constexpr BuiltinSpec kPhysicsJointBuiltins[] = {
    {"physics_joint_distance_create", DistanceCreate, 7},
    {"physics_joint_rope_create", RopeCreate, 8},
    {"physics_joint_revolute_create", RevoluteCreate, 11},
    {"physics_joint_prismatic_create", PrismaticCreate, 13},
    {"physics_joint_pulley_create", PulleyCreate, 12},
    {"physics_joint_wheel_create", WheelCreate, 12},
    {"physics_joint_weld_create", WeldCreate, 8},
    {"physics_joint_friction_create", FrictionCreate, 7},
    {"physics_joint_gear_create", GearCreate, 5},
    {"physics_joint_enable_motor", JointEnableMotor, 2},
    {"physics_joint_get_value", JointGetValue, 2},
    {"physics_joint_set_value", JointSetValue, 3},
    {"physics_joint_delete", JointDelete, 1},
};

}  // namespace

// The span refers to a table with static storage, so it stays valid for the whole run.
std::span<const BuiltinSpec> PhysicsJointBuiltins() { return kPhysicsJointBuiltins; }
