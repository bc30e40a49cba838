// Skeleton sprites from the data file: their records load (or fail cleanly), their page textures come from the
// embedded images, they draw where their bones put them, and the list and attachment built-ins answer as
// scripts expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/builtin_calls.h"
#include "core/testing/instance_world.h"
#include "ds/ds_entry_points.h"
#include "ds/ds_list.h"
#include "graphics/batcher.h"
#include "graphics/draw_state.h"
#include "graphics/testing/test_device.h"
#include "graphics/texture_slots.h"
#include "sprites/skeleton_builtins.h"
#include "sprites/skeleton_instance.h"
#include "sprites/skeleton_sprite.h"
#include "sprites/sprite.h"
#include "sprites/sprite_table.h"
#include "sprites/testing/skeleton_sprites.h"

namespace skeleton_sprite_test {

constexpr uint32_t kRed = 0xFF0000FFu, kBlack = 0xFF000000u, kBlue = 0xFFFF0000u, kMagenta = 0xFFFF00FFu;

class SkeletonSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDevice_Ensure()) GTEST_SKIP() << "no OpenGL device";
        core_testing::RegisterOnce("skeleton_animation_set", [] { Function_AddGroup(SkeletonBuiltins()); });
    }
};

std::string TextOf(const core_testing::Result& r) {
    const char* text = Value_GetStringText(&r.v);
    return text != nullptr ? text : "";
}

TEST_F(SkeletonSpriteTest, TwoAtlasPagesShareTheOneEmbeddedTexture) {
    const std::string atlas = std::string(kArmAtlas) + "\nsecond.png\nsize: 8, 8\nextra\n  xy: 0, 0\n  size: 4, 4\n";
    WrittenSprites file(SkeletonSpritesFile({SkeletonSprite(kArmSkeleton, atlas)}), true);
    ASSERT_TRUE(file.Loaded());
    const CSprite* sprite = Sprite_Get(0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->kind, eSpriteKind_Skeleton);
    ASSERT_NE(sprite->skeleton, nullptr);
    ASSERT_EQ(sprite->skeleton->PageCount(), 2);
    for (int32_t page : {0, 1}) {
        const TextureSlot* slot = GR_Texture_GetSlot(sprite->skeleton->PageTexture(page));
        ASSERT_NE(slot, nullptr) << page;
        EXPECT_EQ(slot->width, 32);
        EXPECT_EQ(slot->height, 16);
    }
    EXPECT_EQ(sprite->skeleton->PageTexture(7), sprite->skeleton->PageTexture(0));
    EXPECT_EQ(sprite->skeleton->Data()->animations.size(), 3u);
}

TEST_F(SkeletonSpriteTest, SingleImageRecordsLoadAndBadRecordsLeaveTheSpriteWithoutASkeleton) {
    const struct {
        const char* what;
        datafile::SpriteInfo info;
        bool loads;
    } cases[] = {
        {"version 0", SkeletonSprite(kArmSkeleton, kArmAtlas, 0), true},
        {"malformed skeleton", SkeletonSprite("{\"bones\": [}"), false},
        {"region missing from the atlas", SkeletonSprite(kArmSkeleton, "arm.png\nsize: 8, 8\n"), false},
        {"malformed atlas", SkeletonSprite(kArmSkeleton, "arm.png\nupper\n  xy: 0\n"), false},
    };
    for (const auto& c : cases) {
        WrittenSprites file(SkeletonSpritesFile({c.info}), true);
        ASSERT_TRUE(file.Loaded()) << c.what;
        const CSprite* sprite = Sprite_Get(0);
        ASSERT_NE(sprite, nullptr) << c.what;
        EXPECT_EQ(sprite->kind, eSpriteKind_Skeleton) << c.what;
        EXPECT_EQ(sprite->skeleton != nullptr, c.loads) << c.what;
        EXPECT_EQ(sprite->frameCount, kSkeletonFrameCount) << c.what;
    }
}

TEST_F(SkeletonSpriteTest, DrawsEachRegionWhereItsBoneIsAndTurnsClockwiseWithTheAngle) {
    WrittenSprites file(SkeletonSpritesFile({SkeletonSprite()}), true);
    ASSERT_TRUE(file.Loaded());
    CSprite* sprite = Sprite_Get(0);
    for (float angle : {0.0f, 90.0f}) {
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
        sprite->DrawExt(0.0f, 40.0f, 60.0f, 1.0f, 1.0f, angle, 0xFFFFFF, 1.0f);
        const std::vector<uint32_t> frame = TestDevice_ReadFrame();
        auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * kTestDeviceWidth + x]; };
        // The upper bar runs 40 pixels from the root along the root bone, turned by minus the angle in the data's
        // y-up frame, which the room's y-down world shows clockwise.
        if (angle == 0.0f) {
            EXPECT_EQ(at(60, 60), kRed);
            EXPECT_EQ(at(40, 80), kBlack);
        } else {
            EXPECT_EQ(at(40, 80), kRed);
            EXPECT_EQ(at(60, 60), kBlack);
            EXPECT_EQ(at(40, 40), kBlack);
        }
    }
}

TEST_F(SkeletonSpriteTest, AClippingAttachmentHidesWhatLiesOutsideItsPolygonUpToItsEndSlot) {
    // A square over the first half of the upper bar clips the upper slot only.
    std::string clipped = kArmSkeleton;
    auto insertAfter = [&](const std::string& at, const std::string& text) {
        clipped.insert(clipped.find(at) + at.size(), text);
    };
    insertAfter(R"("slots": [)", R"({"name": "clip", "bone": "root", "attachment": "half"},)");
    insertAfter(R"({"name": "default", "attachments": {)",
                R"("clip": {"half": {"type": "clipping", "end": "upper",
                                     "vertices": [0, -10, 20, -10, 20, 10, 0, 10]}},)");
    WrittenSprites file(SkeletonSpritesFile({SkeletonSprite(clipped)}), true);
    ASSERT_TRUE(file.Loaded());
    ASSERT_NE(Sprite_Get(0)->skeleton, nullptr);
    TestDevice_BeginFrame();
    GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
    Sprite_Get(0)->DrawExt(0.0f, 40.0f, 60.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * kTestDeviceWidth + x]; };
    EXPECT_EQ(at(50, 60), kRed);
    EXPECT_EQ(at(70, 60), kBlack);
    EXPECT_NE(at(100, 60), kBlack);  // the lower bar comes after the end slot
}

TEST_F(SkeletonSpriteTest, ADrawOrderKeyPutsItsSlotOnTop) {
    // The rig's first animation puts the back slot (the red upper image) over the front one (the green lower
    // image), both 16 x 16 squares on the root; without the key's offset the front one stays on top.
    constexpr uint32_t kGreen = 0xFF00FF00u;
    const std::string swap = R"("offsets": [{"slot": "back", "offset": 1}])";
    std::string unswapped = kRigSkeleton;
    unswapped.replace(unswapped.find(swap), swap.size(), R"("offsets": [])");
    const struct {
        const char* what;
        std::string skeleton;
        uint32_t top;
    } cases[] = {{"swapped", kRigSkeleton, kRed}, {"setup order", unswapped, kGreen}};
    for (const auto& c : cases) {
        WrittenSprites file(SkeletonSpritesFile({SkeletonSprite(c.skeleton)}), true);
        ASSERT_TRUE(file.Loaded()) << c.what;
        ASSERT_NE(Sprite_Get(0)->skeleton, nullptr) << c.what;
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
        Sprite_Get(0)->DrawExt(0.0f, 40.0f, 60.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        const std::vector<uint32_t> frame = TestDevice_ReadFrame();
        EXPECT_EQ(frame[55u * kTestDeviceWidth + 35u], c.top) << c.what;
    }
}

TEST_F(SkeletonSpriteTest, SlotBlendModesApplyOnlyWhileEnabled) {
    std::string additive = kArmSkeleton;
    const std::string slot = R"("attachment": "upper"})";
    additive.replace(additive.find(slot), slot.size(), R"("attachment": "upper", "blend": "additive"})");
    WrittenSprites file(SkeletonSpritesFile({SkeletonSprite(additive)}), true);
    ASSERT_TRUE(file.Loaded());
    ASSERT_NE(Sprite_Get(0)->skeleton, nullptr);
    for (bool enabled : {false, true}) {
        skeletonBlendModes = enabled;
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlue, 1.0f, 0, 3);
        Sprite_Get(0)->DrawExt(0.0f, 40.0f, 60.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        const std::vector<uint32_t> frame = TestDevice_ReadFrame();
        EXPECT_EQ(frame[60 * kTestDeviceWidth + 60], enabled ? kMagenta : kRed) << enabled;
    }
    skeletonBlendModes = false;
}

TEST_F(SkeletonSpriteTest, AnAttachmentMadeFromABitmapSpriteShowsItsFrameWithTheOriginOnTheBone) {
    datafile::SpriteInfo bitmap;
    bitmap.name = "spr_square";
    bitmap.width = bitmap.height = 4;
    bitmap.frames = {WrittenSprites::Frame(0), WrittenSprites::Frame(1)};
    WrittenSprites file(SpriteStrip{4, 4, {kBlack, kMagenta}}, {bitmap, SkeletonSprite()});
    ASSERT_TRUE(file.Loaded());
    InstanceWorld world;
    CInstance* self = world.Create(world.AddObject());
    self->spriteIndex = 1;
    // Frame 1 of the square with its origin at (2, 2) on the elbow bone, twice the size.
    EXPECT_EQ(core_testing::Call("skeleton_attachment_create", {"made", 0, 1, 2, 2, 2, 2, 0}, self).v.real, 1.0);
    EXPECT_EQ(core_testing::Call("skeleton_attachment_set", {"lower", "made"}, self).v.real, 1.0);
    EXPECT_EQ(TextOf(core_testing::Call("skeleton_attachment_get", {"lower"}, self)), "made");
    core_testing::Call("skeleton_slot_colour_set", {"lower", 0xFFFFFF, 1}, self);  // untinted
    TestDevice_BeginFrame();
    GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
    Sprite_Get(1)->skeleton->DrawAnimated({}, {}, 0.0f, 40.0f, 60.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f, self);
    const std::vector<uint32_t> frame = TestDevice_ReadFrame();
    auto at = [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * kTestDeviceWidth + x]; };
    // The elbow is at (80, 60): the 8 x 8 square covers 76..83 both ways; the skeleton's own lower bar is gone.
    EXPECT_EQ(at(77, 57), kMagenta);
    EXPECT_EQ(at(82, 62), kMagenta);
    EXPECT_EQ(at(90, 60), kBlack);
    // With its origin at its top left corner the square hangs right and down from the elbow, as the sprite would
    // from its origin: 80..87 both ways.
    EXPECT_EQ(core_testing::Call("skeleton_attachment_create", {"corner", 0, 1, 0, 0, 2, 2, 0}, self).v.real, 1.0);
    EXPECT_EQ(core_testing::Call("skeleton_attachment_set", {"lower", "corner"}, self).v.real, 1.0);
    TestDevice_BeginFrame();
    GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
    Sprite_Get(1)->skeleton->DrawAnimated({}, {}, 0.0f, 40.0f, 60.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f, self);
    const std::vector<uint32_t> hanging = TestDevice_ReadFrame();
    EXPECT_EQ(hanging[65u * kTestDeviceWidth + 85u], kMagenta);
    EXPECT_EQ(hanging[55u * kTestDeviceWidth + 85u], kBlack);
    // A sprite that is not a bitmap is refused.
    EXPECT_EQ(core_testing::Call("skeleton_attachment_create", {"bad", 1, 0, 0, 0, 1, 1, 0}, self).v.real, -1.0);
}

TEST_F(SkeletonSpriteTest, AnAttachmentMadeFromABitmapSpriteTurnsAsTheSpriteDrawnAtTheSameAngle) {
    // A 16 x 4 bar with its origin at the middle of its left side, on the root bone at (40, 60), turned by each
    // angle; the sprite drawn there at that angle covers the same pixels. Drawn at the opposite turn, the bar would
    // lie in the other half-plane from the root.
    datafile::SpriteInfo bitmap;
    bitmap.name = "spr_bar";
    bitmap.width = 16;
    bitmap.height = 4;
    bitmap.yOrigin = 2;
    bitmap.frames = {WrittenSprites::Frame(0)};
    WrittenSprites file(SpriteStrip{16, 4, {kMagenta}}, {bitmap, SkeletonSprite()});
    ASSERT_TRUE(file.Loaded());
    InstanceWorld world;
    CInstance* self = world.Create(world.AddObject());
    self->spriteIndex = 1;
    EXPECT_EQ(core_testing::Call("skeleton_attachment_set", {"lower", ""}, self).v.real, 1.0);
    auto covered = [](const std::vector<uint32_t>& frame) {
        std::vector<bool> magenta(frame.size());
        for (size_t i = 0; i < frame.size(); ++i) magenta[i] = frame[i] == kMagenta;
        return magenta;
    };
    for (double angle : {30.0, -60.0, 135.0}) {
        const std::string name = "bar" + std::to_string(static_cast<int>(angle));
        EXPECT_EQ(core_testing::Call("skeleton_attachment_create", {name.c_str(), 0, 0, 0, 2, 1, 1, angle}, self)
                      .v.real,
                  1.0);
        EXPECT_EQ(core_testing::Call("skeleton_attachment_set", {"upper", name.c_str()}, self).v.real, 1.0);
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
        Sprite_Get(1)->skeleton->DrawAnimated({}, {}, 0.0f, 40.0f, 60.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f, self);
        const std::vector<bool> attached = covered(TestDevice_ReadFrame());
        TestDevice_BeginFrame();
        GR_D3D_ClearTarget(kBlack, 1.0f, 0, 3);
        Sprite_Get(0)->DrawExt(0.0f, 40.0f, 60.0f, 1.0f, 1.0f, static_cast<float>(angle), 0xFFFFFF, 1.0f);
        const std::vector<bool> drawn = covered(TestDevice_ReadFrame());
        int32_t area = 0, differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            area += drawn[i] ? 1 : 0;
            differing += drawn[i] != attached[i] ? 1 : 0;
        }
        EXPECT_GT(area, 48) << angle;
        EXPECT_LE(differing, 8) << angle;  // at most a few pixels along the edges
    }
}

TEST_F(SkeletonSpriteTest, ListBuiltinsAnswerAsScriptsExpect) {
    WrittenSprites file(SkeletonSpritesFile({SkeletonSprite()}), true);
    ASSERT_TRUE(file.Loaded());
    InstanceWorld world;
    CInstance* self = world.Create(world.AddObject());
    self->spriteIndex = 0;
    const int32_t list = DsList_CreateC();
    // The animation list answers -1 even when it filled the list; the slot maps answer 1.
    EXPECT_EQ(core_testing::Call("skeleton_animation_list", {0, list}).v.real, -1.0);
    EXPECT_EQ(DsList_FromIndex(list)->Size(), 3);
    EXPECT_EQ(core_testing::Call("skeleton_slot_data", {0, list}).v.real, 1.0);
    EXPECT_EQ(DsList_FromIndex(list)->Size(), 6);
    // An attachment from a subimage below 0 is not made.
    EXPECT_EQ(core_testing::Call("skeleton_attachment_create", {"made", 0, -1, 0, 0, 1, 1, 0}, self).v.real, -1.0);
    EXPECT_EQ(TextOf(core_testing::Call("skeleton_attachment_get", {"lower"}, self)), "lower");
    EXPECT_EQ(TextOf(core_testing::Call("skeleton_attachment_get", {"lower"})), "");  // no self: the empty name
    EXPECT_EQ(core_testing::Call("skeleton_attachment_set", {"lower", "nothing"}, self).v.real, 1.0);
    EXPECT_EQ(TextOf(core_testing::Call("skeleton_attachment_get", {"lower"}, self)), "lower");  // unknown: kept
    EXPECT_EQ(core_testing::Call("skeleton_attachment_set", {"lower", 99}, self).v.real, 1.0);
    EXPECT_EQ(TextOf(core_testing::Call("skeleton_attachment_get", {"lower"}, self)), "");  // no such sprite: cleared
    EXPECT_EQ(core_testing::Call("skeleton_slot_colour_set", {"upper", 0x0080FF, 0.5}, self).v.real, 1.0);
    EXPECT_EQ(core_testing::Call("skeleton_slot_colour_get", {"upper"}, self).v.real,
              static_cast<double>(0xFF0080FFu));
    EXPECT_EQ(core_testing::Call("skeleton_slot_alpha_get", {"upper"}, self).v.real, 0.5);
    EXPECT_EQ(core_testing::Call("skeleton_animation_set", {"lift"}, self).v.real, 1.0);
    EXPECT_EQ(TextOf(core_testing::Call("skeleton_animation_get", {}, self)), "lift");
    EXPECT_EQ(core_testing::Call("skeleton_get_num_bounds", {}, self).v.real, 1.0);
}

}  // namespace skeleton_sprite_test
