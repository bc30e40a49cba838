/*
 * Keeps the particles in one vector and the groups as ranges of it, in a table by id whose records
 * hold a first index and a count. The rule underneath is that a group's particles lie side by
 * side: ending a group appends them in one run, joining two moves them together, and removals here
 * go through RemoveIf, which works the ranges out again. Step moves the particles, while WriteData
 * and the group sums read them by range. Lengths are in metres; WriteData divides by the scale to
 * give pixels.
 */
#include "physics/physics_particles.h"

#include <algorithm>
#include <cmath>

#include "core/ibuffer.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "core/tagged_value.h"
#include "core/value_conversion.h"
#include "physics/physics_fixture.h"

namespace {

// Particles of a group sit three quarters of a diameter apart.
constexpr float kStride = 0.75f;
// The most places of its grid a group's shape may cover: a shape far larger than the radius would otherwise make
// particles without end.
constexpr double kMostGroupPlaces = 100000;

void WriteNumber(IBuffer* buffer, int32_t type, double x) {
    TaggedValue value;
    Value_InitReal(&value, x);
    buffer->Write(type, &value);
}

bool InsidePolygon(const std::vector<b2Vec2>& points, b2Vec2 p) {
    if (!PhysicsPolygon_Sound(points.data(), static_cast<int32_t>(points.size()))) return false;
    b2PolygonShape polygon;
    polygon.Set(points.data(), static_cast<int32>(std::min<size_t>(points.size(), b2_maxPolygonVertices)));
    return polygon.TestPoint(b2Transform({0.0f, 0.0f}, b2Rot(0.0f)), p);
}

}  // namespace

// The colour has red in its lowest byte: 33023 gives red 255, green 128, blue 0. Alpha is clamped
// to the byte's range and then truncated, so 0.5 becomes 127.
void PhysicsParticles::SetColour(uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha, int32_t colour,
                                 float a) {
    red = static_cast<uint8_t>(colour & 0xFF);
    green = static_cast<uint8_t>((colour >> 8) & 0xFF);
    blue = static_cast<uint8_t>((colour >> 16) & 0xFF);
    alpha = static_cast<uint8_t>(Real_TruncateInt32(std::clamp(a * 255.0f, 0.0f, 255.0f)));
}

int32_t PhysicsParticles::CreateParticle(uint32_t flags, b2Vec2 position, b2Vec2 velocity, int32_t colour,
                                         float alpha, int32_t category) {
    if (Full()) return -1;
    PhysicsParticle& p = particles.emplace_back();
    p.flags = flags;
    p.position = position;
    p.velocity = velocity;
    SetColour(p.red, p.green, p.blue, p.alpha, colour, alpha);
    p.category = category;
    return static_cast<int32_t>(particles.size()) - 1;
}

// Erasing keeps the order of the rest, so groups stay in one piece and one pass can set their
// ranges again: the first particle met gives the start, each one adds to the count. With groups at
// 0 to 2 and 3 to 4, removing index 1 leaves them at 0 to 1 and 2 to 3. A group that lost all its
// particles keeps its id with a count of 0.
template <typename Test>
int32_t PhysicsParticles::RemoveIf(Test&& test) {
    const size_t before = particles.size();
    std::erase_if(particles, test);
    for (const auto& group : m_groups) {
        if (group != nullptr) group->count = 0;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(particles.size()); ++i) {
        if (PhysicsParticleGroup* group = Group(particles[static_cast<size_t>(i)].group)) {
            if (group->count++ == 0) group->first = i;
        }
    }
    return static_cast<int32_t>(before - particles.size());
}

void PhysicsParticles::DeleteParticle(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(particles.size())) return;
    // The particle is told by its address, not its values, since two may be equal in all fields.
    const PhysicsParticle* doomed = &particles[static_cast<size_t>(index)];
    RemoveIf([doomed](const PhysicsParticle& p) { return &p == doomed; });
}

int32_t PhysicsParticles::EndGroup() {
    const PhysicsParticleGroupDef& def = pending;
    b2Vec2 lower{0.0f, 0.0f}, upper{0.0f, 0.0f};
    switch (def.shape) {
        case PhysicsParticleGroupDef::Shape::None:
            return -1;
        case PhysicsParticleGroupDef::Shape::Box:
            lower = -def.halfSize;
            upper = def.halfSize;
            break;
        case PhysicsParticleGroupDef::Shape::Circle:
            lower = {-def.radius, -def.radius};
            upper = {def.radius, def.radius};
            break;
        case PhysicsParticleGroupDef::Shape::Polygon:
            if (!PhysicsPolygon_Sound(def.points.data(), static_cast<int32_t>(def.points.size()))) return -1;
            lower = upper = def.points[0];
            for (const b2Vec2& p : def.points) {
                lower = b2Min(lower, p);
                upper = b2Max(upper, p);
            }
            break;
    }
    const auto inside = [&def](b2Vec2 p) {
        switch (def.shape) {
            case PhysicsParticleGroupDef::Shape::Box:
                return std::fabs(p.x) <= def.halfSize.x && std::fabs(p.y) <= def.halfSize.y;
            case PhysicsParticleGroupDef::Shape::Circle:
                return p.x * p.x + p.y * p.y <= def.radius * def.radius;
            default:
                return InsidePolygon(def.points, p);
        }
    };

    // Worked through for radius 1: the stride is 1.5, and a box with half sizes 2 starts at -3,
    // the grid place at or below -2, with 4 columns at -3, -1.5, 0 and 1.5. The -3 fails inside,
    // so 3 by 3 particles are made.
    const float stride = kStride * 2.0f * radius;
    const b2Vec2 start(std::floor(lower.x / stride) * stride, std::floor(lower.y / stride) * stride);
    const double columns = std::floor((upper.x - start.x) / stride) + 1.0;
    const double rows = std::floor((upper.y - start.y) / stride) + 1.0;
    // Counted in doubles, so a huge shape can't overflow an integer before it is compared; the
    // negated form also refuses NaN.
    if (!(columns * rows <= kMostGroupPlaces)) {
        Error_Report("physics_particle_group_end() The group's shape is too large for the particle radius", false);
        return -1;
    }

    // The lowest freed slot is used first, so ids are given out again after a delete or join.
    auto slot = std::find(m_groups.begin(), m_groups.end(), nullptr);
    if (slot == m_groups.end()) slot = m_groups.insert(m_groups.end(), nullptr);
    const auto id = static_cast<int32_t>(slot - m_groups.begin());
    *slot = std::make_unique<PhysicsParticleGroup>();
    PhysicsParticleGroup& group = **slot;
    group.flags = def.groupFlags;
    group.position = def.position;
    group.angle = def.angle;
    group.angularVelocity = def.angularVelocity;
    group.first = static_cast<int32_t>(particles.size());

    const b2Rot rotation(def.angle);
    // Places are counted rather than summed: a stride too small to change a coordinate still moves on.
    for (int32_t row = 0; row < static_cast<int32_t>(rows); ++row) {
        for (int32_t column = 0; column < static_cast<int32_t>(columns); ++column) {
            const float x = start.x + static_cast<float>(column) * stride;
            const float y = start.y + static_cast<float>(row) * stride;
            // A store that fills up halfway leaves a smaller group, still with its id.
            if (!inside({x, y}) || Full()) continue;
            const b2Vec2 offset = b2Mul(rotation, b2Vec2(x, y));
            PhysicsParticle& p = particles.emplace_back();
            p.flags = def.flags;
            p.position = def.position + offset;
            // The spin adds speed at right angles to the offset: an angular velocity of 2 at
            // offset (3, 0) adds (0, 6).
            p.velocity = def.velocity + b2Cross(def.angularVelocity, offset);
            p.red = def.red;
            p.green = def.green;
            p.blue = def.blue;
            p.alpha = def.alpha;
            p.category = def.category;
            p.group = id;
            ++group.count;
        }
    }
    return id;
}

PhysicsParticleGroup* PhysicsParticles::Group(int32_t id) {
    return id >= 0 && id < static_cast<int32_t>(m_groups.size()) ? m_groups[static_cast<size_t>(id)].get() : nullptr;
}

void PhysicsParticles::FreeGroup(int32_t id) {
    // release empties the slot at once, so the id finds null from here on, while the record itself
    // is handed over for deletion.
    Resource_RetireDeleted(m_groups[static_cast<size_t>(id)].release());
}

void PhysicsParticles::DeleteGroup(int32_t id) {
    if (Group(id) == nullptr) return;
    // Particles go before the slot: left behind, they would belong to whichever group takes the id
    // next.
    RemoveIf([id](const PhysicsParticle& p) { return p.group == id; });
    FreeGroup(id);
}

void PhysicsParticles::JoinGroups(int32_t a, int32_t b) {
    const PhysicsParticleGroup* first = Group(a);
    const PhysicsParticleGroup* second = Group(b);
    if (first == nullptr || second == nullptr || a == b) return;
    const auto at = [this](int32_t i) { return particles.begin() + i; };
    const int32_t end = first->first + first->count;
    // Brings b's run up against a's, so that one range can cover both. With a at 0 to 2, others at
    // 3 to 4 and b at 5 to 6, the rotation puts b at 3 to 4 and the others at 5 to 6.
    if (second->first >= end) {
        std::rotate(at(end), at(second->first), at(second->first + second->count));
    } else {
        std::rotate(at(second->first), at(second->first + second->count), at(end));
    }
    for (PhysicsParticle& p : particles) {
        if (p.group == b) p.group = a;
    }
    FreeGroup(b);
    RemoveIf([](const PhysicsParticle&) { return false; });  // the ranges anew
}

int32_t PhysicsParticles::DeleteInBox(b2Vec2 centre, b2Vec2 halfSize) {
    return RemoveIf([&](const PhysicsParticle& p) {
        return std::fabs(p.position.x - centre.x) <= halfSize.x && std::fabs(p.position.y - centre.y) <= halfSize.y;
    });
}

int32_t PhysicsParticles::DeleteInCircle(b2Vec2 centre, float r) {
    return RemoveIf([&](const PhysicsParticle& p) { return b2DistanceSquared(p.position, centre) <= r * r; });
}

int32_t PhysicsParticles::DeleteInPolygon(const std::vector<b2Vec2>& points) {
    if (!PhysicsPolygon_Sound(points.data(), static_cast<int32_t>(points.size()))) return 0;
    return RemoveIf([&](const PhysicsParticle& p) { return InsidePolygon(points, p.position); });
}

void PhysicsParticles::SetCategoryFlags(int32_t category, uint32_t flags) {
    for (PhysicsParticle& p : particles) {
        if (category == 0 || p.category == category) p.flags = flags;
    }
}

void PhysicsParticles::WriteData(IBuffer* buffer, int32_t mask, int32_t first, int32_t end, float scale) const {
    const auto count = static_cast<int32_t>(particles.size());
    // The range is half open and taken whole or not at all; one reaching past the store isn't
    // shortened.
    if (first < 0 || first >= count || end < first || end > count) return;
    const int64_t position = buffer->position;
    for (int32_t i = first; i < end; ++i) {
        const PhysicsParticle& p = particles[static_cast<size_t>(i)];
        // Values follow in this fixed order whatever the mask, and each takes four bytes: all five
        // kinds make 28 per particle.
        if ((mask & kParticleDataFlags) != 0) WriteNumber(buffer, eBuffer_U32, p.flags);
        if ((mask & kParticleDataPosition) != 0) {
            WriteNumber(buffer, eBuffer_F32, p.position.x / scale);
            WriteNumber(buffer, eBuffer_F32, p.position.y / scale);
        }
        if ((mask & kParticleDataVelocity) != 0) {
            WriteNumber(buffer, eBuffer_F32, p.velocity.x / scale);
            WriteNumber(buffer, eBuffer_F32, p.velocity.y / scale);
        }
        if ((mask & kParticleDataColour) != 0) {
            // Here red sits above green and blue, with alpha on top, so opaque red is 0xFFFF0000;
            // the colour SetColour takes has red lowest.
            const uint32_t colour = (static_cast<uint32_t>(p.alpha) << 24) | (static_cast<uint32_t>(p.red) << 16) |
                                    (static_cast<uint32_t>(p.green) << 8) | p.blue;
            WriteNumber(buffer, eBuffer_U32, colour);
        }
        if ((mask & kParticleDataCategory) != 0) WriteNumber(buffer, eBuffer_S32, p.category);
    }
    // Put back so that the next read starts at the data just written.
    buffer->position = position;
}

void PhysicsParticles::Step(float dt, b2Vec2 gravity) {
    const b2Vec2 dv = dt * gravityScale * gravity;
    // With a time step of 0.1 and damping 10 the factor is 0.5. The position then moves with the
    // new velocity, not the old.
    const float slowing = 1.0f / (1.0f + dt * damping);
    for (PhysicsParticle& p : particles) {
        p.velocity = slowing * (p.velocity + dv);
        p.position += dt * p.velocity;
    }
}

float PhysicsParticles::GroupMass(const PhysicsParticleGroup& group) const {
    const float stride = kStride * 2.0f * radius;
    return static_cast<float>(group.count) * density * stride * stride;
}

b2Vec2 PhysicsParticles::GroupMean(const PhysicsParticleGroup& group, b2Vec2 PhysicsParticle::*field) const {
    b2Vec2 sum{0.0f, 0.0f};
    for (int32_t i = 0; i < group.count; ++i) sum += particles[static_cast<size_t>(group.first + i)].*field;
    return group.count > 0 ? (1.0f / static_cast<float>(group.count)) * sum : sum;
}

float PhysicsParticles::GroupInertia(const PhysicsParticleGroup& group) const {
    // An empty group ends here, before the division by its count. Two particles of mass 1, 2
    // apart, give 1 + 1, or 2, about their centre.
    if (group.count == 0) return 0.0f;
    const float each = GroupMass(group) / static_cast<float>(group.count);
    const b2Vec2 centre = GroupMean(group, &PhysicsParticle::position);
    float inertia = 0.0f;
    for (int32_t i = 0; i < group.count; ++i) {
        inertia += each * b2DistanceSquared(particles[static_cast<size_t>(group.first + i)].position, centre);
    }
    return inertia;
}
