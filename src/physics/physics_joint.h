// The joint registry: every library joint a script makes gets an id (from 1 for the whole run, never reused) and
// is read and written by value code. A destroyed joint's library joint goes at once and its record is retired
// (core/resource_hold.h): released once nothing holds resources. The library's distance, wheel and weld joints take a stiffness where scripts
// give a frequency and damping ratio: the record keeps what the script gave and the library gets the converted
// stiffness. A rope is a distance joint whose length may shrink to 0 but not grow past its maximum.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

class CPhysicsWorld;

// Joint kinds as scripts see them.
enum class PhysicsJointKind { Revolute, Prismatic, Distance, Pulley, Gear, Wheel, Weld, Friction, Rope };

struct CPhysicsJoint {
    CPhysicsWorld* world;
    b2Joint* joint;
    int32_t id;
    PhysicsJointKind kind;
    float frequency = 0.0f;     // distance, wheel and weld joints
    float dampingRatio = 0.0f;  // distance, wheel and weld joints

    // A revolute, prismatic or wheel joint's motor on or off.
    void EnableMotor(bool on);
    // The value of that code (0 to 24); 0 for a code that does not apply to the joint's kind.
    double GetValue(int32_t code) const;
    // Writes the value of that code; a code that does not apply changes nothing.
    void SetValue(int32_t code, double value);
};

// Makes the joint in the world and registers it; answers its id.
int32_t PhysicsJoint_Create(CPhysicsWorld* world, const b2JointDef& definition, PhysicsJointKind kind,
                            float frequency = 0.0f, float dampingRatio = 0.0f);
CPhysicsJoint* PhysicsJoint_Find(int32_t id);
// False when no joint has the id; otherwise the library joint is destroyed and the record retired.
bool PhysicsJoint_Destroy(int32_t id);
// Destroys every registered joint attached to the body (before the body goes).
void PhysicsJoint_DestroyAttached(b2Body* body);
// Forgets the records of the world's joints (the world destroys them with itself).
void PhysicsJoint_ReleaseWorld(const CPhysicsWorld* world);
// The id the next joint gets (tests read it; the counter runs for the whole run).
int32_t PhysicsJoint_NextId();

// The world's joint makers. Positions are in metres; angles in radians. Each answers the new joint's id, or -1.
struct PhysicsJointBodies {
    b2Body* a;
    b2Body* b;
    bool collide;
};
int32_t PhysicsJoint_CreateDistance(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchorA, b2Vec2 anchorB);
int32_t PhysicsJoint_CreateFriction(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, float maxForce,
                                    float maxTorque);
// -1 unless both joints are revolute or prismatic.
int32_t PhysicsJoint_CreateGear(CPhysicsWorld* world, PhysicsJointBodies bodies, const CPhysicsJoint& first,
                                const CPhysicsJoint& second, float ratio);
int32_t PhysicsJoint_CreatePrismatic(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, b2Vec2 axis,
                                     float lower, float upper, bool limit, float maxMotorForce, float motorSpeed,
                                     bool motor);
int32_t PhysicsJoint_CreatePulley(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 groundA, b2Vec2 groundB,
                                  b2Vec2 localA, b2Vec2 localB, float ratio);
int32_t PhysicsJoint_CreateRevolute(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, float lower,
                                    float upper, bool limit, float maxMotorTorque, float motorSpeed, bool motor);
int32_t PhysicsJoint_CreateRope(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchorA, b2Vec2 anchorB,
                                float maxLength);
int32_t PhysicsJoint_CreateWeld(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, float referenceAngle,
                                float frequency, float dampingRatio);
int32_t PhysicsJoint_CreateWheel(CPhysicsWorld* world, PhysicsJointBodies bodies, b2Vec2 anchor, b2Vec2 axis,
                                 bool motor, float maxMotorTorque, float motorSpeed, float frequency,
                                 float dampingRatio);
