// The sprite property built-ins called as game code calls them: getters answer -1 (or "<undefined>") for a missing
// sprite, setters keep instance boxes in step, and the residency family prints a line for each entry it cannot
// handle.
#include "sprites/sprite_property_builtins.h"

#include <gtest/gtest.h>

#include <string>

#include "collision/bounding_box.h"
#include "core/array_results.h"
#include "core/testing/builtin_calls.h"
#include "core/testing/debug_lines.h"
#include "core/testing/instance_world.h"
#include "core/testing/raised_errors.h"
#include "sprites/sprite.h"
#include "sprites/testing/written_sprites.h"

namespace sprite_property_builtins_test {

using core_testing::Arg;
using core_testing::Call;
using core_testing::Real;
using core_testing::Text;
using datafile::SpriteInfo;

// Searched for with find, so the report may carry other text around it.
const char* const kRefusal =
    "sprite_set_precise: can't set precise collision on vector sprite with no collision masks generated";

// The expected numbers in the tests come from here: origin (2, 3) and box 1..6 by 1..4 in an 8 x 6
// picture. Box mode 2 accepts a manual box, which the box test relies on. Frames take the strip's
// two pictures in turn, so frame 0 shows picture 0 and frame 1 picture 1.
SpriteInfo Info(const char* name, int32_t frames) {
    SpriteInfo info;
    info.name = name;
    info.width = 8;
    info.height = 6;
    info.xOrigin = 2;
    info.yOrigin = 3;
    info.bboxLeft = 1, info.bboxTop = 1, info.bboxRight = 6, info.bboxBottom = 4;
    info.bboxMode = 2;
    info.collisionKind = 0;
    info.smooth = true;
    info.playbackSpeed = 15.0f;
    info.speedType = 1;
    for (int32_t f = 0; f < frames; ++f) info.frames.push_back(WrittenSprites::Frame(f % 2));
    return info;
}

// googletest builds the fixture anew for each test, so the sprites are set up again before each
// body runs and a test may change them freely.
class SpritePropertyBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The version-2 list is the one registered, because the tests also call the speed
        // built-ins by name.
        core_testing::RegisterOnce("sprite_get_xoffset", [] { Function_AddGroup(SpritePropertyBuiltins(true)); });
    }
    // Sprites 0 (one frame) and 1 (two frames), then an empty slot.
    WrittenSprites file{SpriteStrip{8, 6, {0xFF0000FFu, 0xFF00FF00u}}, {Info("one", 1), Info("two", 2), std::nullopt}};
};

TEST_F(SpritePropertyBuiltinsTest, GettersAnswerTheFactOrMinusOne) {
    ASSERT_TRUE(file.Loaded());
    struct Case {
        const char* name;
        double ofSprite1;
    } cases[] = {
        {"sprite_exists", 1},          {"sprite_get_number", 2},      {"sprite_get_width", 8},
        {"sprite_get_height", 6},      {"sprite_get_xoffset", 2},     {"sprite_get_yoffset", 3},
        {"sprite_get_bbox_mode", 2},   {"sprite_get_bbox_left", 1},   {"sprite_get_bbox_top", 1},
        {"sprite_get_bbox_right", 6},  {"sprite_get_bbox_bottom", 4}, {"sprite_get_precise", 0},
        {"sprite_get_transparent", 1}, {"sprite_get_smooth", 1},      {"sprite_get_preload", 1},
        {"sprite_get_speed", 15},      {"sprite_get_speed_type", 1},
    };
    // Each getter is asked about a loaded sprite, a slot that exists but holds no sprite, and a
    // negative index. The last two must give the same answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Real(c.name, {1}), c.ofSprite1);
        // For sprite_exists a missing sprite is a plain false, so it is the one name in the table
        // that does not answer -1.
        const double missing = std::string(c.name) == "sprite_exists" ? 0 : -1;
        EXPECT_EQ(Real(c.name, {2}), missing);  // the empty slot
        EXPECT_EQ(Real(c.name, {-5}), missing);
    }
    EXPECT_EQ(Text("sprite_get_name", {1}), "two");
    EXPECT_EQ(Text("sprite_name", {0}), "one");
    EXPECT_EQ(Text("sprite_get_name", {7}), "<undefined>");
}

// The width getter and the offset setter must stay silent, so the expected text holds three lines,
// one for each speed call. The ids 9, 10 and 11 differ to show which of those calls printed which
// line.
TEST_F(SpritePropertyBuiltinsTest, OnlyTheSpeedBuiltinsPrintAMissingSprite) {
    ASSERT_TRUE(file.Loaded());
    DebugLines lines;
    Call("sprite_get_width", {9});
    Call("sprite_set_offset", {9, 1, 1});
    Call("sprite_get_speed", {9});
    Call("sprite_get_speed_type", {10});
    Call("sprite_set_speed", {11, 5, 0});
    EXPECT_EQ(lines.Take(), "Sprite id 9 not found\nSprite id 10 not found\nSprite id 11 not found\n");
}

TEST_F(SpritePropertyBuiltinsTest, SpeedIsStoredUncheckedAndOnlyVersionTwoHasIt) {
    ASSERT_TRUE(file.Loaded());
    // The type 7 goes in and comes back as it is, which shows that no range check or clamp is
    // applied.
    Call("sprite_set_speed", {0, 2.5, 7});
    EXPECT_EQ(Real("sprite_get_speed", {0}), 2.5);
    EXPECT_EQ(Real("sprite_get_speed_type", {0}), 7);
    for (bool version2 : {false, true}) {
        int found = 0;
        for (const BuiltinSpec& spec : SpritePropertyBuiltins(version2)) {
            // The prefix matches both sprite_get_speed and sprite_get_speed_type; with the setter
            // that makes the 3 expected below.
            found += std::string(spec.name).starts_with("sprite_get_speed") || std::string(spec.name) == "sprite_set_speed";
        }
        EXPECT_EQ(found, version2 ? 3 : 0);
    }
}

// Two instances stand at the same place with different sprites. Only the one using sprite 1 may
// move its box when sprite 1 changes, and the box fields are read directly, with no recompute call
// in between.
TEST_F(SpritePropertyBuiltinsTest, BoxAndOriginSettersRecomputeTheBoxesOfInstancesUsingTheSprite) {
    ASSERT_TRUE(file.Loaded());
    InstanceWorld world;
    const int32_t object = world.AddObject();
    CInstance* user = world.Create(object, 0, 100, 50);
    CInstance* other = world.Create(object, 0, 100, 50);
    user->spriteIndex = 1;
    other->spriteIndex = 0;
    CInstance_ComputeBoundingBox(user, false);
    CInstance_ComputeBoundingBox(other, false);
    const int32_t otherLeft = other->bboxLeft;
    // Instance x less the sprite's origin plus the box's left edge: 100 - 2 + 1 = 99.
    EXPECT_EQ(user->bboxLeft, 100 - 2 + 1);

    // With the origin at (0, 0) only the box offset is left: 100 + 1 = 101 and 50 + 1 = 51.
    Call("sprite_set_offset", {1, 0, 0});
    EXPECT_EQ(user->bboxLeft, 101);
    EXPECT_EQ(user->bboxTop, 51);

    // The arguments after the sprite are left, top, right and bottom, so the edges land at 100 + 3
    // = 103 and 50 + 5 = 55.
    Call("sprite_set_bbox", {1, 3, 2, 5, 5});
    EXPECT_EQ(user->bboxLeft, 103);
    EXPECT_EQ(user->bboxBottom, 55);
    EXPECT_EQ(other->bboxLeft, otherLeft);

    // Modes out of range change nothing; in automatic mode a manual box is ignored.
    for (int mode : {3, -1}) {
        Call("sprite_set_bbox_mode", {1, mode});
        EXPECT_EQ(Real("sprite_get_bbox_mode", {1}), 2) << mode;
    }
    Call("sprite_set_bbox_mode", {1, 0});
    // Read after the switch to automatic mode, so the comparison below covers the manual box call
    // alone.
    const double left = Real("sprite_get_bbox_left", {1});
    Call("sprite_set_bbox", {1, 0, 0, 1, 1});
    EXPECT_EQ(Real("sprite_get_bbox_left", {1}), left);
}

// Sprite 0 is loaded as a bitmap and turned into a vector sprite by hand, with its masks taken
// away to reach the refused state.
TEST_F(SpritePropertyBuiltinsTest, PreciseIsRefusedOnlyForAVectorSpriteWithoutMasks) {
    ASSERT_TRUE(file.Loaded());
    CSprite* vector = Sprite_Get(0);
    vector->kind = eSpriteKind_Vector;
    vector->masks.clear();
    vector->storedMaskCount = 0;
    vector->precise = false;
    // A new RaisedErrors for each call keeps an earlier report from being taken for the answer of
    // a later one.
    const auto reportOf = [](int32_t sprite, int precise) {
        RaisedErrors errors;
        Call("sprite_set_precise", {sprite, precise});
        return errors.LastReport();
    };
    // Turning precise off is accepted even without masks; only turning it on is refused, and the
    // refused call leaves the flag at 0.
    EXPECT_EQ(reportOf(0, 0), "");
    EXPECT_NE(reportOf(0, 1).find(kRefusal), std::string::npos);
    EXPECT_EQ(Real("sprite_get_precise", {0}), 0);
    EXPECT_EQ(reportOf(1, 1), "");
    EXPECT_EQ(Real("sprite_get_precise", {1}), 1);
}

// A missing sprite and a vector sprite both print a line but answer differently, 0 and -1, while a
// bitmap sprite answers 0 and prints nothing.
TEST_F(SpritePropertyBuiltinsTest, PrefetchAnswersByKind) {
    ASSERT_TRUE(file.Loaded());
    Sprite_Get(0)->kind = eSpriteKind_Vector;
    DebugLines lines;
    EXPECT_EQ(Real("sprite_prefetch", {9}), 0);
    EXPECT_EQ(Real("sprite_prefetch", {0}), -1);
    EXPECT_EQ(Real("sprite_prefetch", {1}), 0);
    EXPECT_EQ(Real("sprite_flush", {1}), 0);
    EXPECT_EQ(lines.Take(),
              "sprite_prefetch: Sprite id 9 not found\n"
              "sprite_prefetch: not supported for vector sprites (sprite id 0)\n");
}

TEST_F(SpritePropertyBuiltinsTest, FlushMultiNamesEachBadEntryAndAnswersZero) {
    ASSERT_TRUE(file.Loaded());
    TaggedValue array;
    Value_InitUndefined(&array);
    const double entries[] = {1, 0, 5000};
    ReturnRealArray(array, entries);
    // Entry 1 becomes a string, so the array holds a good index, a wrong type and an index with no
    // sprite. Both bad entries must be reported, which shows that the first does not end the walk.
    Value_MakeString(&array.arr->rows[0].cells[1], "x");
    const Arg arg(array);
    Value_Release(&array);
    DebugLines lines;
    EXPECT_EQ(core_testing::CallValues("sprite_flush_multi", {const_cast<TaggedValue*>(&arg.v)}).v.real, 0.0);
    // A plain number in place of the array is a failure of the whole call and answers -1, unlike
    // bad entries inside an array, which still answer 0.
    EXPECT_EQ(Real("sprite_prefetch_multi", {1}), -1);
    EXPECT_EQ(lines.Take(),
              "sprite_flush_multi: array entry 1 has wrong type\n"
              "sprite_flush_multi: Sprite id 5000 not found\n"
              "sprite_prefetch_multi: parameter should be array of sprite indices\n");
}

TEST_F(SpritePropertyBuiltinsTest, CacheRoutinesOnlyAnswerZero) {
    EXPECT_EQ(Real("sprite_get_tpe", {0, 0}), 0);
    EXPECT_EQ(Real("sprite_set_cache_size", {0, 100}), 0);
    EXPECT_EQ(Real("sprite_set_cache_size_ext", {0, 1, 100}), 0);
}

}  // namespace sprite_property_builtins_test
