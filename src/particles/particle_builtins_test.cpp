/*
 * Runs the particle built-ins as a script would, by name through Call and Real, then reads the
 * systems, types and layers underneath to see what changed. One test compares the whole table of
 * names and argument counts in order; the others share a fixture that makes a small room the
 * current one. Types and systems, the two effect systems included, are global state, so the
 * fixture frees them before and after each test. Room size, room speed and frame rate feed the
 * expected effect numbers, so changing them in the fixture changes those results.
 */
#include "particles/particle_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_data_flags.h"
#include "core/testing/builtin_calls.h"
#include "particles/effect.h"
#include "particles/particle_system.h"
#include "particles/particle_type.h"
#include "world/layer.h"
#include "world/room.h"
#include "world/run_state.h"

namespace particle_builtins_test {

using core_testing::Call;
using core_testing::Real;

// Layer mode is off unless a test turns it on, and TearDown turns it off again so that the setting
// cannot leak into the next test.
class ParticleBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_testing::RegisterOnce("part_type_create", [] { Function_AddGroup(ParticleBuiltins()); });
        Particles_FreeAll();
        room.speed = 60;
        room.width = 320;
        room.height = 200;
        CurrentRoom = &room;
        run::fps = 60;
    }
    void TearDown() override {
        // Particles go first, while the room, its layers and CurrentRoom are still in place: in
        // layer mode a system has an element on one of those layers.
        Particles_FreeAll();
        Layer_FreeAllLayers(&room);
        CurrentRoom = nullptr;
        LayerModeEnabled = false;
        run::fps = 0;
    }
    CRoom room;
};

TEST(ParticleBuiltinsTable, NamesAndArgumentCountsInOrder) {
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"part_type_create", 0},
        {"part_type_destroy", 1},
        {"part_type_exists", 1},
        {"part_type_clear", 1},
        {"part_type_shape", 2},
        {"part_type_sprite", 5},
        {"part_type_size", 5},
        {"part_type_scale", 3},
        {"part_type_life", 3},
        {"part_type_step", 3},
        {"part_type_death", 3},
        {"part_type_speed", 5},
        {"part_type_direction", 5},
        {"part_type_orientation", 6},
        {"part_type_gravity", 3},
        {"part_type_colour1", 2},
        {"part_type_color1", 2},
        {"part_type_colour2", 3},
        {"part_type_color2", 3},
        {"part_type_colour3", 4},
        {"part_type_color3", 4},
        {"part_type_colour", 4},
        {"part_type_color", 4},
        {"part_type_colour_mix", 3},
        {"part_type_color_mix", 3},
        {"part_type_colour_rgb", 7},
        {"part_type_color_rgb", 7},
        {"part_type_colour_hsv", 7},
        {"part_type_color_hsv", 7},
        {"part_type_alpha1", 2},
        {"part_type_alpha2", 3},
        {"part_type_alpha3", 4},
        {"part_type_alpha", 4},
        {"part_type_blend", 2},
        {"part_system_create", 0},
        {"part_system_create_layer", 2},
        {"part_system_destroy", 1},
        {"part_system_exists", 1},
        {"part_system_clear", 1},
        {"part_system_draw_order", 2},
        {"part_system_depth", 2},
        {"part_system_position", 3},
        {"part_system_automatic_update", 2},
        {"part_system_automatic_draw", 2},
        {"part_system_update", 1},
        {"part_system_drawit", 1},
        {"part_system_layer", 2},
        {"part_system_get_layer", 1},
        {"part_particles_create", 5},
        {"part_particles_create_colour", 6},
        {"part_particles_create_color", 6},
        {"part_particles_clear", 1},
        {"part_particles_count", 1},
        {"part_emitter_create", 1},
        {"part_emitter_destroy", 2},
        {"part_emitter_destroy_all", 1},
        {"part_emitter_exists", 2},
        {"part_emitter_clear", 2},
        {"part_emitter_region", 8},
        {"part_emitter_burst", 4},
        {"part_emitter_stream", 4},
        {"effect_create_above", 5},
        {"effect_create_below", 5},
        {"effect_clear", 0},
    };
    const std::span<const BuiltinSpec> group = ParticleBuiltins();
    // Must be an assertion that ends the test, since the loop indexes the group by positions of
    // the expected list.
    ASSERT_EQ(group.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(group[i].name, expected[i].first) << i;
        EXPECT_EQ(group[i].argumentCount, expected[i].second) << group[i].name;
    }
}

TEST_F(ParticleBuiltinsTest, TypeSettersReachTheirFields) {
    const int32_t t = static_cast<int32_t>(Real("part_type_create"));
    // Only the two ends are given; the middle is their mean, (1 + 0) / 2 = 0.5.
    Call("part_type_alpha2", {t, 1, 0});
    EXPECT_FLOAT_EQ(ParticleType_Get(t)->alphaMiddle, 0.5f);
    // The six numbers land in colours in argument order, so index 5 holds the last one, 6.
    Call("part_type_colour_rgb", {t, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(ParticleType_Get(t)->colourMode, 3);
    EXPECT_EQ(ParticleType_Get(t)->colours[5], 6);
    Call("part_type_blend", {t, 1});
    Call("part_type_sprite", {t, 4, 0, 1, 1});
    // Clearing resets the sprite to -1 but keeps the blend setting, which is why additive is still
    // true afterwards.
    Call("part_type_clear", {t});
    EXPECT_TRUE(ParticleType_Get(t)->additive);
    EXPECT_EQ(ParticleType_Get(t)->sprite, -1);
    Call("part_type_shape", {t, 5});
    EXPECT_EQ(ParticleType_Get(t)->shape, 5);
    EXPECT_EQ(Real("part_type_exists", {t}), 1.0);
    Call("part_type_destroy", {t});
    EXPECT_EQ(Real("part_type_exists", {t}), 0.0);
}

TEST_F(ParticleBuiltinsTest, LayerBuiltinsFindLayersByNameOrIdAndSetLayerAnswersMinusOne) {
    LayerModeEnabled = true;
    const CLayer* layer = Layer_Create(&room, 10, "Sparks");
    // An unknown layer name gives -1, and the count of 0 shows that no half-made system stays
    // behind.
    EXPECT_EQ(Real("part_system_create_layer", {"missing"}), -1.0);
    EXPECT_EQ(ParticleSystem_CountExisting(), 0);
    // The layer was made as "Sparks": the lookup by name ignores case.
    const double ps = Real("part_system_create_layer", {"sparks", 1});
    ASSERT_GE(ps, 0.0);
    EXPECT_EQ(Real("part_system_get_layer", {ps}), layer->id);
    const CLayer* other = Layer_Create(&room, 20, "Other");
    // The answer is -1 even when the move succeeds, so only part_system_get_layer can tell whether
    // the system changed layers.
    EXPECT_EQ(Real("part_system_layer", {ps, other->id}), -1.0);
    EXPECT_EQ(Real("part_system_get_layer", {ps}), other->id);
    EXPECT_EQ(Real("part_system_layer", {ps, "nowhere"}), -1.0);
}

TEST_F(ParticleBuiltinsTest, EffectSpeedFactorFollowsStepsAndFrames) {
    // 30 / 60 = 0.5 here, and 30 / 40 = 0.75 once the frame rate drops to 40.
    EXPECT_DOUBLE_EQ(Effect_SpeedFactor(), 0.5);
    run::fps = 40;
    EXPECT_DOUBLE_EQ(Effect_SpeedFactor(), 0.75);
    // The frame rate is still 40, yet the factor becomes 1, so the room speed has a say as well.
    room.speed = 30;
    EXPECT_DOUBLE_EQ(Effect_SpeedFactor(), 1.0);
}

TEST_F(ParticleBuiltinsTest, ASmallExplosionAtSixtyStepsHasHalfSpeedAndDoubleLives) {
    // Kind 0, the explosion, at (100, 50) in size 0, the small one. The factor is 0.5 with the
    // fixture's 60 steps and 60 frames.
    Call("effect_create_above", {0, 100, 50, 0, 0x00FF00});
    const ParticleSystem* above = ParticleSystem_Get(Effect_System(false));
    ASSERT_NE(above, nullptr);
    ASSERT_EQ(above->particles.size(), 21u);
    const ParticleType& burst = *ParticleType_Get(above->particles[0].type);
    EXPECT_FLOAT_EQ(burst.speedMin, 1.0f);
    EXPECT_FLOAT_EQ(burst.speedIncrement, -0.05f);
    EXPECT_EQ(burst.lifeMin, 20);
    EXPECT_EQ(burst.lifeMax, 30);
    // The first 20 particles take the colour passed in; the 21st is black whatever that colour is.
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(above->particles[i].colour, 0x00FF00);
    EXPECT_EQ(above->particles[20].colour, 0);
    // The system above sits at -100000 and the one below at 100000, so instances at ordinary
    // depths fall between them.
    EXPECT_EQ(above->depth, -100000.0f);
    // effect_clear empties both effect systems and leaves others alone.
    const int32_t own = ParticleSystem_Create(-1, true);
    Particles_Create(own, 0, 0, above->particles[0].type, 3);
    Call("effect_clear");
    EXPECT_EQ(Particles_Count(Effect_System(false)), 0);
    EXPECT_EQ(Particles_Count(own), 3);
}

TEST_F(ParticleBuiltinsTest, UnknownKindsMakeNothingButTheSystemsExistAndComeBackWhenDestroyed) {
    // Kind 12 is no known effect. The call still makes both effect systems, not just the one it
    // was asked for.
    Call("effect_create_below", {12, 0, 0, 1, 0});
    const int32_t below = Effect_System(true);
    ASSERT_TRUE(ParticleSystem_Exists(below));
    EXPECT_TRUE(ParticleSystem_Exists(Effect_System(false)));
    EXPECT_EQ(Particles_Count(below), 0);
    EXPECT_EQ(ParticleSystem_Get(below)->depth, 100000.0f);
    Call("part_system_destroy", {below});
    Call("effect_create_below", {6, 0, 0, 0, 0});
    // The index is asked for again rather than taken from the variable, because the system made
    // after the destroy need not have the old one.
    ASSERT_TRUE(ParticleSystem_Exists(Effect_System(true)));
    EXPECT_EQ(Particles_Count(Effect_System(true)), 1);
    EXPECT_FLOAT_EQ(ParticleSystem_Get(Effect_System(true))->particles[0].size, 0.4f);
    // A type destroyed by game code is made again.
    Call("part_type_destroy", {ParticleSystem_Get(Effect_System(true))->particles[0].type});
    // The count reaches 2 because the new particle joins the first, which stays in the system
    // although its type was destroyed.
    Call("effect_create_below", {6, 0, 0, 0, 0});
    EXPECT_EQ(Particles_Count(Effect_System(true)), 2);
}

TEST_F(ParticleBuiltinsTest, RainFallsFromAboveTheRoomAcrossItsWidth) {
    // Kind 10 is rain. Its particles start 10 to 30 pixels above the room, spread over 1.2 times
    // its width, here 384.
    Call("effect_create_above", {10, 0, 0, 2, 0xFFFFFF});
    const ParticleSystem& above = *ParticleSystem_Get(Effect_System(false));
    ASSERT_EQ(above.particles.size(), 9u);
    for (const Particle& p : above.particles) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LT(p.x, 320.0f * 1.2f);
        EXPECT_GE(p.y, -30.0f);
        EXPECT_LT(p.y, -10.0f);
        EXPECT_EQ(p.life, 80);  // 200 x 0.2 / 0.5
    }
}

// Counts come straight from scripts: the least one is one in INT32_MAX and a huge one makes a bounded number.
TEST_F(ParticleBuiltinsTest, BurstStreamAndCreateCountsAreBounded) {
    const double system = Real("part_system_create");
    const double type = Real("part_type_create");
    const double emitter = Real("part_emitter_create", {system});
    Call("part_emitter_region", {system, emitter, 0, 10, 0, 10, 0, 0});
    // Asks the built-in afresh at each use, so it gives the count at that moment.
    const auto count = [&] { return Real("part_particles_count", {system}); };

    // A negative count is a chance of one particle, so these two calls together make two at most.
    // This value is the edge case, as its negation does not fit in an int32_t.
    Call("part_emitter_burst", {system, emitter, type, -2147483648.0});
    Call("part_particles_create", {system, 0, 0, type, -2147483648.0});
    EXPECT_LE(count(), 2);

    const double most = 100000;
    // Clearing before each call measures every way of making particles on its own against the same
    // limit.
    Call("part_particles_clear", {system});
    Call("part_emitter_burst", {system, emitter, type, 2e9});
    EXPECT_EQ(count(), most);
    Call("part_particles_clear", {system});
    Call("part_particles_create", {system, 0, 0, type, 2e9});
    EXPECT_EQ(count(), most);
    Call("part_particles_clear", {system});
    // A stream makes its particles during the system's update, so nothing can be counted until
    // part_system_update has run.
    Call("part_emitter_stream", {system, emitter, type, 2e9});
    Call("part_system_update", {system});
    EXPECT_EQ(count(), most);
}

}  // namespace particle_builtins_test
