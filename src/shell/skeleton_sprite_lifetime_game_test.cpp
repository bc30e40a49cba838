// A skeleton sprite deleted or replaced while instances show it, through the game's built-ins: the instances'
// records of the old skeleton go with it (the address sanitizer fails these tests when a record outlives its
// data), and a record is made again from the new data on next use.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/testing/builtin_calls.h"
#include "files/load_save.h"
#include "shell/testing/runner_harness.h"
#include "shell/testing/test_game.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/skeleton_sprites.h"
#include "world/object.h"
#include "world/room.h"

namespace skeleton_sprite_lifetime_game_test {

using core_testing::Arg;

constexpr int32_t kAnimationEvent = 59;

double Real(CInstance* self, const char* name, std::initializer_list<Arg> args = {}) {
    return core_testing::Call(name, args, self).v.real;
}

std::string Text(CInstance* self, const char* name, std::initializer_list<Arg> args = {}) {
    core_testing::Result result = core_testing::Call(name, args, self);
    EXPECT_EQ(result.v.kind, VALUE_STRING) << name;
    const char* text = Value_GetStringText(&result.v);
    return text != nullptr ? text : "";
}

void WriteFile(const std::string& name, const std::string& text) {
    ASSERT_TRUE(LoadSave_WriteFile(name.c_str(), reinterpret_cast<const uint8_t*>(text.data()),
                                   static_cast<int32_t>(text.size())));
}

// The arm's atlas and page and three skeletons over them: the arm (first animation "bend"), a copy whose first
// animation is "gone" and which has no "bend", and a copy whose "tick" has two event keys at its start.
void WriteSkeletonFiles() {
    for (const char* atlas : {"arm.atlas", "lifted.atlas", "twice.atlas"}) WriteFile(atlas, kArmAtlas);
    WriteFile("arm.json", kArmSkeleton);
    std::string lifted = kArmSkeleton;
    lifted.replace(lifted.find("\"bend\""), 6, "\"gone\"");
    lifted.replace(lifted.find("\"tick\""), 6, "\"past\"");
    WriteFile("lifted.json", lifted);
    std::string twice = kArmSkeleton;
    const std::string key = R"({"time": 0, "name": "step"})";
    twice.replace(twice.find(key), key.size(), key + ", " + key);
    WriteFile("twice.json", twice);
    const datafile::SkeletonTexture page = ArmPage();
    ASSERT_TRUE(LoadSave_WriteFile("arm.png", page.image.data(), static_cast<int32_t>(page.image.size())));
}

// An animation event deletes the sprite the instance shows.
void DeleteShownSprite(CInstance* self, CInstance*) {
    EventLog.push_back("animation event");
    Real(self, "sprite_delete", {static_cast<double>(self->spriteIndex)});
}

constexpr CompiledFunction kFunctions[] = {{"kzl_Object_ObjShow_Other_59", DeleteShownSprite, nullptr}};

// Two instances of an object without a sprite.
std::vector<uint8_t> ShowGame() {
    TestGame game;
    datafile::ObjectDefinition show;
    show.name = "ObjShow";
    show.events = {{EVENT_OTHER, kAnimationEvent, 0}};
    game.objects = {show};
    game.header.roomOrder = {0};
    game.rooms = {TestRoom("room0", {0, 0}, 100001)};
    return game.Build();
}

class SkeletonSpriteLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        TestGameFunctions = kFunctions;
        EventLog.clear();
        harness_ = std::make_unique<RunnerHarness>(ShowGame(), TestGame_Link);
        ASSERT_TRUE(harness_->Started());
        ASSERT_NE(CurrentRoom, nullptr);
        first_ = CurrentRoom->activeInstances.first;
        ASSERT_NE(first_, nullptr);
        second_ = first_->next;
        ASSERT_NE(second_, nullptr);
        WriteSkeletonFiles();
    }
    void TearDown() override {
        if (harness_ != nullptr) {
            EXPECT_EQ(harness_->End(), 0);
        }
        harness_.reset();
        TestGameFunctions = {};
    }

    void Show(CInstance* instance, int32_t sprite) {
        Real(instance, "variable_instance_set", {static_cast<double>(instance->id), "sprite_index", sprite});
    }
    // Adds an arm from its files and shows it on the first instance; from the next frame its record plays "bend".
    int32_t ShowArm(const char* file = "arm.json") {
        const auto arm = static_cast<int32_t>(Real(first_, "sprite_add", {file, 1, 0, 0, 0, 0}));
        EXPECT_GE(arm, 0);
        Show(first_, arm);
        harness_->RunFrames(1);
        EXPECT_EQ(Text(first_, "skeleton_animation_get"), "bend");
        return arm;
    }

    std::unique_ptr<RunnerHarness> harness_;
    CInstance* first_ = nullptr;
    CInstance* second_ = nullptr;
};

TEST_F(SkeletonSpriteLifetime, ADeletedSpriteTakesTheRecordsOfActiveAndDeactivatedInstancesWithIt) {
    const int32_t arm = ShowArm();
    Show(second_, arm);
    harness_->RunFrames(1);
    EXPECT_EQ(Text(second_, "skeleton_animation_get"), "bend");
    Real(first_, "instance_deactivate_object", {static_cast<double>(second_->id)});
    harness_->RunFrames(1);

    EXPECT_EQ(Real(first_, "sprite_delete", {arm}), 1);
    EXPECT_EQ(first_->skeleton, nullptr);
    EXPECT_EQ(second_->skeleton, nullptr);
    // The frame's collision pass and drawing find no skeleton; neither does a query.
    harness_->RunFrames(1);
    EXPECT_EQ(Text(first_, "skeleton_animation_get"), "");
    Real(first_, "instance_activate_all");
    harness_->RunFrames(1);
    EXPECT_EQ(Text(second_, "skeleton_animation_get"), "");
}

TEST_F(SkeletonSpriteLifetime, AReplacedSpriteGivesItsInstancesRecordsOfTheNewSkeleton) {
    const int32_t arm = ShowArm();
    EXPECT_EQ(Real(first_, "sprite_replace", {arm, "lifted.json", 1, 0, 0, 0, 0}), 1);
    harness_->RunFrames(1);
    // The new skeleton's first animation plays; the old one's names are unknown.
    EXPECT_EQ(Text(first_, "skeleton_animation_get"), "gone");
    EXPECT_EQ(Real(first_, "skeleton_animation_get_duration", {"bend"}), 0);
    EXPECT_EQ(Real(first_, "skeleton_animation_get_duration", {"gone"}), 1);

    // Replaced by an image, the sprite shows no skeleton.
    EXPECT_EQ(Real(first_, "sprite_replace", {arm, "arm.png", 1, 0, 0, 0, 0}), 1);
    harness_->RunFrames(1);
    EXPECT_EQ(Text(first_, "skeleton_animation_get"), "");
}

// The pose goes on to the second key, which the first one's event left in place.
TEST_F(SkeletonSpriteLifetime, AnAnimationEventThatDeletesTheShownSpriteEndsThePoseThatRaisedIt) {
    const int32_t arm = ShowArm("twice.json");
    Real(first_, "skeleton_animation_set", {"tick"});  // two event keys at its start
    for (int frame = 0; frame < 120 && EventLog.empty(); ++frame) harness_->RunFrames(1);
    ASSERT_EQ(EventLog.size(), 2u);
    EXPECT_FALSE(Sprite_Exists(arm));
    EXPECT_EQ(first_->skeleton, nullptr);
    harness_->RunFrames(1);
    EXPECT_EQ(Text(first_, "skeleton_animation_get"), "");
}

}  // namespace skeleton_sprite_lifetime_game_test
