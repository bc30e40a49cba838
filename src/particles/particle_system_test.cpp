/*
 * Checks the particle systems through their public functions: handles and holds, random ranges,
 * motion, spawning, emitters, drawing and placement on layers. A shared fixture gives each test
 * one system, one type and a fixed seed; two derived fixtures add the built-in shapes and a
 * current room with layers. Expected values are worked out by hand from the update's order, in
 * which ageing comes first and streams last.
 */
#include "particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game_data_flags.h"
#include "core/random.h"
#include "core/resource_hold.h"
#include "core/testing/raised_errors.h"
#include "graphics/batcher.h"
#include "particles/particle_shapes.h"
#include "particles/particle_type.h"
#include "world/layer.h"
#include "world/room.h"

namespace particle_system_test {

// Starts each test from empty tables and the same seed, so handles and random draws do not depend
// on which tests ran before.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Particles_FreeAll();
        Random_SetSeed(7);
        system = ParticleSystem_Create(-1, true);
        type = ParticleType_Create();
    }
    void TearDown() override { Particles_FreeAll(); }

    // Looks the record up at each call, so it follows the handle: after a destroy and a create it
    // gives the new type, not the old one.
    ParticleType& Type() { return *ParticleType_Get(type); }
    ParticleSystem& System() { return *ParticleSystem_Get(system); }

    int32_t system = -1, type = -1;
};

// A system or type destroyed while something holds resources names nothing at once and the next one made takes its
// handle, while the record a holder was given stays as it was until the hold ends and is known as gone.
TEST_F(ParticleTest, ASystemOrTypeDestroyedInAHoldIsRetiredAndItsHandleTakenAtOnce) {
    Particles_Create(system, 0, 0, type, 3);
    Type().lifeMin = 7;
    {
        // The inner scope sets the moment of release: retired records wait while this lives, and
        // the check after the brace needs it gone.
        const ResourceHold hold;
        const ParticleSystem* givenSystem = &System();
        const ParticleType* givenType = &Type();
        const HeldResource<ParticleSystem> heldSystem(system, &System());
        const HeldResource<ParticleType> heldType(type, &Type());
        ParticleSystem_Destroy(system);
        ParticleType_Destroy(type);
        EXPECT_FALSE(ParticleSystem_Exists(system));
        EXPECT_FALSE(ParticleType_Exists(type));
        EXPECT_TRUE(Resource_RetiredWaiting());
        // The emptied slot is the lowest free one, so the new system gets the same number. That is
        // why Live must tell the records apart and not just ask whether the handle exists.
        EXPECT_EQ(ParticleSystem_Create(-1, true), system);
        EXPECT_EQ(ParticleType_Create(), type);
        EXPECT_EQ(heldSystem.Live(ParticleSystem_Get), nullptr);
        EXPECT_EQ(heldType.Live(ParticleType_Get), nullptr);
        // Destroying a system clears it first, so the held record is readable but has no
        // particles. The type's record keeps the value set above.
        EXPECT_TRUE(givenSystem->particles.empty());
        EXPECT_EQ(givenType->lifeMin, 7);
    }
    EXPECT_FALSE(Resource_RetiredWaiting());
}

TEST_F(ParticleTest, LivesRunFromTheMinimumUpToBelowTheMaximum) {
    Type().lifeMin = 10;
    Type().lifeMax = 20;
    // With 3000 draws over ten whole values, missing either end is all but impossible. The highest
    // is 19 because the fraction is dropped.
    Particles_Create(system, 0, 0, type, 3000);
    int32_t lowest = 100, highest = 0;
    for (const Particle& p : System().particles) {
        lowest = std::min(lowest, p.life);
        highest = std::max(highest, p.life);
    }
    EXPECT_EQ(lowest, 10);
    EXPECT_EQ(highest, 19);
}

// Gravity of 0.5 towards 270 adds 0.5 to the speed at each step. The particle moves after the
// speed has changed, so it falls 0.5, 1 and 1.5, from y = 10 to 13.
TEST_F(ParticleTest, GravityTurnsAParticleAtRestAndSpeedsItUpEveryStep) {
    Type().gravity = 0.5f;
    Type().gravityDirection = 270.0f;
    Particles_Create(system, 10, 10, type, 1);
    for (int step = 1; step <= 3; ++step) {
        ParticleSystem_Update(system);
        const Particle& p = System().particles[0];
        EXPECT_NEAR(p.direction, 270.0f, 1e-3f) << step;
        EXPECT_NEAR(p.speed, 0.5f * static_cast<float>(step), 1e-5f) << step;
    }
    EXPECT_NEAR(System().particles[0].y, 10.0f + 0.5f + 1.0f + 1.5f, 1e-4f);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLivesAndSpawnTheirDeathType) {
    Type().lifeMin = Type().lifeMax = 2;
    const int32_t death = ParticleType_Create();
    Type().deathType = death;
    Type().deathNumber = 3;
    Particles_Create(system, 0, 0, type, 2);
    // The first update brings both particles to age 1, below their life of 2. In the second they
    // reach 2 and die, each leaving 3, which makes 6.
    ParticleSystem_Update(system);
    EXPECT_EQ(Particles_Count(system), 2);
    ParticleSystem_Update(system);
    EXPECT_EQ(Particles_Count(system), 6);
    for (const Particle& p : System().particles) EXPECT_EQ(p.type, death);
}

TEST_F(ParticleTest, ALineEmitterPutsEveryParticleOnItsDiagonal) {
    const int32_t emitter = ParticleEmitter_Create(system);
    // The inverse distribution matters most here: for other shapes it makes one coordinate
    // uniform, which would take points off the diagonal.
    for (int32_t distribution : {0, 1, 2}) {
        Particles_Clear(system);
        ParticleEmitter_SetRegion(system, emitter, 10, 110, 20, 70, 3, distribution);
        ParticleSystem_Emit(system, emitter, type, 200);
        // The count must be exact, since the number asked for counts accepted points.
        ASSERT_EQ(Particles_Count(system), 200);
        for (const Particle& p : System().particles) {
            EXPECT_NEAR((p.x - 10.0f) / 100.0f, (p.y - 20.0f) / 50.0f, 1e-5f) << distribution;
        }
    }
}

// In a region of 100 by 100 both shapes reach 50 from the centre, measured straight for the
// ellipse and as the sum of both distances for the diamond. The extra 0.001 allows for float
// rounding.
TEST_F(ParticleTest, EllipseAndDiamondEmittersKeepInsideTheirShapes) {
    const int32_t emitter = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, emitter, 0, 100, 0, 100, 1, 0);
    ParticleSystem_Emit(system, emitter, type, 300);
    for (const Particle& p : System().particles) EXPECT_LE(std::hypot(p.x - 50, p.y - 50), 50.001f);
    Particles_Clear(system);
    ParticleEmitter_SetRegion(system, emitter, 0, 100, 0, 100, 2, 0);
    ParticleSystem_Emit(system, emitter, type, 300);
    for (const Particle& p : System().particles) EXPECT_LE(std::fabs(p.x - 50) + std::fabs(p.y - 50), 50.001f);
}

TEST_F(ParticleTest, ATypeThatSpawnsItselfIsReportedAndMakesNothing) {
    RaisedErrors errors;
    Type().stepType = type;
    Type().stepNumber = 2;
    Particles_Create(system, 0, 0, type, 1);
    ParticleSystem_Update(system);
    EXPECT_EQ(Particles_Count(system), 1);
    EXPECT_NE(errors.LastReport().find("Error: a particle cannot spawn another of the same type"), std::string::npos)
        << errors.LastReport();
}

// Each spawn asks for 100000, so after nine of them the system holds 900001 and the tenth is cut
// to 99999. The particles after that find no space, and the one update ends at the bound.
TEST_F(ParticleTest, TwoTypesSpawningEachOtherStopAtTheSystemsBound) {
    const int32_t other = ParticleType_Create();
    Type().stepType = other;
    Type().stepNumber = 100000;
    ParticleType_Get(other)->stepType = type;
    ParticleType_Get(other)->stepNumber = 100000;
    Particles_Create(system, 0, 0, type, 1);
    ParticleSystem_Update(system);
    EXPECT_EQ(Particles_Count(system), 1000000);
}

// Particles made a few at a time grow the array geometrically: the copies it takes on the way to the bound are
// few, where growing it by the count asked for copied the whole array at every spawn.
TEST_F(ParticleTest, TwoTypesSpawningEachOtherAFewAtATimeFillTheSystemInOneUpdate) {
    const int32_t other = ParticleType_Create();
    for (int32_t stepNumber : {1, 10}) {
        // Gives the memory back as well, so the second round also counts its growths from an empty
        // array.
        Particles_Clear(system);
        System().particles.shrink_to_fit();
        Type().stepType = other;
        Type().stepNumber = stepNumber;
        ParticleType_Get(other)->stepType = type;
        ParticleType_Get(other)->stepNumber = stepNumber;
        int32_t growths = 0;
        size_t capacity = System().particles.capacity();
        for (int i = 0; i < 1000; ++i) {
            Particles_Create(system, 0, 0, type, 1);
            if (System().particles.capacity() != capacity) ++growths;
            capacity = System().particles.capacity();
        }
        // Starting from nothing, room for 100, 200, 400, 800 and 1600 takes five growths; the
        // limit of 10 leaves some slack.
        EXPECT_LE(growths, 10) << "one at a time, step number " << stepNumber;
        ParticleSystem_Update(system);
        EXPECT_EQ(Particles_Count(system), 1000000) << stepNumber;
    }
}

// Two updates at 4 particles each give 8, as none of them reaches the end of its life. After the
// destroy, a failed creation must not raise the emitter count, and the destroyed system's emitter
// must have left it.
TEST_F(ParticleTest, StreamsEmitEveryUpdateAndBadHandlesDoNothing) {
    const int32_t emitter = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, emitter, 0, 10, 0, 10, 0, 0);
    ParticleEmitter_SetStream(system, emitter, type, 4);
    ParticleSystem_Update(system);
    ParticleSystem_Update(system);
    EXPECT_EQ(Particles_Count(system), 8);
    EXPECT_EQ(ParticleEmitter_CountInUse(), 1);
    ParticleSystem_Destroy(system);
    EXPECT_EQ(ParticleEmitter_Create(system), -1);
    EXPECT_EQ(Particles_Count(system), 0);
    EXPECT_EQ(ParticleEmitter_CountInUse(), 0);
}

TEST_F(ParticleTest, AlphaAndColourFollowTheLifeInTwoHalves) {
    Type().lifeMin = Type().lifeMax = 10;
    Type().alphaStart = 1.0f;
    Type().alphaMiddle = 0.5f;
    Type().alphaEnd = 0.0f;
    ParticleType_SetColour2(type, 0x000000, 0x0000FF);
    Particles_Create(system, 0, 0, type, 1);
    // Age 5 of 10 is the midpoint, where alpha equals its middle value and the colour is half of
    // 0xFF, rounded to 0x80.
    for (int i = 0; i < 5; ++i) ParticleSystem_Update(system);
    EXPECT_FLOAT_EQ(System().particles[0].alpha, 0.5f);
    EXPECT_EQ(System().particles[0].colour, 0x000080);
    // At age 9 the second half is 0.8 done, so alpha is 0.2 x 0.5 + 0.8 x 0 = 0.1. A tenth update
    // would remove the particle.
    for (int i = 0; i < 4; ++i) ParticleSystem_Update(system);
    EXPECT_NEAR(System().particles[0].alpha, 0.1f, 1e-6f);
}

// Draws are counted by the batcher's allocations: a built-in shape is one quad, and an unknown shape ends the pass.
class ParticleDrawTest : public ParticleTest {
protected:
    static void SetUpTestSuite() { ParticleShapes_CreateBuiltin(); }
    static void TearDownTestSuite() { ParticleShapes_Free(); }

    // The counter is a running total, so only its rise over the one draw is the result.
    int32_t Quads() {
        const int32_t before = batchCounters.allocations;
        ParticleSystem_Draw(system);
        return batchCounters.allocations - before;
    }
};

// The older particle has a known shape and the newer does not. Oldest first draws one quad before
// the pass ends; newest first meets the unknown shape at once and draws none.
TEST_F(ParticleDrawTest, NewToOldDrawsTheNewestParticleFirst) {
    const int32_t unknownShape = ParticleType_Create();
    ParticleType_Get(unknownShape)->shape = 99;
    Particles_Create(system, 0, 0, type, 1);
    Particles_Create(system, 0, 0, unknownShape, 1);
    EXPECT_EQ(Quads(), 1);
    ParticleSystem_SetDrawOrder(system, false);
    EXPECT_EQ(Quads(), 0);
}

// No update runs, so the particle with a life of 0 is still in the system when it is drawn. Two
// quads show that it is skipped without ending the pass.
TEST_F(ParticleDrawTest, AParticleThatHasNotLivedIsSkippedAloneAndTheRestStillDraw) {
    const int32_t stillborn = ParticleType_Create();
    ParticleType_Get(stillborn)->lifeMin = ParticleType_Get(stillborn)->lifeMax = 0;
    Particles_Create(system, 0, 0, stillborn, 1);
    Particles_Create(system, 5, 5, type, 2);
    EXPECT_EQ(Quads(), 2);
}

class ParticleLayerTest : public ParticleTest {
protected:
    void SetUp() override {
        // Layer mode and the room must be set before the base SetUp, which creates a system and
        // puts it on a layer of the current room. TearDown goes the other way: systems first, then
        // layers, then the room.
        LayerModeEnabled = true;
        CurrentRoom = &room;
        ParticleTest::SetUp();
    }
    void TearDown() override {
        ParticleTest::TearDown();
        Layer_FreeAllLayers(&room);
        CurrentRoom = nullptr;
        LayerModeEnabled = false;
    }
    CRoom room;
};

TEST_F(ParticleLayerTest, ClearedSystemsLeaveTheirLayerUntilPlacedAgain) {
    const int32_t layer = ParticleSystem_GetLayer(system);
    ASSERT_NE(layer, -1);
    EXPECT_EQ(Layer_FindById(&room, layer)->depth, 0);
    ParticleSystem_Clear(system);
    EXPECT_EQ(System().layerElement, -1);
    EXPECT_EQ(ParticleSystem_GetLayer(system), -1);
    // The new depth takes effect at the flush, which puts the system on a layer again. The
    // fraction is dropped, so 40.7 gives a layer at depth 40.
    ParticleSystem_SetDepth(system, 40.7f);
    ParticleSystem_FlushDepthChanges();
    const CLayer* placed = Layer_FindById(&room, ParticleSystem_GetLayer(system));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->depth, 40);
}

TEST_F(ParticleLayerTest, SystemsThatDoNotPersistEndWithTheirRoom) {
    const CLayer* named = Layer_Create(&room, 300, "Effects");
    const int32_t kept = ParticleSystem_Create(named->id, true);
    const int32_t dropped = ParticleSystem_Create(named->id, false);
    EXPECT_EQ(ParticleSystem_Get(kept)->depth, 300.0f);
    // No layer has this id, so the creation must fail instead of falling back to depth 0 as -1
    // does.
    EXPECT_EQ(ParticleSystem_Create(12345, true), -1);
    ParticleSystem_RoomEnd();
    EXPECT_TRUE(ParticleSystem_Exists(kept));
    EXPECT_FALSE(ParticleSystem_Exists(dropped));
    EXPECT_EQ(ParticleSystem_Get(kept)->layerElement, -1);
    // The next room has no such layer: it is made with the remembered name.
    Layer_FreeAllLayers(&room);
    // Only the system that persists is left to place. Finding the layer by the system's own answer
    // and then comparing the name shows that the name outlived the freed layer.
    ParticleSystem_RoomStart();
    const CLayer* again = Layer_FindById(&room, ParticleSystem_GetLayer(kept));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name, "Effects");
}

}  // namespace particle_system_test
