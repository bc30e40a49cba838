// A world's particles: single particles and groups made from a box, circle or polygon, each particle with its
// flags, colour, category (a script's own 32-bit value) and group. The library has no particle system, so this
// store keeps the particles itself: at each library step they move with their velocity under the world's gravity
// (times the gravity scale) and slow by the damping; there are no fluid forces and no particle contacts. A group's
// particles stay next to each other in index order. Lengths are in metres.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

class IBuffer;

struct PhysicsParticle {
    uint32_t flags = 0;
    b2Vec2 position{0.0f, 0.0f};
    b2Vec2 velocity{0.0f, 0.0f};
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    int32_t category = 0;
    int32_t group = -1;  // -1: made alone
};

struct PhysicsParticleGroup {
    uint32_t flags = 0;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    float angularVelocity = 0.0f;
    int32_t first = 0;  // its particles are first .. first + count - 1
    int32_t count = 0;
};

// The definition that the next group is made from; it keeps its values, shape included, from group to group.
struct PhysicsParticleGroupDef {
    enum class Shape { None, Box, Circle, Polygon };
    uint32_t flags = 0;
    uint32_t groupFlags = 0;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 velocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    float strength = 1.0f;
    int32_t category = 0;
    Shape shape = Shape::None;
    b2Vec2 halfSize{0.0f, 0.0f};
    float radius = 0.0f;
    std::vector<b2Vec2> points;
};

// The values a data query writes for each particle, by mask bit.
constexpr int32_t kParticleDataFlags = 1, kParticleDataPosition = 2, kParticleDataVelocity = 4,
                  kParticleDataColour = 8, kParticleDataCategory = 16;

class PhysicsParticles {
public:
    // A 0xBBGGRR colour and an alpha from 0 to 1 as the particle's bytes.
    static void SetColour(uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha, int32_t colour, float a);

    int32_t CreateParticle(uint32_t flags, b2Vec2 position, b2Vec2 velocity, int32_t colour, float alpha,
                           int32_t category);
    void DeleteParticle(int32_t index);
    // Fills the pending definition's shape with particles one stride apart; answers the group's id (the first free
    // slot), or -1 when it has no shape.
    int32_t EndGroup();
    void DeleteGroup(int32_t id);
    // Moves b's particles into a; b's slot is freed.
    void JoinGroups(int32_t a, int32_t b);
    // Destroys the particles inside the region; answers their number.
    int32_t DeleteInBox(b2Vec2 centre, b2Vec2 halfSize);
    int32_t DeleteInCircle(b2Vec2 centre, float radius);
    int32_t DeleteInPolygon(const std::vector<b2Vec2>& points);
    // Flags of every particle of that category (every particle for category 0).
    void SetCategoryFlags(int32_t category, uint32_t flags);
    // The group of that id, or null for an id outside the table or a freed slot.
    PhysicsParticleGroup* Group(int32_t id);
    // Writes the particles first .. end - 1 into the buffer from its position and puts the position back; nothing
    // unless 0 <= first < count and first <= end <= count. scale: metres per pixel.
    void WriteData(IBuffer* buffer, int32_t mask, int32_t first, int32_t end, float scale) const;
    // One library step of dt seconds under that gravity.
    void Step(float dt, b2Vec2 gravity);

    // Mass and inertia of a group, and the mean of a field of its particles (its centre, its velocity).
    float GroupMass(const PhysicsParticleGroup& group) const;
    float GroupInertia(const PhysicsParticleGroup& group) const;
    b2Vec2 GroupMean(const PhysicsParticleGroup& group, b2Vec2 PhysicsParticle::*field) const;

    std::vector<PhysicsParticle> particles;
    PhysicsParticleGroupDef pending;
    float damping = 0.0f;
    float density = 1.0f;
    float gravityScale = 1.0f;
    int32_t maxCount = 0;  // 0: no limit
    float radius = 1.0f;

private:
    bool Full() const { return maxCount > 0 && static_cast<int32_t>(particles.size()) >= maxCount; }
    // Removes the particles for which the test holds, keeping the groups' ranges; answers how many went.
    template <typename Test>
    int32_t RemoveIf(Test&& test);
    // Empties the group's slot, which the next group may take at once; the group is retired (core/resource_hold.h).
    void FreeGroup(int32_t id);

    std::vector<std::unique_ptr<PhysicsParticleGroup>> m_groups;
};
