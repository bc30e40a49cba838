// A particle system ended by game code that the drawing of its own particles runs: each particle drawn with a
// skeleton sprite poses the skeleton of the instance being drawn, raising its animation update, whose handler
// destroys the system and may make another, which takes the freed index. The draw ends with the system it was
// given and leaves the new one as made.
#include <gtest/gtest.h>

#include <cstdint>

#include "particles/particle_system.h"
#include "particles/particle_type.h"
#include "sprites/skeleton_instance.h"
#include "sprites/testing/skeleton_sprites.h"
#include "sprites/testing/written_sprites.h"
#include "world/testing/event_world.h"

namespace particle_draw_held_test {

constexpr int32_t kAnimationUpdate = 58;
constexpr int32_t kParticles = 8;
constexpr int32_t kArm = 0;  // the sprite table's only sprite

// What the handler does, and what it saw and made.
int32_t g_system = -1;
bool g_remake = false;
int g_updates = 0;
int32_t g_made = -1;

// A system holding kParticles particles drawn with the arm.
int32_t ArmSystem() {
    const int32_t system = ParticleSystem_Create(-1, true);
    const int32_t type = ParticleType_Create();
    ParticleType_Get(type)->sprite = kArm;
    ParticleType_Get(type)->lifeMin = ParticleType_Get(type)->lifeMax = 1000;
    Particles_Create(system, 20, 24, type, kParticles);
    return system;
}

// The first update destroys the system drawn, and may make another.
void DestroyTheDrawnSystem(CInstance*, CInstance*) {
    if (g_updates++ != 0) return;
    ParticleSystem_Destroy(g_system);
    if (g_remake) g_made = ArmSystem();
}

constexpr CompiledFunction kFunctions[] = {{"destroy_the_drawn_system", DestroyTheDrawnSystem, nullptr}};

TEST(ParticleDrawHeld, ASystemDestroyedByItsOwnDrawEndsTheDrawAndItsSuccessorIsLeftAsMade) {
    EventWorld world{kFunctions};
    const int32_t object = world.AddObject();
    world.AddEvent(object, EVENT_OTHER, kAnimationUpdate, 0);
    world.Link();
    WrittenSprites sprites(SkeletonSpritesFile({SkeletonSprite()}), true);
    ASSERT_TRUE(sprites.Loaded());
    CInstance* shower = Room_CreateInstanceDepth(&world.Room(), 0, 0, 0, object);
    shower->spriteIndex = kArm;
    ASSERT_NE(CInstance_GetSkeleton(shower), nullptr);
    for (const bool remake : {false, true}) {
        Particles_FreeAll();
        g_system = ArmSystem();
        g_remake = remake;
        g_updates = 0;
        g_made = -1;
        {
            const SkeletonEventScope scope(shower);
            ParticleSystem_Draw(g_system);
        }
        EXPECT_EQ(g_updates, 1) << "remake " << remake;
        if (remake) {
            EXPECT_EQ(g_made, g_system) << "the new system takes the freed index";
            EXPECT_EQ(Particles_Count(g_made), kParticles);
        } else {
            EXPECT_FALSE(ParticleSystem_Exists(g_system));
        }
    }
    Particles_FreeAll();
}

}  // namespace particle_draw_held_test
