// The drawing, particle and sound actions: the health-bar colour tables, the action particle system's slots and
// the reports of missing resources.
#include <gtest/gtest.h>

#include "actions/action_health_colours.h"
#include "actions/testing/action_world.h"
#include "particles/particle_system.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "world/run_state.h"
#include "world/instance_lifecycle.h"

namespace action_drawing_builtins_test {

// The two tables are numbered one apart, because the bar table spends index 0 on red-yellow-green
// and index 1 on black-grey-white. The back colour reads entry index - 1 and a plain bar reads
// entry index - 2, so red 0x0000FF is back colour 11 but bar colour 12.
TEST(HealthColours, FollowTheBackAndBarTables) {
    EXPECT_EQ(Action_HealthBackColour(1), 0x000000u);
    EXPECT_EQ(Action_HealthBackColour(2), 0x808080u);
    EXPECT_EQ(Action_HealthBackColour(5), 0x000080u);
    EXPECT_EQ(Action_HealthBackColour(11), 0x0000FFu);
    EXPECT_EQ(Action_HealthBackColour(16), 0xFFFF00u);
    EXPECT_EQ(Action_HealthBackColour(17), 0x000000u);
    const HealthBarColours traffic = Action_HealthBarColours(0);
    EXPECT_EQ(traffic.minimum, 0x0000FFu);
    EXPECT_EQ(traffic.middle, 0x00FFFFu);
    EXPECT_EQ(traffic.maximum, 0x00FF00u);
    const HealthBarColours grey = Action_HealthBarColours(1);
    EXPECT_EQ(grey.minimum, 0x000000u);
    EXPECT_EQ(grey.middle, 0x808080u);
    EXPECT_EQ(grey.maximum, 0xFFFFFFu);
    // Indices 2 and 17 are the two ends of the single-colour range. 18 and -1 lie outside it and
    // fall back to black, and the label after each check names the index that failed.
    for (const auto& [index, colour] : std::initializer_list<std::pair<int32_t, uint32_t>>{
             {2, 0x000000}, {4, 0xC0C0C0}, {12, 0x0000FF}, {17, 0xFFFF00}, {18, 0x000000}, {-1, 0x000000}}) {
        const HealthBarColours one = Action_HealthBarColours(index);
        EXPECT_EQ(one.minimum, colour) << index;
        EXPECT_EQ(one.middle, colour) << index;
        EXPECT_EQ(one.maximum, colour) << index;
    }
}

class ParticleActions : public testing::Test {
protected:
    void SetUp() override {
        ActionParticles_Reset();  // the slots and system as registration leaves them
        world.Events().Link();
    }
    // The particle systems are global and outlive the fixture, so the action system is destroyed
    // and the rest freed after each test; otherwise the count of existing systems in a later test
    // would include leftovers.
    void TearDown() override {
        ActionWorld::Call("action_partsyst_destroy", {});
        Particles_FreeAll();
    }
    ActionWorld world{{}};
};

TEST_F(ParticleActions, BurstingBeforeTheEmitterExistsIsReported) {
    // The system is created first, so the missing emitter in slot 0 is what the burst reports.
    ActionWorld::Call("action_partsyst_create", {0});
    ActionWorld::Call("action_partemit_burst", {0, 0, 10});
    EXPECT_TRUE(world.Reported("The particle emitter must first be created."));
}

TEST_F(ParticleActions, AnEmitterBurstsItsTypeIntoTheActionSystem) {
    ActionWorld::Call("action_partsyst_create", {0});
    ActionWorld::Call("action_parttype_create", {3, 0, -1, 1, 1, 0});
    ActionWorld::Call("action_parttype_life", {3, 50, 50});
    // Type slot 3 and emitter slot 2 differ on purpose: a burst that mixed up its emitter and type
    // arguments would address slots that were not set up.
    ActionWorld::Call("action_partemit_create", {2, 0, 10, 20, 10, 20});
    ActionWorld::Call("action_partemit_burst", {2, 3, 7});
    EXPECT_TRUE(world.NothingReported());
    EXPECT_EQ(ParticleSystem_CountExisting(), 1);
    int32_t particles = 0;
    for (int32_t i = 0; i < ParticleSystem_CountSlots(); ++i) {
        // A slot can be empty, so each one is tested for existence before its particles are
        // counted.
        if (ParticleSystem_Exists(i)) particles += Particles_Count(i);
    }
    EXPECT_EQ(particles, 7);
}

// 16 is the first index past the end and -1 the last one before the start, which pins both edges
// of the range check.
TEST_F(ParticleActions, SlotsOutsideTheSixteenAreReportedAndIgnored) {
    ActionWorld::Call("action_partsyst_create", {0});
    ActionWorld::Call("action_parttype_life", {16, 5, 5});
    EXPECT_TRUE(world.Reported("The particle type slot 16 does not exist (slots are 0 to 15)."));
    ActionWorld::Call("action_partemit_create", {-1, 0, 0, 1, 0, 1});
    EXPECT_TRUE(world.Reported("The particle emitter slot -1 does not exist (slots are 0 to 15)."));
    // Emitter 0 is made valid here, so that the stream call gets past its emitter and the report
    // is about type 99.
    ActionWorld::Call("action_partemit_create", {0, 0, 0, 1, 0, 1});
    ActionWorld::Call("action_partemit_stream", {0, 99, 1});
    EXPECT_TRUE(world.Reported("The particle type slot 99 does not exist (slots are 0 to 15)."));
}

TEST(MissingResources, AreReportedAndNothingIsDrawnOrPlayed) {
    ActionWorld world({});
    struct Case {
        const char* action;
        std::initializer_list<core_testing::Arg> args;
        const char* report;
    };
    // Id 99 stands for a resource that does not exist. The last case uses the existing kBox32
    // instead, so the replacement passes the resource check and fails on the file name. The
    // argument lists stay valid because they are initialised in place and live as long as this
    // array.
    const Case cases[] = {
        {"action_draw_sprite", {99, 0, 0, 0}, "Trying to draw a non-existing sprite."},
        {"action_draw_background", {99, 0, 0, 0}, "Trying to draw a non-existing background."},
        {"action_sound", {99, 0}, "Trying to play non-existing sound."},
        {"action_end_sound", {99}, "Trying to stop non-existing sound."},
        {"action_replace_sprite", {99, "a.png", 1}, "Trying to replace non-existing resource."},
        {"action_replace_background", {99, "a.png"}, "Trying to replace non-existing resource."},
        {"action_replace_sprite", {kBox32, "no such file.png", 1}, "File does not exist."},
    };
    for (const Case& c : cases) {
        ActionWorld::Call(c.action, c.args);
        EXPECT_TRUE(world.Reported(c.report)) << c.action;
    }
}

// Lives are drawn side by side a sprite's width apart: many lives of a wide sprite place the last ones beyond 32
// bits without overflowing.
TEST(LifeImages, ManyLivesOfAWideSpriteStepPastThirtyTwoBits) {
    ActionWorld world({});
    CSprite* sprite = Sprite_Get(kBox32);
    // This check comes before the globals are changed, so an early return leaves nothing to
    // restore.
    ASSERT_NE(sprite, nullptr);
    const int32_t width = sprite->width;
    // 1 << 24 is 16777216, so life number 128, counted from 0, already starts at 2147483648, one
    // past the largest int32_t. The last of 200 lives starts at 199 * 16777216 = 3338665984.
    sprite->width = 1 << 24;
    const double lives = run::lives;
    run::lives = 200;
    ActionWorld::Call("action_draw_life_images", {0, 0, kBox32});
    // The sprite and the lives counter are shared with other tests, so both are put back before
    // the result is checked.
    run::lives = lives;
    sprite->width = width;
    EXPECT_TRUE(world.NothingReported());
}

}  // namespace action_drawing_builtins_test
