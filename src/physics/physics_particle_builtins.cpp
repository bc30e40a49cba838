// The particle built-ins over the current world's particle store: particles and groups made from scripts in room
// pixels and degrees, deleted by index, group or region, their flags, their data copied into buffers and their
// drawing with a sprite. Without a world each reports its own name with the world message; getters answer -1.
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/builtin_function.h"
#include "core/ibuffer.h"
#include "core/resource_hold.h"
#include "core/runtime_error.h"
#include "buffers/buffer_manager.h"
#include "ds/ds_list.h"
#include "physics/physics_builtins.h"
#include "physics/physics_world.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"

namespace {

constexpr float kRadiansPerDegree = kPhysicsPi / 180.0f;
// Corners past the eighth are dropped, both from a list and from points added one by one; eight is
// the usual vertex limit of a Box2D polygon.
constexpr int32_t kGroupPolygonMaxPoints = 8;

void SetReal(TaggedValue& result, double x) { Value_InitReal(&result, x); }

// The current world, or null after "<name> The current room does not have a physics world representation".
CPhysicsWorld* WorldOr(const char* name) {
    CPhysicsWorld* world = PhysicsWorld_Current();
    if (world == nullptr) {
        char text[160];
        std::snprintf(text, sizeof text, "%s The current room does not have a physics world representation", name);
        Error_Report(text, false);
    }
    return world;
}

// A getter: -1 without a world, else what read answers of the world.
template <typename Read>
void Get(TaggedValue& result, const char* name, Read&& read) {
    // The result is set on both paths. The -1.0 makes the whole choice a double, so read may
    // answer an int32_t or a float alike.
    CPhysicsWorld* world = WorldOr(name);
    SetReal(result, world != nullptr ? read(*world) : -1.0);
}

// A group getter: 0 for an id outside the table or a freed slot.
template <typename Read>
void GetGroup(TaggedValue& result, TaggedValue* args, const char* name, Read&& read) {
    // Built on Get, so a script can meet three cases: -1 for no world, 0 for no such group, else
    // the value. The lambda captures by reference, which holds because Get calls it before
    // returning.
    Get(result, name, [&](CPhysicsWorld& world) {
        const PhysicsParticleGroup* group = world.particles.Group(QBGI32(args, 0));
        return group != nullptr ? read(world, *group) : 0.0;
    });
}

// Takes two arguments at once, n and n + 1, from pixels to metres: with a scale of 0.1, 50 and 20
// become 5 and 2.
b2Vec2 Scaled(TaggedValue* args, int n, const CPhysicsWorld& world) {
    return {QBGF(args, n) * world.scale, QBGF(args, n + 1) * world.scale};
}

// Arguments 1 and 2 are the position, 3 and 4 the velocity, then come colour, alpha and category.
// The answer is the particle's place in the store, or -1 when the store is full. It stops naming
// the same particle once an earlier one is deleted, as those behind move down.
void Create(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    Get(result, "physics_particle_create()", [args](CPhysicsWorld& world) {
        return world.particles.CreateParticle(QBGU32(args, 0), Scaled(args, 1, world), Scaled(args, 3, world),
                                              QBGI32(args, 5), QBGF(args, 6), QBGI32(args, 7));
    });
}

void Delete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsWorld* world = WorldOr("physics_particle_delete()")) world->particles.DeleteParticle(QBGI32(args, 0));
}

// The third and fourth arguments are half sizes around the centre in the first two: 100, 100, 20,
// 10 clears x from 80 to 120 and y from 90 to 110, edges included.
void DeleteRegionBox(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsWorld* world = WorldOr("physics_particle_delete_region_box()"))
        world->particles.DeleteInBox(Scaled(args, 0, *world), Scaled(args, 2, *world));
}

// DeleteInCircle compares squared distances, so the sign of the radius makes no difference and a
// particle right on the rim goes too.
void DeleteRegionCircle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsWorld* world = WorldOr("physics_particle_delete_region_circle()"))
        world->particles.DeleteInCircle(Scaled(args, 0, *world), QBGF(args, 2) * world->scale);
}

// The list is read as x, y, x, y and so on. Its first eight pairs count, and an odd value at the
// end is left out: five values give two points.
void DeleteRegionPoly(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_delete_region_poly()");
    const CDS_List* list = world != nullptr ? DsList_FromIndex(QBGI32(args, 0)) : nullptr;
    if (list == nullptr) return;
    std::vector<b2Vec2> points;
    for (int32_t i = 0; i + 1 < list->Size() && points.size() < kGroupPolygonMaxPoints; i += 2) {
        points.push_back({static_cast<float>(Value_GetReal(list->GetItem(i))) * world->scale,
                          static_cast<float>(Value_GetReal(list->GetItem(i + 1))) * world->scale});
    }
    world->particles.DeleteInPolygon(points);
}

// The new flags replace the old word whole; a bit to be kept must be passed again. An index that
// names no particle is ignored.
void SetFlags(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_set_flags()");
    if (world == nullptr) return;
    const int32_t index = QBGI32(args, 0);
    if (index >= 0 && index < static_cast<int32_t>(world->particles.particles.size()))
        world->particles.particles[static_cast<size_t>(index)].flags = QBGU32(args, 1);
}

// Category 0 stands for every particle, not for those whose own category is 0.
void SetCategoryFlags(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsWorld* world = WorldOr("physics_particle_set_category_flags()"))
        world->particles.SetCategoryFlags(QBGI32(args, 0), QBGU32(args, 1));
}

void Count(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Get(result, "physics_particle_count()",
        [](CPhysicsWorld& world) { return static_cast<double>(world.particles.particles.size()); });
}

// Writes the whole store. The buffer is argument 0 and the mask argument 1, one place earlier than
// in the two calls below, whose argument 0 picks what to write. An empty store writes nothing, as
// WriteData refuses a range that starts at its end.
void GetData(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_data()");
    IBuffer* buffer = world != nullptr ? Buffer_GetOrRaise(QBGI32(args, 0)) : nullptr;
    if (buffer == nullptr) return;
    const auto count = static_cast<int32_t>(world->particles.particles.size());
    world->particles.WriteData(buffer, QBGI32(args, 1), 0, count, world->scale);
}

void GetDataParticle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_get_data_particle()");
    IBuffer* buffer = world != nullptr ? Buffer_GetOrRaise(QBGI32(args, 1)) : nullptr;
    if (buffer == nullptr) return;
    const int32_t index = QBGI32(args, 0);
    // An index that names no particle writes nothing; the last 32-bit index has no end after it.
    if (index < 0 || index >= static_cast<int32_t>(world->particles.particles.size())) return;
    world->particles.WriteData(buffer, QBGI32(args, 2), index, index + 1, world->scale);
}

// A group's particles lie side by side in the store, so its first index and count give the range
// to write. The group is looked up before the buffer, so with an unknown group the buffer id isn't
// even tried.
void GroupGetData(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_group_get_data()");
    const PhysicsParticleGroup* group = world != nullptr ? world->particles.Group(QBGI32(args, 0)) : nullptr;
    if (group == nullptr) return;
    if (IBuffer* buffer = Buffer_GetOrRaise(QBGI32(args, 1))) {
        world->particles.WriteData(buffer, QBGI32(args, 2), group->first, group->first + group->count, world->scale);
    }
}

// Each selected particle drawn with the sprite's image at its position: flags 0 or sharing a bit with the type
// mask, and the category when one is given. A skeleton sprite's draw poses the skeleton of the instance being drawn
// or tested, whose events may delete the sprite or the particles: the pass keeps the very sprite it was given and
// ends once that is gone, even when a new sprite took the index (or once the room has another world), and looks
// the particles up again after every draw.
void DrawParticles(TaggedValue* args, bool extended) {
    // Arguments 0 to 3 are the type mask, category, sprite and image; the extended call adds the
    // two scales, angle, colour and alpha as 4 to 8.
    const int32_t spriteIndex = QBGI32(args, 2);
    CPhysicsWorld* const world = WorldOr("physics_particles_draw()");
    const HeldResource<CSprite> heldSprite(spriteIndex, Sprite_Get(spriteIndex));
    if (world == nullptr || heldSprite.Live(Sprite_Get) == nullptr) return;
    const uint32_t mask = QBGU32(args, 0);
    const int32_t category = QBGI32(args, 1);
    const auto frame = static_cast<float>(QBGI32(args, 3));
    const float xscale = extended ? QBGF(args, 4) : 1.0f, yscale = extended ? QBGF(args, 5) : 1.0f;
    const float angle = extended ? QBGF(args, 6) : 0.0f;
    // Taken once, so particles that a draw's events add can't keep the pass going without end.
    const size_t count = world->particles.particles.size();
    for (size_t i = 0; i < count; ++i) {
        CSprite* sprite = heldSprite.Live(Sprite_Get);
        // The world is compared by address before anything is read from it, since the pointer may
        // name a world that went during the last draw.
        if (PhysicsWorld_Current() != world || sprite == nullptr) return;
        if (i >= world->particles.particles.size()) continue;
        // This reference is good until DrawExt runs: events there may resize the vector, so
        // nothing may read p after the call.
        const PhysicsParticle& p = world->particles.particles[i];
        // With mask 1, flags 0 is drawn and flags 6 is not; with mask 2, flags 6 is drawn because
        // 6 & 2 is 2. Category 0 lets all categories through.
        if ((p.flags != 0 && (p.flags & mask) == 0) || (category != 0 && p.category != category)) continue;
        // Without a given colour the particle's bytes are packed with red lowest: red 255, green
        // 128 and blue 0 make 33023. Its alpha byte becomes a fraction, so 51 gives 0.2.
        const uint32_t colour = extended ? QBGU32(args, 7) : p.red | (p.green << 8) | (p.blue << 16);
        const float alpha = extended ? QBGF(args, 8) : static_cast<float>(p.alpha) / 255.0f;
        sprite->DrawExt(frame, p.position.x / world->scale, p.position.y / world->scale, xscale, yscale, angle, colour,
                        alpha);
    }
}

// The plain call must stop at argument 3: the table enters it with four arguments, so there is
// nothing to read beyond.
void Draw(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { DrawParticles(args, false); }
void DrawExt(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) { DrawParticles(args, true); }

// System settings.

void GetDamping(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Get(result, "physics_particle_damping()", [](CPhysicsWorld& w) { return w.particles.damping; });
}
void SetDamping(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsWorld* world = WorldOr("physics_particle_set_damping()")) world->particles.damping = QBGF(args, 0);
}
void GetDensity(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Get(result, "physics_particle_density()", [](CPhysicsWorld& w) { return w.particles.density; });
}
void SetDensity(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // GroupMass reads the density when asked, so a change here also alters the mass of groups
    // already made.
    if (CPhysicsWorld* world = WorldOr("physics_particle_set_density()")) world->particles.density = QBGF(args, 0);
}
void GetGravityScale(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Get(result, "physics_particle_gravity_scale()", [](CPhysicsWorld& w) { return w.particles.gravityScale; });
}
void SetGravityScale(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // A plain factor on the gravity given to Step: 0 lets particles drift on, a negative value
    // drives them against it.
    if (CPhysicsWorld* world = WorldOr("physics_particle_set_gravity_scale()"))
        world->particles.gravityScale = QBGF(args, 0);
}
void GetMaxCount(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Get(result, "physics_particle_max_count()", [](CPhysicsWorld& w) { return w.particles.maxCount; });
}
void SetMaxCount(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Only the limit changes; particles above a lowered limit stay in the store.
    if (CPhysicsWorld* world = WorldOr("physics_particle_set_max_count()")) world->particles.maxCount = QBGI32(args, 0);
}
void GetRadius(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    // The radius is stored in metres, so it is divided back into pixels: 2 at a scale of 0.1 reads
    // as 20.
    Get(result, "physics_particle_radius()", [](CPhysicsWorld& w) { return w.particles.radius / w.scale; });
}
void SetRadius(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_set_radius()");
    if (world == nullptr) return;
    // Groups are filled on a grid of the radius: 0, a negative or no number would never fill one.
    const float radius = QBGF(args, 0) * world->scale;
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too. The test is on the scaled value, the one the group spacing is worked out from, and a
    // refusal leaves the old radius in force.
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        Error_Report("physics_particle_set_radius() The particle radius must be a number above 0", false);
        return;
    }
    world->particles.radius = radius;
}

// Groups.

void GroupBegin(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    // Opens the definition that the shape calls complete and GroupEnd turns into particles; until
    // then nothing enters the store. Calls come as begin, one shape, for a polygon its points,
    // then end. The shape itself isn't touched here.
    CPhysicsWorld* world = WorldOr("physics_particle_group_begin()");
    if (world == nullptr) return;
    PhysicsParticleGroupDef& def = world->particles.pending;
    def.flags = QBGU32(args, 0);
    def.groupFlags = QBGU32(args, 1);
    def.position = Scaled(args, 2, *world);
    def.angle = QBGF(args, 4) * -kRadiansPerDegree;
    def.velocity = Scaled(args, 5, *world);
    def.angularVelocity = QBGF(args, 7) * kRadiansPerDegree;
    PhysicsParticles::SetColour(def.red, def.green, def.blue, def.alpha, QBGI32(args, 8), QBGF(args, 9));
    def.strength = QBGF(args, 10);
    def.category = QBGI32(args, 11);
}

void GroupCircle(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_group_circle()");
    if (world == nullptr) return;
    world->particles.pending.shape = PhysicsParticleGroupDef::Shape::Circle;
    // EndGroup spans the circle from minus to plus the radius, which would turn inside out for a
    // negative one; -20 therefore counts as 20.
    world->particles.pending.radius = std::abs(QBGF(args, 0) * world->scale);
}

void GroupBox(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_group_box()");
    if (world == nullptr) return;
    // A half extent of 0 would make a group without particles: it counts as one pixel.
    const auto extent = [args](int n) { return QBGF(args, n) == 0.0f ? 1.0f : QBGF(args, n); };
    world->particles.pending.shape = PhysicsParticleGroupDef::Shape::Box;
    // These are half sizes: 10 and 5 give a box 20 by 10 pixels, centred on the group's position.
    world->particles.pending.halfSize = {extent(0) * world->scale, extent(1) * world->scale};
}

void GroupPolygon(TaggedValue&, CInstance*, CInstance*, int, TaggedValue*) {
    CPhysicsWorld* world = WorldOr("physics_particle_group_polygon()");
    if (world == nullptr) return;
    world->particles.pending.shape = PhysicsParticleGroupDef::Shape::Polygon;
    // Without this the corners of the previous polygon would stay in front of the new ones and use
    // up their places.
    world->particles.pending.points.clear();
}

void GroupAddPoint(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_group_add_point()");
    if (world == nullptr) return;
    PhysicsParticleGroupDef& def = world->particles.pending;
    // Points are measured from the group's position, as EndGroup turns them and then adds that
    // position. A point is dropped when the pending shape isn't a polygon or eight are there
    // already.
    if (def.shape == PhysicsParticleGroupDef::Shape::Polygon && def.points.size() < kGroupPolygonMaxPoints)
        def.points.push_back(Scaled(args, 0, *world));
}

// Answers the new group's id, or -1 when no shape was chosen, the polygon is refused or the shape
// covers too many places. EndGroup only reads the definition, which stays as it was.
void GroupEnd(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue*) {
    Get(result, "physics_particle_group_end()", [](CPhysicsWorld& world) { return world.particles.EndGroup(); });
}

// The second group's particles pass to the first and its id is freed; a later group may be given
// that number.
void GroupJoin(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsWorld* world = WorldOr("physics_particle_group_join()"))
        world->particles.JoinGroups(QBGI32(args, 0), QBGI32(args, 1));
}

void GroupDelete(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    if (CPhysicsWorld* world = WorldOr("physics_particle_group_delete()"))
        world->particles.DeleteGroup(QBGI32(args, 0));
}

void GroupCount(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    GetGroup(result, args, "physics_particle_group_count()",
             [](const CPhysicsWorld&, const PhysicsParticleGroup& g) { return static_cast<double>(g.count); });
}

void GroupGetFlags(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    GetGroup(result, args, "physics_particle_get_group_flags()",
             [](const CPhysicsWorld&, const PhysicsParticleGroup& g) { return static_cast<double>(g.flags); });
}

void GroupSetFlags(TaggedValue&, CInstance*, CInstance*, int, TaggedValue* args) {
    CPhysicsWorld* world = WorldOr("physics_particle_set_group_flags()");
    if (PhysicsParticleGroup* group = world != nullptr ? world->particles.Group(QBGI32(args, 0)) : nullptr)
        group->flags = QBGU32(args, 1);
}

void GroupAngle(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    GetGroup(result, args, "physics_particle_group_get_angle()",
             [](const CPhysicsWorld&, const PhysicsParticleGroup& g) { return g.angle / kRadiansPerDegree; });
}

void GroupAngularVelocity(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    GetGroup(result, args, "physics_particle_group_get_ang_vel()", [](const CPhysicsWorld&, const PhysicsParticleGroup& g) {
        return g.angularVelocity / kRadiansPerDegree;
    });
}

// Group values in pixels: a field of the group itself, or a mean of its particles'.
template <bool y>
void GroupX(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // This is the place the group was begun at. Step moves the particles and leaves this field
    // alone, so it can part from the centre, which is worked out from the particles.
    GetGroup(result, args, y ? "physics_particle_group_get_y()" : "physics_particle_group_get_x()",
             [](const CPhysicsWorld& w, const PhysicsParticleGroup& g) {
                 return (y ? g.position.y : g.position.x) / w.scale;
             });
}

template <b2Vec2 PhysicsParticle::*field, bool y>
void GroupMean(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    // field is a template argument, so the right name can be picked while compiling. Just two
    // cases are told apart: a field other than position reports under the velocity names.
    constexpr bool centre = field == &PhysicsParticle::position;
    const char* name = centre ? (y ? "physics_particle_group_get_centre_y()" : "physics_particle_group_get_centre_x()")
                              : (y ? "physics_particle_group_get_vel_y()" : "physics_particle_group_get_vel_x()");
    GetGroup(result, args, name, [](const CPhysicsWorld& w, const PhysicsParticleGroup& g) {
        const b2Vec2 mean = w.particles.GroupMean(g, field);
        return (y ? mean.y : mean.x) / w.scale;
    });
}

// Mass and inertia are given in the world's own units, with no step back to pixels.
void GroupMass(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    GetGroup(result, args, "physics_particle_group_get_mass()",
             [](const CPhysicsWorld& w, const PhysicsParticleGroup& g) { return w.particles.GroupMass(g); });
}

void GroupInertia(TaggedValue& result, CInstance*, CInstance*, int, TaggedValue* args) {
    GetGroup(result, args, "physics_particle_group_get_inertia()",
             [](const CPhysicsWorld& w, const PhysicsParticleGroup& g) { return w.particles.GroupInertia(g); });
}

// Each row gives the script name, the function and its argument count. The functions index args
// without looking at the count they are passed, so a row's number must cover the highest index
// read: DrawExt reads up to 8 and has 9.
constexpr BuiltinSpec kPhysicsParticleBuiltins[] = {
    {"physics_particle_create", Create, 8},
    {"physics_particle_delete", Delete, 1},
    {"physics_particle_delete_region_circle", DeleteRegionCircle, 3},
    {"physics_particle_delete_region_box", DeleteRegionBox, 4},
    {"physics_particle_delete_region_poly", DeleteRegionPoly, 1},
    {"physics_particle_set_flags", SetFlags, 2},
    {"physics_particle_set_category_flags", SetCategoryFlags, 2},
    {"physics_particle_draw", Draw, 4},
    {"physics_particle_draw_ext", DrawExt, 9},
    {"physics_particle_count", Count, 0},
    {"physics_particle_get_data", GetData, 2},
    {"physics_particle_get_data_particle", GetDataParticle, 3},
    {"physics_particle_group_begin", GroupBegin, 12},
    {"physics_particle_group_circle", GroupCircle, 1},
    {"physics_particle_group_box", GroupBox, 2},
    {"physics_particle_group_polygon", GroupPolygon, 0},
    {"physics_particle_group_add_point", GroupAddPoint, 2},
    {"physics_particle_group_end", GroupEnd, 0},
    {"physics_particle_group_join", GroupJoin, 2},
    {"physics_particle_group_delete", GroupDelete, 1},
    {"physics_particle_group_count", GroupCount, 1},
    {"physics_particle_group_get_data", GroupGetData, 3},
    {"physics_particle_group_get_mass", GroupMass, 1},
    {"physics_particle_group_get_inertia", GroupInertia, 1},
    {"physics_particle_group_get_centre_x", GroupMean<&PhysicsParticle::position, false>, 1},
    {"physics_particle_group_get_centre_y", GroupMean<&PhysicsParticle::position, true>, 1},
    {"physics_particle_group_get_vel_x", GroupMean<&PhysicsParticle::velocity, false>, 1},
    {"physics_particle_group_get_vel_y", GroupMean<&PhysicsParticle::velocity, true>, 1},
    {"physics_particle_group_get_ang_vel", GroupAngularVelocity, 1},
    {"physics_particle_group_get_x", GroupX<false>, 1},
    {"physics_particle_group_get_y", GroupX<true>, 1},
    {"physics_particle_group_get_angle", GroupAngle, 1},
    {"physics_particle_set_group_flags", GroupSetFlags, 2},
    {"physics_particle_get_group_flags", GroupGetFlags, 1},
    {"physics_particle_get_max_count", GetMaxCount, 0},
    {"physics_particle_get_radius", GetRadius, 0},
    {"physics_particle_get_density", GetDensity, 0},
    {"physics_particle_get_damping", GetDamping, 0},
    {"physics_particle_get_gravity_scale", GetGravityScale, 0},
    {"physics_particle_set_max_count", SetMaxCount, 1},
    {"physics_particle_set_radius", SetRadius, 1},
    {"physics_particle_set_density", SetDensity, 1},
    {"physics_particle_set_damping", SetDamping, 1},
    {"physics_particle_set_gravity_scale", SetGravityScale, 1},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltinSpec> PhysicsParticleBuiltins() { return kPhysicsParticleBuiltins; }
