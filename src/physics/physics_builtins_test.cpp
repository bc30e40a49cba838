/*
 * Runs the physics built-ins by name through Call and Real, and checks both what they answer and
 * what they leave behind in the fixture table, the instances' bodies and the world. Failures are
 * read from the last report that RaisedErrors caught. Tests with instances add their objects
 * first, then link the events, and only then create the instances. The room's world has a scale of
 * 0.1, so 10 pixels make a metre. The tests at the end check the colour conversion of the debug
 * drawing and the answers given when there is no world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/testing/raised_errors.h"
#include "physics/physics_debug_draw.h"
#include "physics/testing/physics_calls.h"
#include "physics/testing/physics_room.h"

namespace physics_builtins_test {

using physics_testing::Call;
using physics_testing::Real;

// An array cannot have zero elements, so the table handed to PhysicsRoom holds one entry with null
// pointers.
constexpr CompiledFunction kNoFunctions[] = {{"kzl_none", nullptr, nullptr}};
constexpr const char* kPolygonError =
    "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";

// Each test gets a new room and a new error catcher, but definition ids come from a counter that
// runs on for the whole process. Tests therefore use the id that physics_fixture_create answers
// and do not assume 1.
class PhysicsBuiltins : public testing::Test {
protected:
    PhysicsRoom room{kNoFunctions};
    RaisedErrors errors;
};

TEST_F(PhysicsBuiltins, FixtureSettingsAreStoredAndFrictionIsNeverNegative) {
    const auto id = static_cast<int32_t>(Real("physics_fixture_create"));
    // A friction of -1 is stored as 0, whereas the collision group below keeps its negative value.
    Call("physics_fixture_set_friction", {id, -1.0});
    Call("physics_fixture_set_density", {id, 0.5});
    Call("physics_fixture_set_collision_group", {id, -3});
    Call("physics_fixture_set_kinematic", {id});
    Call("physics_fixture_set_box_shape", {id, 10.0, 20.0});
    const CPhysicsFixture* fixture = PhysicsFixture_Find(id);
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->friction, 0.0f);
    EXPECT_EQ(fixture->density, 0.5f);
    EXPECT_EQ(fixture->group, -3);
    EXPECT_TRUE(fixture->kinematic);
    EXPECT_EQ(fixture->shape, PhysicsShape::Box);
    Call("physics_fixture_delete", {id});
    EXPECT_EQ(PhysicsFixture_Find(id), nullptr);
    // The id names nothing after the delete, so the setter reports it instead of changing a
    // definition.
    Call("physics_fixture_set_density", {id, 1.0});
    EXPECT_NE(errors.LastReport().find("The physics fixture does not exist"), std::string::npos);
}

TEST_F(PhysicsBuiltins, PointsBeyondWhatTheShapeTakesAreReported) {
    const auto polygon = static_cast<int32_t>(Real("physics_fixture_create"));
    Call("physics_fixture_add_point", {polygon, 0, 0});
    EXPECT_NE(errors.LastReport().find("physics_fixture_add_point called without shape having been set"),
              std::string::npos);
    Call("physics_fixture_set_polygon_shape", {polygon});
    // An octagon in pixels, clockwise with y pointing down; its first corner (10, 0) is stored as
    // (1, 0) in metres.
    const int square[8][2] = {{10, 0}, {20, 0}, {30, 10}, {30, 20}, {20, 30}, {10, 30}, {0, 20}, {0, 10}};
    for (const auto& p : square) Call("physics_fixture_add_point", {polygon, p[0], p[1]});
    EXPECT_EQ(errors.LastReport().find(kPolygonError), std::string::npos) << "eight clockwise points are fine";
    // The outline is already full, and that is tested before convexity, so (15, 15) is not stored
    // and the count stays 8.
    Call("physics_fixture_add_point", {polygon, 15, 15});
    EXPECT_NE(errors.LastReport().find(kPolygonError), std::string::npos) << "the ninth";
    EXPECT_EQ(PhysicsFixture_Find(polygon)->points.size(), 8u);

    const auto chain = static_cast<int32_t>(Real("physics_fixture_create"));
    Call("physics_fixture_set_chain_shape", {chain, 0});
    // Twenty points in a straight line: a chain has neither the limit of 8 points nor the
    // convexity check of a polygon.
    for (int i = 0; i < 20; ++i) Call("physics_fixture_add_point", {chain, i * 10, 0});
    EXPECT_EQ(PhysicsFixture_Find(chain)->points.size(), 20u);
    EXPECT_FLOAT_EQ(PhysicsFixture_Find(chain)->points[3].x, 3.0f) << "30 pixels at 10 a metre";
}

TEST_F(PhysicsBuiltins, BindingCoversTheActiveInstancesAndAnswersTheLastFixtureId) {
    const int32_t object = room.AddObject();
    const int32_t empty = room.AddObject();
    room.Events().Link();
    CInstance* first = room.Create(object, 10, 10);
    CInstance* off = room.Create(object, 50, 10);
    CInstance* last = room.Create(object, 90, 10);
    // Deactivated before the bind, so that binding has to pass over an instance that lies between
    // two active ones.
    off->flags |= INSTANCE_DEACTIVATED;
    const auto fixture = static_cast<int32_t>(Real("physics_fixture_create"));
    Call("physics_fixture_set_circle_shape", {fixture, 5});
    Call("physics_fixture_set_density", {fixture, 1});
    // Fixture ids count from 0 within each body, so the first bind answers 0 although two
    // instances received a fixture.
    EXPECT_EQ(Real("physics_fixture_bind", {fixture, object}), 0);
    EXPECT_EQ(Real("physics_fixture_bind", {fixture, object}), 1) << "the second fixture of the last instance";
    EXPECT_NE(first->physicsBody, nullptr);
    EXPECT_EQ(off->physicsBody, nullptr);
    EXPECT_NE(last->physicsBody, nullptr);
    // An object without instances binds nothing. The answer -1 cannot be confused with a fixture
    // id, as those start at 0.
    EXPECT_EQ(Real("physics_fixture_bind", {fixture, empty}), -1);
    EXPECT_EQ(Real("physics_get_density", {1}, last), 1.0);
    EXPECT_EQ(Real("physics_remove_fixture", {object, 1}), 1);
    EXPECT_EQ(Real("physics_remove_fixture", {object, 1}), 0);
    // The bind skipped this instance, so it has no body to ask: the getter answers -1 and reports.
    EXPECT_EQ(Real("physics_get_density", {0}, off), -1);
    EXPECT_NE(errors.LastReport().find("The instance does not have an associated physics representation"),
              std::string::npos);
}

TEST_F(PhysicsBuiltins, ImpulsesMoveOnlyDynamicBodies) {
    const int32_t object = room.AddObject();
    room.Events().Link();
    CInstance* wall = room.Create(object, 10, 10);
    CInstance* ball = room.Create(object, 50, 10);
    // Density 0 gives a static body and density 1 a dynamic one. The library ignores impulses on
    // bodies that are not dynamic.
    room.BindBox(wall, 4, 4, 0.0f);
    room.BindBox(ball, 4, 4, 1.0f);
    Call("physics_apply_impulse", {10, 10, 5, 0}, wall);
    Call("physics_apply_impulse", {50, 10, 5, 0}, ball);
    EXPECT_EQ(wall->physicsBody->body->GetLinearVelocity().x, 0.0f);
    EXPECT_GT(ball->physicsBody->body->GetLinearVelocity().x, 0.0f);
}

TEST_F(PhysicsBuiltins, CreatingTheWorldAgainKeepsItsBodies) {
    const int32_t object = room.AddObject();
    room.Events().Link();
    room.BindBox(room.Create(object, 10, 10), 4, 4, 1.0f);
    // The address is kept to show that the second create changes the existing world in place: the
    // scale goes from 0.1 to 0.05 while the pointer and the body stay.
    CPhysicsWorld* world = &room.World();
    Call("physics_world_create", {0.05});
    EXPECT_EQ(room.Room().physicsWorld, world);
    EXPECT_EQ(world->scale, 0.05f);
    EXPECT_EQ(world->World().GetBodyCount(), 1);
}

// Positions are divided by the scale on the way out: a scale that is no number above 0 would make them NaN.
TEST_F(PhysicsBuiltins, AWorldScaleThatIsNoNumberAbove0IsRefused) {
    const std::string refused = "physics_world_create() The scale of a physics world must be a number above 0";
    // NaN needs its own case because it compares false with every number, so a test such as scale
    // <= 0 would let it through.
    for (const double scale : {0.0, -0.5, std::nan("")}) {
        SCOPED_TRACE(scale);
        Call("physics_world_create", {scale});
        EXPECT_EQ(room.World().scale, 0.1f);
        EXPECT_NE(errors.LastReport().find(refused), std::string::npos);
    }
}

// 1.0 scales to 256, one more than a byte holds, and is clamped to 255; 0.5 scales to exactly 128.
TEST(PhysicsDebugDraw, AFullChannelStaysFull) {
    EXPECT_EQ(PhysicsDebugDraw_Channel(1.0f), 255);
    EXPECT_EQ(PhysicsDebugDraw_Channel(0.5f), 128);
    EXPECT_EQ(PhysicsDebugDraw_Channel(0.0f), 0);
}

// A plain TEST, because the PhysicsBuiltins class would bring a room that has a world.
TEST(PhysicsWithoutAWorld, EveryGetterAnswersMinusOneAndNamesItself) {
    RaisedErrors errors;
    const char* getters[][2] = {
        {"physics_particle_count", "physics_particle_count()"},
        {"physics_particle_get_damping", "physics_particle_damping()"},
        {"physics_particle_get_density", "physics_particle_density()"},
        {"physics_particle_get_gravity_scale", "physics_particle_gravity_scale()"},
        {"physics_particle_get_max_count", "physics_particle_max_count()"},
        {"physics_particle_get_radius", "physics_particle_radius()"},
        {"physics_particle_group_end", "physics_particle_group_end()"},
    };
    // The name called and the name reported are listed separately because they can differ:
    // physics_particle_get_damping reports itself as physics_particle_damping().
    for (const auto& [name, text] : getters) {
        EXPECT_EQ(Real(name), -1) << name;
        EXPECT_NE(errors.LastReport().find(std::string(text) +
                                           " The current room does not have a physics world representation"),
                  std::string::npos)
            << name;
    }
    const char* groupGetters[] = {"physics_particle_group_count",      "physics_particle_group_get_mass",
                                  "physics_particle_group_get_inertia", "physics_particle_group_get_centre_x",
                                  "physics_particle_group_get_centre_y", "physics_particle_group_get_vel_x",
                                  "physics_particle_group_get_vel_y",   "physics_particle_group_get_x",
                                  "physics_particle_group_get_y",       "physics_particle_group_get_angle",
                                  "physics_particle_group_get_ang_vel", "physics_particle_get_group_flags"};
    for (const char* name : groupGetters) EXPECT_EQ(Real(name, {0}), -1) << name;
    // This built-in is checked by its report alone, as Call leaves no answer to compare.
    Call("physics_pause_enable", {1});
    EXPECT_NE(errors.LastReport().find("physics_pause_enable() The current room does not have a physics world "
                                       "representation"),
              std::string::npos);
}

}  // namespace physics_builtins_test
