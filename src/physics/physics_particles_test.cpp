/*
 * Drives the particle store mostly by the names scripts call, and looks straight into the world's
 * store where a script could not see the result. Scripts speak in pixels and the store in metres,
 * at 0.1 metres per pixel here, so 10 pixels is checked as 1.0 in a particle's position. A group
 * takes a begin call, a shape call and an end call in that order; the definition outlives the end
 * call, and several tests end it again without a new begin. Buffers and lists come from managers
 * outside the fixture, so the tests that make them free them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "buffers/buffer_manager.h"
#include "core/ibuffer.h"
#include "core/resource_hold.h"
#include "core/testing/raised_errors.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_list.h"
#include "physics/testing/physics_calls.h"
#include "physics/testing/physics_room.h"

namespace physics_particles_test {

using physics_testing::Call;
using physics_testing::Real;

// C++ has no arrays of length zero, so the table for a room without functions is one row with null
// pointers.
constexpr CompiledFunction kNoFunctions[] = {{"kzl_none", nullptr, nullptr}};

// GoogleTest builds a new fixture for each test, so particle indices and group ids start from 0
// again. The error recorder is declared after the room and is therefore destroyed before it.
class PhysicsParticlesTest : public testing::Test {
protected:
    PhysicsParticles& Store() { return room.World().particles; }
    // A group begun at (x, y) pixels turned by angle degrees, category 7.
    void Begin(double x, double y, double angle = 0) {
        // Only fills the pending definition; no particle exists until the group is ended.
        Call("physics_particle_group_begin", {0, 0, x, y, angle, 0, 0, 0, 0x0000FF, 1.0, 1.0, 7});
    }
    PhysicsRoom room{kNoFunctions};
    RaisedErrors errors;
};

// Mask 31 is 1 + 2 + 4 + 8 + 16, all five fields: flags 4 bytes, position 8, velocity 8, colour 4
// and category 4 make the 28 bytes a particle.
TEST_F(PhysicsParticlesTest, DataQueriesWriteTheMaskedFieldsAndKeepTheBufferPosition) {
    // As 0xBBGGRR the colour has blue 0x33, green 0x66 and red 0x99; alpha 0.5 is 127.5 of 255,
    // cut to 0x7F. Hence the 0x7F996633 expected below.
    Real("physics_particle_create", {1, 10, 20, 30, 40, 0x336699, 0.5, -4});
    Real("physics_particle_create", {2, 0, 0, 0, 0, 0, 1.0, 5});
    IBuffer buffer(8, eBuffer_Grow, 1);
    // An odd start shows that the data begins exactly at the position, with no alignment; 3 + 56
    // bytes also outgrow the 8 the buffer was made with.
    buffer.position = 3;
    Store().WriteData(&buffer, 0, 0, 2, 0.1f);
    EXPECT_EQ(buffer.usedSize, 0) << "mask 0 writes nothing";
    Store().WriteData(&buffer, 31, 0, 2, 0.1f);
    EXPECT_EQ(buffer.position, 3);
    EXPECT_EQ(buffer.usedSize, 3 + 2 * 28) << "28 bytes a particle";
    // The fields lie at odd addresses, so they are copied out with memcpy instead of being read
    // through a cast pointer.
    const uint8_t* p = buffer.data + 3;
    uint32_t flags = 0, colour = 0;
    float x = 0, vy = 0;
    int32_t category = 0;
    std::memcpy(&flags, p, 4);
    std::memcpy(&x, p + 4, 4);
    std::memcpy(&vy, p + 16, 4);
    std::memcpy(&colour, p + 20, 4);
    std::memcpy(&category, p + 24, 4);
    EXPECT_EQ(flags, 1u);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(vy, 40.0f);
    EXPECT_EQ(colour, 0x7F996633u) << "alpha, red, green, blue from high to low";
    EXPECT_EQ(category, -4);
    // First equals the count of 2 here, which fails first < count even though end is still in
    // range.
    Store().WriteData(&buffer, 31, 2, 2, 0.1f);
    EXPECT_EQ(buffer.usedSize, 3 + 2 * 28) << "a first index past the end writes nothing";
}

TEST_F(PhysicsParticlesTest, OneParticlesDataIsWrittenOnlyForAParticleThatIsThere) {
    Real("physics_particle_create", {1, 10, 20, 30, 40, 0x336699, 0.5, -4});
    const int32_t buffer = Buffer_Create(8, eBuffer_Grow, 1);
    // One below the range, one past the single particle, and the largest int32, for which index +
    // 1 would overflow.
    for (const double index : {-1.0, 1.0, 2147483647.0}) {
        Call("physics_particle_get_data_particle", {index, buffer, 31});
        EXPECT_EQ(Buffer_Get(buffer)->usedSize, 0) << index;
    }
    Call("physics_particle_get_data_particle", {0, buffer, 31});
    EXPECT_EQ(Buffer_Get(buffer)->usedSize, 28);
    Buffer_Free(buffer);
}

TEST_F(PhysicsParticlesTest, GroupsTakeTheFirstFreeIdAndKeepThePendingShape) {
    Begin(100, 100, 30);
    // The second half size shows the plain conversion: 20 pixels times 0.1 is 2.0 metres.
    Call("physics_particle_group_box", {0, 20});
    EXPECT_FLOAT_EQ(Store().pending.halfSize.x, 0.1f) << "a half width of 0 counts as one pixel";
    EXPECT_FLOAT_EQ(Store().pending.halfSize.y, 2.0f);
    // The sign of a radius is dropped, and the circle replaces the box as the pending shape.
    Call("physics_particle_group_circle", {-20});
    EXPECT_FLOAT_EQ(Store().pending.radius, 2.0f);
    EXPECT_EQ(Real("physics_particle_group_end"), 0);
    EXPECT_EQ(Real("physics_particle_group_end"), 1) << "the same definition and shape again";
    const double first = Real("physics_particle_group_count", {0});
    EXPECT_GT(first, 0);
    EXPECT_EQ(Real("physics_particle_group_count", {1}), first);
    EXPECT_NEAR(Real("physics_particle_group_get_angle", {0}), -30.0, 1e-4) << "made negated, read as stored";
    EXPECT_NEAR(Real("physics_particle_group_get_x", {0}), 100.0, 1e-4);
    // The group's particles go with it. Those of group 1 move down in the store, and its range
    // must follow them.
    Call("physics_particle_group_delete", {0});
    EXPECT_EQ(Real("physics_particle_group_count", {0}), 0);
    EXPECT_EQ(Real("physics_particle_count"), first);
    EXPECT_EQ(Real("physics_particle_group_end"), 0) << "the freed id again";
    // Ids 0 and 1 hold equal groups again, so the join doubles the first and frees the second.
    Call("physics_particle_group_join", {0, 1});
    EXPECT_EQ(Real("physics_particle_group_count", {0}), 2 * first);
    EXPECT_EQ(Real("physics_particle_group_count", {1}), 0);
}

// A group deleted or joined into another while something holds resources names nothing at once and the next group
// takes its id, while the record a holder was given stays as it was until the hold ends and is known as gone.
TEST_F(PhysicsParticlesTest, AGroupEndedInAHoldIsRetiredAndItsIdTakenAtOnce) {
    const auto group = [this](double x) {
        Begin(x, 100);
        Call("physics_particle_group_box", {10, 10});
        return static_cast<int32_t>(Real("physics_particle_group_end"));
    };
    // The declarators are evaluated from left to right, so the ids rise in this order. The deleted
    // group thus has the lowest free slot later on, although the join frees another.
    const int32_t deleted = group(100), joined = group(200), kept = group(300);
    // Plain pointers into the store's records; they may be read after the delete and the join only
    // while the hold below lasts.
    const PhysicsParticleGroup* givenDeleted = Store().Group(deleted);
    const PhysicsParticleGroup* givenJoined = Store().Group(joined);
    const auto find = [this](int32_t id) { return Store().Group(id); };
    {
        // Must open before the groups end, and closes with this block, after the held resource
        // declared below it.
        const ResourceHold hold;
        const HeldResource<const PhysicsParticleGroup> held(deleted, givenDeleted);
        Call("physics_particle_group_delete", {deleted});
        Call("physics_particle_group_join", {kept, joined});
        EXPECT_EQ(Store().Group(deleted), nullptr);
        EXPECT_EQ(Store().Group(joined), nullptr);
        EXPECT_TRUE(Resource_RetiredWaiting());
        EXPECT_EQ(group(400), deleted);
        // The id names a group again by now, but another one, so finding something under the id is
        // not enough to count as live.
        EXPECT_EQ(held.Live(find), nullptr);
        EXPECT_FLOAT_EQ(givenDeleted->position.x, 10.0f);
        EXPECT_FLOAT_EQ(givenJoined->position.x, 20.0f);
    }
    EXPECT_FALSE(Resource_RetiredWaiting());
}

TEST_F(PhysicsParticlesTest, APolygonTakesEightPointsAndRegionsDeleteWhatTheyHold) {
    Begin(0, 0);
    Call("physics_particle_group_polygon");
    // The ninth point is dropped; the first eight stay.
    for (int i = 0; i < 9; ++i) Call("physics_particle_group_add_point", {i, i});
    EXPECT_EQ(Store().pending.points.size(), 8u);

    // A row along y 0 at x 0, 10 ... 90 pixels; indices 0 to 4 get category 1 and 5 to 9 category
    // 2, which the flag checks on either side of the border use.
    for (int x = 0; x < 10; ++x) Real("physics_particle_create", {0, x * 10, 0, 0, 0, 0, 1.0, x < 5 ? 1 : 2});
    EXPECT_EQ(Real("physics_particle_count"), 10);
    Call("physics_particle_set_category_flags", {2, 4});
    EXPECT_EQ(Store().particles[4].flags, 0u);
    EXPECT_EQ(Store().particles[5].flags, 4u);
    Call("physics_particle_delete_region_box", {0, 0, 15, 5});  // x 0 and 10
    EXPECT_EQ(Real("physics_particle_count"), 8);
    // Reaches from x 85 to 95, so it takes just the particle at 90.
    Call("physics_particle_delete_region_circle", {90, 0, 5});
    EXPECT_EQ(Real("physics_particle_count"), 7);
    const int32_t list = DsList_CreateC();
    // A square about x 50, then more numbers than eight points need.
    const double numbers[] = {45, -5, 55, -5, 55, 5, 45, 5, 45, 5, 45, 5, 45, 5, 45, 5, 1000, 1000, -1000, 1000};
    for (const double n : numbers) {
        TaggedValue v;
        Value_InitReal(&v, n);
        DsList_FromIndex(list)->Add(&v);
    }
    Call("physics_particle_delete_region_poly", {list});
    EXPECT_EQ(Real("physics_particle_count"), 6) << "only x 50 lies in the first eight points' square";
    DataStructures_FreeAll();
}

TEST_F(PhysicsParticlesTest, ParticlesFallWithTheWorld) {
    Real("physics_particle_create", {0, 10, 10, 0, 0, 0, 1.0, 0});
    room.World().Step(60, false);
    EXPECT_GT(Store().particles[0].position.y, 1.0f);
    // Exact equality holds because the particle starts at rest and gravity has no sideways part.
    EXPECT_EQ(Store().particles[0].position.x, 1.0f);
}

// Groups are filled on a grid of the particle radius: a radius that is no number above 0 is refused, and a shape
// too large for the radius makes no group rather than particles without end.
TEST_F(PhysicsParticlesTest, RadiiThatWouldNeverFillAGroupAreRefused) {
    const std::string refused = "physics_particle_set_radius() The particle radius must be a number above 0";
    // NaN compares false with everything, so a plain test for values of 0 or less would let it
    // through.
    for (const double radius : {0.0, -2.0, std::nan("")}) {
        SCOPED_TRACE(radius);
        Call("physics_particle_set_radius", {radius});
        EXPECT_EQ(Real("physics_particle_get_radius"), 10.0) << "the radius kept";
        EXPECT_NE(errors.LastReport().find(refused), std::string::npos);
    }
    Begin(0, 0);
    Call("physics_particle_group_box", {1e6, 1e6});
    EXPECT_EQ(Real("physics_particle_group_end"), -1);
    const std::string tooLarge = "physics_particle_group_end() The group's shape is too large for the particle radius";
    EXPECT_NE(errors.LastReport().find(tooLarge), std::string::npos);
    EXPECT_EQ(Real("physics_particle_count"), 0);

    // The limit weighs shape against radius: this same 1 pixel box fails at a radius of 0.001 and,
    // still pending, fills at a radius of 1 below.
    Call("physics_particle_set_radius", {1e-3});
    Call("physics_particle_group_box", {1, 1});
    EXPECT_EQ(Real("physics_particle_group_end"), -1) << "a tiny radius against a small shape";
    Call("physics_particle_set_radius", {1});
    EXPECT_EQ(Real("physics_particle_group_end"), 0);
    EXPECT_EQ(Real("physics_particle_group_count", {0}), 1)
        << "of the places 1.5 pixels apart only the centre is inside";
}
}  // namespace physics_particles_test
