// A particle system ended by game code that the drawing of its own particles runs: each particle drawn with a
// skeleton sprite poses the skeleton of the instance being drawn, raising its animation update, whose handler
// destroys the system and may make another, which takes the freed index. The draw ends with the system it was
// given and leaves the new one as made.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "files/load_save.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "sprites/skeleton_instance.h"
#include "sprites/testing/skeleton_sprites.h"
#include "world/room.h"

namespace particle_draw_held_test {

using core_testing::Arg;

constexpr int32_t kAnimationUpdate = 58;
constexpr int kParticles = 8;

double Real(CInstance* self, const char* name, std::initializer_list<Arg> args = {}) {
    return core_testing::Call(name, args, self).v.real;
}

void WriteFile(const char* name, const uint8_t* data, size_t size) {
    ASSERT_TRUE(LoadSave_WriteFile(name, data, static_cast<int32_t>(size)));
}

// What the object's animation update does; set by each test.
std::function<void(CInstance*)> g_animationUpdate;

void AnimationUpdate(CInstance* self, CInstance*) {
    if (g_animationUpdate) g_animationUpdate(self);
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjShow_Other_58", AnimationUpdate, nullptr}};

// One instance of an object without a sprite.
std::vector<uint8_t> ShowGame() {
    TestGame game;
    datafile::ObjectDefinition show;
    show.name = "ObjShow";
    show.events = {{EVENT_OTHER, kAnimationUpdate, 0}};
    game.objects = {show};
    game.header.roomOrder = {0};
    game.rooms = {TestRoom("room0", {0}, 100001)};
    return game.Build();
}

class ParticleDrawHeld : public ::testing::Test {
protected:
    void SetUp() override {
        TestGameFunctions = kFunctions;
        g_animationUpdate = nullptr;
        harness_ = std::make_unique<RunnerHarness>(ShowGame(), TestGame_Link);
        ASSERT_TRUE(harness_->Started());
        ASSERT_NE(CurrentRoom, nullptr);
        shower_ = CurrentRoom->activeInstances.first;
        ASSERT_NE(shower_, nullptr);
        WriteFile("arm.atlas", reinterpret_cast<const uint8_t*>(kArmAtlas), sizeof kArmAtlas - 1);
        WriteFile("arm.json", reinterpret_cast<const uint8_t*>(kArmSkeleton), sizeof kArmSkeleton - 1);
        const datafile::SkeletonTexture page = ArmPage();
        WriteFile("arm.png", page.image.data(), page.image.size());
        arm_ = Real(shower_, "sprite_add", {"arm.json", 1, 0, 0, 0, 0});
        ASSERT_GE(arm_, 0);
        Real(shower_, "variable_instance_set", {static_cast<double>(shower_->id), "sprite_index", arm_});
        harness_->RunFrames(1);
    }
    void TearDown() override {
        g_animationUpdate = nullptr;
        if (harness_ != nullptr) EXPECT_EQ(harness_->End(), 0);
        harness_.reset();
        TestGameFunctions = {};
    }

    // A system that the runner does not draw, holding kParticles particles drawn with the arm.
    double ArmSystem() {
        const double system = Real(shower_, "part_system_create");
        Real(shower_, "part_system_automatic_draw", {system, 0});
        const double type = Real(shower_, "part_type_create");
        Real(shower_, "part_type_sprite", {type, arm_, 0, 0, 0});
        Real(shower_, "part_type_life", {type, 1000, 1000});
        Real(shower_, "part_particles_create", {system, 20, 24, type, kParticles});
        return system;
    }

    // Draws the system as the instance's own draw would, counting the animation updates its particles raise.
    int Draw(double system) {
        const SkeletonEventScope scope(shower_);
        const int before = updates_;
        Real(shower_, "part_system_drawit", {system});
        return updates_ - before;
    }

    std::unique_ptr<RunnerHarness> harness_;
    CInstance* shower_ = nullptr;
    double arm_ = -1;
    int updates_ = 0;
};

TEST_F(ParticleDrawHeld, ASystemDestroyedByItsOwnDrawEndsTheDrawAndItsSuccessorIsLeftAsMade) {
    for (const bool remake : {false, true}) {
        const double system = ArmSystem();
        double made = -1;
        bool ended = false;
        g_animationUpdate = [&](CInstance* self) {
            ++updates_;
            if (ended) return;
            ended = true;
            Real(self, "part_system_destroy", {system});
            if (remake) made = ArmSystem();
        };
        EXPECT_EQ(Draw(system), 1) << "remake " << remake;
        g_animationUpdate = nullptr;
        if (remake) {
            EXPECT_EQ(made, system) << "the new system takes the freed index";
            EXPECT_EQ(Real(shower_, "part_particles_count", {made}), kParticles);
            Real(shower_, "part_system_destroy", {made});
        } else {
            EXPECT_EQ(Real(shower_, "part_system_exists", {system}), 0);
        }
    }
}

}  // namespace particle_draw_held_test
