// Sprites and skeleton records ended by game code that runs inside a built-in given them: a text argument's
// toString deletes the sprite or takes the instance's skeleton record away, and may make a new one (a sprite copied
// into the deleted one's index). A built-in that reads what it was given finishes on it; one that would write into
// it or from it writes nothing and answers as for a missing sprite. What the game made is as it made it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory_manager.h"

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "core/testing/to_string_struct.h"
#include "files/load_save.h"
#include "graphics/image_decode.h"
#include "graphics/testing/test_device.h"
#include "sprites/skeleton_builtins.h"
#include "sprites/skeleton_instance.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_creation_builtins.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/skeleton_sprites.h"

namespace ended_sprite_test {

constexpr uint32_t kBlack = 0xFF000000u, kMagenta = 0xFFFF00FFu;
constexpr int32_t kSquare = 0, kSkeleton = 1;
constexpr const char* kImageFile = "runner_ended_sprite.png";  // 6 x 6
constexpr const char* kOtherImageFile = "runner_ended_sprite_other.png";  // 2 x 3
constexpr const char* kSavedFile = "runner_ended_sprite_saved.png";

CInstance* g_self = nullptr;
bool g_makeNew = false;        // the toString also makes a new one of what it ended
std::string g_madeAnimation;  // what the record it made plays
int32_t g_madeSprite = -1;     // the sprite it made
int32_t g_given = -1;          // the sprite given to a save or replace

// The text the first test's toStrings answer: an animation of the skeleton other than its first, which a new record
// plays.
constexpr const char* kLift = "lift";

void MakeSprite() {
    g_madeSprite = static_cast<int32_t>(core_testing::Call("sprite_add", {kImageFile, 1, 0, 0, 0, 0}).v.real);
}

void DeleteSquare() {
    core_testing::Call("sprite_delete", {kSquare});
    if (g_makeNew) MakeSprite();
}
// Deletes the sprite given or, when asked, copies a sprite made from the image over it: a new sprite under its
// index (an index deleted is never filled again by a built-in).
void EndGivenForFile() {
    if (g_makeNew) {
        MakeSprite();
        core_testing::Call("sprite_assign", {g_given, g_madeSprite});
    } else {
        core_testing::Call("sprite_delete", {g_given});
    }
}
// What a change of the instance's sprite does to its record; a new one is made on its next use.
void DropSkeleton() {
    CInstance_DropSkeleton(g_self);
    if (g_makeNew) g_madeAnimation = CInstance_GetSkeleton(g_self)->AnimationName(0);
}

class EndedSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        core_testing::RegisterOnce("skeleton_animation_set", [] { Function_AddGroup(SkeletonBuiltins()); });
        core_testing::RegisterOnce("sprite_merge", [] { Function_AddGroup(SpriteCreationBuiltins(800)); });
        g_makeNew = false;
        WriteImage(kImageFile, 6, 6);
        WriteImage(kOtherImageFile, 2, 3);
    }
    void TearDown() override {
        LoadSave_DeleteFile(kImageFile);
        LoadSave_DeleteFile(kOtherImageFile);
        LoadSave_DeleteFile(kSavedFile);
    }

    // Sprite 0 of the file: 4 x 4, one frame.
    static datafile::SpriteInfo Square() {
        datafile::SpriteInfo square;
        square.name = "spr_square";
        square.width = square.height = 4;
        square.frames = {WrittenSprites::Frame(1)};
        return square;
    }
    static void WriteImage(const char* name, int32_t width, int32_t height) {
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kMagenta);
        uint32_t size = 0;
        uint8_t* png = PNG_EncodeToMemory(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, size);
        ASSERT_TRUE(LoadSave_WriteFile(name, png, static_cast<int32_t>(size)));
        MemoryManager::Free(png);
    }
};

TEST_F(EndedSpriteTest, SkeletonBuiltinsFinishOnTheSpriteOrRecordTheirTextArgumentEnded) {
    const struct {
        const char* what;
        void (*toString)();
        bool makeNew;
        const char* builtin;
    } cases[] = {
        {"the attachment's sprite deleted", DeleteSquare, false, "skeleton_attachment_create"},
        {"the attachment's sprite deleted and an image made a sprite", DeleteSquare, true,
         "skeleton_attachment_create"},
        {"the record taken away", DropSkeleton, false, "skeleton_animation_set"},
        {"the record taken away and a new one made", DropSkeleton, true, "skeleton_animation_set"},
        {"the record taken away, by the slot's name", DropSkeleton, false, "skeleton_slot_colour_set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WrittenSprites file(SpriteStrip{4, 4, {kBlack, kMagenta}}, {Square(), SkeletonSprite()});
        ASSERT_TRUE(file.Loaded());
        InstanceWorld world;
        g_self = world.Create(world.AddObject());
        g_self->spriteIndex = kSkeleton;
        ASSERT_NE(CInstance_GetSkeleton(g_self), nullptr);
        g_makeNew = c.makeNew;
        const core_testing::ToStringStruct text(kLift, c.toString);
        const std::string builtin = c.builtin;
        if (builtin == "skeleton_attachment_create") {
            core_testing::Call(c.builtin, {text.value, kSquare, 0, 2, 2, 1, 1, 0}, g_self);
        } else if (builtin == "skeleton_animation_set") {
            core_testing::Call(c.builtin, {text.value}, g_self);
        } else {
            core_testing::Call(c.builtin, {text.value, 0xFF, 0.5}, g_self);
        }
        if (c.toString == DeleteSquare) {
            // The sprite made while the built-in ran is the image's, whole.
            EXPECT_FALSE(Sprite_Exists(kSquare));
            if (c.makeNew) {
                ASSERT_NE(Sprite_Get(g_madeSprite), nullptr);
                const CSprite& made = *Sprite_Get(g_madeSprite);
                EXPECT_EQ(made.width, 6);
                EXPECT_EQ(made.height, 6);
                EXPECT_EQ(made.frameCount, 1);
            }
        }
        if (c.toString == DropSkeleton && c.makeNew) {
            // The record made meanwhile plays the skeleton's first animation, not the one given to the record gone.
            ASSERT_NE(g_self->skeleton, nullptr);
            EXPECT_EQ(g_madeAnimation, "bend");
            EXPECT_EQ(g_self->skeleton->AnimationName(0), "bend");
        }
    }
}

TEST_F(EndedSpriteTest, BuiltinsWhoseFileNameEndedTheSpriteWriteNothingIntoWhatTookItsIndex) {
    const struct {
        const char* what;
        const char* builtin;
        bool makeNew;
    } cases[] = {
        {"saved, deleted", "sprite_save", false},
        {"saved, another copied over", "sprite_save", true},
        {"replaced, deleted", "sprite_replace", false},
        {"replaced, another copied over", "sprite_replace", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WrittenSprites file(SpriteStrip{4, 4, {kBlack, kMagenta}}, {Square()});
        ASSERT_TRUE(file.Loaded());
        // A sprite made from a file keeps its pixels, which a save writes.
        g_given = static_cast<int32_t>(core_testing::Real("sprite_add", {kOtherImageFile, 1, 0, 0, 0, 0}));
        ASSERT_NE(Sprite_Get(g_given), nullptr);
        g_makeNew = c.makeNew;
        const bool saves = std::string(c.builtin) == "sprite_save";
        const core_testing::ToStringStruct text(saves ? kSavedFile : kOtherImageFile, EndGivenForFile);
        if (saves) {
            core_testing::Call(c.builtin, {g_given, 0, text.value});
            EXPECT_FALSE(LoadSave_SaveFileExists(kSavedFile));
        } else {
            EXPECT_EQ(core_testing::Real(c.builtin, {g_given, text.value, 1, 0, 0, 0, 0, 0, 0}), -1.0);
        }
        EXPECT_EQ(Sprite_Exists(g_given), c.makeNew);
        if (c.makeNew && Sprite_Exists(g_given)) {
            // The copy of the image's sprite, not the other image the call would have loaded.
            EXPECT_EQ(Sprite_Get(g_given)->width, 6);
            EXPECT_EQ(Sprite_Get(g_given)->height, 6);
        }
        LoadSave_DeleteFile(kSavedFile);
    }
}

}  // namespace ended_sprite_test
